#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// A pixel of a GIF frame: its index, or either of two where both show the
// same (its own colour, or transparent over the same colour).
struct LzwPixel {
    std::uint8_t index;
    std::uint8_t other;
};

// GIF's LZW, greedy, its codes widening as GIF's decoders widen them; but
// each string is the longest the table holds that some choice of the
// pixels free to be either index spells, and a full table is cleared only
// once its strings grow shorter.
class LzwCoder {
public:
    explicit LzwCoder(int bits);

    // The image data as a GIF frame holds it: the code size, the codes in
    // sub-blocks of a length byte and up to 255 bytes, and the empty block
    // that ends them.
    std::vector<std::uint8_t> ImageData(const std::vector<LzwPixel> &pixels);

private:
    struct Match {
        int length = 0;
        int code = 0;
        std::uint8_t first = 0;
    };

    Match Longest(const std::vector<LzwPixel> &pixels, std::size_t at, int before);
    void Enter(int before, std::uint8_t first);
    void SearchDeeper(const std::vector<LzwPixel> &pixels, std::size_t at, int code, int depth, Match &best,
                int &budget) const;
    int Find(int code, std::uint8_t index) const { return m_codes[std::size_t(code) << 8 | index]; }
    bool TableWornOut(std::size_t length, std::size_t at);
    void Clear();
    void Put(int code);
    void Byte(std::uint8_t byte);
    void Flush();

    int m_bits;
    int m_width = 0;
    int m_next = 0;
    std::vector<std::uint16_t> m_codes;
    std::vector<std::size_t> m_used;
    std::size_t m_clearedAt = 0; // the pixel the table was last cleared at
    std::size_t m_filledAt = 0; // and filled at, 0 while it is not full
    double m_fillRate = 0; // pixels a code as it filled
    std::deque<std::size_t> m_recent; // the lengths of the last strings since
    std::size_t m_recentPixels = 0;
    std::vector<std::uint8_t> m_blocks;
    std::size_t m_lengthAt = 0;
    std::uint32_t m_pending = 0;
    int m_pendingBits = 0;
};
