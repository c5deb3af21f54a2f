#pragma once

#include "gl/RenderPlatform.h"

#include <QOpenGLExtraFunctions>
#include <QSize>

// The buffer a frame is drawn into. It reaches the widget's framebuffer by
// one blit, and only when complete, so Qt keeps the last complete frame on
// screen. Every call needs the context current.
class BackBuffer {
public:
    // The context the buffer is made in, through its functions, and the
    // largest buffer it can make, in device pixels.
    void UseContext(QOpenGLExtraFunctions &gl, QSize largest)
    {
        m_gl = &gl;
        m_largest = largest;
    }
    // Binds the buffer for drawing, made again when the size changes. With
    // no pixels there is nothing to draw; a buffer GL refuses says why, and
    // leaves target bound.
    gl::FrameBuffer Bind(QSize deviceSize, GLuint target);
    // Copies the frame into target and leaves that bound.
    bool PresentTo(GLuint target);
    void Release();
    bool IsMade() const { return m_frameBuffer != 0; }

private:
    QOpenGLExtraFunctions *m_gl = nullptr;
    GLuint m_frameBuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    QSize m_size;
    QSize m_largest;
};
