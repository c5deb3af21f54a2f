#pragma once

#include "Colour.h"
#include "PictureFormat.h"
#include "Series.h"
#include "base/Failure.h"
#include "model/Frame.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A picture of the hand drawn without a window, or a series of them: the
// frames the window would show for those states and that client size,
// written in the format of the file.
struct PictureRequest {
    QString file; // "-" for standard output
    QByteArray format; // as PictureFormat gives it
    model::FrameInput state;
    Series series;
    int width = 0;
    int height = 0;
    int samples = 0; // a pixel, for smoothed edges; 0 for none
    // --force: standard output is written even when it is a terminal, and a
    // write-protected file is replaced by a new one, as cp -f replaces it.
    bool toTerminal = false;
    // In place of the window's grey; one with no alpha leaves the picture
    // transparent there, in a format that keeps alpha.
    std::optional<Colour> background;
};

// Draws the frames offscreen and writes each file whole, or leaves it as it
// was; a failure prints one line. Returns the status to end with; a signal
// that ends programs ends this one by it, the files finished left whole.
int DrawPicture(const PictureRequest &request);

// The same drawing and the same bytes written, for a request that
// PictureRefusal has taken, with nothing printed: the line that says why
// the file is not written, or nothing. For the window, which shows the line
// in a box of its own and goes on; its GL context is not current after.
Failure WritePicture(const PictureRequest &request);
