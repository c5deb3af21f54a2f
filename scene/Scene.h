#pragma once

#include "anim/FrameInput.h"
#include "anim/KeyFrames.h"

#include <array>

// The scene as one description, in eye coordinates and the hand's frames:
// the frame draws it through GL, and the exported file holds it as nodes.
// Nothing here needs GL.

struct Vec3 {
    float x, y, z;

    constexpr Vec3 operator+(const Vec3 &other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr bool operator==(const Vec3 &) const = default;
};
inline constexpr Vec3 NoMove{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 NoScale{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 XAxis{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 YAxis{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 ZAxis{0.0f, 0.0f, 1.0f};

// A box face: its normal, then its corners in units of the half-size.
struct BoxFace {
    double normal[3];
    double corner[4][3];
};

// Normals point into the box and four faces are wound clockwise seen from
// outside: under two-sided lighting this is the box's look, so keep both.
inline constexpr BoxFace BoxFaces[6] = {
    {{0, 0, -1}, {{1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}}},
    {{0, 0, 1}, {{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}}},
    {{-1, 0, 0}, {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}},
    {{1, 0, 0}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{0, 1, 0}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}},
    {{0, -1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
};
inline constexpr float PalmHalfSize = 0.5f;
inline constexpr float SegmentHalfSize = 0.25f;
inline constexpr float BoxDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The light circles (0, 0, -5) about x; the marker is drawn further out on
// the same ray, unlit.
inline constexpr Vec3 OrbitCentre{0.0f, 0.0f, -5.0f};
inline constexpr float LightPosition[4] = {0.0f, 0.0f, 1.5f, 1.0f};
inline constexpr double MarkerOffset = 2.5;
inline constexpr double MarkerRadius = 0.05;
inline constexpr int MarkerSlices = 16;
inline constexpr int MarkerStacks = 16;
inline constexpr float MarkerColour[3] = {1.0f, 1.0f, 0.0f};

// The hand frame: the palm's centre, turned by yaw about y, then pitch about x.
inline constexpr Vec3 HandCentre{0.0f, -0.5f, -7.0f};
inline constexpr Vec3 PalmScale{3.0f, 2.0f, 0.5f};

// Where a joint's angle comes from: fixed, or the pose of its digit in the
// key frame shown, through the finger or the thumb table.
enum class Bend { Fixed, Finger, Thumb };

// One joint of a digit's chain. A chain starts at a joint placed in the
// hand frame; each joint after it hangs from the one before, placed in that
// one's segment frame. The joint moves to its hinge line, turns about its
// axis, moves back and draws its segment (the segment box, scaled). Moves
// are issued as listed, a zero one not at all.
struct Joint {
    const char *name;  // the node's, in the exported scene
    const char *label; // its anatomical name; none for a fixed turn that no joint of the hand makes alone
    bool chainStart;
    Vec3 placement;
    std::array<Vec3, 2> toHinge;
    Vec3 axis;
    Bend bend;
    int digit;        // whose pose it follows
    int tableJoint;   // the joint of the finger or thumb table
    float fixedAngle; // degrees, for a fixed bend
    std::array<Vec3, 2> fromHinge;
    bool segment;
    Vec3 segmentScale;
};

namespace scene_detail {
constexpr Joint Finger(const char *name, const char *label, bool chainStart, Vec3 placement, int digit,
                       int tableJoint)
{
    return {name, label, chainStart, placement, {Vec3{0.0f, -0.25f, 0.0f}, NoMove}, XAxis, Bend::Finger, digit,
            tableJoint, 0.0f, {Vec3{0.0f, 0.25f, 0.0f}, NoMove}, true, NoScale};
}
constexpr Vec3 NextSegment{0.0f, 0.5f, 0.0f};
} // namespace scene_detail

// Fingers rise from the palm's upper face (digit 0 beside the thumb) and
// bend towards +z; the thumb is turned -50 degrees about z, tilted 30
// degrees towards +z, and its two joints bend towards -x. Anatomically, a
// finger's joints are, from the palm, the metacarpophalangeal (MCP), the
// proximal and the distal interphalangeal (PIP, DIP); the thumb's are the
// carpometacarpal (CMC, its fixed tilt), the MCP and the interphalangeal (IP).
inline constexpr Joint Joints[] = {
    scene_detail::Finger("Index finger 1", "Index MCP", true, {1.0f, 1.25f, 0.0f}, 0, 0),
    scene_detail::Finger("Index finger 2", "Index PIP", false, scene_detail::NextSegment, 0, 1),
    scene_detail::Finger("Index finger 3", "Index DIP", false, scene_detail::NextSegment, 0, 2),
    scene_detail::Finger("Middle finger 1", "Middle MCP", true, {0.25f, 1.25f, 0.0f}, 1, 0),
    scene_detail::Finger("Middle finger 2", "Middle PIP", false, scene_detail::NextSegment, 1, 1),
    scene_detail::Finger("Middle finger 3", "Middle DIP", false, scene_detail::NextSegment, 1, 2),
    scene_detail::Finger("Ring finger 1", "Ring MCP", true, {-0.5f, 1.25f, 0.0f}, 2, 0),
    scene_detail::Finger("Ring finger 2", "Ring PIP", false, scene_detail::NextSegment, 2, 1),
    scene_detail::Finger("Ring finger 3", "Ring DIP", false, scene_detail::NextSegment, 2, 2),
    scene_detail::Finger("Little finger 1", "Little MCP", true, {-1.25f, 1.25f, 0.0f}, 3, 0),
    scene_detail::Finger("Little finger 2", "Little PIP", false, scene_detail::NextSegment, 3, 1),
    scene_detail::Finger("Little finger 3", "Little DIP", false, scene_detail::NextSegment, 3, 2),
    {"Thumb turn", nullptr, true, {0.85f, -0.25f, 0.2f}, {NoMove, NoMove}, ZAxis, Bend::Fixed, ThumbDigit, 0,
     -50.0f, {NoMove, NoMove}, false, NoScale},
    {"Thumb 1", "Thumb CMC", false, NoMove, {Vec3{0.0f, -0.5f, 0.0f}, NoMove}, XAxis, Bend::Fixed, ThumbDigit, 0,
     30.0f, {Vec3{0.0f, 0.5f, 0.0f}, NoMove}, true, {1.0f, 3.5f, 1.0f}},
    {"Thumb 2", "Thumb MCP", false, {0.0f, 1.1f, 0.0f}, {Vec3{-0.25f, 0.0f, 0.0f}, Vec3{0.0f, -0.25f, 0.0f}}, ZAxis,
     Bend::Thumb, ThumbDigit, 1, 0.0f, {Vec3{0.25f, 0.0f, 0.0f}, Vec3{0.0f, 0.25f, 0.0f}}, true, NoScale},
    {"Thumb 3", "Thumb IP", false, {0.0f, 0.75f, 0.0f}, {Vec3{-0.25f, 0.0f, 0.0f}, Vec3{0.0f, -0.5f, 0.0f}}, ZAxis,
     Bend::Thumb, ThumbDigit, 2, 0.0f, {Vec3{0.0f, 0.5f, 0.0f}, Vec3{0.25f, 0.0f, 0.0f}}, true, {1.0f, 2.0f, 1.0f}},
};
inline constexpr int JointCount = int(std::size(Joints));

// The hinge line's point, from the segment frame; the moves back return to it.
constexpr Vec3 HingePoint(const Joint &joint)
{
    return joint.toHinge[0] + joint.toHinge[1];
}
static_assert([] {
    for (const Joint &joint : Joints)
        if (!(HingePoint(joint) == -(joint.fromHinge[0] + joint.fromHinge[1])))
            return false;
    return Joints[0].chainStart;
}());

// Where a joint's bone ends, in its segment frame: at the next joint's
// hinge line, or at the far end of the segment's axis for a chain's last.
constexpr Vec3 BoneEnd(int joint)
{
    if (joint + 1 < JointCount && !Joints[joint + 1].chainStart)
        return Joints[joint + 1].placement + HingePoint(Joints[joint + 1]);
    return {0.0f, SegmentHalfSize * Joints[joint].segmentScale.y, 0.0f};
}

// How far a pose given joint by joint may bend each named joint, degrees
// (a bend towards the palm positive, one back past the open hand
// negative): the arcs a hand's joints move through by its own muscles, as
// hand clinics measure them, the thumb's MCP widened to the fist's 60.
// The thumb's CMC is the tilt of its base towards the palm, which the key
// frames hold at 30 and a pose may set within its palmar abduction.
struct BendRange {
    float lowest;
    float highest;
};
inline constexpr BendRange FingerBendRanges[3] = {{-30.0f, 90.0f}, {0.0f, 100.0f}, {-10.0f, 90.0f}};
inline constexpr BendRange ThumbBendRanges[3] = {{0.0f, 70.0f}, {0.0f, 60.0f}, {-20.0f, 80.0f}};

// Whether a pose given joint by joint sets the joint: every one with a name.
constexpr bool Posed(const Joint &joint)
{
    return joint.label != nullptr;
}
constexpr BendRange RangeOf(const Joint &joint)
{
    return (joint.digit == ThumbDigit ? ThumbBendRanges : FingerBendRanges)[joint.tableJoint];
}
static_assert([] {
    const auto within = [](float bend, BendRange range) { return bend >= range.lowest && bend <= range.highest; };
    for (const Joint &joint : Joints)
        if (Posed(joint) && joint.bend == Bend::Fixed && !within(joint.fixedAngle, RangeOf(joint)))
            return false;
    for (int pose = 0; pose < PoseCount; ++pose)
        for (int j = 0; j < 3; ++j)
            if (!within(FingerAngles[pose][j], FingerBendRanges[j])
                || (j >= FirstThumbJoint && !within(ThumbAngles[pose][j - FirstThumbJoint], ThumbBendRanges[j])))
                return false;
    return true;
}(), "every key frame is a pose within the ranges");

using JointAngles = std::array<float, JointCount>;

// Every joint's angle in degrees for the key frame, read from the pose
// tables; raises IndexOutOfRange for a key frame outside them.
JointAngles AnglesOf(int keyFrame);
// Every joint's angle for the frame: its pose's own where it has one, the
// key frame's otherwise; raises as above.
JointAngles AnglesOf(const FrameInput &input);
// The key frame's bends, as a pose of its own holds them.
DigitBends BendsOf(int keyFrame);
