#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Who writes a format: the PNG and JPEG encoders, one picture a file, or an
// animation library, every frame in one file.
enum class Encoding { Png, Jpeg, Gif, Webp };

// The format a picture is written in, by the file name's extension (PNG for
// a name without one and for standard output); nothing for an extension
// that no writer takes.
std::optional<QByteArray> PictureFormat(const QString &file);
// Whether pictures of that format keep a transparent background.
bool KeepsTransparency(const QByteArray &format);
Encoding EncodingOf(const QByteArray &format);
// Whether the format puts every frame of a series into one file.
bool IsAnimation(Encoding encoding);
