// Loaded before EGL into a real run of the program: EGL as it is when it
// cannot make a context (no memory, or a config it cannot serve), which
// Mesa's software EGL never does by itself.
#include <EGL/egl.h>

extern "C" EGLContext eglCreateContext(EGLDisplay, EGLConfig, EGLContext, const EGLint *)
{
    return EGL_NO_CONTEXT;
}
