#include "QtRenderPlatform.h"

#include "SurfaceFormat.h"
#include "gl/BackBuffer.h"

#include <QOffscreenSurface>
#include <QOpenGLFramebufferObject>
#include <QOpenGLContext>
#include <QOpenGLWidget>

QtRenderPlatform::QtRenderPlatform(QOpenGLWidget &surface, gl::BackBuffer &backBuffer)
    : m_surface(surface), m_backBuffer(backBuffer)
{
}

int QtRenderPlatform::ChoosePixelFormat(const gl::PixelFormatRequest &request)
{
    // A window whose GL cannot be made current must never be shown: Qt
    // would crash composing it. Prove the format on an offscreen surface.
    QOpenGLContext probe;
    probe.setFormat(ToSurfaceFormat(request));
    if (!probe.create())
        return 0;
    QOffscreenSurface surface;
    surface.setFormat(probe.format());
    surface.create();
    if (!surface.isValid() || !probe.makeCurrent(&surface))
        return 0;
    // The GL surface and the present draw through framebuffer objects and a
    // blit: a GL without them cannot show a frame, and Qt would crash trying.
    const bool canPresent = QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()
        && QOpenGLFramebufferObject::hasOpenGLFramebufferBlit();
    probe.doneCurrent();
    return canPresent ? 1 : 0;
}

bool QtRenderPlatform::SetPixelFormat(int, const gl::PixelFormatRequest &request)
{
    m_surface.setFormat(ToSurfaceFormat(request));
    return true;
}

gl::ContextHandle QtRenderPlatform::CreateContext()
{
    return reinterpret_cast<gl::ContextHandle>(m_surface.context());
}

bool QtRenderPlatform::MakeCurrent(gl::ContextHandle context)
{
    if (context == 0) {
        m_surface.doneCurrent();
        return true;
    }
    if (context != reinterpret_cast<gl::ContextHandle>(m_surface.context()))
        return false;
    m_surface.makeCurrent();
    return true;
}

bool QtRenderPlatform::DeleteContext(gl::ContextHandle context)
{
    if (context != reinterpret_cast<gl::ContextHandle>(m_surface.context()))
        return false;
    // The context itself ends with the surface; what we made in it ends now.
    m_surface.makeCurrent();
    m_backBuffer.Release();
    m_surface.doneCurrent();
    return true;
}

gl::FrameBuffer QtRenderPlatform::BeginFrame()
{
    return m_backBuffer.Bind(m_surface.defaultFramebufferObject());
}

bool QtRenderPlatform::SwapBuffers()
{
    return m_backBuffer.PresentTo(m_surface.defaultFramebufferObject());
}
