#pragma once

#include "scene/HandPose.h"

namespace model {

// The joints and bones over the hand, in the eye's frame: a dot on each
// joint's hinge line and a line along each segment, from its joint to the
// next joint (or the segment's far end), where the frame's walk of the
// chains placed them. What the hand hides is drawn dim, what it does not
// bright, as hidden lines are in a drawing: one batch of lines and one of
// dots for each. The depth buffer is read, not written; GL's state is left
// as the frame keeps it.
class JointMarks {
public:
    // Sizes in pixels, for a picture of that height.
    explicit JointMarks(int pictureHeight);

    void Draw(const HandPose &pose) const;
    float DotSize() const { return m_dotSize; }

private:
    float m_dotSize;
    float m_lineWidth;
};

} // namespace model
