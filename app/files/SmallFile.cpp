#include "SmallFile.h"

#include "FileTexts.h"
#include "QuotedName.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

QString SmallFileName(const QString &file)
{
    return file == QLatin1String("-") ? QString::fromLatin1(Text::StandardInput) : QuotedName(file, Quotes::Always);
}

std::variant<QByteArray, QString> ReadSmallFile(const QString &file, qsizetype most, const char *tooLarge)
{
    const bool standardInput = file == QLatin1String("-");
    const auto cannot = [&file](int error) {
        return QString::fromLatin1(Text::CannotRead).arg(SmallFileName(file), QString::fromLocal8Bit(std::strerror(error)));
    };
    const int descriptor =
        standardInput ? STDIN_FILENO : ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return cannot(errno);
    // One byte more than the most tells a larger file, whatever it is.
    QByteArray bytes(most + 1, '\0');
    qsizetype length = 0;
    int error = 0;
    while (length < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + length, std::size_t(bytes.size() - length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        length += got;
    }
    if (!standardInput)
        ::close(descriptor);
    if (error != 0)
        return cannot(error);
    if (length > most)
        return QString::fromLatin1(tooLarge).arg(SmallFileName(file)).arg(most);
    bytes.truncate(length);
    return bytes;
}
