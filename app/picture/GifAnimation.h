#pragma once

#include "ColourIndex.h"
#include "FrameWriter.h"

#include <QByteArray>

struct GifFileType;

// An animated GIF that loops for ever, through giflib. Each frame is the
// rectangle that changed since the one before, with a palette of its own
// colours: exact where they are 256 or fewer, quantised by giflib where
// they are more. Written whole once the last frame is in.
class GifAnimation final : public FrameWriter {
public:
    explicit GifAnimation(const QString &file);
    ~GifAnimation() override;
    GifAnimation(const GifAnimation &) = delete;
    GifAnimation &operator=(const GifAnimation &) = delete;

    Failure Add(const RgbaFrame &frame, int delay) override;
    Failure Finish() override;
    QString FileOf(int) const override { return m_file; }

private:
    static int Append(GifFileType *gif, const unsigned char *bytes, int length);
    bool Begin(const RgbaFrame &frame);
    Failure Fail(int error);

    QString m_file;
    QByteArray m_bytes;
    bool m_appendFailed = false;
    GifFileType *m_gif = nullptr;
    KeptFrame m_shown; // what the animation shows after the frames so far
    ColourIndex m_palette; // the animation's own, empty when the first frame has too many colours
    int m_transparent = -1; // its entry for pixels shown already
};
