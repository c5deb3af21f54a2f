/*
 * Fills in the request that the window's pixel format is matched against, and turns the index of
 * the match into a message or leave to go on.
 */
#include "PixelFormat.h"

#include "base/ProgramError.h"
#include "base/Texts.h"

#include <cstdint>
#include <limits>

namespace gl {

PixelFormatRequest WindowPixelFormat()
{
    PixelFormatRequest request{};
    request.flags = PixelFormatRequest::DrawToWindow | PixelFormatRequest::SupportOpenGl
        | PixelFormatRequest::DoubleBuffer;
    request.pixelType = PixelFormatRequest::PixelType::Rgba;
    request.colorBits = 16;
    request.depthBits = 16;
    request.layer = PixelFormatRequest::Layer::MainPlane;
    return request;
}

Failure AcceptPixelFormat(int chosen)
{
    // The index is held in 16 bits.
    if (chosen < std::numeric_limits<std::int16_t>::min()
        || chosen > std::numeric_limits<std::int16_t>::max())
        throw ProgramError(ErrorKind::IntegerOverflow);
    // No match is an ordinary failure, returned as text; an index of 40000 has already thrown
    // above.
    if (chosen == 0)
        return std::string(Text::NoPixelFormat);
    return std::nullopt;
}

} // namespace gl
