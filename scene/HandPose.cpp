#include "HandPose.h"

#include "base/Camera.h"
#include "scene/ChainWalk.h"

#include <algorithm>
#include <cmath>

void Placed::Move(const Vec3 &by)
{
    const double step[3] = {by.x, by.y, by.z};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_origin[std::size_t(row)] += m_axes[row][column] * step[column];
}

void Placed::Turn(double degrees, const Vec3 &axis)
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

Point Placed::Into(const Point &eye) const
{
    Point local{};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            local[std::size_t(column)] += m_axes[row][column] * (eye[std::size_t(row)] - m_origin[std::size_t(row)]);
    return local;
}

Point Placed::Out(const Point &local) const
{
    Point eye = m_origin;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            eye[std::size_t(row)] += m_axes[row][column] * local[std::size_t(column)];
    return eye;
}

namespace {

Point HalfSizes(float halfSize, const Vec3 &scale)
{
    return {double(halfSize * scale.x), double(halfSize * scale.y), double(halfSize * scale.z)};
}

// The walk's pushes kept as frames, as GL keeps matrices.
class PoseWalker {
public:
    PoseWalker(const Placed &hand, HandPose &pose) : m_frames{hand}, m_pose(pose) {}

    void Push() { m_frames.push_back(m_frames.back()); }
    void Pop() { m_frames.pop_back(); }
    void Move(const Vec3 &by) { m_frames.back().Move(by); }
    void Turn(float degrees, const Vec3 &axis) { m_frames.back().Turn(degrees, axis); }
    void Reached(int index)
    {
        const Joint &joint = Joints[index];
        m_pose.segmentFrames[std::size_t(index)] = m_frames.back();
        if (joint.segment)
            m_pose.boxes.push_back({m_frames.back(), HalfSizes(SegmentHalfSize, joint.segmentScale)});
    }

private:
    std::vector<Placed> m_frames;
    HandPose &m_pose;
};

} // namespace

HandPose PoseOf(const FrameInput &input)
{
    Placed hand;
    hand.Move(HandCentre);
    hand.Turn(input.Yaw, YAxis);
    hand.Turn(input.Pitch, XAxis);
    HandPose pose;
    pose.boxes.push_back({hand, HalfSizes(PalmHalfSize, PalmScale)});
    PoseWalker walker(hand, pose);
    WalkChains(AnglesOf(input), walker);
    return pose;
}

Point JointPoint(const HandPose &pose, int joint)
{
    return pose.segmentFrames[std::size_t(joint)].Out(HingePoint(Joints[joint]));
}

Point BoneEndPoint(const HandPose &pose, int joint)
{
    return pose.segmentFrames[std::size_t(joint)].Out(BoneEnd(joint));
}
