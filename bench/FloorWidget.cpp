#include "FloorWidget.h"

#include "anim/KeyFrames.h"
#include "base/Texts.h"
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
    {Text::AdvanceCaption, Qt::Horizontal, QRect(0, 408, 145, 41)},
    {Text::RetreatCaption, Qt::Horizontal, QRect(160, 408, 145, 41)},
    {Text::CycleCaption, Qt::Horizontal, QRect(320, 408, 81, 41)},
    {nullptr, Qt::Horizontal, QRect(360, 368, 105, 26)},
    {nullptr, Qt::Vertical, QRect(432, 272, 42, 73)},
};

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

void FloorWidget::initializeGL()
{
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
    model::RenderFrame({0, 0, StartYaw, 0}, m_lists, m_marker, m_platform, *this);
}
