#pragma once

#include "anim/FrameInput.h"
#include "scene/HandPose.h"

#include <array>
#include <optional>
#include <variant>

// The points hand trackers give of a hand, in their widely used order: the
// wrist, then each digit from the palm to its tip, four points a digit, the
// thumb first (its CMC, MCP, IP and tip), then the index, middle, ring and
// little fingers (MCP, PIP, DIP and tip). This hand's wrist is the middle of
// the palm's lower edge, a joint's point its hinge, a tip the middle of the
// digit's last face.
inline constexpr int LandmarkCount = 21;
using HandLandmarks = std::array<Point, LandmarkCount>;

// The hand's landmarks in a frame of that pose, in the eye's frame.
HandLandmarks LandmarksOf(const FrameInput &input);

// The digit's first point in the order, from the palm.
constexpr int FirstLandmark(int digit)
{
    return digit == ThumbDigit ? 1 : 5 + 4 * digit;
}

// The joint whose hinge the landmark is: none for the wrist and the tips.
std::optional<int> LandmarkJoint(int landmark);

// A fitted pose, and how far each digit's bones stay from the points' own:
// the root mean square of the angles between them, degrees, digit by digit
// as the key frames list them.
struct LandmarkFit {
    DigitBends bends;
    std::array<double, 5> offBy;
};

// Why points are no pose of this hand: the palm's points are on one line,
// a bone has no length (the landmark at its end), or a fitted joint bends
// outside its range (the joint, of the joints' table, and its bend).
struct NoFit {
    enum class Why { FlatPalm, NoLength, OutOfRange };
    Why why;
    int landmark = 0;
    int joint = 0;
    double bend = 0;
};

// The pose of this right hand whose bones point closest to the points', in
// any right-handed axes and at any scale: the palm laid along the wrist and
// the knuckles, then each digit's three bends by least squares over its
// bones' directions.
std::variant<LandmarkFit, NoFit> FitLandmarks(const HandLandmarks &points);
