#include "ImageFiles.h"

#include "FileWrite.h"
#include "Interruption.h"
#include "NumberedName.h"
#include "PictureTexts.h"

#include <QBuffer>

#include <algorithm>
#include <new>
#include <thread>

namespace {

// Frames encoding at once: as many as there are cores beside the one
// drawing, and no more than this many bytes of them.
constexpr qsizetype InFlightBytes = qsizetype(256) << 20;

std::size_t InFlightFor(const QImage &frame)
{
    const std::size_t cores = std::max(2u, std::thread::hardware_concurrency()) - 1;
    return std::clamp(std::size_t(InFlightBytes / std::max<qsizetype>(frame.sizeInBytes(), 1)), std::size_t(1),
                      cores);
}

// The picture in the format's bytes; nothing where the writer failed.
QByteArray Encode(const QImage &picture, const QByteArray &format)
{
    QByteArray bytes;
    QBuffer encoded(&bytes);
    if (!encoded.open(QIODevice::WriteOnly) || !picture.save(&encoded, format.constData()))
        return {};
    return bytes;
}

} // namespace

ImageFiles::ImageFiles(const QString &file, const QByteArray &format, bool numbered, bool keepsAlpha)
    : m_file(file), m_format(format), m_numbered(numbered), m_keepsAlpha(keepsAlpha)
{
}

ImageFiles::~ImageFiles()
{
    // The frames still encoding are not written; their threads are waited for.
    for (std::future<QByteArray> &encoding : m_encoding)
        encoding.wait();
}

Failure ImageFiles::Add(const QImage &frame, int)
{
    // Converted here, into pixels of its own: the frame's are the
    // platform's, and change with the next frame.
    const QImage picture = frame.convertToFormat(m_keepsAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull())
        throw std::bad_alloc();
    if (m_inFlight == 0)
        m_inFlight = InFlightFor(picture);
    m_encoding.push_back(std::async(std::launch::async, Encode, picture, m_format));
    if (m_encoding.size() <= m_inFlight)
        return std::nullopt;
    return WriteOldest();
}

Failure ImageFiles::Finish()
{
    while (!m_encoding.empty() && !Interruption::Caught())
        if (Failure failed = WriteOldest())
            return failed;
    return m_series.Sync();
}

Failure ImageFiles::WriteOldest()
{
    const QString file = FileOf(m_written++);
    const QByteArray bytes = m_encoding.front().get();
    m_encoding.pop_front();
    if (bytes.isEmpty())
        return CannotWrite(file, QString::fromLatin1(Text::NotEncoded));
    return m_numbered ? WriteFile(bytes, file, m_series) : WriteFile(bytes, file);
}

QString ImageFiles::FileOf(int index) const
{
    if (!m_numbered || DescriptorNamed(m_file))
        return m_file;
    return NumberedName(m_file, index + 1).value_or(m_file);
}
