#pragma once

#include "anim/FrameInput.h"

class ErrorSink;

namespace gl {
class FrameTarget;
}

namespace model {

class LightMarker;
struct HandLists;

// Clears, draws the light with its marker and the hand, and presents the
// frame; true when it was presented. On failure the frame is reported and
// not presented, and the model-view matrix and its stack are left as they
// were found.
bool RenderFrame(const FrameInput &input, const HandLists &lists, LightMarker &marker,
                 gl::FrameTarget &target, ErrorSink &errors);

} // namespace model
