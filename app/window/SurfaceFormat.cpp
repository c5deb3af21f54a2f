#include "SurfaceFormat.h"

#include "gl/PixelFormat.h"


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
