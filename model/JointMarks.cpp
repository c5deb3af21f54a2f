#include "JointMarks.h"

#include "ModelView.h"
#include "scene/ChainWalk.h"

#include <GL/gl.h>

#include <algorithm>

namespace model {

namespace {

// Eight bits a channel exactly, so that a pixel tells which it is: the
// dots red, the bones orange, each dimmed to 40 % where hidden.
struct Colours {
    GLfloat dot[3];
    GLfloat bone[3];
};
constexpr Colours InView{{1.0f, 0.2f, 0.0f}, {1.0f, 0.6f, 0.0f}};
constexpr Colours Hidden{{0.4f, 0.08f, 0.0f}, {0.4f, 0.24f, 0.0f}};

enum class Part { Bones, Dots };

// The frame's walk, drawing at each joint that has a name its bone or its dot.
class MarkWalker {
public:
    MarkWalker(Part part, ModelView &matrix) : m_part(part), m_matrix(matrix) {}

    void Push() { m_matrix.Push(); }
    void Pop() { m_matrix.Pop(); }
    void Move(const Vec3 &by) { glTranslatef(by.x, by.y, by.z); }
    void Turn(float degrees, const Vec3 &axis) { glRotatef(degrees, axis.x, axis.y, axis.z); }
    void Reached(int index) const
    {
        const Joint &joint = Joints[index];
        if (!joint.label)
            return;
        const Vec3 hinge = HingePoint(joint);
        if (m_part == Part::Dots) {
            glBegin(GL_POINTS);
            glVertex3f(hinge.x, hinge.y, hinge.z);
            glEnd();
            return;
        }
        const Vec3 end = BoneEnd(index);
        glBegin(GL_LINES);
        glVertex3f(hinge.x, hinge.y, hinge.z);
        glVertex3f(end.x, end.y, end.z);
        glEnd();
    }

private:
    Part m_part;
    ModelView &m_matrix;
};

void Walk(Part part, const JointAngles &angles, ModelView &matrix)
{
    MarkWalker walker(part, matrix);
    WalkChains(angles, walker);
}

} // namespace

JointMarks::JointMarks(int pictureHeight)
    : m_dotSize(float(std::max(7, (pictureHeight / 70) | 1))), m_lineWidth(float(std::max(3, pictureHeight / 200)))
{
}

void JointMarks::Draw(const JointAngles &angles, ModelView &matrix) const
{
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glPointSize(m_dotSize);
    glLineWidth(m_lineWidth);
    // Behind the hand first, then in front of it: the two tests part every
    // pixel between them, and the dots go over the bones.
    const struct {
        GLenum test;
        const Colours &colours;
    } passes[] = {{GL_GREATER, Hidden}, {GL_LEQUAL, InView}};
    for (const auto &pass : passes) {
        glDepthFunc(pass.test);
        glColor3fv(pass.colours.bone);
        Walk(Part::Bones, angles, matrix);
        glColor3fv(pass.colours.dot);
        Walk(Part::Dots, angles, matrix);
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glPointSize(1.0f);
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
}

} // namespace model
