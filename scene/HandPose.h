#pragma once

#include "anim/FrameInput.h"
#include "scene/Scene.h"

#include <array>
#include <vector>

using Point = std::array<double, 3>;

// A frame of the hand in the eye's, moved and turned as the model-view
// matrix is while the hand is drawn: each step within the frame so far.
class Placed {
public:
    void Move(const Vec3 &by);
    // About an axis of the frame, as glRotate turns (the axes are unit ones).
    void Turn(double degrees, const Vec3 &axis);
    // A point of the eye's frame in this one, and one of this frame in the eye's.
    Point Into(const Point &eye) const;
    Point Out(const Point &local) const;
    Point Out(const Vec3 &local) const { return Out(Point{local.x, local.y, local.z}); }

private:
    double m_axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Point m_origin{};
};

// A box of the hand: where its centre stands, and its half-sizes there.
struct Box {
    Placed frame;
    Point half;
};

// The hand as one frame draws it, in the eye's frame: the palm and every
// segment, and each joint's segment frame, placed by the frame's own walk
// of the chains.
struct HandPose {
    std::vector<Box> boxes;
    std::array<Placed, JointCount> segmentFrames;
};

// For a frame whose key frame is within the tables, as a drawn one's is.
HandPose PoseOf(const FrameInput &input);

// Where a joint's dot stands in the eye's frame, on its hinge line, and
// where its bone ends.
Point JointPoint(const HandPose &pose, int joint);
Point BoneEndPoint(const HandPose &pose, int joint);
