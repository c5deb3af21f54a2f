#include "FloorWidget.h"

#include "ControlLayout.h"
#include "WindowTexts.h"
#include "anim/KeyFrames.h"
#include "gl/ViewSetup.h"
#include "model/Frame.h"
#include "scene/Scene.h"

#include <GL/gl.h>
#include <QPushButton>
#include <QSlider>

namespace {

struct Control {
    const char *caption; // none: a slider
    Qt::Orientation orientation;
    QRect geometry;
};

constexpr Control Controls[] = {
    {Text::AdvanceCaption, Qt::Horizontal, ControlLayout::Advance},
    {Text::RetreatCaption, Qt::Horizontal, ControlLayout::Retreat},
    {Text::CycleCaption, Qt::Horizontal, ControlLayout::Cycle},
    {nullptr, Qt::Horizontal, ControlLayout::Yaw},
    {nullptr, Qt::Vertical, ControlLayout::Pitch},
};

// A box as a plain program makes one: compiled only, drawn by the frames
// alone, so that the floor's start carries none of the viewer's load.
GLuint PlainBox(float halfSize)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, BoxDiffuse);
    for (const BoxFace &face : BoxFaces) {
        glBegin(GL_POLYGON);
        glNormal3d(face.normal[0], face.normal[1], face.normal[2]);
        for (const auto &corner : face.corner)
            glVertex3d(halfSize * corner[0], halfSize * corner[1], halfSize * corner[2]);
        glEnd();
    }
    glEndList();
    return list;
}

} // namespace

FloorWidget::FloorWidget()
{
    for (const Control &control : Controls) {
        QWidget *widget = control.caption
            ? static_cast<QWidget *>(new QPushButton(QString::fromLatin1(control.caption), this))
            : new QSlider(control.orientation, this);
        widget->setGeometry(control.geometry);
    }
}

void FloorWidget::ShowKeyFrame(int keyFrame)
{
    m_keyFrame = keyFrame;
    update();
}

void FloorWidget::initializeGL()
{
    const QSize device = size() * devicePixelRatioF();
    gl::InitViewState({float(device.width()), float(device.height())});
    m_lists.PalmList = std::int32_t(PlainBox(PalmHalfSize));
    m_lists.SegmentList = std::int32_t(PlainBox(SegmentHalfSize));
}

void FloorWidget::resizeGL(int w, int h)
{
    gl::ResizeView({float(w), float(h)});
}

void FloorWidget::paintGL()
{
    model::RenderFrame({m_keyFrame, 0, Start.yaw, 0}, m_lists, m_marker, m_target, *this);
}
