#pragma once

#include "FileWrite.h"
#include "FrameWriter.h"

struct WebPAnimEncoder;

// An animated WebP, lossless, that loops for ever, through libwebp's
// animation encoder; it keeps a transparent background. Written whole once
// the last frame is in.
class WebpAnimation final : public FrameWriter {
public:
    explicit WebpAnimation(const QString &file, Protection protection = Protection::Honoured);
    ~WebpAnimation() override;
    WebpAnimation(const WebpAnimation &) = delete;
    WebpAnimation &operator=(const WebpAnimation &) = delete;

    Failure Add(const RgbaFrame &frame, int delay) override;
    Failure Finish() override;
    QString FileOf(int) const override { return m_file; }

private:
    Failure Fail();

    QString m_file;
    Protection m_protection;
    WebPAnimEncoder *m_encoder = nullptr;
    int m_time = 0; // milliseconds from the start to the next frame
};
