#pragma once

#include "BackBuffer.h"
#include "FrameTarget.h"
#include "PixelFormat.h"
#include "base/Failure.h"

#include <EGL/egl.h>

#include <string>
#include <vector>

namespace gl {

// Drawing with no window and no display: Mesa's surfaceless EGL platform
// gives a compatibility-profile context that draws into the back buffer
// alone. A presented frame is read back, and is then the picture.
class EglPlatform final : public FrameTarget {
public:
    // Samples a pixel for smoothed edges; 0 for none.
    EglPlatform(int width, int height, int samples = 0);
    ~EglPlatform() override;
    EglPlatform(const EglPlatform &) = delete;
    EglPlatform &operator=(const EglPlatform &) = delete;

    // The index of the one config that offers desktop GL with the colour
    // and depth asked for, or 0 when there is none.
    int ChooseConfig(const PixelFormatRequest &request);
    // Creates the context in that config and makes it current.
    bool CreateContext();
    // Releases what was made in the context, then the context itself.
    void ReleaseContext();
    // With the context current, makes the back buffer the framebuffer that
    // GL draws into, as a window's is once its context is current. Says why
    // it cannot draw the picture (no framebuffer objects, a size beyond its
    // limits, more samples than it takes, a buffer it cannot make), or
    // nothing when it can.
    Failure MakeReady();

    FrameBuffer BeginFrame() override;
    bool Present() override;
    // The last frame presented, as GL reads it: bottom row first, 4 bytes a
    // pixel (RGBA).
    const std::vector<unsigned char> &Picture() const { return m_picture; }

private:
    int m_width;
    int m_height;
    int m_samples;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLContext m_context = EGL_NO_CONTEXT;
    BackBuffer m_backBuffer;
    // Where a multisampled frame is resolved to be read.
    BackBuffer m_resolved;
    std::vector<unsigned char> m_picture;
};

} // namespace gl
