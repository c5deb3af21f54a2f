#pragma once

#include "anim/FrameInput.h"
#include "scene/Scene.h"

namespace model {

// Each joint named with its bend in whole degrees ("Index PIP 65°"), white
// on a dark plate, where the label layout puts it in the picture: beside
// the joint's dot, or moved aside with a leader line back to it. Drawn over
// everything, in pixels, after the hand and its joints, with the frame's
// projection and viewport; GL's state is left as it was found. The font
// is loaded, and fails, before GL's state is touched.
void DrawJointLabels(const FrameInput &input, const JointAngles &angles, float dotSize);

// How much room the widest label takes beside the hand, across and up and
// down, in a picture of that size: what a fitted view leaves free for them.
struct LabelRoom {
    int across = 0;
    int upDown = 0;
};
LabelRoom RoomForLabels(int width, int height);

} // namespace model
