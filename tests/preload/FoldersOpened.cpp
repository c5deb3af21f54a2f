// Loaded into a real run of the program: every folder it opens to read is
// written, a line each, to the file that HANDVIEW_FOLDERS_OPENED names, as
// it is opened. Qt lists its plug-in folders this way.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>

extern "C" DIR *opendir(const char *path)
{
    using Open = DIR *(*)(const char *);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "opendir"));
    static const int log = [] {
        const char *name = getenv("HANDVIEW_FOLDERS_OPENED");
        return name ? open(name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    }();
    if (log >= 0) {
        // One write a line, so that lines from two threads never interleave.
        char newline = '\n';
        iovec line[] = {{const_cast<char *>(path), strlen(path)}, {&newline, 1}};
        (void)!writev(log, line, 2);
    }
    return real(path);
}
