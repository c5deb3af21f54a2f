#pragma once

#include "scene/Scene.h"

namespace model {

class ModelView;

// The joints and bones over the hand, in the hand frame: a dot on each
// joint's hinge line and a line along each segment, from its joint to the
// next joint (or the segment's far end). What the hand hides is drawn dim,
// what it does not bright, as hidden lines are in a drawing; the depth
// buffer is read, not written. GL's state is left as the frame keeps it.
class JointMarks {
public:
    // Sizes in pixels, for a picture of that height.
    explicit JointMarks(int pictureHeight);

    void Draw(const JointAngles &angles, ModelView &matrix) const;
    float DotSize() const { return m_dotSize; }

private:
    float m_dotSize;
    float m_lineWidth;
};

} // namespace model
