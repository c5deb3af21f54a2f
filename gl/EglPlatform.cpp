#include "EglPlatform.h"

#include "PixelFormat.h"
#include "SizeLimits.h"
#include "base/ProgramError.h"
#include "base/Texts.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gl {

namespace {

bool HasFramebufferObjects()
{
    // Core from GL 3.0 on; before, the extension.
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    const char *extensions = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    return (version && std::atoi(version) >= 3) || (extensions && std::strstr(extensions, "GL_ARB_framebuffer_object"));
}

// Why the buffer could not be made, or nothing when it was.
Failure Unmade(FrameBuffer buffer)
{
    switch (buffer) {
    case FrameBuffer::Ready:
        return std::nullopt;
    case FrameBuffer::OutOfMemory:
        return ErrorRecordFor(ErrorKind::OutOfMemory).description;
    case FrameBuffer::Incomplete:
        return ErrorRecordFor(ErrorKind::DrawingBufferFailure).description;
    }
    return std::nullopt;
}

} // namespace

EglPlatform::EglPlatform(int width, int height, int samples) : m_width(width), m_height(height), m_samples(samples)
{
}

EglPlatform::~EglPlatform()
{
    if (m_display == EGL_NO_DISPLAY)
        return;
    ReleaseContext();
    // The display itself is left initialised: it is the process's, one
    // for every platform made in it, and ends with it. Terminating it (the
    // driver's threads joined, its compiler torn down) took 3 of a
    // picture's 70 ms and gave back nothing the program keeps.
    eglReleaseThread();
}

int EglPlatform::ChooseConfig(const PixelFormatRequest &request)
{
    m_display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (m_display == EGL_NO_DISPLAY)
        return 0;
    if (!eglInitialize(m_display, nullptr, nullptr)) {
        m_display = EGL_NO_DISPLAY;
        return 0;
    }
    if (!eglBindAPI(EGL_OPENGL_API))
        return 0;
    // The frame is drawn into the back buffer: the config only has to offer
    // desktop GL with at least the colour and depth asked for.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,   EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                 EGL_BUFFER_SIZE,     request.colorBits, EGL_DEPTH_SIZE,   request.depthBits,
                                 EGL_NONE};
    EGLint found = 0;
    if (!eglChooseConfig(m_display, attributes, &m_config, 1, &found) || found < 1)
        return 0;
    return 1;
}

bool EglPlatform::CreateContext()
{
    if (m_config == nullptr)
        return false;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, attributes);
    return m_context != EGL_NO_CONTEXT && eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
}

void EglPlatform::ReleaseContext()
{
    if (m_context == EGL_NO_CONTEXT)
        return;
    // What was made in the context goes while it is current.
    if (eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        m_backBuffer.Release();
        m_resolved.Release();
    }
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
    m_context = EGL_NO_CONTEXT;
}

Failure EglPlatform::MakeReady()
{
    if (!HasFramebufferObjects())
        return std::string(Text::NoFramebufferObjects);
    const auto [largestWidth, largestHeight] = LargestFrame();
    if (m_width > largestWidth || m_height > largestHeight) {
        char text[160];
        std::snprintf(text, sizeof text, Text::PictureTooLarge, m_width, m_height, largestWidth, largestHeight);
        return std::string(text);
    }
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    if (m_samples > samples) {
        char text[160];
        std::snprintf(text, sizeof text, Text::TooManySamples, samples);
        return std::string(text);
    }
    m_backBuffer.LimitTo(largestWidth, largestHeight);
    m_backBuffer.SetSamples(m_samples);
    m_backBuffer.SetSizeAndTarget(m_width, m_height, 0);
    if (m_samples > 0) {
        m_resolved.LimitTo(largestWidth, largestHeight);
        m_resolved.SetSizeAndTarget(m_width, m_height, 0);
        if (const FrameBuffer resolved = m_resolved.BeginFrame(); resolved != FrameBuffer::Ready)
            return Unmade(resolved);
        m_backBuffer.SetSizeAndTarget(m_width, m_height, m_resolved.Id());
    }
    return Unmade(m_backBuffer.BeginFrame());
}

FrameBuffer EglPlatform::BeginFrame()
{
    return m_backBuffer.BeginFrame();
}

bool EglPlatform::Present()
{
    // Read into the picture itself, which the encoders read as it lies: a
    // series reads a frame after another into the same pixels.
    m_picture.resize(std::size_t(m_width) * 4 * std::size_t(m_height));
    // A multisampled frame is resolved first, as a window's is presented.
    return m_samples > 0 ? m_backBuffer.Present() && m_resolved.ReadInto(m_picture.data())
                         : m_backBuffer.ReadInto(m_picture.data());
}

} // namespace gl
