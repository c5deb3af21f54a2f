#pragma once

#include "base/Camera.h"
#include "scene/Scene.h"

#include <array>
#include <cmath>

// Turns and placements of the exported nodes, as glTF keeps them: a turn as
// a unit quaternion, a placement as a turn then a move, in the parent's frame.

using Quaternion = std::array<float, 4>; // x, y, z, w

inline Quaternion Turn(double degrees, const Vec3 &axis)
{
    const double half = Radians(degrees) / 2;
    const auto s = float(std::sin(half));
    return {axis.x * s, axis.y * s, axis.z * s, float(std::cos(half))};
}

// The turn a, then b within a's frame.
constexpr Quaternion Then(const Quaternion &a, const Quaternion &b)
{
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

constexpr Vec3 Turned(const Quaternion &q, const Vec3 &v)
{
    // v + 2w(u x v) + 2u x (u x v), u the quaternion's vector part.
    const Vec3 u{q[0], q[1], q[2]};
    const Vec3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const Vec3 cc{u.y * c.z - u.z * c.y, u.z * c.x - u.x * c.z, u.x * c.y - u.y * c.x};
    return {v.x + 2 * (q[3] * c.x + cc.x), v.y + 2 * (q[3] * c.y + cc.y), v.z + 2 * (q[3] * c.z + cc.z)};
}

struct Placement {
    Quaternion turn{0.0f, 0.0f, 0.0f, 1.0f};
    Vec3 move = NoMove;

    // This placement, then the one given within its frame.
    constexpr Placement Then(const Placement &inner) const
    {
        return {::Then(turn, inner.turn), move + Turned(turn, inner.move)};
    }
    constexpr Vec3 Of(const Vec3 &point) const { return move + Turned(turn, point); }
    constexpr Placement Inverse() const
    {
        const Quaternion back{-turn[0], -turn[1], -turn[2], turn[3]};
        return {back, -Turned(back, move)};
    }
    // As a 4x4 matrix, by columns, as glTF stores one.
    constexpr std::array<float, 16> Matrix() const
    {
        std::array<float, 16> m{};
        const Vec3 axes[3] = {Turned(turn, XAxis), Turned(turn, YAxis), Turned(turn, ZAxis)};
        for (int column = 0; column < 3; ++column) {
            m[std::size_t(4 * column)] = axes[column].x;
            m[std::size_t(4 * column + 1)] = axes[column].y;
            m[std::size_t(4 * column + 2)] = axes[column].z;
        }
        m[12] = move.x;
        m[13] = move.y;
        m[14] = move.z;
        m[15] = 1.0f;
        return m;
    }
};
