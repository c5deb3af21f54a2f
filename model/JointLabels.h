#pragma once

#include "scene/HandPose.h"

namespace model {

// Each joint named with its bend in whole degrees ("Index PIP 65°"), white
// on a dark plate, where the label layout puts it in the picture: beside
// the joint's dot, or moved aside with a leader line back to it. Drawn over
// everything, in pixels, after the hand and its joints, with the frame's
// projection and viewport; GL's state is left as it was found. The font
// is loaded, and fails, before GL's state is touched.
void DrawJointLabels(const HandPose &pose, const JointAngles &angles, float dotSize);

// The labels' font loaded for this thread on a thread of its own, so that
// the first labels drawn here need not wait on its files: asked as soon as
// labels may come. A failure to load it is the first label's.
void LoadLabelFontAhead();
// Whether this thread's labels can be set now without waiting on the
// font's files: it is loaded, or its load asked ahead has ended.
bool LabelFontReady();

// How much room the widest label takes beside the hand, across and up and
// down, in a picture of that size: what a fitted view leaves free for them.
struct LabelRoom {
    int across = 0;
    int upDown = 0;
};
LabelRoom RoomForLabels(int width, int height);

} // namespace model
