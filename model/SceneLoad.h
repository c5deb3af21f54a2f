#pragma once

#include "BoxList.h"
#include "base/StartState.h"
#include "gl/ViewSetup.h"

#include <optional>

namespace model {

// What the load steps that need the context have made so far.
struct LoadedScene {
    std::optional<gl::Viewport> viewport; // the view set-up's
    // The start pose: the key frame shown and the yaw.
    int keyFrame = Start.keyFrame;
    int yaw = Start.yaw;
    HandLists lists;
};

// The load steps that need the GL context, in their order: the fixed state
// with the first view for the client size, the start pose of start, the two
// box lists. A step that fails throws its ProgramError and the later steps
// do not run; scene keeps what the earlier ones made.
void LoadScene(gl::ClientSize size, LoadedScene &scene, const StartState &start = Start);

} // namespace model
