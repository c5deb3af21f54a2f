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
