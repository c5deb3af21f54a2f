#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

// A frame's pixels as the platform read them back: RGBA, 4 bytes a pixel,
// each row a stride from the one above it. GL keeps the bottom row first,
// so its frames have a negative stride: the encoders take the rows in the
// order the picture shows them, and none is moved to turn it.
struct RgbaFrame {
    const unsigned char *top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    // The row y, counted from the top.
    const unsigned char *Row(int y) const { return top + std::ptrdiff_t(y) * stride; }
};

// GL's rows at those pixels, bottom-up and next to each other.
inline RgbaFrame BottomUp(const unsigned char *pixels, int width, int height)
{
    const std::ptrdiff_t row = std::ptrdiff_t(width) * 4;
    return {pixels + std::ptrdiff_t(height - 1) * row, width, height, -row};
}

// A frame kept past the next read-back, which would overwrite the
// platform's pixels: copied once, its rows as they lie.
class KeptFrame {
public:
    KeptFrame() = default;
    explicit KeptFrame(const RgbaFrame &frame)
    {
        const std::ptrdiff_t last = std::ptrdiff_t(frame.height - 1) * frame.stride;
        const unsigned char *lowest = last < 0 ? frame.top + last : frame.top;
        const std::size_t bytes = std::size_t(std::abs(last)) + std::size_t(frame.width) * 4;
        m_pixels = std::make_unique_for_overwrite<unsigned char[]>(bytes);
        std::memcpy(m_pixels.get(), lowest, bytes);
        m_frame = frame;
        m_frame.top = m_pixels.get() + (frame.top - lowest);
    }

    bool IsEmpty() const { return !m_pixels; }
    const RgbaFrame &Frame() const { return m_frame; }

private:
    std::unique_ptr<unsigned char[]> m_pixels;
    RgbaFrame m_frame;
};
