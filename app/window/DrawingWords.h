#pragma once

#include "anim/FrameInput.h"

#include <QString>

// What a frame shows, in words a listener can picture: the drawing's
// description, and what is announced when it is asked for.
QString DescribeDrawing(const FrameInput &shown);

// "1 degree", and degrees for every other number: none, more or a part of one.
QString InDegrees(double degrees);
