#pragma once

#include "scene/Scene.h"

#include <cstdint>

namespace model {

class ModelView;

// The fingers and the thumb, chain by chain as the joint table lists them,
// in the hand frame, each joint turned by its angle.
void DrawDigits(const JointAngles &angles, std::int32_t segmentList, ModelView &matrix);

} // namespace model
