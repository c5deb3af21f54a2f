#pragma once

#include "ExportThreads.h"
#include "GlSurface.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Announcer;
class QFileDialog;

// The view on screen kept, as a picture of the drawing alone: saved to a
// file the user names, or copied to the clipboard as PNG. The frame on
// screen is read back as it was drawn and written by the same code as
// --screenshot, so that the file is byte for byte the command's for the same
// state and size. Encoded and written off the window's thread, which goes
// on meanwhile; what came of it is told when it is done: a failure is one
// report in a box over the drawing's window, a success told to a screen
// reader.
class ViewExport : public QObject {
    Q_OBJECT

public:
    ViewExport(GlSurface &drawing, Announcer &announcer);
    ~ViewExport() override;

    // The view as it is now, saved under the name given in the save dialog,
    // which opens in the folder of the last save while the program runs (at
    // first, the user's pictures folder).
    void Save();
    // The view as it is now, copied. Copies asked for faster than they are
    // encoded are merged: the clipboard takes the last one asked for.
    void Copy();

private:
    QFileDialog &Dialog();
    // The name the user gives the view of that state, or nothing.
    std::optional<QString> AskForName(const FrameInput &shown);
    void Saved(const QString &file, const Failure &failed);
    // The copy waiting, encoded off the window's thread.
    void StartCopy();
    void Copied(const QByteArray &png, const Failure &failed);

    GlSurface &m_drawing;
    Announcer &m_announcer;
    QFileDialog *m_dialog = nullptr; // the window's child, once the first save asks
    QString m_folder;
    bool m_copying = false;
    std::shared_ptr<const ShownFrame> m_copyWaiting;
    // The frame of the last copy asked for: encoded, waiting, or on the
    // clipboard while the window holds it.
    std::uint64_t m_copyAsked = 0;
    // Last, so that the jobs end or are left before anything they answer to.
    ExportThreads m_threads;
};
