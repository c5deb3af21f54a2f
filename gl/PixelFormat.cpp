#include "PixelFormat.h"

#include "RenderPlatform.h"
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

FatalMessage SetupPixelFormat(RenderPlatform &platform)
{
    const PixelFormatRequest request = WindowPixelFormat();
    const int chosen = platform.ChoosePixelFormat(request);
    // The index is held in 16 bits.
    if (chosen < std::numeric_limits<std::int16_t>::min()
        || chosen > std::numeric_limits<std::int16_t>::max())
        throw ProgramError(ErrorKind::IntegerOverflow);
    const auto index = static_cast<std::int16_t>(chosen);
    if (index == 0)
        return Text::NoPixelFormat;
    platform.SetPixelFormat(index, request);
    return std::nullopt;
}

} // namespace gl
