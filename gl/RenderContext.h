#pragma once

#include "PixelFormat.h"
#include "RenderPlatform.h"

namespace gl {

// Creates the window's rendering context, keeps it in renderContext and
// makes it current. A context that cannot be created or made current leaves
// nothing to draw with: the message that ends the program.
[[nodiscard]] FatalMessage CreateRenderContext(RenderPlatform &platform, ContextHandle &renderContext);

// Deselects, then deletes, the context held; does nothing when none is held.
void ReleaseRenderContext(RenderPlatform &platform, ContextHandle &renderContext);

} // namespace gl
