#include "Frame.h"

#include "BoxList.h"
#include "Digits.h"
#include "JointLabels.h"
#include "JointMarks.h"
#include "LightMarker.h"
#include "ModelView.h"
#include "base/ProgramError.h"
#include "gl/FrameTarget.h"
#include "scene/HandPose.h"
#include "scene/Scene.h"

#include <GL/gl.h>

namespace model {

namespace {

// Orbit frame: about (0, 0, -5), turned about x by the light's angle.
void DrawLight(const FrameInput &input, LightMarker &marker, ErrorSink &errors, ModelView &matrix)
{
    matrix.Push();
    glTranslatef(OrbitCentre.x, OrbitCentre.y, OrbitCentre.z);
    matrix.Push();
    glRotated(input.LightAngle, 1.0, 0.0, 0.0);
    // GL transforms the position by the matrix current at this call, so it must come after the
    // orbit's turn, and before the hand that it lights.
    glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);
    glTranslated(0.0, 0.0, MarkerOffset);
    glDisable(GL_LIGHTING);
    glColor3f(MarkerColour[0], MarkerColour[1], MarkerColour[2]);
    // A missing quadric is caught and reported inside this call, so the hand is still drawn after
    // it.
    marker.DrawLightMarker(MarkerRadius, errors);
    glEnable(GL_LIGHTING);
    matrix.Pop();
    matrix.Pop();
}

// Hand frame: the palm's centre, turned by yaw, then pitch.
void DrawHand(const FrameInput &input, const JointAngles &angles, const HandLists &lists, ModelView &matrix)
{
    matrix.Push();
    glTranslatef(HandCentre.x, HandCentre.y, HandCentre.z);
    glRotatef(static_cast<GLfloat>(input.Yaw), 0.0f, 1.0f, 0.0f);
    glRotatef(static_cast<GLfloat>(input.Pitch), 1.0f, 0.0f, 0.0f);

    // The palm's scale has a push of its own; without it the digits would be stretched too.
    matrix.Push();
    glScalef(PalmScale.x, PalmScale.y, PalmScale.z);
    glCallList(static_cast<GLuint>(lists.PalmList));
    matrix.Pop();

    DrawDigits(angles, lists.SegmentList, matrix);

    matrix.Pop();
}

// The joints lie inside the segments: tested for depth as if this much
// nearer the eye at the hand's centre (a segment's thickness), their own
// segment does not hide them, and another part of the hand in front does.
// Scaled about the eye, they are drawn where they are.
constexpr double JointsBrought = 2.0 * SegmentHalfSize;

// The joints where the hand's pose, placed by the frame's own walk of the
// chains, puts them in the eye's frame.
void DrawJoints(const FrameInput &input, const JointAngles &angles, ModelView &matrix)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const JointMarks marks(viewport[3]);
    const HandPose pose = PoseOf(input);
    matrix.Push();
    const double nearer = 1.0 + JointsBrought / double(HandCentre.z);
    glScaled(nearer, nearer, nearer);
    marks.Draw(pose);
    matrix.Pop();
    if (input.Joints == JointView::Labelled)
        DrawJointLabels(pose, angles, marks.DotSize());
}

} // namespace

bool RenderFrame(const FrameInput &input, const HandLists &lists, LightMarker &marker,
                 gl::FrameTarget &target, ErrorSink &errors)
{
    ModelView matrix;
    try {
        switch (target.BeginFrame()) {
        case gl::FrameBuffer::Ready:
            break;
        case gl::FrameBuffer::OutOfMemory:
            throw ProgramError(ErrorKind::OutOfMemory);
        case gl::FrameBuffer::Incomplete:
            throw ProgramError(ErrorKind::DrawingBufferFailure);
        }
        const JointAngles angles = AnglesOf(input);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawLight(input, marker, errors, matrix);
        DrawHand(input, angles, lists, matrix);
        if (input.Joints != JointView::Hidden)
            DrawJoints(input, angles, matrix);
        return target.Present();
    } catch (const ProgramError &error) {
        matrix.DropPushed();
        errors.Report(error.record(), Phase::Rendering);
    }
    return false;
}

} // namespace model
