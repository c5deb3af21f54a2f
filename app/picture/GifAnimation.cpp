#include "GifAnimation.h"

#include "FileWrite.h"

#include <QRect>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int MostColours = 256;

// The pixel at (x, y) of an RGBA frame, as 0xRRGGBB.
unsigned Rgb(const RgbaFrame &frame, int x, int y)
{
    const unsigned char *pixel = frame.Row(y) + 4 * x;
    return unsigned(pixel[0]) << 16 | unsigned(pixel[1]) << 8 | pixel[2];
}

// The smallest rectangle outside which the frame is what is shown already;
// one pixel where nothing changed, since a GIF frame cannot be empty.
QRect Changed(const KeptFrame &kept, const RgbaFrame &frame)
{
    if (kept.IsEmpty())
        return QRect(0, 0, frame.width, frame.height);
    const RgbaFrame &shown = kept.Frame();
    QRect changed;
    for (int y = 0; y < frame.height; ++y) {
        if (std::memcmp(shown.Row(y), frame.Row(y), std::size_t(frame.width) * 4) == 0)
            continue;
        // Bounded: a row may differ in alpha alone, which the colours omit.
        int left = 0, right = frame.width - 1;
        while (left < right && Rgb(shown, left, y) == Rgb(frame, left, y))
            ++left;
        while (right > left && Rgb(shown, right, y) == Rgb(frame, right, y))
            --right;
        changed |= QRect(left, y, right - left + 1, 1);
    }
    return changed.isEmpty() ? QRect(0, 0, 1, 1) : changed;
}

// Whether most of the rectangle is what is shown already: then leaving
// those pixels pays (a turntable, which changes nearly all, would grow).
bool MostlyAsShown(const KeptFrame &kept, const RgbaFrame &frame, const QRect &area)
{
    if (kept.IsEmpty())
        return false;
    const RgbaFrame &shown = kept.Frame();
    qint64 same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            same += Rgb(shown, x, y) == Rgb(frame, x, y);
    return 2 * same >= qint64(area.width()) * area.height();
}

// A rectangle's pixels as indices into its palette; where a pixel is what
// is shown already, the transparent index, if any, leaves it so.
struct Indexed {
    std::vector<GifByteType> pixels;
    std::vector<GifColorType> colours;
    int transparent = NO_TRANSPARENT_COLOR;
};

// Each colour of the rectangle its own entry, while there are no more than
// 256 with the transparent one: a small open-addressed table from colour to
// index.
bool IndexExactly(const KeptFrame &kept, const RgbaFrame &frame, const QRect &area, Indexed &indexed)
{
    const RgbaFrame &shown = kept.Frame();
    if (MostlyAsShown(kept, frame, area)) {
        indexed.transparent = 0;
        indexed.colours.push_back({0, 0, 0});
    }
    constexpr std::size_t Slots = 1024;
    constexpr unsigned Empty = ~0u;
    std::array<unsigned, Slots> colourAt;
    std::array<GifByteType, Slots> indexAt{};
    colourAt.fill(Empty);
    indexed.pixels.resize(std::size_t(area.width()) * std::size_t(area.height()));
    std::size_t next = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const unsigned rgb = Rgb(frame, x, y);
            if (indexed.transparent == 0 && Rgb(shown, x, y) == rgb) {
                indexed.pixels[next++] = 0;
                continue;
            }
            std::size_t slot = (rgb * 2654435761u) % Slots;
            while (colourAt[slot] != Empty && colourAt[slot] != rgb)
                slot = (slot + 1) % Slots;
            if (colourAt[slot] == Empty) {
                if (indexed.colours.size() == MostColours)
                    return false;
                colourAt[slot] = rgb;
                indexAt[slot] = GifByteType(indexed.colours.size());
                indexed.colours.push_back({GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)});
            }
            indexed.pixels[next++] = indexAt[slot];
        }
    return true;
}

// More than 256 colours (smoothed edges): giflib's own quantiser.
bool Quantise(const RgbaFrame &frame, const QRect &area, Indexed &indexed)
{
    const std::size_t count = std::size_t(area.width()) * std::size_t(area.height());
    std::vector<GifByteType> red(count), green(count), blue(count);
    std::size_t next = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++next) {
            const unsigned char *pixel = frame.Row(y) + 4 * x;
            red[next] = pixel[0];
            green[next] = pixel[1];
            blue[next] = pixel[2];
        }
    int size = MostColours;
    indexed.transparent = NO_TRANSPARENT_COLOR;
    indexed.colours.assign(MostColours, GifColorType{});
    indexed.pixels.resize(count);
    return GifQuantizeBuffer(unsigned(area.width()), unsigned(area.height()), &size, red.data(), green.data(),
                             blue.data(), indexed.pixels.data(), indexed.colours.data())
        == GIF_OK;
}

// A colour map holds a power of two entries.
ColorMapObject *MapOf(std::vector<GifColorType> colours)
{
    std::size_t size = 2;
    while (size < colours.size())
        size *= 2;
    colours.resize(size);
    ColorMapObject *map = GifMakeMapObject(int(size), colours.data());
    if (!map)
        throw std::bad_alloc();
    return map;
}

} // namespace

GifAnimation::GifAnimation(const QString &file) : m_file(file)
{
}

GifAnimation::~GifAnimation()
{
    if (m_gif)
        EGifCloseFile(m_gif, nullptr);
}

int GifAnimation::Append(GifFileType *gif, const unsigned char *bytes, int length)
{
    auto *animation = static_cast<GifAnimation *>(gif->UserData);
    try {
        animation->m_bytes.append(reinterpret_cast<const char *>(bytes), length);
    } catch (const std::bad_alloc &) {
        // Not through giflib's C: it is told the write failed.
        animation->m_appendFailed = true;
        return 0;
    }
    return length;
}

bool GifAnimation::Begin(int width, int height)
{
    EGifSetGifVersion(m_gif, true);
    if (EGifPutScreenDesc(m_gif, width, height, 8, 0, nullptr) == GIF_ERROR)
        return false;
    // Loops for ever: the application extension that browsers read.
    constexpr GifByteType Loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR
        && EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") != GIF_ERROR
        && EGifPutExtensionBlock(m_gif, int(sizeof Loop), Loop) != GIF_ERROR
        && EGifPutExtensionTrailer(m_gif) != GIF_ERROR;
}

Failure GifAnimation::Fail(int error)
{
    if (m_appendFailed || error == E_GIF_ERR_NOT_ENOUGH_MEM)
        throw std::bad_alloc();
    return CannotWrite(m_file, QString::fromLatin1(GifErrorString(error)));
}

Failure GifAnimation::Add(const RgbaFrame &frame, int delay)
{
    if (!m_gif) {
        // giflib says why it could not start: memory, or an error of its own.
        int error = 0;
        m_gif = EGifOpen(this, Append, &error);
        if (!m_gif)
            return Fail(error);
        if (!Begin(frame.width, frame.height))
            return Fail(m_gif->Error);
    }
    const QRect area = Changed(m_shown, frame);
    Indexed indexed;
    if (!IndexExactly(m_shown, frame, area, indexed) && !Quantise(frame, area, indexed))
        throw std::bad_alloc();
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = (delay + 5) / 10; // hundredths of a second
    control.TransparentColor = indexed.transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    ColorMapObject *map = MapOf(indexed.colours);
    bool written = EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR
        && EGifPutImageDesc(m_gif, area.left(), area.top(), area.width(), area.height(), false, map) != GIF_ERROR;
    for (int row = 0; written && row < area.height(); ++row)
        written = EGifPutLine(m_gif, indexed.pixels.data() + std::size_t(row) * std::size_t(area.width()),
                              area.width())
            != GIF_ERROR;
    GifFreeMapObject(map);
    if (!written)
        return Fail(m_gif->Error);
    m_shown = KeptFrame(frame);
    return std::nullopt;
}

Failure GifAnimation::Finish()
{
    int error = 0;
    const int closed = EGifCloseFile(m_gif, &error);
    m_gif = nullptr;
    if (closed == GIF_ERROR)
        return Fail(error);
    return WriteFile(m_bytes, m_file);
}
