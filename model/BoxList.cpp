#include "BoxList.h"

#include "scene/Scene.h"

#include <GL/gl.h>

namespace model {

std::int32_t BuildBoxList(float halfSize)
{
    const GLuint list = glGenLists(1);
    const GLdouble s = halfSize;
    glPushMatrix();
    // This mode runs the commands while storing them, so the diffuse material also stays set in
    // the context after the build.
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, BoxDiffuse);
    for (const BoxFace &face : BoxFaces) {
        glBegin(GL_POLYGON);
        glNormal3d(face.normal[0], face.normal[1], face.normal[2]);
        for (const auto &corner : face.corner)
            glVertex3d(s * corner[0], s * corner[1], s * corner[2]);
        // Each face is a polygon of its own, with one normal for all its corners.
        glEnd();
    }
    glEndList();
    glPopMatrix();
    return static_cast<std::int32_t>(list);
}

HandLists BuildHandLists()
{
    HandLists lists;
    lists.PalmList = BuildBoxList(PalmHalfSize);
    lists.SegmentList = BuildBoxList(SegmentHalfSize);
    return lists;
}

} // namespace model
