#pragma once

namespace gl {

// A size in pixels.
struct Extent {
    int width = 0;
    int height = 0;
};

// The largest frame the current context can draw into a buffer of its own:
// no larger than a renderbuffer, nor than the viewport may be. A frame that
// is then composed as a texture (a window's) is also no larger than one.
Extent LargestFrame();
Extent LargestComposedFrame();

} // namespace gl
