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
inline constexpr FrameInput StartFrame{Start.KeyFrame, Start.LightAngle, Start.Yaw, Start.Pitch};

// Where the light's marker stands against the hand, as a viewer of the
// frame sees it: nearer than the palm, level with it or beyond it; above,
// level with or below it; whether its centre lies within the visible
// frames' view (above or below it, whatever their size); and whether the
// palm stands between the eye and that centre.
struct MarkerPlace {
    enum class Depth { InFront, Level, Behind };
    enum class Height { Above, Level, Below };
    Depth depth = Depth::InFront;
    Height height = Height::Level;
    bool inPicture = true;
    bool hiddenByPalm = false;
};
MarkerPlace PlaceOfMarker(const FrameInput &input);

// Clears, draws the light with its marker and the hand, and presents the
// frame; true when it was presented. On failure the frame is reported and
// not presented, and the model-view matrix and its stack are left as they
// were found.
bool RenderFrame(const FrameInput &input, const HandLists &lists, LightMarker &marker,
                 gl::FrameTarget &target, ErrorSink &errors);

} // namespace model
