/* The floor of a picture: the least a program needs to do what
 * `handview --screenshot FILE` does. Mesa's surfaceless EGL, a desktop GL
 * context, a framebuffer object of the picture's size (there is no window
 * surface), one frame of fixed-function lighting (clear, light 0, one quad),
 * read back once and written by libpng at its default compression, on disk
 * before the status says so.
 *
 * floor_picture FILE [WIDTHxHEIGHT]   (474x468 unless told)
 */
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <png.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int Fail(const char *why)
{
    fprintf(stderr, "floor_picture: %s\n", why);
    return EXIT_FAILURE;
}

static int MakeContext(void)
{
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL) || !eglBindAPI(EGL_OPENGL_API))
        return 0;
    /* Surfaceless offers no window configs, which are the default asked for. */
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config;
    EGLint found = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found < 1)
        return 0;
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                    EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, compatibility);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

static int MakeFramebuffer(int width, int height)
{
    GLuint buffers[2], framebuffer;
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

/* The program's grey, its light in front of the scene, and a quad facing it. */
static void DrawFrame(int width, int height)
{
    const GLfloat light[4] = {0.0f, 0.0f, 1.5f, 1.0f};
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(-1.0f, -1.0f, -5.0f);
    glVertex3f(1.0f, -1.0f, -5.0f);
    glVertex3f(1.0f, 1.0f, -5.0f);
    glVertex3f(-1.0f, 1.0f, -5.0f);
    glEnd();
}

/* RGB from the RGBA rows as GL read them, bottom row last: libpng drops
 * the alpha and the rows are handed over top first, so nothing is copied. */
static int WritePng(const char *name, const unsigned char *pixels, int width, int height)
{
    FILE *file = fopen(name, "wb");
    if (!file)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    int written = 0;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        const size_t stride = (size_t)width * 4;
        for (int row = height - 1; row >= 0; --row)
            png_write_row(png, pixels + stride * (size_t)row);
        png_write_end(png, info);
        written = 1;
    }
    png_destroy_write_struct(&png, &info);
    /* Status 0 means on disk, as the program's does. */
    const int synced = fflush(file) == 0 && fdatasync(fileno(file)) == 0;
    return fclose(file) == 0 && written && synced;
}

int main(int argc, char *argv[])
{
    int width = 474, height = 468;
    if (argc < 2 || argc > 3 || (argc == 3 && sscanf(argv[2], "%dx%d", &width, &height) != 2) || width < 1
        || height < 1)
        return Fail("usage: floor_picture FILE [WIDTHxHEIGHT]");
    if (!MakeContext())
        return Fail("no GL context");
    if (!MakeFramebuffer(width, height))
        return Fail("no framebuffer");
    DrawFrame(width, height);
    unsigned char *pixels = malloc((size_t)width * 4 * (size_t)height);
    if (!pixels)
        return Fail("out of memory");
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (!WritePng(argv[1], pixels, width, height))
        return Fail("cannot write the picture");
    free(pixels);
    return EXIT_SUCCESS;
}
