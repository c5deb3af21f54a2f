#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes as cp writes a file: a regular file or a new name whole
// or not at all, keeping the mode of a file replaced; anything else (a
// device, a FIFO, /dev/stdout) written into; "-" is standard output. False,
// with why, when it could not; an interruption abandons the write.
bool WriteFile(const QByteArray &bytes, const QString &file, QString &why);
