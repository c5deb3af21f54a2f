#include "RenderContext.h"

#include "base/Texts.h"

namespace gl {

void CreateRenderContext(RenderPlatform &platform, ContextHandle &renderContext,
                         const FatalErrorHandler &fatalError)
{
    renderContext = platform.CreateContext();
    if (renderContext == 0 || !platform.MakeCurrent(renderContext))
        fatalError(std::string(Text::NoRenderContext));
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
