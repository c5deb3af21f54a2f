// Loaded into a real run of the program: every call that syncs a file, a
// folder or a file system, and every rename or link that puts a file in
// place, is told in order as a line of the file named by HANDVIEW_SYNC_LOG:
// the call, then the device and inode it was about ("fdatasync 2049:1234";
// for a rename or link the file now under the new name; for sync, none).
// A sync of a file or folder named by HANDVIEW_SYNC_FAILS (names parted by
// colons) fails with EIO, as a disk that cannot write it back fails.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F>
F Real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Straight to the kernel, one line a write, so that lines from threads do
// not mix and no other stand-in sees them.
void Tell(const char *call, const struct stat *about)
{
    static const int log = [] {
        const char *file = std::getenv("HANDVIEW_SYNC_LOG");
        return file ? int(::syscall(SYS_open, file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) : -1;
    }();
    if (log < 0)
        return;
    char line[96];
    const int length = about ? std::snprintf(line, sizeof line, "%s %llu:%llu\n", call,
                                             static_cast<unsigned long long>(about->st_dev),
                                             static_cast<unsigned long long>(about->st_ino))
                             : std::snprintf(line, sizeof line, "%s\n", call);
    ::syscall(SYS_write, log, line, std::size_t(length));
}

// Told, and whether it is the one that fails.
bool TellSync(const char *call, int descriptor)
{
    struct stat about {};
    if (::fstat(descriptor, &about) != 0)
        return false;
    Tell(call, &about);
    const char *failing = std::getenv("HANDVIEW_SYNC_FAILS");
    for (const char *name = failing; name && *name;) {
        const char *end = std::strchr(name, ':');
        const std::string one = end ? std::string(name, end) : std::string(name);
        struct stat fails {};
        if (::stat(one.c_str(), &fails) == 0 && fails.st_dev == about.st_dev && fails.st_ino == about.st_ino)
            return true;
        name = end ? end + 1 : nullptr;
    }
    return false;
}

int Synced(const char *call, int descriptor)
{
    using Sync = int (*)(int);
    if (TellSync(call, descriptor)) {
        errno = EIO;
        return -1;
    }
    return Real<Sync>(call)(descriptor);
}

void TellPlaced(const char *call, int folder, const char *name, int result)
{
    struct stat placed {};
    if (result == 0 && ::fstatat(folder, name, &placed, AT_SYMLINK_NOFOLLOW) == 0)
        Tell(call, &placed);
}

} // namespace

extern "C" int fsync(int descriptor)
{
    return Synced("fsync", descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    return Synced("fdatasync", descriptor);
}

extern "C" int syncfs(int descriptor) noexcept
{
    return Synced("syncfs", descriptor);
}

extern "C" int sync_file_range(int descriptor, off64_t offset, off64_t count, unsigned int flags)
{
    using Range = int (*)(int, off64_t, off64_t, unsigned int);
    static const Range real = Real<Range>("sync_file_range");
    if (TellSync("sync_file_range", descriptor)) {
        errno = EIO;
        return -1;
    }
    return real(descriptor, offset, count, flags);
}

extern "C" void sync() noexcept
{
    using Everything = void (*)();
    static const Everything real = Real<Everything>("sync");
    Tell("sync", nullptr);
    real();
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    using Rename = int (*)(const char *, const char *);
    static const Rename real = Real<Rename>("rename");
    const int result = real(from, to);
    TellPlaced("rename", AT_FDCWD, to, result);
    return result;
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    using Rename = int (*)(int, const char *, int, const char *);
    static const Rename real = Real<Rename>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    TellPlaced("renameat", toFolder, to, result);
    return result;
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    using Rename = int (*)(int, const char *, int, const char *, unsigned int);
    static const Rename real = Real<Rename>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    TellPlaced("renameat2", toFolder, to, result);
    return result;
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    using Link = int (*)(int, const char *, int, const char *, int);
    static const Link real = Real<Link>("linkat");
    const int result = real(fromFolder, from, toFolder, to, flags);
    TellPlaced("linkat", toFolder, to, result);
    return result;
}
