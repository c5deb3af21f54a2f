#pragma once

#include "model/Frame.h"

#include <QString>

// A picture of the hand drawn without a window: the frame the window would
// show for that state and client size, written as a PNG.
struct PictureRequest {
    QString file; // "-" for standard output
    model::FrameInput state;
    int width = 0;
    int height = 0;
};

// Draws the picture offscreen and writes it whole, or leaves the file as it
// was; a failure prints one line. Returns the status to end with.
int DrawPicture(const PictureRequest &request);
