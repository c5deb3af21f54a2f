#include "JointMarks.h"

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

void Vertex(const Point &point)
{
    glVertex3d(point[0], point[1], point[2]);
}

// Every joint that has a name: a thumb's fixed turn has none, and no bone.
void Bones(const HandPose &pose)
{
    glBegin(GL_LINES);
    for (int i = 0; i < JointCount; ++i)
        if (Joints[i].label) {
            Vertex(JointPoint(pose, i));
            Vertex(BoneEndPoint(pose, i));
        }
    glEnd();
}

void Dots(const HandPose &pose)
{
    glBegin(GL_POINTS);
    for (int i = 0; i < JointCount; ++i)
        if (Joints[i].label)
            Vertex(JointPoint(pose, i));
    glEnd();
}

} // namespace

JointMarks::JointMarks(int pictureHeight)
    : m_dotSize(float(std::max(7, (pictureHeight / 70) | 1))), m_lineWidth(float(std::max(3, pictureHeight / 200)))
{
}

void JointMarks::Draw(const HandPose &pose) const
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
        Bones(pose);
        glColor3fv(pass.colours.dot);
        Dots(pose);
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glPointSize(1.0f);
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
}

} // namespace model
