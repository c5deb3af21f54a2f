#include "LzwCoder.h"

namespace {

// The last code entered: one short of the 4096 a 12-bit code names, where
// encoders clear, so that every decoder reads the table as it was meant.
constexpr int MostCodes = 4095;
constexpr int WidestCode = 12;
constexpr int BlockBytes = 255;
// The steps looked into at each code, past which the first longest found
// stands: a frame mostly free to be either index stays linear.
constexpr int SearchBudget = 256;
// The last codes a full table is judged by, and how much shorter their
// strings may be than the table's average when it filled.
constexpr std::size_t WornWindow = 512;
constexpr double WornShare = 0.85;

} // namespace

LzwCoder::LzwCoder(int bits) : m_bits(bits), m_codes(std::size_t(MostCodes + 1) << 8)
{
}

void LzwCoder::Clear()
{
    Put(1 << m_bits);
    m_filledAt = 0;
    m_recent.clear();
    m_recentPixels = 0;
    for (const std::size_t key : m_used)
        m_codes[key] = 0;
    m_used.clear();
    m_width = m_bits + 1;
    m_next = (1 << m_bits) + 2; // past the clear and end codes
}

std::vector<std::uint8_t> LzwCoder::ImageData(const std::vector<LzwPixel> &pixels)
{
    m_blocks.push_back(std::uint8_t(m_bits));
    m_width = m_bits + 1;
    Clear();
    Match previous;
    for (std::size_t at = 0; at < pixels.size(); at += std::size_t(previous.length)) {
        // A full table is kept while its strings stay as long as they were
        // when it filled, and cleared before the string after the code
        // that shows them shorter; that string then starts from single
        // pixels and adds nothing, and none adds while the table is full.
        const bool full = previous.length > 0 && m_next >= MostCodes;
        const bool cleared = full && TableWornOut(std::size_t(previous.length), at);
        if (cleared)
            Clear();
        const int before = previous.length > 0 && !full ? previous.code : -1;
        const Match match = Longest(pixels, at, before);
        if (before >= 0)
            Enter(before, match.first);
        Put(match.code);
        previous = match;
    }
    Put((1 << m_bits) + 1);
    Flush();
    m_blocks.push_back(0);
    return std::move(m_blocks);
}

// The decoder widens its codes once its table reaches the next power of
// two, an entry behind the encoder: hence the check after each code, before
// the entry its string makes is counted.
void LzwCoder::Put(int code)
{
    m_pending |= std::uint32_t(code) << m_pendingBits;
    m_pendingBits += m_width;
    while (m_pendingBits >= 8) {
        Byte(std::uint8_t(m_pending));
        m_pending >>= 8;
        m_pendingBits -= 8;
    }
    if (m_next >= (1 << m_width) && m_width < WidestCode)
        ++m_width;
}

void LzwCoder::Byte(std::uint8_t byte)
{
    // The code size comes first: no sub-block starts at 0.
    if (m_lengthAt == 0 || m_blocks[m_lengthAt] == BlockBytes) {
        m_lengthAt = m_blocks.size();
        m_blocks.push_back(0);
    }
    m_blocks.push_back(byte);
    ++m_blocks[m_lengthAt];
}

void LzwCoder::Flush()
{
    if (m_pendingBits > 0)
        Byte(std::uint8_t(m_pending));
    m_pending = 0;
    m_pendingBits = 0;
}

// The longest string from the pixel at, over the choices of index. The
// entry the string before makes, that string and this one's first pixel,
// is in the table already as the decoder has it: runs match it at once.
LzwCoder::Match LzwCoder::Longest(const std::vector<LzwPixel> &pixels, std::size_t at, int before)
{
    Match best;
    int budget = SearchBudget;
    const LzwPixel &pixel = pixels[at];
    for (const std::uint8_t first : {pixel.other, pixel.index}) {
        const std::size_t key = std::size_t(before) << 8 | first;
        const bool entered = before >= 0 && m_codes[key] == 0;
        if (entered)
            m_codes[key] = std::uint16_t(m_next);
        Match reached{1, first, first};
        SearchDeeper(pixels, at + 1, first, 1, reached, budget);
        if (entered)
            m_codes[key] = 0;
        if (reached.length > best.length)
            best = reached;
        if (pixel.other == pixel.index)
            break;
    }
    return best;
}

// The string before and the first pixel of the one after: the decoder's
// next entry, whether or not the table holds that string already.
void LzwCoder::Enter(int before, std::uint8_t first)
{
    const std::size_t key = std::size_t(before) << 8 | first;
    if (m_codes[key] == 0) {
        m_codes[key] = std::uint16_t(m_next);
        m_used.push_back(key);
    }
    ++m_next;
}

// Along the string while each pixel can go one way only, without a call
// for each pixel; a pixel that can go either way is a fork, whose other
// way is looked into first.
void LzwCoder::SearchDeeper(const std::vector<LzwPixel> &pixels, std::size_t at, int code, int depth, Match &best,
                      int &budget) const
{
    for (;;) {
        if (depth > best.length) {
            best.length = depth;
            best.code = code;
        }
        if (at == pixels.size() || --budget < 0)
            return;
        const LzwPixel &pixel = pixels[at];
        const int own = Find(code, pixel.index);
        const int other = pixel.other == pixel.index ? 0 : Find(code, pixel.other);
        if (own != 0 && other != 0)
            SearchDeeper(pixels, at + 1, other, depth + 1, best, budget);
        code = own != 0 ? own : other;
        if (code == 0)
            return;
        ++at;
        ++depth;
    }
}

// Whether the strings of the last codes of a full table have grown shorter
// than the table's average as it filled, the pixel at ending the last.
bool LzwCoder::TableWornOut(std::size_t length, std::size_t at)
{
    if (m_filledAt == 0) {
        m_filledAt = at;
        m_fillRate = double(at - m_clearedAt) / double(m_next - ((1 << m_bits) + 2));
        return false;
    }
    m_recent.push_back(length);
    m_recentPixels += length;
    if (m_recent.size() > WornWindow) {
        m_recentPixels -= m_recent.front();
        m_recent.pop_front();
    }
    if (m_recent.size() < WornWindow || double(m_recentPixels) >= WornShare * m_fillRate * double(WornWindow))
        return false;
    m_clearedAt = at;
    return true;
}
