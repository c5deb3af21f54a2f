#include "SmallFile.h"

#include "FileTexts.h"
#include "QuotedName.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

SmallFile ReadSmallFile(const QString &file, qsizetype most)
{
    const bool standardInput = file == QLatin1String("-");
    const int descriptor =
        standardInput ? STDIN_FILENO : ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {{}, errno};
    // One byte more than the most tells a larger file, whatever it is.
    SmallFile read{QByteArray(most + 1, '\0')};
    qsizetype length = 0;
    while (length < read.bytes.size()) {
        const ssize_t got = ::read(descriptor, read.bytes.data() + length, std::size_t(read.bytes.size() - length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            read.error = errno;
        if (got <= 0)
            break;
        length += got;
    }
    if (!standardInput)
        ::close(descriptor);
    read.tooLarge = read.error == 0 && length > most;
    read.bytes.truncate(read.error == 0 && !read.tooLarge ? length : 0);
    return read;
}

QString SmallFileName(const QString &file)
{
    return file == QLatin1String("-") ? QString::fromLatin1(Text::StandardInput) : QuotedName(file, Quotes::Always);
}
