#pragma once

#include "anim/FrameInput.h"

#include <QByteArray>

// The hand's motion as BVH: the hierarchy (the palm as the root, each digit
// a chain of its joints at the model's own offsets, an end site at each
// tip), in the hand's frame (y along the fingers, x towards the index
// finger's side, z out of the palm, in the model's units), and the motion,
// a frame a 100 ms tick: the closing (the eight key frames, the fist held
// one tick more) or the cycle from the state's key frame (sixteen ticks and
// the first again, where a loop ends), the root turned by the state's yaw,
// then its pitch.
QByteArray MotionFile(const FrameInput &state, bool cycle);
