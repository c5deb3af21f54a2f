// Loaded into a real run of the program: it sends itself a signal at a set
// point of a series, so that a test knows where the signal came without
// watching the clock. HANDVIEW_SIGNAL_AT is "SIGNAL frame N" (as the Nth
// frame is read back) or "SIGNAL write N" (as the Nth write into a regular
// file begins: a picture is being written then). Every frame read back adds
// a byte to the file named by HANDVIEW_FRAMES_READ, so the test can count
// the frames drawn after the signal.
#include <GL/gl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Point {
    int signal = 0;
    bool atFrame = false;
    long count = 0;
};

Point Asked()
{
    Point point;
    char kind[8] = {};
    const char *asked = std::getenv("HANDVIEW_SIGNAL_AT");
    if (asked && std::sscanf(asked, "%d %7s %ld", &point.signal, kind, &point.count) == 3)
        point.atFrame = std::strcmp(kind, "frame") == 0;
    return point;
}

const Point asked = Asked();

// The signal comes to this thread, before the call goes on.
void Arrive(long &seen)
{
    if (++seen == asked.count && asked.signal != 0)
        std::raise(asked.signal);
}

// Straight to the kernel: another stand-in may slow the library's write.
void NoteFrame()
{
    static const int notes = [] {
        const char *file = std::getenv("HANDVIEW_FRAMES_READ");
        return file ? int(::syscall(SYS_open, file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) : -1;
    }();
    if (notes >= 0)
        ::syscall(SYS_write, notes, "x", 1);
}

template <typename F>
F Real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             void *pixels)
{
    using Read = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
    static const Read real = Real<Read>("glReadPixels");
    static long frames = 0;
    NoteFrame();
    if (asked.atFrame)
        Arrive(frames);
    real(x, y, width, height, format, type, pixels);
}

extern "C" ssize_t write(int descriptor, const void *bytes, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write real = Real<Write>("write");
    static long writes = 0;
    struct stat file {};
    if (!asked.atFrame && ::fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode))
        Arrive(writes);
    return real(descriptor, bytes, count);
}
