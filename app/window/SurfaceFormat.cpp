#include "SurfaceFormat.h"

#include "gl/PixelFormat.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

QSurfaceFormat ToSurfaceFormat(const gl::PixelFormatRequest &request)
{
    using Request = gl::PixelFormatRequest;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior((request.flags & Request::DoubleBuffer) ? QSurfaceFormat::DoubleBuffer
                                                                  : QSurfaceFormat::SingleBuffer);
    // 16 colour bits as 5-6-5; a deeper match is accepted as it comes.
    if (request.colorBits == 16) {
        format.setRedBufferSize(5);
        format.setGreenBufferSize(6);
        format.setBlueBufferSize(5);
    }
    format.setAlphaBufferSize(request.alphaBits);
    format.setDepthBufferSize(request.depthBits);
    format.setStencilBufferSize(request.stencilBits);
    return format;
}

void SetWindowFormatAsDefault()
{
    QSurfaceFormat::setDefaultFormat(ToSurfaceFormat(gl::WindowPixelFormat()));
}

int ChooseSurfaceFormat(const QSurfaceFormat &format)
{
    // A window whose GL cannot be made current must never be shown: Qt
    // would crash composing it. Prove the format on an offscreen surface.
    QOpenGLContext probe;
    probe.setFormat(format);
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
