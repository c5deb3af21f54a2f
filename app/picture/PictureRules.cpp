#include "PictureRules.h"

#include "FileWrite.h"
#include "NumberedName.h"
#include "PictureFormat.h"
#include "PictureTexts.h"
#include "QuotedName.h"

namespace {

// The shortest delay a GIF plays as given: it keeps hundredths of a second,
// and browsers play a frame of none or one of them for ten.
constexpr int ShortestGifDelay = 20;

// The picture refused for what its file is, the name quoted.
std::string RefusedFile(const char *text, const QString &file)
{
    return QString::fromLatin1(text).arg(QuotedName(file, Quotes::Always)).toStdString();
}

} // namespace

Failure PictureRefusal(PictureRequest &request)
{
    const std::optional<QByteArray> format = PictureFormat(request.file);
    if (!format)
        return RefusedFile(Text::UnknownFormat, request.file);
    request.format = *format;
    const bool series = request.series.kind != Series::Kind::None;
    // Pictures one a file need a number in each name; a descriptor
    // ("-", /dev/stdout) takes them in turn.
    if (series && !IsAnimation(EncodingOf(request.format)) && !DescriptorNamed(request.file)
        && !NumberedName(request.file, 1))
        return RefusedFile(Text::NeedsNumber, request.file);
    if (request.background && request.background->alpha < 255 && !KeepsTransparency(request.format))
        return RefusedFile(Text::NoTransparency, request.file);
    // Refused rather than raised: the file would not play as asked.
    if (series && EncodingOf(request.format) == Encoding::Gif && request.series.delay < ShortestGifDelay)
        return QString::fromLatin1(Text::GifDelayTooShort).arg(request.series.delay).toStdString();
    return std::nullopt;
}
