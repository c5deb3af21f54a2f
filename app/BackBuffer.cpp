/*
 * Keeps an offscreen framebuffer with a colour and a depth renderbuffer, and copies its colour to
 * a target. Bind makes it on first use and again when the clamped size changes, PresentTo blits
 * it, and Release deletes all three objects. A zero m_frameBuffer is the shared sign that nothing
 * is made. UseContext must come before Bind, which works through m_gl.
 */
#include "BackBuffer.h"

gl::FrameBuffer BackBuffer::Bind(QSize deviceSize, GLuint target)
{
    QOpenGLExtraFunctions &f = *m_gl;
    const QSize wanted = deviceSize.boundedTo(m_largest);
    if (wanted.isEmpty())
        return gl::FrameBuffer::NoPixels;
    // The size compared is the clamped one, so a window growing beyond m_largest keeps its buffer.
    if (m_frameBuffer == 0 || wanted != m_size) {
        // Release resets m_size, so the new size is stored after it.
        Release();
        m_size = wanted;
        f.glGenRenderbuffers(1, &m_colorBuffer);
        f.glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
        f.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, wanted.width(), wanted.height());
        f.glGenRenderbuffers(1, &m_depthBuffer);
        f.glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        f.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, wanted.width(), wanted.height());
        f.glGenFramebuffers(1, &m_frameBuffer);
        f.glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
        f.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
        f.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        // No frame now; the next one tries again.
        if (f.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            bool outOfMemory = false;
            // glGetError returns one flag per call, so the loop reads until none is left and
            // remembers whether lack of memory was among them.
            for (GLenum error; (error = f.glGetError()) != GL_NO_ERROR;)
                outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
            Release();
            // Deleting the bound framebuffer puts the binding back to 0, so target is bound after
            // Release.
            f.glBindFramebuffer(GL_FRAMEBUFFER, target);
            return outOfMemory ? gl::FrameBuffer::OutOfMemory : gl::FrameBuffer::Incomplete;
        }
    }
    f.glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    return gl::FrameBuffer::Ready;
}

bool BackBuffer::PresentTo(GLuint target)
{
    if (m_frameBuffer == 0 || target == 0)
        return false;
    QOpenGLExtraFunctions &f = *m_gl;
    const int w = m_size.width();
    const int h = m_size.height();
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    f.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    f.glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f.glBindFramebuffer(GL_FRAMEBUFFER, target);
    return true;
}

void BackBuffer::Release()
{
    if (m_frameBuffer == 0)
        return;
    QOpenGLExtraFunctions &f = *m_gl;
    f.glDeleteFramebuffers(1, &m_frameBuffer);
    f.glDeleteRenderbuffers(1, &m_colorBuffer);
    f.glDeleteRenderbuffers(1, &m_depthBuffer);
    m_frameBuffer = m_colorBuffer = m_depthBuffer = 0;
    m_size = QSize();
}
