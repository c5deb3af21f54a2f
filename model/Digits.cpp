#include "Digits.h"

#include "ModelView.h"
#include "anim/KeyFrames.h"

#include <GL/gl.h>

namespace model {

void DrawFinger(int pose, std::int32_t segmentList, ModelView &matrix)
{
    const auto segment = static_cast<GLuint>(segmentList);

    // Joint 0: hinge on the lower face of segment 1, where it meets the palm.
    matrix.Push();
    const float bend0 = FingerAngle(pose, 0);
    glTranslatef(0.0f, -0.25f, 0.0f);
    glRotatef(bend0, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.25f, 0.0f);
    glCallList(segment);
    const float bend1 = FingerAngle(pose, 1);
    glTranslatef(0.0f, 0.5f, 0.0f);

    // Joint 1: between segments 1 and 2.
    matrix.Push();
    glTranslatef(0.0f, -0.25f, 0.0f);
    glRotatef(bend1, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.25f, 0.0f);
    glCallList(segment);
    const float bend2 = FingerAngle(pose, 2);
    glTranslatef(0.0f, 0.5f, 0.0f);

    // Joint 2: between segments 2 and 3, the tip.
    matrix.Push();
    glTranslatef(0.0f, -0.25f, 0.0f);
    glRotatef(bend2, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.25f, 0.0f);
    glCallList(segment);

    matrix.Pop();
    matrix.Pop();
    matrix.Pop();
}

void DrawThumb(int pose, std::int32_t segmentList, ModelView &matrix)
{
    const auto segment = static_cast<GLuint>(segmentList);

    // Segment 1: fixed tilt about the line through (0, -0.5, 0), stretched along y.
    matrix.Push();
    glTranslatef(0.0f, -0.5f, 0.0f);
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.5f, 0.0f);
    matrix.Push();
    glScalef(1.0f, 3.5f, 1.0f);
    glCallList(segment);
    matrix.Pop();
    const float bend1 = ThumbAngle(pose, 1);
    glTranslatef(0.0f, 1.1f, 0.0f);

    // Joint 1: hinge on segment 2's lower edge on the -x side.
    matrix.Push();
    glTranslatef(-0.25f, 0.0f, 0.0f);
    glTranslatef(0.0f, -0.25f, 0.0f);
    glRotatef(bend1, 0.0f, 0.0f, 1.0f);
    glTranslatef(0.25f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.25f, 0.0f);
    glCallList(segment);
    const float bend2 = ThumbAngle(pose, 2);
    glTranslatef(0.0f, 0.75f, 0.0f);

    // Joint 2: hinge on segment 3's lower edge on the -x side; the tip is twice as long.
    matrix.Push();
    glTranslatef(-0.25f, 0.0f, 0.0f);
    glTranslatef(0.0f, -0.5f, 0.0f);
    glRotatef(bend2, 0.0f, 0.0f, 1.0f);
    glTranslatef(0.0f, 0.5f, 0.0f);
    glTranslatef(0.25f, 0.0f, 0.0f);
    matrix.Push();
    glScalef(1.0f, 2.0f, 1.0f);
    glCallList(segment);

    matrix.Pop();
    matrix.Pop();
    matrix.Pop();
    matrix.Pop();
}

} // namespace model
