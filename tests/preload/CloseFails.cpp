// Loaded into a real run of the program: closing a file opened for writing
// in the folder named by HANDVIEW_CLOSE_FAILS closes it, then fails with
// EIO, as a file system that writes back at close (NFS, a full quota)
// fails when the write-back does.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Failing(int descriptor)
{
    const char *folder = std::getenv("HANDVIEW_CLOSE_FAILS");
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (!folder || flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return false;
    char path[4096];
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(self.c_str(), path, sizeof path - 1);
    const std::size_t prefix = std::strlen(folder);
    return length > ssize_t(prefix) && std::strncmp(path, folder, prefix) == 0 && path[prefix] == '/';
}

} // namespace

extern "C" int close(int descriptor)
{
    using Close = int (*)(int);
    static const Close real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
    const bool failing = Failing(descriptor);
    const int closed = real(descriptor);
    if (closed != 0 || !failing)
        return closed;
    errno = EIO;
    return -1;
}
