#include "Frame.h"

#include "BoxList.h"
#include "Digits.h"
#include "LightMarker.h"
#include "ModelView.h"
#include "anim/KeyFrames.h"
#include "base/ProgramError.h"
#include "gl/FrameTarget.h"

#include <GL/gl.h>

namespace model {

namespace {

constexpr GLfloat LightPosition[4] = {0.0f, 0.0f, 1.5f, 1.0f};
constexpr double MarkerRadius = 0.05;

struct Placement {
    GLfloat x, y, z;
};

// Where each finger stands on the palm's upper face, in the hand frame.
constexpr Placement FingerPlacements[4] = {
    {1.0f, 1.25f, 0.0f},
    {0.25f, 1.25f, 0.0f},
    {-0.5f, 1.25f, 0.0f},
    {-1.25f, 1.25f, 0.0f},
};
constexpr Placement ThumbPlacement = {0.85f, -0.25f, 0.2f};

// Orbit frame: about (0, 0, -5), turned about x by the light's angle.
void DrawLight(const FrameInput &input, LightMarker &marker, ErrorSink &errors, ModelView &matrix)
{
    matrix.Push();
    glTranslatef(0.0f, 0.0f, -5.0f);
    matrix.Push();
    glRotated(input.LightAngle, 1.0, 0.0, 0.0);
    glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);
    glTranslated(0.0, 0.0, 2.5);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 0.0f);
    marker.DrawLightMarker(MarkerRadius, errors);
    glEnable(GL_LIGHTING);
    matrix.Pop();
    matrix.Pop();
}

// Hand frame: the palm's centre at (0, -0.5, -7), turned by yaw, then pitch.
void DrawHand(const FrameInput &input, const HandLists &lists, ModelView &matrix)
{
    matrix.Push();
    glTranslatef(0.0f, -0.5f, -7.0f);
    glRotatef(static_cast<GLfloat>(input.Yaw), 0.0f, 1.0f, 0.0f);
    glRotatef(static_cast<GLfloat>(input.Pitch), 1.0f, 0.0f, 0.0f);

    matrix.Push();
    glScalef(3.0f, 2.0f, 0.5f);
    glCallList(static_cast<GLuint>(lists.PalmList));
    matrix.Pop();

    for (int digit = 0; digit < 4; ++digit) {
        const Placement &at = FingerPlacements[digit];
        matrix.Push();
        glTranslatef(at.x, at.y, at.z);
        DrawFinger(KeyFramePose(input.CurrentKeyFrame, digit), lists.SegmentList, matrix);
        matrix.Pop();
    }

    matrix.Push();
    glTranslatef(ThumbPlacement.x, ThumbPlacement.y, ThumbPlacement.z);
    matrix.Push();
    glRotatef(-50.0f, 0.0f, 0.0f, 1.0f);
    DrawThumb(KeyFramePose(input.CurrentKeyFrame, ThumbDigit), lists.SegmentList, matrix);
    matrix.Pop();
    matrix.Pop();

    matrix.Pop();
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
        case gl::FrameBuffer::NoPixels:
            return false; // nothing to draw, and nothing to report
        case gl::FrameBuffer::OutOfMemory:
            throw ProgramError(ErrorKind::OutOfMemory);
        case gl::FrameBuffer::Incomplete:
            throw ProgramError(ErrorKind::DrawingBufferFailure);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawLight(input, marker, errors, matrix);
        DrawHand(input, lists, matrix);
        return target.Present();
    } catch (const ProgramError &error) {
        matrix.DropPushed();
        errors.Report(error.record(), Phase::Rendering);
    }
    return false;
}

} // namespace model
