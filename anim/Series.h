#pragma once

#include "anim/Animation.h"
#include "anim/FrameInput.h"

#include <vector>

// What changes from one frame of a series to the next; a picture that is
// no series is a series of one frame.
struct Series {
    enum class Kind { None, KeyFrames, Cycle, Yaw, Pitch, Light };
    Kind kind = Kind::None;
    // Key frames from 0, the first and the last both shown, in either order.
    int firstKeyFrame = 0;
    int lastKeyFrame = 0;
    // Degrees from `from` by `step` up to but not including `to`.
    double from = 0;
    double to = 0;
    double step = 0;
    int delay = CycleInterval; // milliseconds each frame is shown
};

// The most frames a series may have.
inline constexpr int MostFrames = 100000;

// How many frames from:to:step makes, 0 when it makes none.
long long DegreeFrameCount(double from, double to, double step);

// The frames of the series, in the order they are shown, each changed from
// the state given.
std::vector<FrameInput> SeriesFrames(const FrameInput &start, const Series &series);
