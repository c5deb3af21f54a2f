#pragma once

#include "base/Failure.h"

// Whether QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS ask for factors the
// window can be drawn at, read as Qt reads them: nothing when they do (or
// are not set), else the line that refuses the first that does not. Asked
// before Qt starts, which takes a factor of 0, below 0, not a number or
// beyond every size as it is, and then shows no window or crashes.
Failure ScaleFactorRefusal();
// The factor QT_SCALE_FACTOR asks for, once taken: 1 where it is not set.
double GlobalScaleFactor();
