#include "Framing.h"

#include "scene/HandPose.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int Halvings = 48;

// Every corner of every box of the hand, in each frame.
std::vector<Point> CornersOf(const std::vector<FrameInput> &frames)
{
    std::vector<Point> corners;
    for (const FrameInput &frame : frames)
        for (const Box &box : PoseOf(frame).boxes)
            for (int corner = 0; corner < 8; ++corner)
                corners.push_back(box.frame.Out(Vec3{float((corner & 1 ? 1 : -1) * box.half[0]),
                                                     float((corner & 2 ? 1 : -1) * box.half[1]),
                                                     float((corner & 4 ? 1 : -1) * box.half[2])}));
    return corners;
}

// Across one axis of the picture, for the eye at that distance: where the
// corners reach, as a tangent from the eye's line of sight.
struct Reach {
    double low;
    double high;
};

Reach ReachOf(const std::vector<Point> &corners, std::size_t axis, double eye, double distance)
{
    Reach reach{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const Point &corner : corners) {
        const double tangent = (corner[axis] - eye) / (distance - corner[2]);
        reach.low = std::min(reach.low, tangent);
        reach.high = std::max(reach.high, tangent);
    }
    return reach;
}

// The eye's place along that axis that centres the corners, and how far
// from the centre they then reach: moving the eye along the axis moves
// every corner's tangent the other way, so the halving finds it.
double Centred(const std::vector<Point> &corners, std::size_t axis, double distance, double &eye)
{
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (const Point &corner : corners) {
        low = std::min(low, corner[axis]);
        high = std::max(high, corner[axis]);
    }
    for (int i = 0; i < Halvings; ++i) {
        eye = (low + high) / 2.0;
        const Reach reach = ReachOf(corners, axis, eye, distance);
        if (reach.high + reach.low > 0.0)
            low = eye;
        else
            high = eye;
    }
    return ReachOf(corners, axis, eye, distance).high;
}

} // namespace

Eye FittingEye(const std::vector<FrameInput> &frames, double aspect, Margins margins)
{
    const std::vector<Point> corners = CornersOf(frames);
    double nearest = std::numeric_limits<double>::lowest(), farthest = std::numeric_limits<double>::max();
    for (const Point &corner : corners) {
        nearest = std::max(nearest, corner[2]);
        farthest = std::min(farthest, corner[2]);
    }
    const double upDown = std::tan(Radians(FrameView.fieldOfView / 2.0));
    // The tangents the margins leave, across and up and down.
    const double room[2] = {upDown * aspect * (1.0 - 2.0 * margins.across), upDown * (1.0 - 2.0 * margins.upDown)};
    // Nearer, the hand fills more; the eye stays beyond the near plane.
    double close = nearest + FrameView.nearPlane, away = close + 1000.0;
    Eye eye;
    for (int i = 0; i < Halvings; ++i) {
        eye.z = (close + away) / 2.0;
        const double fill = std::max(Centred(corners, 0, eye.z, eye.x) / room[0],
                                     Centred(corners, 1, eye.z, eye.y) / room[1]);
        if (fill > 1.0)
            close = eye.z;
        else
            away = eye.z;
    }
    eye.z = away;
    Centred(corners, 0, eye.z, eye.x);
    Centred(corners, 1, eye.z, eye.y);
    eye.farPlane = std::max(FrameView.farPlane, eye.z - farthest + FrameView.nearPlane);
    return eye;
}
