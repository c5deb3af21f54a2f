#pragma once

#include "FrameTarget.h"

#include <GL/gl.h>

namespace gl {

// The buffer a frame is drawn into, a framebuffer object of its own. A
// frame reaches the surface only when complete, so the surface keeps the
// last complete frame. Every call needs the context current.
class BackBuffer final : public FrameTarget {
public:
    // Limits the buffers to the largest the context can make, in device pixels.
    void LimitTo(int width, int height)
    {
        m_largestWidth = width;
        m_largestHeight = height;
    }
    // Sets the size of the frames from now on, in device pixels (at least
    // one each way: a caller with no pixels draws no frame), and the
    // framebuffer they are presented into (0: none, the frame stays here).
    void SetSizeAndTarget(int width, int height, GLuint target)
    {
        m_wantedWidth = width;
        m_wantedHeight = height;
        m_target = target;
    }
    // Samples a pixel from the next buffer made on; 0 for none.
    void SetSamples(int samples) { m_samples = samples; }
    // Binds the buffer for drawing, made again when the size changes. A
    // buffer GL refuses says why, and leaves the target bound.
    FrameBuffer BeginFrame() override;
    // Copies the frame into the target and leaves that bound.
    bool Present() override;
    // Reads the frame into pixels, bottom row first, 4 bytes a pixel (RGBA):
    // Width() x Height().
    bool ReadInto(unsigned char *pixels);
    void Release();
    bool IsMade() const { return m_frameBuffer != 0; }
    GLuint Id() const { return m_frameBuffer; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    // Gives the bound renderbuffer its storage, with the samples asked for.
    void Store(GLenum format, int width, int height) const;

    GLuint m_frameBuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    int m_largestWidth = 0;
    int m_largestHeight = 0;
    int m_wantedWidth = 0;
    int m_wantedHeight = 0;
    GLuint m_target = 0;
    int m_samples = 0;
};

} // namespace gl
