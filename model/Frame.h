#pragma once

#include "base/StartState.h"

class ErrorSink;

namespace gl {
class FrameTarget;
}

namespace model {

class LightMarker;
struct HandLists;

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

// Clears, draws the light with its marker and the hand, and presents the
// frame; true when it was presented. On failure the frame is reported and
// not presented, and the model-view matrix and its stack are left as they
// were found.
bool RenderFrame(const FrameInput &input, const HandLists &lists, LightMarker &marker,
                 gl::FrameTarget &target, ErrorSink &errors);

} // namespace model
