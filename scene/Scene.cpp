#include "Scene.h"

JointAngles AnglesOf(int keyFrame)
{
    JointAngles angles{};
    for (int i = 0; i < JointCount; ++i) {
        const Joint &joint = Joints[i];
        switch (joint.bend) {
        case Bend::Fixed:
            angles[i] = joint.fixedAngle;
            break;
        case Bend::Finger:
            angles[i] = FingerAngle(KeyFramePose(keyFrame, joint.digit), joint.tableJoint);
            break;
        case Bend::Thumb:
            angles[i] = ThumbAngle(KeyFramePose(keyFrame, joint.digit), joint.tableJoint);
            break;
        }
    }
    return angles;
}

JointAngles AnglesOf(const FrameInput &input)
{
    JointAngles angles = AnglesOf(input.CurrentKeyFrame);
    if (input.Bends)
        for (int i = 0; i < JointCount; ++i)
            if (Posed(Joints[i]))
                angles[i] = (*input.Bends)[Joints[i].digit][Joints[i].tableJoint];
    return angles;
}

DigitBends BendsOf(int keyFrame)
{
    const JointAngles angles = AnglesOf(keyFrame);
    DigitBends bends{};
    for (int i = 0; i < JointCount; ++i)
        if (Posed(Joints[i]))
            bends[Joints[i].digit][Joints[i].tableJoint] = angles[i];
    return bends;
}
