#pragma once

#include "Colour.h"
#include "PictureFormat.h"
#include "RgbaFrame.h"
#include "anim/FrameInput.h"
#include "anim/Series.h"
#include "base/Failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A picture of the hand drawn without a window, or a series of them: the
// frames the window would show for those states and that client size,
// written in the format of the file.
struct PictureRequest {
    QString file; // "-" for standard output
    QByteArray format; // as PictureFormat gives it
    FrameInput state;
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
    // The camera placed so that the whole hand fills every frame, in place
    // of the window's view.
    bool fit = false;
};

// Draws the frames offscreen and writes each file whole, or leaves it as it
// was; a failure prints one line. Returns the status to end with; a signal
// that ends programs ends this one by it, the files finished left whole.
int DrawPicture(const PictureRequest &request);

// One frame drawn already, for a request of one picture that PictureRefusal
// has taken, written as the picture of that request is: the same bytes,
// with nothing printed. The line that says why the file is not written, or
// nothing. For the window, which reads back the frame it shows, shows the
// line in a box of its own and goes on.
Failure WriteFrame(const PictureRequest &request, const RgbaFrame &frame);
