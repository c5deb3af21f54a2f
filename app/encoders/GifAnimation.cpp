#include "GifAnimation.h"

#include "EncoderTexts.h"
#include "FileWrite.h"
#include "LzwCoder.h"

#include <QRect>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr int MostColours = int(ColourIndex::MostColours);

// The pixel at (x, y) of an RGBA frame, as 0xRRGGBB.
unsigned Rgb(const RgbaFrame &frame, int x, int y)
{
    const unsigned char *pixel = frame.Row(y) + 4 * x;
    return unsigned(pixel[0]) << 16 | unsigned(pixel[1]) << 8 | pixel[2];
}

// The smallest rectangle outside which the frame is what is shown already;
// empty where nothing changed.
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
    return changed;
}

// The rectangle a frame over what is kept stores: what changed, or a single
// pixel where nothing did, as a GIF frame cannot be empty.
QRect Area(const KeptFrame &kept, const RgbaFrame &frame)
{
    const QRect changed = Changed(kept, frame);
    return changed.isEmpty() ? QRect(0, 0, 1, 1) : changed;
}

std::size_t Pixels(const QRect &area)
{
    return std::size_t(area.width()) * std::size_t(area.height());
}

// Whether the pixel is what the animation shows there already.
bool AsShown(const KeptFrame &kept, const RgbaFrame &frame, int x, int y)
{
    return !kept.IsEmpty() && Rgb(kept.Frame(), x, y) == Rgb(frame, x, y);
}

// A rectangle as a GIF frame stores it: its pixels, and the palette they
// index where it is not the animation's own.
struct Indexed {
    std::vector<LzwPixel> pixels;
    std::vector<GifColorType> colours; // none: the animation's palette
    int transparent = NO_TRANSPARENT_COLOR;
};

// Each changed colour of the rectangle its own entry, and one more,
// transparent, for the pixels shown already, while they are no more than
// 256; else every colour its own entry and no transparency, while they fit.
bool FillPalette(const KeptFrame &kept, const RgbaFrame &frame, const QRect &area, ColourIndex &index,
                 int &transparent)
{
    bool anyShown = false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (AsShown(kept, frame, x, y))
                anyShown = true;
            else if (index.Add(Rgb(frame, x, y)) < 0)
                return false;
        }
    transparent = anyShown ? index.AddTransparent() : -1;
    if (transparent >= 0 || !anyShown)
        return true;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (index.Add(Rgb(frame, x, y)) < 0)
                return false;
    return true;
}

// The rectangle's pixels in a palette: a pixel shown already may be
// transparent, or its own colour where the palette has it, whichever the
// coder finds the shorter. False for a pixel that can be neither.
bool MapToPalette(const KeptFrame &kept, const RgbaFrame &frame, const QRect &area, const ColourIndex &index,
            int transparent, std::vector<LzwPixel> &pixels)
{
    pixels.resize(std::size_t(area.width()) * std::size_t(area.height()));
    std::size_t next = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            int own = index.Find(Rgb(frame, x, y));
            int other = own;
            if (transparent >= 0 && AsShown(kept, frame, x, y)) {
                other = transparent;
                own = own < 0 ? transparent : own;
            }
            if (own < 0)
                return false;
            pixels[next++] = {GifByteType(own), GifByteType(other)};
        }
    return true;
}

// The rectangle in the palette the animation is gathering, its colours
// added; the pixels shown already may take the transparent entry that
// follows the palette once it is complete. False, and the palette as it
// was, where it would outgrow 255 colours and that entry.
bool Gather(const KeptFrame &kept, const RgbaFrame &frame, const QRect &area, ColourIndex &palette,
            std::vector<LzwPixel> &pixels)
{
    const ColourIndex before = palette;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!AsShown(kept, frame, x, y) && palette.Add(Rgb(frame, x, y)) < 0)
                break;
    if (palette.Colours().size() < ColourIndex::MostColours
        && MapToPalette(kept, frame, area, palette, GifAnimation::Gathering, pixels))
        return true;
    palette = before;
    return false;
}

// More than 256 colours (smoothed edges): giflib's own quantiser. It says
// no more than that it failed; its allocations say, through errno, when
// memory was what it lacked.
bool Quantise(const RgbaFrame &frame, const QRect &area, Indexed &indexed)
{
    const std::size_t count = std::size_t(area.width()) * std::size_t(area.height());
    std::vector<GifByteType> red(count), green(count), blue(count), quantised(count);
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
    errno = 0;
    if (GifQuantizeBuffer(unsigned(area.width()), unsigned(area.height()), &size, red.data(), green.data(),
                          blue.data(), quantised.data(), indexed.colours.data())
        == GIF_ERROR) {
        if (errno == ENOMEM)
            throw std::bad_alloc();
        return false;
    }
    indexed.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        indexed.pixels[i] = {quantised[i], quantised[i]};
    return true;
}

// A colour map holds a power of two entries, at least two.
int EntryBits(std::size_t colours)
{
    int bits = 1;
    while ((std::size_t(1) << bits) < colours)
        ++bits;
    return bits;
}

ColorMapObject *MapOf(std::vector<GifColorType> colours)
{
    colours.resize(std::size_t(1) << EntryBits(colours.size()));
    ColorMapObject *map = GifMakeMapObject(int(colours.size()), colours.data());
    if (!map)
        throw std::bad_alloc();
    return map;
}

// The rectangle in the animation's palette where it has the colours, else
// in a palette of the rectangle's own, else quantised; nothing where the
// quantiser fails.
std::optional<Indexed> IndexRectangle(const KeptFrame &shown, const ColourIndex &palette, const RgbaFrame &frame,
                                      const QRect &area)
{
    Indexed indexed;
    if (!palette.Colours().empty()
        && MapToPalette(shown, frame, area, palette, GifAnimation::Gathering, indexed.pixels)) {
        indexed.transparent = GifAnimation::Gathering;
        return indexed;
    }
    ColourIndex own;
    int transparent = -1;
    if (FillPalette(shown, frame, area, own, transparent)
        && MapToPalette(shown, frame, area, own, transparent, indexed.pixels)) {
        indexed.colours = own.Colours();
        indexed.transparent = transparent;
        return indexed;
    }
    if (!Quantise(frame, area, indexed))
        return std::nullopt;
    return indexed;
}

// The palette in the order of the frames that use each colour, most first,
// then of the pixels: a frame of the commoner colours needs shorter codes.
std::vector<GifByteType> ByUse(const std::deque<GifAnimation::PendingFrame> &held, std::size_t colours)
{
    std::vector<std::pair<std::size_t, std::size_t>> uses(colours);
    for (const GifAnimation::PendingFrame &frame : held) {
        std::array<bool, ColourIndex::MostColours> seen{};
        for (const LzwPixel &pixel : frame.pixels)
            if (pixel.other != GifAnimation::Gathering) {
                uses[pixel.index].first += !seen[pixel.index];
                uses[pixel.index].second += 1;
                seen[pixel.index] = true;
            }
    }
    std::vector<GifByteType> order(colours);
    for (std::size_t i = 0; i < colours; ++i)
        order[i] = GifByteType(i);
    std::stable_sort(order.begin(), order.end(), [&uses](GifByteType a, GifByteType b) { return uses[a] > uses[b]; });
    std::vector<GifByteType> renamed(ColourIndex::MostColours, GifAnimation::Gathering);
    for (std::size_t i = 0; i < colours; ++i)
        renamed[order[i]] = GifByteType(i);
    return renamed;
}

// The least index no changed pixel of the frame takes: transparent for the
// pixels shown already, and so short codes.
int FreeIndex(const std::vector<LzwPixel> &pixels)
{
    std::array<bool, ColourIndex::MostColours> taken{};
    for (const LzwPixel &pixel : pixels)
        if (pixel.other != GifAnimation::Gathering)
            taken[pixel.index] = true;
    return int(std::find(taken.begin(), taken.end(), false) - taken.begin());
}

// The code size for indices below count: at least 2 bits, as GIF has it.
int Bits(std::size_t count)
{
    return std::max(2, EntryBits(count));
}

// A frame as the file has it: its image data (the code size, then the
// codes), its transparent index, and its palette where it is not the
// animation's.
struct Coded {
    Coded(const std::vector<LzwPixel> &pixels, int codeBits, int transparentIndex, std::vector<GifColorType> own)
        : blocks(LzwCoder(codeBits).ImageData(pixels)), transparent(transparentIndex), colours(std::move(own))
    {
    }
    std::size_t Bytes() const
    {
        return blocks.size() + (colours.empty() ? 0 : 3 * (std::size_t(1) << EntryBits(colours.size())));
    }

    std::vector<std::uint8_t> blocks;
    int transparent;
    std::vector<GifColorType> colours;
};

// A frame's pixels as they are to be coded: in codes of that many bits,
// with that transparent index, in a palette of its own (none: the
// animation's).
struct Plan {
    std::vector<LzwPixel> pixels;
    int bits;
    int transparent;
    std::vector<GifColorType> colours;

    Coded Code() const { return Coded(pixels, bits, transparent, colours); }
};

// The plan in the narrowest codes the least index each pixel may take
// allows, each pixel kept to the indices they hold (a free pixel whose own
// colour lies high takes the other); none where they are no narrower.
std::optional<Plan> Narrowed(Plan plan)
{
    int least = 0;
    for (const LzwPixel &pixel : plan.pixels)
        least = std::max(least, int(std::min(pixel.index, pixel.other)));
    const int bits = Bits(std::size_t(least) + 1);
    if (bits >= plan.bits)
        return std::nullopt;
    const int most = 1 << bits;
    for (LzwPixel &pixel : plan.pixels) {
        pixel.index = pixel.index < most ? pixel.index : pixel.other;
        pixel.other = pixel.other < most ? pixel.other : pixel.index;
    }
    if (plan.colours.size() > std::size_t(most))
        plan.colours.resize(std::size_t(most));
    plan.bits = bits;
    plan.transparent = plan.transparent < most ? plan.transparent : -1;
    return plan;
}

// In the animation's palette: the least index no changed pixel takes is
// transparent for the pixels shown already, and the codes are as short as
// the greatest index used allows.
Plan InAnimationPalette(std::vector<LzwPixel> pixels)
{
    const int free = FreeIndex(pixels);
    bool anyShown = false;
    int greatest = 0;
    for (LzwPixel &pixel : pixels) {
        anyShown = anyShown || pixel.other == GifAnimation::Gathering;
        pixel.index = pixel.index == GifAnimation::Gathering ? GifByteType(free) : pixel.index;
        pixel.other = pixel.other == GifAnimation::Gathering ? GifByteType(free) : pixel.other;
        greatest = std::max({greatest, int(pixel.index), int(pixel.other)});
    }
    return {std::move(pixels), Bits(std::size_t(greatest) + 1), anyShown ? free : -1, {}};
}

// In a palette of the frame's own: the colours its changed pixels take,
// most used first, then the transparent index.
Plan InOwnPalette(std::vector<LzwPixel> pixels, const std::vector<GifColorType> &palette)
{
    std::vector<std::size_t> uses(ColourIndex::MostColours);
    bool anyShown = false;
    for (const LzwPixel &pixel : pixels) {
        uses[pixel.index] += pixel.other != GifAnimation::Gathering;
        anyShown = anyShown || pixel.other == GifAnimation::Gathering;
    }
    std::vector<GifByteType> order;
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (uses[i] > 0)
            order.push_back(GifByteType(i));
    std::stable_sort(order.begin(), order.end(), [&uses](GifByteType a, GifByteType b) { return uses[a] > uses[b]; });
    const auto transparent = GifByteType(order.size());
    std::vector<GifByteType> renamed(ColourIndex::MostColours, transparent);
    std::vector<GifColorType> colours;
    for (const GifByteType index : order) {
        renamed[index] = GifByteType(colours.size());
        colours.push_back(palette[index]);
    }
    if (anyShown)
        colours.push_back({0, 0, 0});
    for (LzwPixel &pixel : pixels)
        pixel = {renamed[pixel.index], renamed[pixel.other]};
    const int bits = Bits(colours.size());
    return {std::move(pixels), bits, anyShown ? int(transparent) : -1, std::move(colours)};
}

// The pixels free to be either index, each made one of them: transparent,
// or its own colour (a run of a shape moving over itself).
std::vector<LzwPixel> DecideFreePixels(std::vector<LzwPixel> pixels, bool transparent)
{
    for (LzwPixel &pixel : pixels) {
        if (transparent)
            pixel.index = pixel.other;
        else if (pixel.index != GifAnimation::Gathering)
            pixel.other = pixel.index;
    }
    return pixels;
}

// The smallest of the frame in the animation's palette or in its own (its
// palette counted), its free pixels left to the coder or each decided
// beforehand: the coder's greedy strings are not always the shortest. The
// smallest is tried in narrower codes too, where its free pixels allow.
Coded SmallestCoding(const std::vector<LzwPixel> &pixels, const std::vector<GifColorType> &palette)
{
    std::optional<Plan> bestPlan;
    std::optional<Coded> best;
    for (const std::vector<LzwPixel> &tried : {pixels, DecideFreePixels(pixels, true), DecideFreePixels(pixels, false)})
        for (Plan plan : {InAnimationPalette(tried), InOwnPalette(tried, palette)}) {
            Coded coded = plan.Code();
            if (!best || coded.Bytes() < best->Bytes()) {
                best = std::move(coded);
                bestPlan = std::move(plan);
            }
        }
    if (const std::optional<Plan> narrowed = Narrowed(std::move(*bestPlan))) {
        Coded coded = narrowed->Code();
        if (coded.Bytes() <= best->Bytes())
            return coded;
    }
    return std::move(*best);
}

// The held frame as the file will have it, in the animation's palette or
// its own.
Coded Code(const GifAnimation::PendingFrame &held, const std::vector<GifColorType> &palette)
{
    if (held.colours.empty())
        return SmallestCoding(held.pixels, palette);
    return Coded(held.pixels, Bits(held.colours.size()), held.transparent, held.colours);
}

// The bytes of the held frame in its first coding, its free pixels left to
// the coder: what two ways of drawing a frame are weighed by, at a sixth
// of the cost of all its codings.
std::size_t Sketch(const GifAnimation::PendingFrame &held)
{
    if (held.colours.empty())
        return InAnimationPalette(held.pixels).Code().Bytes();
    return Coded(held.pixels, Bits(held.colours.size()), held.transparent, held.colours).Bytes();
}

// The frame's image record as GIF lays it out: its rectangle, its palette
// where it has one of its own, then the coder's image data, whose code
// size is the coder's to choose.
void AppendImage(QByteArray &bytes, const QRect &area, const Coded &coded)
{
    const auto word = [&bytes](int value) {
        bytes.append(char(value & 0xff));
        bytes.append(char(value >> 8));
    };
    bytes.append(char(0x2c));
    word(area.left());
    word(area.top());
    word(area.width());
    word(area.height());
    if (coded.colours.empty()) {
        bytes.append(char(0));
    } else {
        const int bits = EntryBits(coded.colours.size());
        bytes.append(char(0x80 | (bits - 1)));
        for (std::size_t i = 0; i < std::size_t(1) << bits; ++i) {
            const GifColorType colour = i < coded.colours.size() ? coded.colours[i] : GifColorType{};
            bytes.append(char(colour.Red));
            bytes.append(char(colour.Green));
            bytes.append(char(colour.Blue));
        }
    }
    bytes.append(reinterpret_cast<const char *>(coded.blocks.data()), qsizetype(coded.blocks.size()));
}

} // namespace

GifAnimation::GifAnimation(const QString &file, Protection protection) : m_file(file), m_protection(protection)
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

// The animation's palette is every colour of the frames held so far: the
// frames of a drawing mostly share a few dozen to two hundred colours, and
// so need no palette of their own. Its map has room past them for the
// transparent index of a frame that takes every colour.
bool GifAnimation::Begin(int width, int height)
{
    std::vector<GifColorType> colours = m_palette.Colours();
    if (!colours.empty())
        colours.push_back({0, 0, 0});
    EGifSetGifVersion(m_gif, true);
    ColorMapObject *map = colours.empty() ? nullptr : MapOf(colours);
    const bool described = EGifPutScreenDesc(m_gif, width, height, 8, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!described)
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
    const int hundredths = (delay + 5) / 10;
    const QRect changed = Changed(m_shown, frame);
    // A frame that changes nothing lengthens the one before.
    if (changed.isEmpty() && m_held.back().delay + hundredths <= MostDelay) {
        m_held.back().delay += hundredths;
        return std::nullopt;
    }
    const ColourIndex gathering = m_palette;
    PendingFrame held{changed.isEmpty() ? QRect(0, 0, 1, 1) : changed, hundredths, {}, {}, Gathering};
    if (!Gathered(m_shown, frame, m_palette, held)) {
        if (Failure failed = Start(frame.width, frame.height))
            return failed;
        if (Failure failed = InPalette(m_shown, frame, held))
            return failed;
    }
    // The frame before taken away again once shown, where this one drawn
    // over what that covered is fewer bytes; coded both ways only where its
    // rectangle is then smaller, as it is where a series turns back.
    PendingFrame over{m_under.IsEmpty() ? QRect() : Area(m_under, frame), hundredths, {}, {}, Gathering};
    if (!over.area.isEmpty() && Pixels(over.area) < Pixels(held.area)) {
        ColourIndex palette = m_gif ? m_palette : gathering;
        const bool drawn = m_gif ? !InPalette(m_under, frame, over) : Gathered(m_under, frame, palette, over);
        if (drawn && Sketch(over) < Sketch(held)) {
            m_held.back().restored = true;
            held = std::move(over);
            m_palette = std::move(palette);
        }
    }
    if (m_held.empty() || !m_held.back().restored)
        m_under = std::move(m_shown);
    m_heldPixels += held.pixels.size();
    m_held.push_back(std::move(held));
    m_shown = KeptFrame(frame);
    // The last frame waits for the next, which may lengthen it.
    return m_gif ? Put(m_held.size() - 1) : std::nullopt;
}

// The frame's rectangle drawn over what is under it, in the palette being
// gathered while that can take its colours and the file has not started.
bool GifAnimation::Gathered(const KeptFrame &under, const RgbaFrame &frame, ColourIndex &palette,
                            PendingFrame &held) const
{
    return !m_gif && m_heldPixels + Pixels(held.area) <= MostHeld
        && Gather(under, frame, held.area, palette, held.pixels);
}

// The frame's rectangle drawn over what is under it once the file has
// started: in the animation's palette, else the frame's own, else quantised.
Failure GifAnimation::InPalette(const KeptFrame &under, const RgbaFrame &frame,
                                PendingFrame &held) const
{
    std::optional<Indexed> indexed = IndexRectangle(under, m_palette, frame, held.area);
    if (!indexed)
        return CannotWrite(m_file, QString::fromLatin1(Text::ColoursNotReduced));
    held.pixels = std::move(indexed->pixels);
    held.colours = std::move(indexed->colours);
    held.transparent = indexed->transparent;
    return std::nullopt;
}

// The file's start, once the palette is complete: the frames held so far
// are then in it.
Failure GifAnimation::Start(int width, int height)
{
    if (m_gif)
        return std::nullopt;
    // giflib says why it could not start: memory, or an error of its own.
    Reorder();
    int error = 0;
    m_gif = EGifOpen(this, Append, &error);
    if (!m_gif)
        return Fail(error);
    if (!Begin(width, height))
        return Fail(m_gif->Error);
    return std::nullopt;
}

// The first of the frames held, to the file.
Failure GifAnimation::Put(std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (Failure failed = Write(m_held.front()))
            return failed;
        m_heldPixels -= m_held.front().pixels.size();
        m_held.pop_front();
    }
    return std::nullopt;
}

void GifAnimation::Reorder()
{
    const std::vector<GifByteType> renamed = ByUse(m_held, m_palette.Colours().size());
    std::vector<GifColorType> colours(m_palette.Colours().size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[renamed[i]] = m_palette.Colours()[i];
    m_palette = ColourIndex();
    for (const GifColorType &colour : colours)
        m_palette.Add(unsigned(colour.Red) << 16 | unsigned(colour.Green) << 8 | colour.Blue);
    for (PendingFrame &frame : m_held)
        for (LzwPixel &pixel : frame.pixels)
            pixel = {renamed[pixel.index], renamed[pixel.other]};
}

Failure GifAnimation::Write(const PendingFrame &held)
{
    const Coded coded = Code(held, m_palette.Colours());
    GraphicsControlBlock control{};
    control.DisposalMode = held.restored ? DISPOSE_PREVIOUS : DISPOSE_DO_NOT;
    control.DelayTime = held.delay;
    control.TransparentColor = coded.transparent < 0 ? NO_TRANSPARENT_COLOR : coded.transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
        return Fail(m_gif->Error);
    // giflib hands each record to Append as it writes it, so the frame's
    // own follows its control block here.
    AppendImage(m_bytes, held.area, coded);
    return std::nullopt;
}

Failure GifAnimation::Finish()
{
    if (Failure failed = Start(m_shown.Frame().width, m_shown.Frame().height))
        return failed;
    if (Failure failed = Put(m_held.size()))
        return failed;
    int error = 0;
    const int closed = EGifCloseFile(m_gif, &error);
    m_gif = nullptr;
    if (closed == GIF_ERROR)
        return Fail(error);
    return WriteFile(m_bytes, m_file, m_protection);
}
