#pragma once

#include "base/StartState.h"

// What one frame is drawn from, read when the frame is drawn.
struct FrameInput {
    int CurrentKeyFrame = 0;
    double LightAngle = 0; // degrees along the light's orbit
    double Yaw = 0;        // degrees about the hand's vertical axis
    double Pitch = 0;      // degrees about its horizontal axis

    bool operator==(const FrameInput &) const = default;
};

// The first frame the viewer shows.
inline constexpr FrameInput StartFrame{Start.keyFrame, Start.lightAngle, Start.yaw, Start.pitch};
