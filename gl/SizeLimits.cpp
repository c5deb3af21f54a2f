/*
 * Reads the current context's limits and keeps the smaller one in each dimension.
 */
#include "SizeLimits.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace gl {

Extent LargestFrame()
{
    GLint renderbuffer = 0, viewport[2] = {};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A renderbuffer limit of 16384 with viewport limits of 32768 and 8192 gives 16384 by 8192.
    return {std::min(renderbuffer, viewport[0]), std::min(renderbuffer, viewport[1])};
}

Extent LargestComposedFrame()
{
    GLint texture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    const Extent frame = LargestFrame();
    return {std::min(frame.width, texture), std::min(frame.height, texture)};
}

} // namespace gl
