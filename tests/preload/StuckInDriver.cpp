// Loaded into a real run of the program: the first frame's read-back never
// returns, as a GL driver stuck in a wait of its own never does (seen under
// a tight address-space limit). The file named by HANDVIEW_STUCK is made
// first, so that a test knows when the program is stuck. A signal whose
// handler returns finds it stuck still.
#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" void glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *)
{
    if (const char *note = std::getenv("HANDVIEW_STUCK"))
        ::close(::open(note, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    for (;;)
        ::pause();
}
