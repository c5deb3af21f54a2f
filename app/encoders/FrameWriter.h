#pragma once

#include "RgbaFrame.h"
#include "base/Failure.h"

#include <QString>

// Where the frames of a picture or a series go, one after another, each as
// the platform read it back. A frame's pixels are the platform's: the next
// frame read back takes their place, and a writer keeps a copy only of what
// it still needs then.
class FrameWriter {
public:
    FrameWriter() = default;
    virtual ~FrameWriter() = default;
    FrameWriter(const FrameWriter &) = delete;
    FrameWriter &operator=(const FrameWriter &) = delete;

    // Takes the next frame, shown for delay milliseconds; the line that
    // says why when it cannot.
    virtual Failure Add(const RgbaFrame &frame, int delay) = 0;
    // Writes what is still to be written once the last frame is in.
    virtual Failure Finish() = 0;
    // The file the frame of that index (from 0) goes to.
    virtual QString FileOf(int index) const = 0;
};
