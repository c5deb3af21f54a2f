#pragma once

#include "base/Failure.h"

#include <cstdint>

namespace gl {

// The pixel format the window asks for. Every field not set below stays 0:
// no alpha, accumulation, stencil or auxiliary buffers are asked for.
struct PixelFormatRequest {
    enum Flag : std::uint32_t {
        DrawToWindow = 0x04,
        SupportOpenGl = 0x20,
        DoubleBuffer = 0x01,
    };
    enum class PixelType : std::uint8_t { Rgba = 0 };
    enum class Layer : std::uint8_t { MainPlane = 0 };

    std::uint32_t flags = 0;
    PixelType pixelType = PixelType::Rgba;
    std::uint8_t colorBits = 0;
    std::uint8_t alphaBits = 0;
    std::uint8_t accumBits = 0;
    std::uint8_t depthBits = 0;
    std::uint8_t stencilBits = 0;
    std::uint8_t auxBuffers = 0;
    Layer layer = Layer::MainPlane;
};

// Double-buffered RGBA with 16 colour bits and a 16-bit depth buffer.
PixelFormatRequest WindowPixelFormat();

// The step that sets the pixel format, told the index of the best match for
// WindowPixelFormat() (0 for none): with a match the caller sets it,
// accepting it without looking at it; with none, the message that ends
// the program.
[[nodiscard]] Failure AcceptPixelFormat(int chosen);

} // namespace gl
