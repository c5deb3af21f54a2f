/*
 * Hands a frame's start and finish to the back buffer.
 */
#include "QtFrameTarget.h"

#include "gl/BackBuffer.h"

#include <QOpenGLWidget>

gl::FrameBuffer QtFrameTarget::BeginFrame()
{
    // Queried per call, since Qt recreates this framebuffer on resize.
    return m_backBuffer.Bind(m_surface.defaultFramebufferObject());
}

bool QtFrameTarget::Present()
{
    return m_backBuffer.PresentTo(m_surface.defaultFramebufferObject());
}
