#include "RenderContext.h"

namespace gl {

void CreateRenderContext(RenderPlatform &platform, ContextHandle &renderContext)
{
    renderContext = platform.CreateContext();
    platform.MakeCurrent(renderContext);
}

void ReleaseRenderContext(RenderPlatform &platform, ContextHandle &renderContext)
{
    if (renderContext == 0)
        return;
    platform.MakeCurrent(0);
    platform.DeleteContext(renderContext);
    renderContext = 0;
}

} // namespace gl
