#include "KeyFrames.h"

#include "base/ProgramError.h"

#include <cstddef>

namespace {

// Compared as unsigned so that a negative index fails as well.
std::size_t Checked(int index, std::size_t count)
{
    // An index of -1 becomes 4294967295 here, far above the size of these tables, so one
    // comparison covers both ends.
    const auto unsignedIndex = static_cast<std::size_t>(static_cast<unsigned int>(index));
    if (unsignedIndex >= count)
        throw ProgramError(ErrorKind::IndexOutOfRange);
    return unsignedIndex;
}

} // namespace

int KeyFramePose(int keyFrame, int digit)
{
    return KeyFrames[Checked(keyFrame, KeyFrames.size())][Checked(digit, DigitCount)];
}

float FingerAngle(int pose, int joint)
{
    return FingerAngles[Checked(pose, FingerAngles.size())][Checked(joint, 3)];
}

float ThumbAngle(int pose, int joint)
{
    // Thumb joints count from 1 but columns from 0: joint 2 reads column 1, while joint 0 becomes
    // -1 and is refused.
    return ThumbAngles[Checked(pose, ThumbAngles.size())][Checked(joint - FirstThumbJoint, 2)];
}

void InitKeyFrames(const StartState &start, int &yaw, int &currentKeyFrame)
{
    yaw = start.yaw;
    currentKeyFrame = start.keyFrame;
}
