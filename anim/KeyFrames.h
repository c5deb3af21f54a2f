#pragma once

#include "anim/DigitBends.h"
#include "base/StartState.h"

#include <array>

inline constexpr int KeyFrameCount = 8;
inline constexpr int PoseCount = 4;
inline constexpr int DigitCount = 5;
inline constexpr int ThumbDigit = 4;

static_assert(std::tuple_size_v<DigitBends> == DigitCount, "a pose bends every digit");

// Bend of each finger joint (0 at the palm, 2 at the tip) per pose, degrees.
inline constexpr std::array<std::array<float, 3>, PoseCount> FingerAngles{{
    {0.0f, 0.0f, 0.0f},
    {20.0f, 20.0f, 20.0f},
    {40.0f, 40.0f, 40.0f},
    {65.0f, 65.0f, 65.0f},
}};

// Bend of the thumb's joints 1 and 2 per pose, degrees; its first segment is fixed.
inline constexpr int FirstThumbJoint = 1;
inline constexpr std::array<std::array<float, 2>, PoseCount> ThumbAngles{{
    {10.0f, 10.0f},
    {20.0f, 20.0f},
    {40.0f, 60.0f},
    {60.0f, 70.0f},
}};

// Pose of each digit (4 is the thumb) per key frame: digit d closes from key frame d on.
inline constexpr std::array<std::array<int, DigitCount>, KeyFrameCount> KeyFrames{{
    {0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0},
    {2, 1, 0, 0, 0},
    {3, 2, 1, 0, 0},
    {3, 3, 2, 1, 0},
    {3, 3, 3, 2, 1},
    {3, 3, 3, 3, 2},
    {3, 3, 3, 3, 3},
}};

// Read the tables, checked: an index outside its table raises IndexOutOfRange.
int KeyFramePose(int keyFrame, int digit);
float FingerAngle(int pose, int joint);
float ThumbAngle(int pose, int joint);

// Puts the start pose of start in place: the yaw at its start position and
// the key frame shown first.
void InitKeyFrames(const StartState &start, int &yaw, int &currentKeyFrame);
