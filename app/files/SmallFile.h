#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

// The file as a refusal names it: quoted as names are, or standard input.
QString SmallFileName(const QString &file);

// A small file read whole ("-" for standard input), no more than one byte
// past the most, whatever its size: its bytes; or, where it cannot be read
// or holds more, the line that says why (the larger file's words given, the
// file's name and the most put in them).
std::variant<QByteArray, QString> ReadSmallFile(const QString &file, qsizetype most, const char *tooLarge);
