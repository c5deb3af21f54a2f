#include "RenderContext.h"

#include "base/Texts.h"

namespace gl {

FatalMessage RenderContextMade(bool current)
{
    if (!current)
        return Text::NoRenderContext;
    return std::nullopt;
}

} // namespace gl
