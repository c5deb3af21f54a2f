#pragma once

#include "anim/FrameInput.h"
#include "base/Failure.h"

#include <QSize>
#include <QString>

class QOpenGLWidget;

// The view on screen kept, as a picture of the drawing alone: saved to a
// file the user names, or copied to the clipboard as PNG. Drawn and written
// by the same code as --screenshot, so that the file is byte for byte the
// command's for the same state and size. A failure is one report in a box
// over the drawing's window, which goes on.
class ViewExport {
public:
    explicit ViewExport(QOpenGLWidget &drawing) : m_drawing(drawing) {}

    // Asks for the name in the save dialog, which opens in the folder of the
    // last save while the program runs (at first, the current folder).
    void Save(const FrameInput &shown, QSize size);
    void Copy(const FrameInput &shown, QSize size);

private:
    // What --screenshot draws for that state and size, written to file: the
    // line that says why it is not, or nothing.
    Failure Write(const QString &file, const FrameInput &shown, QSize size) const;

    QOpenGLWidget &m_drawing;
    QString m_folder;
};
