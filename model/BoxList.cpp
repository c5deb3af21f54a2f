#include "BoxList.h"

#include <GL/gl.h>

namespace model {

namespace {

struct Face {
    GLdouble normal[3];
    GLdouble corner[4][3]; // in units of the half-size
};

// Normals point into the box and four faces are wound clockwise seen from
// outside: under two-sided lighting this is the box's look, so keep both.
constexpr Face Faces[6] = {
    {{0, 0, -1}, {{1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}}},
    {{0, 0, 1}, {{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}}},
    {{-1, 0, 0}, {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}},
    {{1, 0, 0}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{0, 1, 0}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}},
    {{0, -1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
};

constexpr GLfloat BoxDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

std::int32_t BuildBoxList(float halfSize)
{
    const GLuint list = glGenLists(1);
    const GLdouble s = halfSize;
    glPushMatrix();
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, BoxDiffuse);
    for (const Face &face : Faces) {
        glBegin(GL_POLYGON);
        glNormal3d(face.normal[0], face.normal[1], face.normal[2]);
        for (const auto &corner : face.corner)
            glVertex3d(s * corner[0], s * corner[1], s * corner[2]);
        glEnd();
    }
    glEndList();
    glPopMatrix();
    return static_cast<std::int32_t>(list);
}

HandLists BuildHandLists()
{
    HandLists lists;
    lists.PalmList = BuildBoxList(0.5f);
    lists.SegmentList = BuildBoxList(0.25f);
    return lists;
}

} // namespace model
