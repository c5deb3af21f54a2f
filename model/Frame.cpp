#include "Frame.h"

#include "BoxList.h"
#include "Digits.h"
#include "LightMarker.h"
#include "ModelView.h"
#include "anim/Scene.h"
#include "base/ProgramError.h"
#include "gl/FrameTarget.h"
#include "base/Perspective.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace model {

namespace {

// Orbit frame: about (0, 0, -5), turned about x by the light's angle.
void DrawLight(const FrameInput &input, LightMarker &marker, ErrorSink &errors, ModelView &matrix)
{
    matrix.Push();
    glTranslatef(OrbitCentre.x, OrbitCentre.y, OrbitCentre.z);
    matrix.Push();
    glRotated(input.LightAngle, 1.0, 0.0, 0.0);
    glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);
    glTranslated(0.0, 0.0, MarkerOffset);
    glDisable(GL_LIGHTING);
    glColor3f(MarkerColour[0], MarkerColour[1], MarkerColour[2]);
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

    matrix.Push();
    glScalef(PalmScale.x, PalmScale.y, PalmScale.z);
    glCallList(static_cast<GLuint>(lists.PalmList));
    matrix.Pop();

    DrawDigits(angles, lists.SegmentList, matrix);

    matrix.Pop();
}

struct Point {
    double x, y, z;
};

// A point of the eye's frame in the palm's own, undoing the hand's turns:
// the yaw, applied first, is undone last.
Point InPalmFrame(Point eye, const FrameInput &input)
{
    const Point moved{eye.x - HandCentre.x, eye.y - HandCentre.y, eye.z - HandCentre.z};
    const double yaw = Radians(-input.Yaw);
    const Point unturned{std::cos(yaw) * moved.x + std::sin(yaw) * moved.z, moved.y,
                         -std::sin(yaw) * moved.x + std::cos(yaw) * moved.z};
    const double pitch = Radians(-input.Pitch);
    return {unturned.x, std::cos(pitch) * unturned.y - std::sin(pitch) * unturned.z,
            std::sin(pitch) * unturned.y + std::cos(pitch) * unturned.z};
}

// Whether the segment from a to b passes through the palm's box (the slab
// test, in the palm's frame).
bool CrossesPalm(Point a, Point b)
{
    const double from[3] = {a.x, a.y, a.z};
    const double to[3] = {b.x, b.y, b.z};
    const double half[3] = {PalmHalfSize * PalmScale.x, PalmHalfSize * PalmScale.y, PalmHalfSize * PalmScale.z};
    double enter = 0.0, leave = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double along = to[axis] - from[axis];
        if (std::abs(along) < 1e-12) {
            if (std::abs(from[axis]) > half[axis])
                return false;
            continue;
        }
        double near = (-half[axis] - from[axis]) / along;
        double far = (half[axis] - from[axis]) / along;
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    return true;
}

} // namespace

MarkerPlace PlaceOfMarker(const FrameInput &input)
{
    const double angle = Radians(input.LightAngle);
    const Point marker{0.0, -MarkerOffset * std::sin(angle), OrbitCentre.z + MarkerOffset * std::cos(angle)};
    // Against the palm's centre and half-sizes as it stands unturned: near
    // enough for words.
    const double halfDepth = PalmHalfSize * PalmScale.z;
    const double halfHeight = PalmHalfSize * PalmScale.y;
    MarkerPlace place;
    if (marker.z < HandCentre.z - halfDepth)
        place.depth = MarkerPlace::Depth::Behind;
    else if (marker.z <= HandCentre.z + halfDepth)
        place.depth = MarkerPlace::Depth::Level;
    if (marker.y > HandCentre.y + halfHeight)
        place.height = MarkerPlace::Height::Above;
    else if (marker.y < HandCentre.y - halfHeight)
        place.height = MarkerPlace::Height::Below;
    place.inPicture = std::abs(marker.y) <= -marker.z * std::tan(Radians(FrameView.fieldOfView / 2.0));
    place.hiddenByPalm = CrossesPalm(InPalmFrame({0.0, 0.0, 0.0}, input), InPalmFrame(marker, input));
    return place;
}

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
        const JointAngles angles = AnglesOf(input.CurrentKeyFrame);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawLight(input, marker, errors, matrix);
        DrawHand(input, angles, lists, matrix);
        return target.Present();
    } catch (const ProgramError &error) {
        matrix.DropPushed();
        errors.Report(error.record(), Phase::Rendering);
    }
    return false;
}

} // namespace model
