#pragma once

#include "anim/DigitBends.h"
#include "base/StartState.h"

#include <optional>

// What is drawn over the hand: nothing, its joints and bones, or those with
// each joint's name and bend.
enum class JointView { Hidden, Shown, Labelled };

// What one frame is drawn from, read when the frame is drawn.
struct FrameInput {
    int CurrentKeyFrame = 0;
    double LightAngle = 0; // degrees along the light's orbit
    double Yaw = 0;        // degrees about the hand's vertical axis
    double Pitch = 0;      // degrees about its horizontal axis
    JointView Joints = JointView::Hidden;
    // A pose of its own, in place of the key frame's: each digit's bends
    // from the palm to the tip, degrees.
    std::optional<DigitBends> Bends{};

    bool operator==(const FrameInput &) const = default;
};

// The first frame the viewer shows.
inline constexpr FrameInput StartFrame{Start.keyFrame, Start.lightAngle, Start.yaw, Start.pitch};
