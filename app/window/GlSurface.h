#pragma once

#include "FrameGate.h"
#include "base/StartState.h"
#include "gl/BackBuffer.h"
#include "gl/FrameTarget.h"
#include "gl/PixelFormat.h"
#include "gl/ViewSetup.h"
#include "model/BoxList.h"
#include "model/Frame.h"
#include "model/LightMarker.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ErrorSink;

// The frame on screen as it was drawn: its state and its pixels, bottom row
// first, 4 bytes a pixel (RGBA), as a picture's are read back.
struct ShownFrame {
    std::uint64_t number = 0; // as FramesPresented counts it
    FrameInput state;
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char[]> pixels;
};

// The window's client area as a GL surface: the load steps that need the
// context, the box lists and the marker, the view, and the frames of the
// state it is given. Frames are drawn into a back buffer of its own and
// reach the widget's framebuffer by one blit, only when complete: Qt keeps
// what was last blitted on screen. A frame's failure goes to errors.
class GlSurface : public QOpenGLWidget, protected QOpenGLExtraFunctions {
    Q_OBJECT

public:
    GlSurface(ErrorSink &errors, QWidget *parent);
    ~GlSurface() override;

    // Sets what the frames show from now on; the next frame draws it.
    void SetFrame(const FrameInput &frame);
    // Sets whether the window's life lets frames be drawn at all; as running
    // starts, draws the load's frame if the gate owes it.
    void SetRunning(bool running);

    // The one seam, for what cannot be provoked for real: whatever must
    // count or fail the presents stands between the frames and the target.
    using FrameTargetWrapper = std::function<std::unique_ptr<gl::FrameTarget>(gl::FrameTarget &real)>;
    void WrapFrameTarget(const FrameTargetWrapper &wrap)
    {
        m_wrapper = wrap(*m_target);
        m_target = m_wrapper.get();
    }

    // The load steps, in their order: the one before the context, then,
    // once contextReady, those that need it. The first two give the message
    // that ends the program; each may throw the ProgramError of its step.
    [[nodiscard]] Failure SetupPixelFormat();
    [[nodiscard]] Failure CreateRenderContext();
    // Runs the load steps that need the context: the view, the start pose of
    // start and the box lists. keyFrame and yaw are the pose shown, and take
    // the start pose once its step has run.
    void LoadScene(const StartState &start, int &keyFrame, int &yaw);
    // Owes the load's own frame once its steps have all run: it is drawn
    // inside Qt's GL callback as running starts.
    void OweLoadFrame();
    // Has Qt paint the surface (one frame) and compose the window before
    // returning, as the paint event would. Draws nothing while no frame may
    // be drawn.
    void PaintNow();
    // Resizes the surface to the size the window gives it; the view follows
    // the client area, and one frame is drawn.
    void ResizeTo(QSize size);
    // In logical pixels; unbounded until the context tells.
    QSize LargestSurface() const;
    // The frame on screen (the last one presented), read back from the
    // buffer it was drawn into: no second context, nothing drawn again.
    // Nothing when that buffer no longer holds it whole (a frame failed
    // since, or the context is gone).
    std::optional<ShownFrame> ReadShown();
    // The state of the frame on screen (the last one presented).
    const FrameInput &Shown() const { return m_shown; }
    // The frames presented so far: the number of the frame on screen.
    std::uint64_t FramesPresented() const { return m_presented; }
    // The unload step: deselects the context and releases what was made in
    // it; Qt deletes the context itself with the surface.
    void ReleaseRenderContext();

    // While a report is open no frame is drawn; one that fell due meanwhile
    // is drawn once the reports have closed.
    void HoldFrames() { m_gate.Hold(); }
    void ResumeFrames();
    // Whether a tick of the cycle steps now: none does while a report is open.
    bool TakesTick() const { return m_gate.TakesTick(); }

signals:
    // Qt has made the context and made it current: the load steps that need
    // it run now, inside Qt's GL callback.
    void contextReady();
    // Assistive technology asked the drawing for one of its actions: a step
    // of the light, its description told, each finger told, or its joints or
    // their labels shown or hidden.
    void lightMoveAsked();
    void describeAsked();
    void fingersAsked();
    void jointsAsked();
    void labelsAsked();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Renders one frame of the state held, through RenderFrame, at the size
    // the gate let it through: the load sequence's own frame and every
    // paint's. A frame presented is told to assistive technology.
    void RenderCurrentState();
    // The resize step: the view follows the client area.
    void ResizeView();
    // In whole device pixels within what GL draws: of the client area, the
    // view's size; of the surface (a pixel at least), the frames'.
    QSize DeviceSize(QSize logical) const;
    // The frames' size, as the gate counts it.
    FrameGate::Size FrameSize() const;
    gl::ClientSize ClientSize() const;
    void ReleaseWithContext();
    // Tells assistive technology what the frame on screen shows.
    void Describe(const FrameInput &shown);

    ErrorSink &m_errors;
    FrameInput m_frame;
    FrameInput m_shown;
    FrameGate m_gate;
    gl::BackBuffer m_backBuffer; // the frames' target
    gl::FrameTarget *m_target = &m_backBuffer;
    std::unique_ptr<gl::FrameTarget> m_wrapper;
    bool m_shownKept = false; // the back buffer holds the frame on screen
    std::uint64_t m_presented = 0;
    model::HandLists m_lists;
    model::LightMarker m_marker;

    // The largest surface GL can draw, in device pixels; empty until known.
    QSize m_largestDeviceSize;
    // Qt sets its own viewport before every paint (a device pixel short at a
    // fractional scale): the one the view set-up left is set again.
    std::optional<gl::Viewport> m_viewport;
};
