#include "ViewExport.h"

#include "ErrorReport.h"
#include "Picture.h"
#include "PictureRules.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QTemporaryDir>

Failure ViewExport::Write(const QString &file, const FrameInput &shown, QSize size) const
{
    PictureRequest request;
    request.file = file;
    request.state = shown;
    request.width = size.width();
    request.height = size.height();
    if (Failure refused = PictureRefusal(request))
        return refused;
    // A thread has one current context at a time, and libglvnd refuses an
    // EGL one while the window's GLX context is current: it is let go while
    // the picture draws in its own, and taken again.
    m_drawing.doneCurrent();
    Failure failed = WritePicture(request);
    m_drawing.makeCurrent();
    return failed;
}

void ViewExport::Save(const FrameInput &shown, QSize size)
{
    QFileDialog dialog(m_drawing.window(), QString::fromLatin1(Text::SaveTitle),
                       m_folder.isEmpty() ? QDir::currentPath() : m_folder,
                       QString::fromLatin1(Text::SaveFilters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name without an extension is a PNG, as for --screenshot.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    // Where the file went, typed in full or picked.
    m_folder = QFileInfo(file).absolutePath();
    if (const Failure failed = Write(file, shown, size))
        ShowErrorReport(m_drawing.window(), *failed);
}

void ViewExport::Copy(const FrameInput &shown, QSize size)
{
    // The PNG the command writes, read back from a folder of its own.
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("view.png"));
    Failure failed = folder.isValid() ? Write(file, shown, size) : Failure(folder.errorString().toStdString());
    QFile written(file);
    if (!failed && !written.open(QIODevice::ReadOnly))
        failed = written.errorString().toStdString();
    if (failed) {
        ShowErrorReport(m_drawing.window(), QString::fromLatin1(Text::CopyFailed).arg(QString::fromStdString(*failed))
                                       .toStdString());
        return;
    }
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), written.readAll());
    QGuiApplication::clipboard()->setMimeData(data);
}
