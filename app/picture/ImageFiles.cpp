#include "ImageFiles.h"

#include "FileWrite.h"
#include "JpegEncoding.h"
#include "NumberedName.h"
#include "PngEncoding.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

// Frames encoding at once: as many as there are cores beside the one
// drawing, and no more than this many bytes of them.
constexpr std::size_t InFlightBytes = std::size_t(256) << 20;

std::size_t InFlightFor(const RgbaFrame &frame)
{
    const std::size_t cores = std::max(2u, std::thread::hardware_concurrency()) - 1;
    const std::size_t bytes = std::max<std::size_t>(std::size_t(frame.width) * std::size_t(frame.height) * 4, 1);
    return std::clamp(InFlightBytes / bytes, std::size_t(1), cores);
}

} // namespace

ImageFiles::ImageFiles(const QString &file, Encoding encoding, bool numbered, bool keepsAlpha, int frames,
                       Protection protection)
    : m_file(file), m_format(encoding), m_numbered(numbered), m_keepsAlpha(keepsAlpha), m_frames(frames),
      m_protection(protection)
{
}

ImageFiles::~ImageFiles()
{
    // The frames still encoding are not written; their threads are waited for.
    for (std::future<Encoded> &encoding : m_encoding)
        encoding.wait();
}

ImageFiles::Encoded ImageFiles::Encode(const RgbaFrame &frame) const
{
    Encoded encoded;
    encoded.failed = m_format == Encoding::Jpeg ? EncodeJpeg(frame, encoded.bytes)
                                                   : EncodePng(frame, m_keepsAlpha, encoded.bytes);
    return encoded;
}

Failure ImageFiles::Add(const RgbaFrame &frame, int)
{
    if (m_inFlight == 0)
        m_inFlight = InFlightFor(frame);
    // A frame that others follow is copied, as it lies, to encode on a
    // thread while the next is read back into the platform's pixels; the
    // last (a single picture's only one) is encoded here, with nothing to
    // overlap and no thread to start.
    // A thread that cannot start (no address space left for its stack) is
    // done without: the frame is encoded here, as the last one is.
    if (++m_added == m_frames || !StartedEncoding(frame)) {
        std::promise<Encoded> encoded;
        encoded.set_value(Encode(frame));
        m_encoding.push_back(encoded.get_future());
    }
    if (m_encoding.size() <= m_inFlight)
        return std::nullopt;
    return WriteOldest();
}

bool ImageFiles::StartedEncoding(const RgbaFrame &frame)
{
    try {
        m_encoding.push_back(std::async(std::launch::async, [this, kept = KeptFrame(frame)] {
            return Encode(kept.Frame());
        }));
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

Failure ImageFiles::Finish()
{
    while (!m_encoding.empty())
        if (Failure failed = WriteOldest())
            return failed;
    return m_series.Sync();
}

Failure ImageFiles::WriteOldest()
{
    const QString file = FileOf(m_written++);
    // Taken out first: an encoding that threw (memory ran out) is then not
    // waited for again.
    std::future<Encoded> oldest = std::move(m_encoding.front());
    m_encoding.pop_front();
    const Encoded encoded = oldest.get();
    if (encoded.failed)
        return CannotWrite(file, QString::fromStdString(*encoded.failed));
    return m_numbered ? WriteFile(encoded.bytes, file, m_series, m_protection)
                      : WriteFile(encoded.bytes, file, m_protection);
}

QString ImageFiles::FileOf(int index) const
{
    if (!m_numbered || DescriptorNamed(m_file))
        return m_file;
    return NumberedName(m_file, index + 1).value_or(m_file);
}
