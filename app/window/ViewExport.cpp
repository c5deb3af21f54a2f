#include "ViewExport.h"

#include "Announcer.h"
#include "ErrorReport.h"
#include "FileWrite.h"
#include "Picture.h"
#include "PictureRules.h"
#include "PictureTexts.h"
#include "PngEncoding.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {

RgbaFrame Pixels(const ShownFrame &frame)
{
    return BottomUp(frame.pixels.get(), frame.width, frame.height);
}

// Where pictures are kept (the XDG pictures folder), or the home folder
// where there is none.
QString PicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// The extension of a kind of file in the dialog, "PNG (*.png)": the name
// typed without one takes it.
QString ExtensionOf(const QString &filter)
{
    static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
    return extension.match(filter).captured(1);
}

// Written as --screenshot writes it, except that a FIFO is opened without
// waiting for a reader, who may never come; its descriptor is held while
// the file is written, so that the reader sees one writer throughout.
Failure WriteView(const PictureRequest &request, const ShownFrame &frame, const ExportThreads::MayWait &mayWait)
{
    const QByteArray name = QFile::encodeName(request.file);
    struct stat found {};
    const bool onDisk = ::stat(name.constData(), &found) != 0 || S_ISREG(found.st_mode);
    int held = -1;
    if (!onDisk && S_ISFIFO(found.st_mode)) {
        held = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (held < 0 && errno == ENXIO)
            return CannotWrite(request.file, QString::fromLatin1(Text::NoReader));
    }
    Failure failed;
    if (onDisk || mayWait())
        failed = WriteFrame(request, Pixels(frame));
    if (held >= 0)
        ::close(held);
    return failed;
}

} // namespace

ViewExport::ViewExport(GlSurface &drawing, Announcer &announcer)
    : m_drawing(drawing), m_announcer(announcer), m_threads(*this)
{
}

ViewExport::~ViewExport() = default;

void ViewExport::Save()
{
    // The view as it was when asked: cycling may go on while the dialog is open.
    std::optional<ShownFrame> shown = m_drawing.ReadShown();
    if (!shown) {
        ShowErrorReport(m_drawing.window(),
                        QString::fromLatin1(Text::SaveFailed).arg(QString::fromLatin1(Text::NoWholeFrame)).toStdString());
        return;
    }
    const std::optional<QString> file = AskForName(shown->state);
    if (!file)
        return;
    PictureRequest request;
    request.file = *file;
    request.state = shown->state;
    request.width = shown->width;
    request.height = shown->height;
    if (const Failure refused = PictureRefusal(request)) {
        ShowErrorReport(m_drawing.window(), *refused);
        return;
    }
    m_threads.Start([this, request, frame = std::make_shared<const ShownFrame>(std::move(*shown))](
                        const ExportThreads::MayWait &mayWait) -> ExportThreads::Answer {
        const Failure failed = WriteView(request, *frame, mayWait);
        return [this, file = request.file, failed] { Saved(file, failed); };
    });
}

QFileDialog &ViewExport::Dialog()
{
    // Made once and kept, hidden between saves: a dialog taken down is a
    // file model and its thread ended on the window's thread, several
    // milliseconds of it, just as the save begins.
    if (!m_dialog) {
        m_dialog = new QFileDialog(m_drawing.window(), QString::fromLatin1(Text::SaveTitle), PicturesFolder(),
                                   QString::fromLatin1(Text::SaveFilters));
        m_dialog->setAcceptMode(QFileDialog::AcceptSave);
        // A name without an extension takes the kind chosen: a PNG, as for
        // --screenshot, unless another is.
        connect(m_dialog, &QFileDialog::filterSelected, m_dialog,
                [dialog = m_dialog](const QString &filter) { dialog->setDefaultSuffix(ExtensionOf(filter)); });
    }
    return *m_dialog;
}

std::optional<QString> ViewExport::AskForName(const FrameInput &shown)
{
    QFileDialog &dialog = Dialog();
    // Each time as at first: PNG, the name from the state, and the folder of
    // the last save (at first, the pictures folder).
    const QString png = QString::fromLatin1(Text::SaveFilters).section(QStringLiteral(";;"), 0, 0);
    dialog.selectNameFilter(png);
    dialog.setDefaultSuffix(ExtensionOf(png));
    if (!m_folder.isEmpty())
        dialog.setDirectory(m_folder);
    dialog.selectFile(QString::fromLatin1(Text::SaveName).arg(shown.CurrentKeyFrame + 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().constFirst();
    // Where the file went, typed in full or picked.
    m_folder = QFileInfo(file).absolutePath();
    return file;
}

void ViewExport::Saved(const QString &file, const Failure &failed)
{
    if (failed) {
        ShowErrorReport(m_drawing.window(), *failed);
        return;
    }
    // As the user would say it: the name, and the folder by its last part.
    const QFileInfo saved(file);
    const QString folder = saved.absoluteDir().dirName();
    m_announcer.Announce(QString::fromLatin1(Text::ViewSaved)
                             .arg(saved.fileName(), folder.isEmpty() ? QDir::rootPath() : folder));
}

void ViewExport::Copy()
{
    // The frame on screen is on its way to the clipboard already, or there.
    const bool asked = m_copying || m_copyWaiting || QGuiApplication::clipboard()->ownsClipboard();
    if (asked && m_drawing.FramesPresented() == m_copyAsked)
        return;
    std::optional<ShownFrame> shown = m_drawing.ReadShown();
    if (!shown) {
        ShowErrorReport(m_drawing.window(),
                        QString::fromLatin1(Text::CopyFailed).arg(QString::fromLatin1(Text::NoWholeFrame)).toStdString());
        return;
    }
    m_copyAsked = shown->number;
    m_copyWaiting = std::make_shared<const ShownFrame>(std::move(*shown));
    if (!m_copying)
        StartCopy();
}

void ViewExport::StartCopy()
{
    m_copying = true;
    m_threads.Start([this, frame = std::exchange(m_copyWaiting, nullptr)](
                        const ExportThreads::MayWait &) -> ExportThreads::Answer {
        // The PNG --screenshot writes, in memory.
        QByteArray png;
        Failure failed;
        try {
            failed = EncodePng(Pixels(*frame), false, png);
        } catch (const std::bad_alloc &) {
            failed = Text::NotEnoughMemory;
        }
        return [this, png = std::move(png), failed] { Copied(png, failed); };
    });
}

void ViewExport::Copied(const QByteArray &png, const Failure &failed)
{
    m_copying = false;
    // A later copy asked for meanwhile takes this one's place.
    if (m_copyWaiting) {
        StartCopy();
        return;
    }
    if (failed) {
        ShowErrorReport(m_drawing.window(),
                        QString::fromLatin1(Text::CopyFailed).arg(QString::fromStdString(*failed)).toStdString());
        return;
    }
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
    m_announcer.Announce(QString::fromLatin1(Text::ViewCopied));
}
