#include "MarkerPlace.h"

#include "base/Camera.h"
#include "scene/HandPose.h"
#include "scene/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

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
    const std::vector<Box> boxes = PoseOf(input).boxes;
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

