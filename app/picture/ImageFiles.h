#pragma once

#include "FileWrite.h"
#include "FrameWriter.h"
#include "PictureFormat.h"
#include "SeriesSync.h"

#include <QByteArray>

#include <deque>
#include <future>

// Each frame a picture file of its own, PNG or JPEG: one picture under its
// name as typed, a series under the names numbered from 1, or every frame in
// turn on standard output. Frames are encoded on threads of their own while
// the next ones are drawn, and written in order; the files of a series are
// synced together after the last.
class ImageFiles final : public FrameWriter {
public:
    // Expects that many frames: the last is encoded from the platform's
    // pixels, which no frame follows into.
    ImageFiles(const QString &file, Encoding encoding, bool numbered, bool keepsAlpha, int frames,
               Protection protection);
    ~ImageFiles() override;
    ImageFiles(const ImageFiles &) = delete;
    ImageFiles &operator=(const ImageFiles &) = delete;

    Failure Add(const RgbaFrame &frame, int delay) override;
    Failure Finish() override;
    QString FileOf(int index) const override;

private:
    // The bytes of the file, or why there are none.
    struct Encoded {
        QByteArray bytes;
        Failure failed;
    };
    Encoded Encode(const RgbaFrame &frame) const;
    // The frame copied and encoded on a thread of its own, if one starts.
    bool StartedEncoding(const RgbaFrame &frame);
    // Writes the oldest frame encoded, waiting for it if need be.
    Failure WriteOldest();

    QString m_file;
    Encoding m_format;
    bool m_numbered;
    bool m_keepsAlpha;
    int m_frames;
    Protection m_protection;
    int m_added = 0;
    int m_written = 0;
    std::size_t m_inFlight = 0; // set by the first frame's size
    std::deque<std::future<Encoded>> m_encoding;
    SeriesSync m_series;
};
