#pragma once

#include <QByteArray>
#include <QString>

// A small file read whole ("-" for standard input): its bytes, or the
// errno that stopped the reading, or that it holds more than it may.
struct SmallFile {
    QByteArray bytes;
    int error = 0;
    bool tooLarge = false;
};

// The file as a refusal names it: quoted as names are, or standard input.
QString SmallFileName(const QString &file);

// Reads no more than one byte past the most, whatever the file's size.
SmallFile ReadSmallFile(const QString &file, qsizetype most);
