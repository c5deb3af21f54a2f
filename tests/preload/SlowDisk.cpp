// Loaded into a real run of the program: a slow file system without unnamed
// temporary files (as NFS and others are). Every write to a file takes
// 20 ms longer, so that a signal sent part way through a series comes while
// a picture is being written; and O_TMPFILE is refused, so that the picture
// being written has a temporary file with a name, which a signal could
// leave behind.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <time.h>
#include <unistd.h>

namespace {

template <typename F>
F Real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using Open = int (*)(const char *, int, ...);

int OpenWithout(Open real, const char *path, int flags, va_list rest)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(rest, unsigned)) : 0;
    return real(path, flags, mode);
}

} // namespace

extern "C" ssize_t write(int descriptor, const void *bytes, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write real = Real<Write>("write");
    if (descriptor > STDERR_FILENO) {
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
    return real(descriptor, bytes, count);
}

extern "C" int open(const char *path, int flags, ...)
{
    static const Open real = Real<Open>("open");
    va_list rest;
    va_start(rest, flags);
    const int descriptor = OpenWithout(real, path, flags, rest);
    va_end(rest);
    return descriptor;
}

extern "C" int open64(const char *path, int flags, ...)
{
    static const Open real = Real<Open>("open64");
    va_list rest;
    va_start(rest, flags);
    const int descriptor = OpenWithout(real, path, flags, rest);
    va_end(rest);
    return descriptor;
}
