#pragma once

#include "gl/PixelFormat.h"
#include "gl/RenderPlatform.h"
#include "gl/ViewSetup.h"
#include "model/BoxList.h"
#include "model/Frame.h"
#include "model/LightMarker.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>

#include <array>
#include <functional>
#include <memory>

class ErrorReporter;

// What the surface needs of its window.
class SurfaceEvents {
public:
    virtual void SurfaceInitialized() = 0; // the context exists; the load steps come next
    virtual void StartAnimation() = 0;     // the load step between the view and the box lists
    virtual model::FrameInput FrameToDraw() const = 0;
    virtual void SurfacePressed() = 0;     // any button, where no control lies

protected:
    ~SurfaceEvents() = default;
};

// The window's client area as a GL surface: the load steps that need the
// context, the box lists and the marker, the view, and the frames. Frames
// are drawn into a back buffer of its own and reach the widget's
// framebuffer by one blit, only when complete: Qt keeps what was last
// blitted on screen.
class GlSurface : public QOpenGLWidget, protected QOpenGLExtraFunctions {
    Q_OBJECT

public:
    GlSurface(SurfaceEvents &events, ErrorReporter &reporter, QWidget *parent);
    ~GlSurface() override;

    // For tests: wrap receives the platform in use and returns the one to
    // use instead. Before the load event.
    using PlatformWrapper =
        std::function<std::unique_ptr<gl::RenderPlatform>(std::unique_ptr<gl::RenderPlatform> current)>;
    void WrapPlatform(const PlatformWrapper &wrap);
    // For tests: where the marker's quadric comes from. Before the first frame.
    void UseQuadricFactory(model::LightMarker::QuadricFactory newQuadric);

    // The load step before the context: may end the program (ProgramEnd).
    void SetupPixelFormat();
    gl::ContextHandle RenderContext() const { return m_renderContext; }
    // Draws one frame and shows it before returning, as the paint event
    // would. False, drawing nothing, while no frame may be drawn.
    bool DrawNow();
    // Follows the window's new client area (in logical pixels). True when
    // the surface kept its size, so that Qt will not paint: the caller draws.
    bool FollowClientArea(QSize clientArea);
    // In logical pixels; unbounded until the context tells.
    QSize LargestSurface() const;
    // The unload step: deselects and deletes the context.
    void ReleaseRenderContext();

    // The platform's side of a frame; need the context current.
    gl::FrameBuffer BindBackBuffer();
    bool PresentBackBuffer();
    void ReleaseBackBuffer();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadRenderContext();
    void ResizeToClientArea();
    void DrawFrame();
    gl::ClientSize ClientSize() const;
    QSize DeviceSize() const;
    void KeepViewport();
    void ReleaseWithContext();
    // What the load steps call when the program cannot run.
    gl::FatalErrorHandler EndsTheProgram();

    SurfaceEvents &m_events;
    ErrorReporter &m_reporter;
    std::unique_ptr<gl::RenderPlatform> m_platform;
    gl::ContextHandle m_renderContext = 0;
    model::HandLists m_lists;
    model::LightMarker m_marker;

    GLuint m_frameBuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    QSize m_bufferSize;
    // The largest surface GL can draw, in device pixels; empty until known.
    QSize m_largestDeviceSize;
    // Qt sets its own viewport before every paint (a device pixel short at a
    // fractional scale): the one the view set-up left is kept and restored.
    std::array<GLint, 4> m_viewport{};
    bool m_viewportKept = false;
    // Qt exposes the window after each resize of it: those exposes are the
    // resize's, which has drawn its frame already.
    int m_resizeExposes = 0;
};
