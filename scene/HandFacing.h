#pragma once

#include "anim/FrameInput.h"

// Which hand the scene's hand is, from its geometry, and which of its sides
// faces the eye in a frame: the palm, the back, an edge (the thumb's or the
// little finger's), the fingertips or the wrist, whichever looks most
// straight at the eye.
enum class Handedness { Left, Right };
enum class Facing { Palm, Back, ThumbSide, LittleFingerSide, Fingertips, Wrist };

Handedness HandednessOfScene();
Facing FacingOf(const FrameInput &shown);
