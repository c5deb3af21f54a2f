// Loaded into a real run of the program: every write to a file takes 20 ms
// longer, so that a signal sent part way through a series comes while a
// picture is being written, as it may on a slow disk.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

extern "C" ssize_t write(int descriptor, const void *bytes, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    if (descriptor > STDERR_FILENO) {
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
    return real(descriptor, bytes, count);
}
