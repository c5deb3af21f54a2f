#pragma once

#include "base/ProgramError.h"
#include "gl/FrameTarget.h"
#include "model/BoxList.h"
#include "model/LightMarker.h"

#include <QOpenGLWidget>

// The fair floor: the viewer's controls and picture (key frame 0 unless
// told another, yaw 35, the light at 0) shown the plain Qt way, straight
// into a QOpenGLWidget with the model's frame, its boxes plain lists. No
// back buffer, no synchronous draw, no reports.
class FloorWidget : public QOpenGLWidget, private ErrorSink {
public:
    FloorWidget();
    // Shows that key frame from the next frame on, as cycling does.
    void ShowKeyFrame(int keyFrame);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    // Draws into Qt's own framebuffer, which Qt presents.
    class StraightIntoQt final : public gl::FrameTarget {
    public:
        gl::FrameBuffer BeginFrame() override { return gl::FrameBuffer::Ready; }
        bool Present() override { return true; }
    };

    void Report(const ErrorRecord &, Phase) override {}
    void AddControls();

    int m_keyFrame = 0;
    StraightIntoQt m_target;
    model::HandLists m_lists;
    model::LightMarker m_marker;
};
