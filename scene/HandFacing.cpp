#include "HandFacing.h"

#include "base/Camera.h"
#include "scene/Scene.h"

#include <array>
#include <cmath>

namespace {

constexpr Vec3 Cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float Dot(const Vec3 &a, const Vec3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The fingers point from the first finger's first joint to its second, and
// bend about their hinge towards the palm's side.
constexpr Vec3 Fingers = Joints[1].placement;
constexpr Vec3 PalmSide = Cross(Joints[0].axis, Fingers);

constexpr Vec3 ThumbPlacement()
{
    for (const Joint &joint : Joints)
        if (joint.chainStart && joint.digit == ThumbDigit)
            return joint.placement;
    return NoMove;
}

// A right hand has its thumb where fingers x palm points: held up, its palm
// to the eye, on the eye's right.
constexpr bool RightHanded = Dot(ThumbPlacement(), Cross(Fingers, PalmSide)) > 0;
constexpr Vec3 ThumbSide = RightHanded ? Cross(Fingers, PalmSide) : Cross(PalmSide, Fingers);
static_assert(Dot(Fingers, PalmSide) == 0 && Dot(ThumbSide, Fingers) == 0, "the hand's own axes");

Vec3 Unit(const Vec3 &v)
{
    const float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// A direction of the hand's frame in the eye's: turned by the pitch about x,
// then by the yaw about y, as the frame turns the hand.
Vec3 Seen(const Vec3 &v, const FrameInput &shown)
{
    const double cp = std::cos(Radians(shown.Pitch)), sp = std::sin(Radians(shown.Pitch));
    const double cy = std::cos(Radians(shown.Yaw)), sy = std::sin(Radians(shown.Yaw));
    const double y = cp * v.y - sp * v.z, z = sp * v.y + cp * v.z;
    return {float(cy * v.x + sy * z), float(y), float(-sy * v.x + cy * z)};
}

} // namespace

Handedness HandednessOfScene()
{
    return RightHanded ? Handedness::Right : Handedness::Left;
}

Facing FacingOf(const FrameInput &shown)
{
    const Vec3 toEye = Unit(-HandCentre);
    const std::array<std::pair<Vec3, Facing>, 6> sides{{{PalmSide, Facing::Palm},
                                                        {-PalmSide, Facing::Back},
                                                        {ThumbSide, Facing::ThumbSide},
                                                        {-ThumbSide, Facing::LittleFingerSide},
                                                        {Fingers, Facing::Fingertips},
                                                        {-Fingers, Facing::Wrist}}};
    Facing facing = Facing::Palm;
    float nearest = -INFINITY;
    for (const auto &[side, name] : sides)
        if (const float towards = Dot(Seen(Unit(side), shown), toEye); towards > nearest) {
            nearest = towards;
            facing = name;
        }
    return facing;
}
