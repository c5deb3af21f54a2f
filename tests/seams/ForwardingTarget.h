#pragma once

#include "gl/FrameTarget.h"

namespace gl {

// Passes both calls on to the target it holds: the base of whatever stands
// between the frames and their target, to count the presents or fail them.
class ForwardingTarget : public FrameTarget {
public:
    explicit ForwardingTarget(FrameTarget &inner) : m_inner(inner) {}

    FrameBuffer BeginFrame() override { return m_inner.BeginFrame(); }
    bool Present() override { return m_inner.Present(); }

private:
    FrameTarget &m_inner;
};

} // namespace gl
