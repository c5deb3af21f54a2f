/*
 * Turns a file name into a format key and answers questions about that key, from one table that
 * holds each extension with its encoding and its transparency.
 */
#include "PictureFormat.h"

#include <QFileInfo>

namespace {

struct Format {
    const char *extension;
    Encoding encoding;
    bool keepsTransparency;
};

// The formats pictures are written in, known by their extensions; the first
// is also that of a name without one.
constexpr Format Formats[] = {
    {"png", Encoding::Png, true},  {"jpg", Encoding::Jpeg, false}, {"jpeg", Encoding::Jpeg, false},
    {"gif", Encoding::Gif, false}, {"webp", Encoding::Webp, true},
};

// The match is exact, so the case is lowered before; the pointer is into the constant table and
// needs no freeing.
const Format *Find(const QByteArray &extension)
{
    for (const Format &format : Formats)
        if (extension == format.extension)
            return &format;
    return nullptr;
}

} // namespace

std::optional<QByteArray> PictureFormat(const QString &file)
{
    // The last suffix alone counts: hand.old.PNG gives png.
    const QByteArray extension = file == QLatin1String("-") ? QByteArray() : QFileInfo(file).suffix().toLower().toUtf8();
    if (extension.isEmpty())
        return QByteArray(Formats[0].extension);
    if (!Find(extension))
        return std::nullopt;
    return extension;
}

bool KeepsTransparency(const QByteArray &format)
{
    const Format *found = Find(format);
    return found && found->keepsTransparency;
}

Encoding EncodingOf(const QByteArray &format)
{
    const Format *found = Find(format);
    // A format the table lacks counts as PNG here, though KeepsTransparency answers false for it.
    return found ? found->encoding : Encoding::Png;
}

bool IsAnimation(Encoding encoding)
{
    return encoding == Encoding::Gif || encoding == Encoding::Webp;
}
