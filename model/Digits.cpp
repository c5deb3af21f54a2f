#include "Digits.h"

#include "ModelView.h"

#include <GL/gl.h>

namespace model {

namespace {

void Move(const Vec3 &by)
{
    if (!(by == NoMove))
        glTranslatef(by.x, by.y, by.z);
}

// The joint's frame pushed and turned about its hinge line, and its segment.
void DrawJoint(const Joint &joint, float angle, GLuint segment, ModelView &matrix)
{
    Move(joint.placement);
    matrix.Push();
    for (const Vec3 &move : joint.toHinge)
        Move(move);
    glRotatef(angle, joint.axis.x, joint.axis.y, joint.axis.z);
    for (const Vec3 &move : joint.fromHinge)
        Move(move);
    if (!joint.segment)
        return;
    if (joint.segmentScale == NoScale) {
        glCallList(segment);
        return;
    }
    matrix.Push();
    glScalef(joint.segmentScale.x, joint.segmentScale.y, joint.segmentScale.z);
    glCallList(segment);
    matrix.Pop();
}

} // namespace

void DrawDigits(const JointAngles &angles, std::int32_t segmentList, ModelView &matrix)
{
    const auto segment = static_cast<GLuint>(segmentList);
    // Each chain keeps the hand frame under its own push, and each joint
    // stays pushed until its chain ends, the joints after it hanging from it.
    int open = 0;
    for (int i = 0; i < JointCount; ++i) {
        const Joint &joint = Joints[i];
        if (joint.chainStart) {
            for (; open > 0; --open)
                matrix.Pop();
            matrix.Push();
            ++open;
        }
        DrawJoint(joint, angles[i], segment, matrix);
        ++open;
    }
    for (; open > 0; --open)
        matrix.Pop();
}

} // namespace model
