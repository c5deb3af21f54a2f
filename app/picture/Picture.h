#pragma once

#include "model/Frame.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

// A picture of the hand drawn without a window: the frame the window would
// show for that state and client size, written in the format of its file.
struct PictureRequest {
    QString file; // "-" for standard output
    QByteArray format; // as PictureFormat gives it
    model::FrameInput state;
    int width = 0;
    int height = 0;
    // Standard output is written even when it is a terminal.
    bool toTerminal = false;
    // In place of the window's grey; one with no alpha leaves the picture
    // transparent there, in a format that keeps alpha.
    std::optional<QColor> background;
};

// The format a picture is written in, by the file name's extension (PNG for
// a name without one and for standard output); nothing for an extension
// that no writer takes.
std::optional<QByteArray> PictureFormat(const QString &file);
// Whether pictures of that format keep a transparent background.
bool KeepsTransparency(const QByteArray &format);

// Draws the picture offscreen and writes it whole, or leaves the file as it
// was; a failure prints one line. Returns the status to end with.
int DrawPicture(const PictureRequest &request);
