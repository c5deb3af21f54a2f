#pragma once

#include <gif_lib.h>

#include <array>
#include <cstddef>
#include <vector>

// A GIF palette being filled, and each colour's index in it: a small
// open-addressed table from 0xRRGGBB to index.
class ColourIndex {
public:
    static constexpr std::size_t MostColours = 256;

    // The colour's index, or -1.
    int Find(unsigned rgb) const
    {
        const std::size_t slot = SlotOf(rgb);
        return m_colourAt[slot] == rgb ? m_indexAt[slot] : -1;
    }

    // The colour's index, a new one while the palette has room; -1 once
    // it is full.
    int Add(unsigned rgb)
    {
        const std::size_t slot = SlotOf(rgb);
        if (m_colourAt[slot] == rgb)
            return m_indexAt[slot];
        if (m_colours.size() == MostColours)
            return -1;
        m_colourAt[slot] = rgb;
        m_indexAt[slot] = GifByteType(m_colours.size());
        m_colours.push_back({GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)});
        return m_indexAt[slot];
    }

    // An entry of no colour of the frame's, for the transparent index; -1
    // when the palette is full.
    int AddTransparent()
    {
        if (m_colours.size() == MostColours)
            return -1;
        m_colours.push_back({0, 0, 0});
        return int(m_colours.size()) - 1;
    }

    const std::vector<GifColorType> &Colours() const { return m_colours; }

private:
    static constexpr std::size_t Slots = 1024;
    static constexpr unsigned Empty = ~0u;

    std::size_t SlotOf(unsigned rgb) const
    {
        std::size_t slot = (rgb * 2654435761u) % Slots;
        while (m_colourAt[slot] != Empty && m_colourAt[slot] != rgb)
            slot = (slot + 1) % Slots;
        return slot;
    }

    static constexpr std::array<unsigned, Slots> Unused()
    {
        std::array<unsigned, Slots> unused{};
        unused.fill(Empty);
        return unused;
    }

    std::array<unsigned, Slots> m_colourAt = Unused();
    std::array<GifByteType, Slots> m_indexAt{};
    std::vector<GifColorType> m_colours;
};
