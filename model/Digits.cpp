#include "Digits.h"

#include "ModelView.h"
#include "scene/ChainWalk.h"

#include <GL/gl.h>

namespace model {

namespace {

// Each joint's frame pushed and turned about its hinge line, and its segment.
class SegmentWalker {
public:
    SegmentWalker(GLuint segment, ModelView &matrix) : m_segment(segment), m_matrix(matrix) {}

    void Push() { m_matrix.Push(); }
    void Pop() { m_matrix.Pop(); }
    void Move(const Vec3 &by) { glTranslatef(by.x, by.y, by.z); }
    void Turn(float degrees, const Vec3 &axis) { glRotatef(degrees, axis.x, axis.y, axis.z); }
    void Reached(int index)
    {
        const Joint &joint = Joints[index];
        if (!joint.segment)
            return;
        if (joint.segmentScale == NoScale) {
            glCallList(m_segment);
            return;
        }
        m_matrix.Push();
        glScalef(joint.segmentScale.x, joint.segmentScale.y, joint.segmentScale.z);
        glCallList(m_segment);
        m_matrix.Pop();
    }

private:
    GLuint m_segment;
    ModelView &m_matrix;
};

} // namespace

void DrawDigits(const JointAngles &angles, std::int32_t segmentList, ModelView &matrix)
{
    SegmentWalker walker(static_cast<GLuint>(segmentList), matrix);
    WalkChains(angles, walker);
}

} // namespace model
