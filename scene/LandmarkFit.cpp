#include "LandmarkFit.h"

#include "base/Camera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int Wrist = 0;
constexpr int IndexFinger = 0;
constexpr int MiddleFinger = 1;
constexpr int LittleFinger = 3;
constexpr int BonesPerDigit = 3;

// Points scaled to at most 1 a coordinate: shorter is no length at all.
constexpr double LeastLength = 1e-9;
// A sweep that turns no joint further than this has found the bends.
constexpr double SettledDegrees = 1e-5;
constexpr int MostSweeps = 200;
// How far past its range a fitted joint may bend and be held at its end, degrees.
constexpr double BendLeeway = 10;
constexpr double BendsPerDegree = 10000;

Point Minus(const Point &a, const Point &b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double Dot(const Point &a, const Point &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point Cross(const Point &a, const Point &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::optional<Point> Unit(const Point &v)
{
    const double length = std::sqrt(Dot(v, v));
    if (!(length > LeastLength))
        return std::nullopt;
    return Point{v[0] / length, v[1] / length, v[2] / length};
}

// The joint of the joints' table that bends the digit's bone.
int JointOf(int digit, int bone)
{
    int joint = 0;
    while (!(Posed(Joints[joint]) && Joints[joint].digit == digit && Joints[joint].tableJoint == bone))
        ++joint;
    return joint;
}

// The palm's axes: across from the little finger's knuckle to the index
// finger's, along from the wrist towards the middle finger's knuckle, and
// out of its side by the two.
using Axes = std::array<Point, 3>;
std::optional<Axes> PalmAxes(const HandLandmarks &points)
{
    const std::optional<Point> across = Unit(
        Minus(points[FirstLandmark(IndexFinger)], points[FirstLandmark(LittleFinger)]));
    if (!across)
        return std::nullopt;
    Point along = Minus(points[FirstLandmark(MiddleFinger)], points[Wrist]);
    const double skew = Dot(along, *across);
    for (int i = 0; i < 3; ++i)
        along[std::size_t(i)] -= skew * (*across)[std::size_t(i)];
    const std::optional<Point> up = Unit(along);
    if (!up)
        return std::nullopt;
    return Axes{*across, *up, Cross(*across, *up)};
}

// A direction in the first axes, the same in the second.
Point Carried(const Point &v, const Axes &from, const Axes &to)
{
    Point carried{};
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < 3; ++i)
            carried[std::size_t(i)] += Dot(v, from[std::size_t(axis)]) * to[std::size_t(axis)][std::size_t(i)];
    return carried;
}

// Each bone's direction, from the digit's first point.
using Bones = std::array<Point, BonesPerDigit>;
std::variant<Bones, NoFit> BonesOf(const HandLandmarks &points, int digit)
{
    Bones bones{};
    for (int bone = 0; bone < BonesPerDigit; ++bone) {
        const int end = FirstLandmark(digit) + bone + 1;
        const std::optional<Point> direction = Unit(Minus(points[std::size_t(end)], points[std::size_t(end - 1)]));
        if (!direction)
            return NoFit{NoFit::Why::NoLength, end};
        bones[std::size_t(bone)] = *direction;
    }
    return bones;
}

using Bends = std::array<std::array<double, BonesPerDigit>, 5>;

FrameInput FrameOf(const Bends &bends)
{
    DigitBends held{};
    for (std::size_t digit = 0; digit < held.size(); ++digit)
        for (std::size_t joint = 0; joint < BonesPerDigit; ++joint)
            held[digit][joint] = float(bends[digit][joint]);
    return {.CurrentKeyFrame = 0, .Bends = held};
}

// The digit's bends, turned one joint at a time to where its bones point
// closest to the points' (each turn the least squares of the bones it
// moves, found whole), until a sweep turns none: anywhere, or each joint
// within its range.
class DigitFit {
public:
    DigitFit(int digit, const Bones &wanted) : m_digit(digit), m_wanted(wanted) {}

    // The first sweep turns each joint to its own bone alone, from the
    // palm out: for a finger, whose joints turn about one axis, that is
    // the fit itself, and the thumb starts near its own.
    void Fit(Bends &bends, bool withinRanges) const
    {
        for (int sweep = 0; sweep < MostSweeps; ++sweep) {
            double turned = 0;
            for (int bone = 0; bone < BonesPerDigit; ++bone) {
                const Pull pull = PullOn(FrameOf(bends), bone, sweep == 0 ? bone + 1 : BonesPerDigit);
                const std::optional<BendRange> range =
                    withinRanges ? std::optional(RangeOf(Joints[JointOf(m_digit, bone)])) : std::nullopt;
                double &bend = bends[std::size_t(m_digit)][std::size_t(bone)];
                const double best = Best(bend, pull, range);
                turned = std::max(turned, std::abs(std::remainder(best - bend, 360.0)));
                bend = best;
            }
            if (turned < SettledDegrees)
                return;
        }
    }

    // The root mean square of the angles between the pose's bones and the points'.
    double OffBy(const FrameInput &pose) const
    {
        const Bones shown = std::get<Bones>(BonesOf(LandmarksOf(pose), m_digit));
        double sum = 0;
        for (std::size_t bone = 0; bone < BonesPerDigit; ++bone) {
            const Point across = Cross(shown[bone], m_wanted[bone]);
            const double off = Degrees(std::atan2(std::sqrt(Dot(across, across)), Dot(shown[bone], m_wanted[bone])));
            sum += off * off;
        }
        return std::sqrt(sum / BonesPerDigit);
    }

private:
    // Turning the joint by t about its axis u turns every bone after it:
    // the sum of their dot products with the points' is C cos t + S sin t
    // and more that t leaves alone.
    struct Pull {
        double c;
        double s;
        double At(double turn) const { return c * std::cos(Radians(turn)) + s * std::sin(Radians(turn)); }
    };

    // The pull of the bones from this one up to the end given.
    Pull PullOn(const FrameInput &pose, int bone, int end) const
    {
        const int joint = JointOf(m_digit, bone);
        const HandPose placed = PoseOf(pose);
        const Placed &frame = placed.segmentFrames[std::size_t(joint)];
        const Point axis = Minus(frame.Out(Joints[joint].axis), frame.Out(NoMove));
        const Bones shown = std::get<Bones>(BonesOf(LandmarksOf(placed), m_digit));
        Pull pull{0, 0};
        for (std::size_t after = std::size_t(bone); after < std::size_t(end); ++after) {
            const Point &w = shown[after];
            const Point &o = m_wanted[after];
            pull.c += Dot(o, w) - Dot(axis, w) * Dot(axis, o);
            pull.s += Dot(o, Cross(axis, w));
        }
        return pull;
    }

    // The pull is at its largest at atan2(S, C); within a range that
    // leaves it out, at the end it falls less to (so a bend held past the
    // range comes back to it).
    static double Best(double bend, const Pull &pull, std::optional<BendRange> range)
    {
        const double free = std::remainder(bend + Degrees(std::atan2(pull.s, pull.c)), 360.0);
        if (!range || (free >= range->lowest && free <= range->highest))
            return free;
        return pull.At(range->lowest - bend) >= pull.At(range->highest - bend) ? range->lowest : range->highest;
    }

    int m_digit;
    Bones m_wanted;
};

// The points moved to the wrist and scaled to at most 1 a coordinate, so
// that no difference of two overflows.
HandLandmarks Scaled(const HandLandmarks &points)
{
    double largest = 0;
    for (const Point &point : points)
        for (const double coordinate : point)
            largest = std::max(largest, std::abs(coordinate));
    HandLandmarks scaled{};
    if (largest == 0)
        return scaled;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t axis = 0; axis < 3; ++axis)
            scaled[i][axis] = points[i][axis] / largest - points[Wrist][axis] / largest;
    return scaled;
}

} // namespace

HandLandmarks LandmarksOf(const FrameInput &input)
{
    return LandmarksOf(PoseOf(input));
}

HandLandmarks LandmarksOf(const HandPose &pose)
{
    HandLandmarks points{};
    points[Wrist] = pose.boxes.front().frame.Out(Vec3{0.0f, -PalmHalfSize * PalmScale.y, 0.0f});
    for (int digit = 0; digit < 5; ++digit) {
        for (int bone = 0; bone < BonesPerDigit; ++bone)
            points[std::size_t(FirstLandmark(digit) + bone)] = JointPoint(pose, JointOf(digit, bone));
        points[std::size_t(FirstLandmark(digit) + BonesPerDigit)] = BoneEndPoint(pose, JointOf(digit, BonesPerDigit - 1));
    }
    return points;
}

std::optional<int> LandmarkJoint(int landmark)
{
    for (int digit = 0; digit < 5; ++digit) {
        const int bone = landmark - FirstLandmark(digit);
        if (bone >= 0 && bone < BonesPerDigit)
            return JointOf(digit, bone);
    }
    return std::nullopt;
}

std::variant<LandmarkFit, NoFit> FitLandmarks(const HandLandmarks &points)
{
    const HandLandmarks scaled = Scaled(points);
    const std::optional<Axes> palm = PalmAxes(scaled);
    if (!palm)
        return NoFit{NoFit::Why::FlatPalm};
    const FrameInput open{.CurrentKeyFrame = 0};
    const Axes ownPalm = *PalmAxes(LandmarksOf(open));
    std::vector<DigitFit> fits;
    for (int digit = 0; digit < 5; ++digit) {
        const std::variant<Bones, NoFit> bones = BonesOf(scaled, digit);
        if (const NoFit *refused = std::get_if<NoFit>(&bones))
            return *refused;
        Bones wanted = std::get<Bones>(bones);
        for (Point &bone : wanted)
            bone = Carried(bone, *palm, ownPalm);
        fits.emplace_back(digit, wanted);
    }
    Bends bends{};
    const DigitBends start = BendsOf(open.CurrentKeyFrame);
    for (std::size_t digit = 0; digit < bends.size(); ++digit)
        std::copy(start[digit].begin(), start[digit].end(), bends[digit].begin());
    for (const DigitFit &fit : fits)
        fit.Fit(bends, false);
    // Past its range by no more than a tracker's noise bends a straight
    // finger back, the joint is held at the range's end, the digit fitted
    // again within the ranges; further, the points are no pose of this hand.
    for (int joint = 0; joint < JointCount; ++joint) {
        if (!Posed(Joints[joint]))
            continue;
        const double bend = bends[std::size_t(Joints[joint].digit)][std::size_t(Joints[joint].tableJoint)];
        const BendRange range = RangeOf(Joints[joint]);
        if (bend < range.lowest - BendLeeway || bend > range.highest + BendLeeway)
            return NoFit{NoFit::Why::OutOfRange, 0, joint, bend};
    }
    for (const DigitFit &fit : fits)
        fit.Fit(bends, true);
    // To a ten-thousandth of a degree, finer than the points' floats fit.
    for (auto &digit : bends)
        for (double &bend : digit)
            bend = std::round(bend * BendsPerDegree) / BendsPerDegree;
    const FrameInput fitted = FrameOf(bends);
    LandmarkFit fit{*fitted.Bends, {}};
    for (std::size_t digit = 0; digit < fits.size(); ++digit)
        fit.offBy[digit] = fits[digit].OffBy(fitted);
    return fit;
}
