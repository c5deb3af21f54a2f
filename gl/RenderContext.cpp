/*
 * Turns a context that was not made current into a message.
 */
#include "RenderContext.h"

#include "base/Texts.h"

namespace gl {

Failure RenderContextMade(bool current)
{
    if (!current)
        return std::string(Text::NoRenderContext);
    return std::nullopt;
}

} // namespace gl
