#pragma once

#include "gl/RenderPlatform.h"

class QOpenGLWidget;

namespace gl {
class BackBuffer;
}

// The drawing platform on Qt: the format is probed on an offscreen surface
// and set on the window's GL surface, whose own context is the one context.
// Frames are drawn into the back buffer and presented into the surface's
// framebuffer.
class QtRenderPlatform final : public gl::RenderPlatform {
public:
    QtRenderPlatform(QOpenGLWidget &surface, gl::BackBuffer &backBuffer);

    int ChoosePixelFormat(const gl::PixelFormatRequest &request) override;
    bool SetPixelFormat(int index, const gl::PixelFormatRequest &request) override;
    gl::ContextHandle CreateContext() override;
    bool MakeCurrent(gl::ContextHandle context) override;
    bool DeleteContext(gl::ContextHandle context) override;
    gl::FrameBuffer BeginFrame() override;
    bool SwapBuffers() override;

private:
    QOpenGLWidget &m_surface;
    gl::BackBuffer &m_backBuffer;
};
