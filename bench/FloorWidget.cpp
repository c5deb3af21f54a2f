#include "FloorWidget.h"

#include "ControlLayout.h"
#include "WindowTexts.h"
#include "anim/KeyFrames.h"
#include "gl/ViewSetup.h"
#include "model/Frame.h"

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

} // namespace

FloorWidget::FloorWidget()
{
    for (const Control &control : Controls) {
        // The cast gives both branches one type, as the two pointer types share none by
        // themselves. The parent deletes the controls.
        QWidget *widget = control.caption
            ? static_cast<QWidget *>(new QPushButton(QString::fromLatin1(control.caption), this))
            : new QSlider(control.orientation, this);
        widget->setGeometry(control.geometry);
    }
}

void FloorWidget::ShowKeyFrame(int keyFrame)
{
    m_keyFrame = keyFrame;
    // Only schedules a paint: of several calls before it, the last key frame is the one drawn.
    update();
}

void FloorWidget::initializeGL()
{
    // size() is in logical pixels: a width of 474 at a ratio of 1.5 becomes 711.
    const QSize device = size() * devicePixelRatioF();
    gl::InitViewState({float(device.width()), float(device.height())});
    m_lists.PalmList = model::BuildBoxList(0.5f);
    m_lists.SegmentList = model::BuildBoxList(0.25f);
}

void FloorWidget::resizeGL(int w, int h)
{
    gl::ResizeView({float(w), float(h)});
}

void FloorWidget::paintGL()
{
    model::RenderFrame({m_keyFrame, 0, Start.Yaw, 0, {}}, m_lists, m_marker, m_target, *this);
}
