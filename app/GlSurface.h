#pragma once

#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>

#include <array>

// What the window does with the drawing surface's events.
class SurfaceEvents {
public:
    virtual void SurfaceInitialized() = 0; // the context exists and is current
    virtual void SurfaceResized() = 0;
    virtual void SurfacePainted() = 0;
    virtual void SurfacePressed() = 0;     // any button, where no control lies

protected:
    ~SurfaceEvents() = default;
};

// The window's client area as a GL surface. Frames are drawn into a back
// buffer of its own and reach the widget's framebuffer by one blit, only
// when complete: Qt keeps what was last blitted on screen.
class GlSurface : public QOpenGLWidget, protected QOpenGLExtraFunctions {
    Q_OBJECT

public:
    GlSurface(SurfaceEvents &events, QWidget *parent);
    ~GlSurface() override;

    // Qt sets its own viewport before every paint (a device pixel short at a
    // fractional scale): the one the view set-up left is kept and restored.
    void KeepViewport();
    // The largest surface GL can draw, in device pixels; known once the
    // context exists, empty before.
    QSize LargestDeviceSize() const { return m_largestDeviceSize; }
    // Binds the back buffer, sized to the surface, for the next frame; false
    // when it cannot be made.
    bool BindBackBuffer();
    bool PresentBackBuffer();
    // Needs the context current.
    void ReleaseBackBuffer();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QSize DeviceSize() const;
    void ReleaseWithContext();

    SurfaceEvents &m_events;
    GLuint m_frameBuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    QSize m_bufferSize;
    QSize m_largestDeviceSize;
    std::array<GLint, 4> m_viewport{};
    bool m_viewportKept = false;
};
