#pragma once

#include "anim/FrameInput.h"
#include "scene/Scene.h"

#include <QString>

// Each finger of a frame in words a listener can picture: which hand it is,
// which side faces the viewer, and each digit's bend at each joint.
QString DescribeFingers(const FrameInput &shown);

// Each digit's bend at each of its named joints, from the angles given.
QString DescribeDigits(const JointAngles &angles);
