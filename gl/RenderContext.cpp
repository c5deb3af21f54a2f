#include "RenderContext.h"

#include "base/Texts.h"

namespace gl {

FatalMessage CreateRenderContext(RenderPlatform &platform, ContextHandle &renderContext)
{
    renderContext = platform.CreateContext();
    if (renderContext == 0 || !platform.MakeCurrent(renderContext))
        return Text::NoRenderContext;
    return std::nullopt;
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
