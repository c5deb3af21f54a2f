#include "GlSurface.h"

#include "DrawingWords.h"
#include "SurfaceFormat.h"
#include "WindowTexts.h"
#include "base/ProgramError.h"
#include "gl/RenderContext.h"
#include "gl/SizeLimits.h"
#include "model/SceneLoad.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QOpenGLContext>
#include <QWindow>

#include <cmath>

GlSurface::GlSurface(ErrorSink &errors, QWidget *parent)
    : QOpenGLWidget(parent), m_errors(errors)
{
    setAccessibleName(QString::fromLatin1(Text::DrawingName));
    // The widget's framebuffer keeps its content between paints, so a frame
    // that is not presented leaves the last one on screen.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

GlSurface::~GlSurface()
{
    ReleaseWithContext();
    // QOpenGLWidget deletes the context after this destructor has run: its
    // last signal must not reach a GlSurface that is gone.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
}

Failure GlSurface::SetupPixelFormat()
{
    const QSurfaceFormat format = ToSurfaceFormat(gl::WindowPixelFormat());
    if (Failure fatal = gl::AcceptPixelFormat(ChooseSurfaceFormat(format)))
        return fatal;
    setFormat(format);
    return std::nullopt;
}

Failure GlSurface::CreateRenderContext()
{
    // Qt has made the surface's own context, the one context: it is held
    // once it is current.
    makeCurrent();
    const bool held = context() != nullptr && QOpenGLContext::currentContext() == context();
    if (held)
        m_gate.TakeContext();
    return gl::RenderContextMade(held);
}

void GlSurface::LoadScene(const StartState &start, int &keyFrame, int &yaw)
{
    model::LoadedScene scene{.viewport = std::nullopt, .keyFrame = keyFrame, .yaw = yaw, .lists = {}};
    // What the steps before an error made is kept.
    const auto keep = qScopeGuard([&] {
        m_viewport = scene.viewport;
        keyFrame = scene.keyFrame;
        yaw = scene.yaw;
        m_lists = scene.lists;
    });
    // The lists are drawn once as they are made: into the frames' own
    // buffer, so that what the driver compiles for them the frames reuse.
    // Where it cannot be made they draw where GL draws now, and the frame
    // reports it.
    const FrameGate::Size frame = FrameSize();
    m_backBuffer.SetSizeAndTarget(frame.width, frame.height, defaultFramebufferObject());
    m_backBuffer.BeginFrame();
    model::LoadScene(ClientSize(), scene, start);
}

void GlSurface::OweLoadFrame()
{
    // Qt has not yet called resizeGL: the gate learns the size here.
    m_gate.Resized(FrameSize());
    m_gate.OweLoadFrame();
}

void GlSurface::SetRunning(bool running)
{
    if (m_gate.SetRunning(running))
        RenderCurrentState();
}

void GlSurface::ResizeView()
{
    if (!m_gate.HoldsContext())
        return;
    try {
        m_viewport = gl::ResizeView(ClientSize());
    } catch (const ProgramError &error) {
        m_errors.Report(error.record(), Phase::Resizing);
    }
}

void GlSurface::SetFrame(const FrameInput &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    m_gate.StateChanged();
}

void GlSurface::RenderCurrentState()
{
    const FrameGate::Size frame = m_gate.FrameSize();
    m_backBuffer.SetSizeAndTarget(frame.width, frame.height, defaultFramebufferObject());
    const bool presented = model::RenderFrame(m_frame, m_lists, m_marker, *m_target, m_errors);
    // Without a buffer of its size the frame could not be drawn at all.
    m_gate.RecordTried(!presented && !(m_backBuffer.IsMade() && m_backBuffer.Width() == frame.width
                                       && m_backBuffer.Height() == frame.height));
    m_shownKept = presented;
    if (presented) {
        ++m_presented;
        m_shown = m_frame;
        Describe(m_shown);
    }
}

void GlSurface::Describe(const FrameInput &shown)
{
    const QString description = DescribeDrawing(shown);
    // Qt tells assistive technology of a change, as a screen reader hears
    // it; a repaint of the same frame says nothing new.
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

void GlSurface::PaintNow()
{
    if (!m_gate.Ask())
        return;
    // Qt paints a GL widget only as part of its window's update request, which
    // also composes the window: repaint() would draw no frame now.
    update();
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

void GlSurface::ResumeFrames()
{
    if (m_gate.Resume())
        PaintNow();
}

void GlSurface::ResizeTo(QSize size)
{
    if (this->size() != size) {
        // Qt calls resizeGL, then paints: that paint is this resize's frame.
        resize(size);
        return;
    }
    if (!m_gate.HoldsContext())
        return;
    makeCurrent();
    ResizeView();
    PaintNow();
}

std::optional<ShownFrame> GlSurface::ReadShown()
{
    if (!m_gate.HoldsContext() || !m_shownKept)
        return std::nullopt;
    makeCurrent();
    ShownFrame frame{m_presented, m_shown, m_backBuffer.Width(), m_backBuffer.Height(),
                     std::make_unique_for_overwrite<unsigned char[]>(std::size_t(m_backBuffer.Width())
                                                                     * std::size_t(m_backBuffer.Height()) * 4)};
    const bool read = m_backBuffer.ReadInto(frame.pixels.get());
    // Qt paints into its own framebuffer, bound again as it left it.
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    if (!read)
        return std::nullopt;
    return frame;
}

QSize GlSurface::LargestSurface() const
{
    const qreal ratio = devicePixelRatioF();
    // A screen scaled to nothing has no device pixels to bound.
    if (m_largestDeviceSize.isEmpty() || !(ratio > 0.0) || !std::isfinite(ratio))
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return QSize(int(m_largestDeviceSize.width() / ratio), int(m_largestDeviceSize.height() / ratio));
}

void GlSurface::ReleaseRenderContext()
{
    if (m_gate.ReleaseContext())
        ReleaseWithContext();
}

QSize GlSurface::DeviceSize(QSize logical) const
{
    // Rounded as Qt rounds the surface it provides, so that a fractional
    // scale leaves no column or row of it undrawn.
    const QSize device = logical * devicePixelRatioF();
    return m_largestDeviceSize.isEmpty() ? device : device.boundedTo(m_largestDeviceSize);
}

FrameGate::Size GlSurface::FrameSize() const
{
    const QSize device = DeviceSize(size());
    return {device.width(), device.height()};
}

gl::ClientSize GlSurface::ClientSize() const
{
    const QSize device = DeviceSize(parentWidget()->size());
    return {static_cast<float>(device.width()), static_cast<float>(device.height())};
}

void GlSurface::ReleaseWithContext()
{
    if (!m_backBuffer.IsMade() || !context())
        return;
    m_shownKept = false;
    // Make sure the context is current when deleting the buffers.
    makeCurrent();
    m_backBuffer.Release();
    doneCurrent();
}

void GlSurface::initializeGL()
{
    initializeOpenGLFunctions();
    // Qt draws the widget into a texture that it composes with the window.
    const gl::Extent largest = gl::LargestComposedFrame();
    m_largestDeviceSize = QSize(largest.width, largest.height);
    m_backBuffer.LimitTo(m_largestDeviceSize.width(), m_largestDeviceSize.height());
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlSurface::ReleaseWithContext);
    window()->windowHandle()->installEventFilter(this);
    emit contextReady();
}

void GlSurface::resizeGL(int, int)
{
    m_gate.Resized(FrameSize());
    ResizeView();
}

void GlSurface::paintGL()
{
    if (m_viewport)
        gl::SetViewport(*m_viewport);
    m_gate.Resized(FrameSize());
    if (m_gate.Ask())
        RenderCurrentState();
}

// Exposed again (uncovered, restored, mapped), the window shows the last
// frame put back by Qt: where that is not the current state, it is a
// repaint, and draws a frame like every other. Marked before Qt handles the
// expose, the frame is drawn as part of it.
bool GlSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() && m_gate.AskAtExpose())
        update();
    return QOpenGLWidget::eventFilter(watched, event);
}
