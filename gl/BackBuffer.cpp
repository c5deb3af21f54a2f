// Framebuffer objects are GL 3.0 and the ARB extension: the library exports
// them, and the platform has checked that the context has them. Declared
// before GL's header is first read.
#define GL_GLEXT_PROTOTYPES
#include "BackBuffer.h"

#include <GL/glext.h>

#include <algorithm>

namespace gl {

// Colour and depth both get their storage here, so their sample counts match, which a complete
// framebuffer needs.
void BackBuffer::Store(GLenum format, int width, int height) const
{
    if (m_samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

FrameBuffer BackBuffer::BeginFrame()
{
    const int width = std::min(m_wantedWidth, m_largestWidth);
    const int height = std::min(m_wantedHeight, m_largestHeight);
    if (m_frameBuffer == 0 || width != m_width || height != m_height) {
        Release();
        m_width = width;
        m_height = height;
        glGenRenderbuffers(1, &m_colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
        Store(GL_RGBA8, width, height);
        glGenRenderbuffers(1, &m_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        Store(GL_DEPTH_COMPONENT16, width, height);
        glGenFramebuffers(1, &m_frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        // No frame now; the next one tries again.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            bool outOfMemory = false;
            for (GLenum error; (error = glGetError()) != GL_NO_ERROR;)
                outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
            Release();
            glBindFramebuffer(GL_FRAMEBUFFER, m_target);
            return outOfMemory ? FrameBuffer::OutOfMemory : FrameBuffer::Incomplete;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    return FrameBuffer::Ready;
}

bool BackBuffer::Present()
{
    if (m_frameBuffer == 0 || m_target == 0)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_target);
    // The blit also resolves a multisampled frame, which needs both rectangles the same size.
    // Depth is not copied.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    return true;
}

// The caller provides Width() * Height() * 4 bytes: 887328 for 474 x 468. GL does not read pixels
// from a multisampled framebuffer, so such a frame is first presented into a single-sampled one.
bool BackBuffer::ReadInto(unsigned char *pixels)
{
    if (m_frameBuffer == 0)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return true;
}

void BackBuffer::Release()
{
    // The three names are made and deleted together, so this one stands for all.
    if (m_frameBuffer == 0)
        return;
    glDeleteFramebuffers(1, &m_frameBuffer);
    glDeleteRenderbuffers(1, &m_colorBuffer);
    glDeleteRenderbuffers(1, &m_depthBuffer);
    m_frameBuffer = m_colorBuffer = m_depthBuffer = 0;
    m_width = m_height = 0;
}

} // namespace gl
