#pragma once

#include "RenderPlatform.h"

namespace gl {

// Creates the window's rendering context, keeps it in renderContext and
// makes it current; neither result is tested.
void CreateRenderContext(RenderPlatform &platform, ContextHandle &renderContext);

// Deselects, then deletes, the context held; does nothing when none is held.
void ReleaseRenderContext(RenderPlatform &platform, ContextHandle &renderContext);

} // namespace gl
