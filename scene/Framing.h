#pragma once

#include "anim/FrameInput.h"
#include "base/Camera.h"

#include <vector>

// How much of a picture is kept free at each side, as fractions of its
// width and of its height.
struct Margins {
    double across = 0.0;
    double upDown = 0.0;
};

// A fitted picture's and scene's, beside anything else kept free.
inline constexpr Margins FitMargins{0.05, 0.05};

// Where the eye stands, looking as the window's does, so that every corner
// of the hand in each of the frames falls within a picture of that aspect
// (width over height) inside the margins, and reaches them on two opposite
// sides: the hand centred and as large as they let it be. It sees far
// enough for the farthest corner.
Eye FittingEye(const std::vector<FrameInput> &frames, double aspect, Margins margins);
