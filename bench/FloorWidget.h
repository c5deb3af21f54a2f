#pragma once

#include "base/ProgramError.h"
#include "gl/RenderPlatform.h"
#include "model/BoxList.h"
#include "model/LightMarker.h"

#include <QOpenGLWidget>

// The fair floor: the viewer's controls and picture (key frame 0, yaw 35,
// the light at 0) shown the plain Qt way, straight into a QOpenGLWidget with
// the model's own routines. No back buffer, no synchronous draw, no reports.
class FloorWidget : public QOpenGLWidget, private ErrorSink {
public:
    FloorWidget();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    // Draws into Qt's own framebuffer, which Qt presents.
    class StraightIntoQt final : public gl::RenderPlatform {
    public:
        int ChoosePixelFormat(const gl::PixelFormatRequest &) override { return 1; }
        bool SetPixelFormat(int, const gl::PixelFormatRequest &) override { return true; }
        gl::ContextHandle CreateContext() override { return 1; }
        bool MakeCurrent(gl::ContextHandle) override { return true; }
        bool DeleteContext(gl::ContextHandle) override { return true; }
        gl::FrameBuffer BeginFrame() override { return gl::FrameBuffer::Ready; }
        bool SwapBuffers() override { return true; }
    };

    void Report(const ErrorRecord &, Phase) override {}
    void AddControls();

    StraightIntoQt m_platform;
    model::HandLists m_lists;
    model::LightMarker m_marker;
};
