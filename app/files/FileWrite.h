#pragma once

#include "SeriesSync.h"
#include "base/Failure.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// How a regular file its writer may not write (a mode, an ACL) is met:
// refused, as cp refuses it, or replaced by a new file of the writer's, as
// cp -f replaces it.
enum class Protection { Honoured, Removed };

// Writes the bytes, encoded whole beforehand, as careful editors write a
// file. A regular file with one link, reached without a symbolic link, is
// replaced whole or not at all (written beside it and renamed over it),
// keeping its owner, group, mode, ACL and extended attributes; where that
// would lose any of them (more links, a symbolic link on the way, a folder
// that may not be written, an owner or an attribute that cannot be kept),
// it is written in place, as cp writes it. A new name is made whole or not
// at all. A dangling symbolic link is refused, and so is a write-protected
// file unless the protection is removed. What is not a regular file (a
// device, a FIFO, a terminal) is written into; "-", /dev/stdout, /dev/fd/N
// and /proc/self/fd/N are the descriptor already open, written at its
// offset. The line that says why when it could not. A file made and
// renamed is on disk first.
Failure WriteFile(const QByteArray &bytes, const QString &file, Protection protection = Protection::Honoured);
// As above, for a file of a series: one made and renamed is not synced
// here, but noted in series, to be synced with the others at the end.
Failure WriteFile(const QByteArray &bytes, const QString &file, SeriesSync &series,
                  Protection protection = Protection::Honoured);

// The descriptor the name stands for, where it names one already open
// rather than a file to open.
std::optional<int> DescriptorNamed(const QString &file);

// Whether the name stands for a terminal, which binary is not written onto
// unless forced: it is noise at best, and may set the terminal in a state
// the user did not ask for (gzip refuses it so too).
bool BinaryRefusedThere(const QString &file, bool forced);

// The line that says the file could not be written, and why.
std::string CannotWrite(const QString &file, const QString &why);
std::string CannotWrite(const QString &file, int error);
