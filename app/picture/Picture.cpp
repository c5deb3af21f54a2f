#include "Picture.h"

#include "base/ErrorText.h"
#include "base/LeakCheck.h"
#include "base/ProgramError.h"
#include "base/Texts.h"
#include "gl/EglPlatform.h"
#include "gl/RenderContext.h"
#include "gl/ViewSetup.h"
#include "model/BoxList.h"
#include "model/LightMarker.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The formats pictures are written in, known by their extensions; the first
// is also that of a name without one.
constexpr const char *Formats[] = {"png", "jpg", "jpeg"};

// What the frame reports, kept as the one line the program ends with.
class FirstReport final : public ErrorSink {
public:
    void Report(const ErrorRecord &error, Phase phase) override
    {
        if (!text)
            text = QString::fromStdString(ErrorReportText(error, phase)).replace(QStringLiteral("\r\n\r\n"),
                                                                                 QStringLiteral(" "));
    }
    std::optional<QString> text;
};

int Fail(const QString &line)
{
    std::fprintf(stderr, "%s: %s\n", Text::ProgramName, line.toLocal8Bit().constData());
    return EXIT_FAILURE;
}

// The load steps that need the context and one frame, as the window runs
// them for its first visible frame: the view set up, then resized.
std::optional<QString> DrawInto(gl::EglPlatform &platform, const PictureRequest &request)
{
    FirstReport report;
    try {
        const gl::ClientSize size{float(request.width), float(request.height)};
        gl::InitViewState(size);
        if (const std::optional<QColor> &colour = request.background)
            gl::SetBackground(float(colour->redF()), float(colour->greenF()), float(colour->blueF()),
                              float(colour->alphaF()));
        const model::HandLists lists = model::BuildHandLists();
        model::LightMarker marker;
        gl::ResizeView(size);
        if (!model::RenderFrame(request.state, lists, marker, platform, report) && !report.text)
            report.text = QString::fromLatin1(Text::PictureNotRead);
    } catch (const ProgramError &error) {
        report.Report(error.record(), Phase::Initialization);
    }
    return report.text;
}

bool WriteAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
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

bool Write(const QByteArray &png, const QString &file, QString &why)
{
    if (file == QLatin1String("-")) {
        errno = 0;
        const bool written = std::fwrite(png.constData(), 1, std::size_t(png.size()), stdout) == std::size_t(png.size())
            && std::fflush(stdout) == 0;
        why = ErrnoText();
        return written;
    }
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(file).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInto(png, file, why);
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
    if (out.write(png) != png.size()) {
        // Qt keeps no text of its own for a failed unbuffered write.
        why = ErrnoText();
        return false;
    }
    if (!out.commit()) {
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

// The context made, the frame drawn and the context released again: the line
// that says why there is no picture, or nothing.
std::optional<QString> DrawOffscreen(gl::EglPlatform &platform, const PictureRequest &request)
{
    QString fatal;
    try {
        gl::FatalMessage message = gl::AcceptPixelFormat(platform.ChooseConfig(gl::WindowPixelFormat()));
        if (!message)
            message = gl::RenderContextMade(platform.CreateContext());
        if (message)
            fatal = QString::fromUtf8(message->data(), qsizetype(message->size()));
    } catch (const ProgramError &error) {
        fatal = QString::fromStdString(error.record().description);
    }
    std::optional<QString> failed;
    if (!fatal.isEmpty())
        failed = QString::fromLatin1(Text::NoOffscreenGl).arg(fatal);
    else if (const std::string why = platform.MakeReady(); !why.empty())
        failed = QString::fromStdString(why);
    else
        failed = DrawInto(platform, request);
    platform.ReleaseContext();
    return failed;
}

bool KeepsAlpha(const PictureRequest &request)
{
    return request.background && request.background->alpha() < 255;
}

int DrawWith(gl::EglPlatform &platform, const PictureRequest &request)
{
    if (const std::optional<QString> failed = DrawOffscreen(platform, request))
        return Fail(*failed);
    const QImage picture = QImage(platform.Picture().data(), request.width, request.height, qsizetype(request.width) * 4,
                                  QImage::Format_RGBA8888)
                               .convertToFormat(KeepsAlpha(request) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray png;
    QBuffer encoded(&png);
    QString why;
    if (!encoded.open(QIODevice::WriteOnly) || !picture.save(&encoded, request.format.constData()))
        return Fail(QString::fromLatin1(Text::CannotWrite).arg(request.file, encoded.errorString()));
    if (!Write(png, request.file, why))
        return Fail(QString::fromLatin1(Text::CannotWrite).arg(request.file, why));
    return EXIT_SUCCESS;
}

} // namespace

std::optional<QByteArray> PictureFormat(const QString &file)
{
    const QByteArray extension = file == QLatin1String("-") ? QByteArray() : QFileInfo(file).suffix().toLower().toUtf8();
    if (extension.isEmpty())
        return QByteArray(Formats[0]);
    for (const char *format : Formats)
        if (extension == format && QImageWriter::supportedImageFormats().contains(extension))
            return extension;
    return std::nullopt;
}

bool KeepsTransparency(const QByteArray &format)
{
    return format == Formats[0];
}

int DrawPicture(const PictureRequest &request)
{
    // Binary on a terminal is noise at best, and may set the terminal in a
    // state the user did not ask for: refused, as gzip refuses it.
    if (request.file == QLatin1String("-") && !request.toTerminal && ::isatty(STDOUT_FILENO))
        return Fail(QString::fromLatin1(Text::NotToATerminal));
    gl::EglPlatform platform(request.width, request.height);
    const int status = DrawWith(platform, request);
    CheckLeaksWhileLoaded(); // the display closes with the platform
    return status;
}
