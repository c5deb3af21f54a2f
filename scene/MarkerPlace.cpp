#include "MarkerPlace.h"

#include "base/Perspective.h"
#include "scene/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// A frame of the hand in the eye's, moved and turned as the model-view
// matrix is while the hand is drawn: each step within the frame so far.
class Placed {
public:
    void Move(const Vec3 &by)
    {
        const double step[3] = {by.x, by.y, by.z};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m_origin[std::size_t(row)] += m_axes[row][column] * step[column];
    }

    // About an axis of the frame, as glRotate turns (the axes are unit ones).
    void Turn(double degrees, const Vec3 &axis)
    {
        const double c = std::cos(Radians(degrees));
        const double s = std::sin(Radians(degrees));
        const double u[3] = {axis.x, axis.y, axis.z};
        const double cross[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
        double turn[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                turn[i][j] = (i == j ? c : 0.0) + (1 - c) * u[i] * u[j] + s * cross[i][j];
        double axes[3][3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    axes[i][j] += m_axes[i][k] * turn[k][j];
        std::copy(&axes[0][0], &axes[0][0] + 9, &m_axes[0][0]);
    }

    // A point of this frame in the eye's.
    Point Out(const Point &local) const
    {
        Point eye = m_origin;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                eye[std::size_t(row)] += m_axes[row][column] * local[std::size_t(column)];
        return eye;
    }

    // A point of the eye's frame in this one.
    Point Into(const Point &eye) const
    {
        Point local{};
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                local[std::size_t(column)] += m_axes[row][column] * (eye[std::size_t(row)] - m_origin[std::size_t(row)]);
        return local;
    }

private:
    double m_axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Point m_origin{};
};

// A box of the hand: where its centre stands, and its half-sizes there.
struct Box {
    Placed frame;
    Point half;
};

Point HalfSizes(float halfSize, const Vec3 &scale)
{
    return {double(halfSize * scale.x), double(halfSize * scale.y), double(halfSize * scale.z)};
}

// The palm and every segment, where the frame draws them: the hand frame,
// then each chain's joints from it.
std::vector<Box> BoxesOf(const FrameInput &input)
{
    Placed hand;
    hand.Move(HandCentre);
    hand.Turn(input.Yaw, YAxis);
    hand.Turn(input.Pitch, XAxis);
    std::vector<Box> boxes{{hand, HalfSizes(PalmHalfSize, PalmScale)}};
    const JointAngles angles = AnglesOf(input);
    Placed joint = hand;
    for (int i = 0; i < JointCount; ++i) {
        const Joint &at = Joints[i];
        if (at.chainStart)
            joint = hand;
        joint.Move(at.placement);
        for (const Vec3 &move : at.toHinge)
            joint.Move(move);
        joint.Turn(angles[std::size_t(i)], at.axis);
        for (const Vec3 &move : at.fromHinge)
            joint.Move(move);
        if (at.segment)
            boxes.push_back({joint, HalfSizes(SegmentHalfSize, at.segmentScale)});
    }
    return boxes;
}

// Whether the line from a to b passes through the box (the slab test, in
// the box's frame).
bool Crosses(const Box &box, const Point &a, const Point &b)
{
    const Point from = box.frame.Into(a);
    const Point to = box.frame.Into(b);
    double enter = 0.0, leave = 1.0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double along = to[axis] - from[axis];
        if (std::abs(along) < 1e-12) {
            if (std::abs(from[axis]) > box.half[axis])
                return false;
            continue;
        }
        double near = (-box.half[axis] - from[axis]) / along;
        double far = (box.half[axis] - from[axis]) / along;
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    return true;
}

// How high a point of the eye's frame shows in the picture: the tangent of
// its angle above the line of sight.
double ShownHeight(const Point &point)
{
    return point[1] / -point[2];
}

// The lowest and highest the box shows in the picture: at two of its corners.
std::pair<double, double> ShownHeights(const Box &box)
{
    std::pair<double, double> heights{HUGE_VAL, -HUGE_VAL};
    for (int corner = 0; corner < 8; ++corner) {
        const Point local{corner & 1 ? box.half[0] : -box.half[0], corner & 2 ? box.half[1] : -box.half[1],
                          corner & 4 ? box.half[2] : -box.half[2]};
        const double height = ShownHeight(box.frame.Out(local));
        heights = {std::min(heights.first, height), std::max(heights.second, height)};
    }
    return heights;
}

// Whether a point, grown by that radius, reaches within the view's upper
// and lower planes.
bool InView(const Point &point, double radius)
{
    const double half = Radians(FrameView.fieldOfView / 2.0);
    return std::abs(point[1]) * std::cos(half) + point[2] * std::sin(half) <= radius;
}

// Whether the hand hides from the eye all of the marker that is in view:
// the lines to its centre and to eight points of its rim pass through a
// box, or the point is out of view. A marker that shows beside an edge,
// even in part, is in sight.
bool HiddenByHand(const std::vector<Box> &boxes, const Point &marker)
{
    constexpr Point Eye{0.0, 0.0, 0.0};
    // Two directions across the line of sight: the orbit keeps the marker
    // at x = 0, so x is one of them.
    const double distance = std::hypot(marker[1], marker[2]);
    const Point across[2] = {{1.0, 0.0, 0.0}, {0.0, -marker[2] / distance, marker[1] / distance}};
    constexpr int RimPoints = 8;
    for (int point = 0; point <= RimPoints; ++point) {
        Point seen = marker;
        if (point > 0) {
            const double around = 2 * std::numbers::pi * point / RimPoints;
            for (std::size_t axis = 0; axis < 3; ++axis)
                seen[axis] += MarkerRadius * (std::cos(around) * across[0][axis] + std::sin(around) * across[1][axis]);
        }
        if (InView(seen, 0.0)
            && std::none_of(boxes.begin(), boxes.end(), [&](const Box &box) { return Crosses(box, Eye, seen); }))
            return false;
    }
    return true;
}

} // namespace

MarkerPlace PlaceOfMarker(const FrameInput &input)
{
    const double angle = Radians(input.LightAngle);
    const Point marker{0.0, -MarkerOffset * std::sin(angle), OrbitCentre.z + MarkerOffset * std::cos(angle)};
    // Nearer or further than the palm as it stands unturned: near enough for
    // words.
    const double halfDepth = PalmHalfSize * PalmScale.z;
    MarkerPlace place;
    if (marker[2] < HandCentre.z - halfDepth)
        place.depth = MarkerPlace::Depth::Behind;
    else if (marker[2] <= HandCentre.z + halfDepth)
        place.depth = MarkerPlace::Depth::Level;
    // Above or below as the picture shows it: the marker's centre against
    // the palm, both as the eye sees them.
    const std::vector<Box> boxes = BoxesOf(input);
    const auto [palmLowest, palmHighest] = ShownHeights(boxes.front());
    if (ShownHeight(marker) > palmHighest)
        place.height = MarkerPlace::Height::Above;
    else if (ShownHeight(marker) < palmLowest)
        place.height = MarkerPlace::Height::Below;
    // In the picture while any of it is.
    place.inPicture = InView(marker, MarkerRadius);
    place.hiddenByHand = HiddenByHand(boxes, marker);
    return place;
}

