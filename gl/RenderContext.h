#pragma once

#include "PixelFormat.h"

namespace gl {

// The step that creates the window's rendering context and makes it
// current, told whether that happened: a context that cannot be made
// current leaves nothing to draw with, and the message ends the program.
[[nodiscard]] Failure RenderContextMade(bool current);

} // namespace gl
