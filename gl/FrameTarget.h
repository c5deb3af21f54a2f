#pragma once

namespace gl {

// What became of the buffer a frame is to be drawn into.
enum class FrameBuffer {
    Ready,
    OutOfMemory,
    Incomplete,  // GL refused it for another reason
};

// Where a frame is drawn, with the context current: a window's surface or
// a picture in memory.
class FrameTarget {
public:
    FrameTarget() = default;
    virtual ~FrameTarget() = default;
    // A target owns what it draws into (GL's names for its buffers): a copy
    // would delete them twice.
    FrameTarget(const FrameTarget &) = delete;
    FrameTarget &operator=(const FrameTarget &) = delete;

    // Makes ready the buffer that the next frame is drawn into.
    virtual FrameBuffer BeginFrame() = 0;
    // Presents the frame just drawn: from then on it is what the target
    // shows. The result may be ignored, as a window system's swap is.
    virtual bool Present() = 0;
};

} // namespace gl
