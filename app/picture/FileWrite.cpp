#include "FileWrite.h"

#include "Interruption.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A write interrupted by a signal that ends the program goes no further.
bool WriteAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR && !Interruption::Caught())
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO));
}

// What is not a regular file (a device, a FIFO, a terminal, a pipe named as
// /dev/stdout) is written into, as cp writes into it: replacing it would
// leave its reader with nothing and put a plain file in its place.
bool WriteInto(const QByteArray &bytes, const QString &file, QString &why)
{
    errno = 0;
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        why = ErrnoText();
        return false;
    }
    const bool written = WriteAll(descriptor, bytes);
    why = ErrnoText();
    return (::close(descriptor) == 0 || errno == EINTR) && written;
}

bool WriteOut(const QByteArray &bytes, QString &why)
{
    errno = 0;
    const bool written = std::fflush(stdout) == 0 && WriteAll(STDOUT_FILENO, bytes);
    why = ErrnoText();
    return written;
}

} // namespace

bool WriteFile(const QByteArray &bytes, const QString &file, QString &why)
{
    if (file == QLatin1String("-"))
        return WriteOut(bytes, why);
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(file).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInto(bytes, file, why);
    // A regular file or a new name: written beside it and renamed over it,
    // whole or not at all. Where no file can be made beside it (a folder
    // that may not be written, /dev/stdout sent to a file), the file itself
    // is written into, as cp does. Unbuffered, so that a write that fails (a
    // full disk) is the save file's own error: Qt 6.4 commits a file whose
    // buffered bytes could not be written when it is closed.
    QSaveFile out(file);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = out.errorString();
        return false;
    }
    errno = 0;
    if (out.write(bytes) != bytes.size()) {
        // Qt keeps no text of its own for a failed unbuffered write.
        why = ErrnoText();
        return false;
    }
    if (Interruption::Caught() || !out.commit()) {
        why = out.errorString();
        return false;
    }
    // The file replaced keeps its mode, as cp keeps it.
    if (exists && ::chmod(QFile::encodeName(file).constData(), existing.st_mode & 07777) != 0) {
        why = ErrnoText();
        return false;
    }
    return true;
}
