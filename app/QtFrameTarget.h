#pragma once

#include "gl/FrameTarget.h"

class QOpenGLWidget;

namespace gl {
class BackBuffer;
}

// Frames on Qt: drawn into the back buffer and presented into the GL
// surface's framebuffer, which Qt composes with the window.
class QtFrameTarget final : public gl::FrameTarget {
public:
    QtFrameTarget(const QOpenGLWidget &surface, gl::BackBuffer &backBuffer)
        : m_surface(surface), m_backBuffer(backBuffer)
    {
    }

    gl::FrameBuffer BeginFrame() override;
    bool Present() override;

private:
    const QOpenGLWidget &m_surface;
    gl::BackBuffer &m_backBuffer;
};
