#pragma once

#include "FrameWriter.h"
#include "SeriesSync.h"

#include <QByteArray>

#include <deque>
#include <future>

// Each frame a picture file of its own in a format Qt writes (PNG, JPEG):
// one picture under its name as typed, a series under the names numbered
// from 1, or every frame in turn on standard output. Frames are encoded on
// threads of their own while the next ones are drawn, and written in order;
// the files of a series are synced together after the last.
class ImageFiles final : public FrameWriter {
public:
    ImageFiles(const QString &file, const QByteArray &format, bool numbered, bool keepsAlpha);
    ~ImageFiles() override;
    ImageFiles(const ImageFiles &) = delete;
    ImageFiles &operator=(const ImageFiles &) = delete;

    Failure Add(const QImage &frame, int delay) override;
    Failure Finish() override;
    QString FileOf(int index) const override;

private:
    // Writes the oldest frame encoded, waiting for it if need be.
    Failure WriteOldest();

    QString m_file;
    QByteArray m_format;
    bool m_numbered;
    bool m_keepsAlpha;
    int m_written = 0;
    std::size_t m_inFlight = 0; // set by the first frame's size
    std::deque<std::future<QByteArray>> m_encoding;
    SeriesSync m_series;
};
