#pragma once

#include <cstdint>

namespace gl {

struct PixelFormatRequest;

// 0 means that no context is held.
using ContextHandle = std::uintptr_t;

// What became of the buffer a frame is to be drawn into.
enum class FrameBuffer {
    Ready,
    NoPixels,    // the surface has no device pixels: there is nothing to draw
    OutOfMemory,
    Incomplete,  // GL refused it for another reason
};

// The window system's side of drawing: one window's drawing surface, its
// pixel format, its one rendering context and the presenting of a frame.
// Results are reported but, as with the window system's own calls, callers
// may ignore them.
class RenderPlatform {
public:
    virtual ~RenderPlatform() = default;

    // The best match for the request, or 0 when nothing usable matches.
    virtual int ChoosePixelFormat(const PixelFormatRequest &request) = 0;
    virtual bool SetPixelFormat(int index, const PixelFormatRequest &request) = 0;
    // A new context for the surface's format; 0 on failure.
    virtual ContextHandle CreateContext() = 0;
    // With 0, leaves the thread without a current context.
    virtual bool MakeCurrent(ContextHandle context) = 0;
    // Ends the context: what was made in it goes (display lists included).
    // A platform whose surface owns the context object deletes it later.
    virtual bool DeleteContext(ContextHandle context) = 0;
    // Makes ready the buffer that the next frame is drawn into.
    virtual FrameBuffer BeginFrame() = 0;
    // Presents the frame just drawn: from then on it is what the window
    // shows (on Qt, copied into the surface's framebuffer for Qt to compose).
    virtual bool SwapBuffers() = 0;
};

} // namespace gl
