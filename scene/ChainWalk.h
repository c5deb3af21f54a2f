#pragma once

#include "scene/Scene.h"

// The digits' chains walked as the joints' table lists them, from the hand
// frame: the one walk that the frame draws through GL and that the hand's
// pose is placed by. Each chain keeps the hand frame under its own push,
// and each joint stays pushed until its chain ends, the joints after it
// hanging from it. The walker is told every step: Push(), Pop(), Move(by)
// (a zero move is not told), Turn(degrees, axis), and Reached(joint), once
// the joint's segment frame is reached, where its segment stands.
template <class Walker>
void WalkChains(const JointAngles &angles, Walker &walker)
{
    const auto move = [&walker](const Vec3 &by) {
        if (!(by == NoMove))
            walker.Move(by);
    };
    int open = 0;
    for (int i = 0; i < JointCount; ++i) {
        const Joint &joint = Joints[i];
        if (joint.chainStart) {
            for (; open > 0; --open)
                walker.Pop();
            walker.Push();
            ++open;
        }
        move(joint.placement);
        walker.Push();
        ++open;
        for (const Vec3 &step : joint.toHinge)
            move(step);
        walker.Turn(angles[std::size_t(i)], joint.axis);
        for (const Vec3 &step : joint.fromHinge)
            move(step);
        walker.Reached(i);
    }
    for (; open > 0; --open)
        walker.Pop();
}
