#pragma once

#include "ColourIndex.h"
#include "FileWrite.h"
#include "FrameWriter.h"
#include "LzwCoder.h"

#include <QByteArray>
#include <QRect>

#include <deque>

struct GifFileType;

// An animated GIF that loops for ever, through giflib. Each frame is the
// rectangle that changed since the one before, its unchanged pixels free
// to be transparent, in the animation's palette (the colours of the frames
// held until it is complete) or, where it lacks them or is larger, in one
// of the frame's own: exact where they are 256 or fewer, quantised by
// giflib where they are more. A frame may be taken away again once shown,
// what it covered restored, where the next frame is fewer bytes drawn over
// that (a series that comes back the way it went). Written whole once the
// last frame is in.
class GifAnimation final : public FrameWriter {
public:
    // Where a frame held before the palette is complete has its transparent
    // entry, which follows the palette's colours.
    static constexpr GifByteType Gathering = 255;

    explicit GifAnimation(const QString &file, Protection protection = Protection::Honoured);
    ~GifAnimation() override;
    GifAnimation(const GifAnimation &) = delete;
    GifAnimation &operator=(const GifAnimation &) = delete;

    Failure Add(const RgbaFrame &frame, int delay) override;
    Failure Finish() override;
    QString FileOf(int) const override { return m_file; }

    // A frame waiting for the file: its rectangle, for how long it shows
    // (hundredths of a second), its pixels and the palette they index
    // (none: the animation's, the transparent index then chosen on writing),
    // and whether what it covered is restored once it has been shown.
    struct PendingFrame {
        QRect area;
        int delay;
        std::vector<LzwPixel> pixels;
        std::vector<GifColorType> colours;
        int transparent;
        bool restored = false;
    };

private:
    static int Append(GifFileType *gif, const unsigned char *bytes, int length);
    static constexpr int MostDelay = 65535;
    // The pixels held for the palette at most; past them the file starts.
    static constexpr std::size_t MostHeld = std::size_t(32) << 20;

    bool Begin(int width, int height);
    Failure Start(int width, int height);
    bool Gathered(const KeptFrame &under, const RgbaFrame &frame, ColourIndex &palette, PendingFrame &held) const;
    Failure InPalette(const KeptFrame &under, const RgbaFrame &frame, PendingFrame &held) const;
    Failure Put(std::size_t count);
    void Reorder();
    Failure Write(const PendingFrame &held);
    Failure Fail(int error);

    QString m_file;
    Protection m_protection;
    QByteArray m_bytes;
    bool m_appendFailed = false;
    GifFileType *m_gif = nullptr;
    KeptFrame m_shown; // what the animation shows after the frames so far
    KeptFrame m_under; // what the last frame was drawn over
    ColourIndex m_palette; // the animation's own
    std::deque<PendingFrame> m_held;
    std::size_t m_heldPixels = 0;
};
