#include "GlSurface.h"

#include <QMouseEvent>
#include <QOpenGLContext>

#include <algorithm>

GlSurface::GlSurface(SurfaceEvents &events, QWidget *parent)
    : QOpenGLWidget(parent), m_events(events)
{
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

QSize GlSurface::DeviceSize() const
{
    return size() * devicePixelRatioF();
}

void GlSurface::KeepViewport()
{
    glGetIntegerv(GL_VIEWPORT, m_viewport.data());
    m_viewportKept = true;
}

bool GlSurface::BindBackBuffer()
{
    const QSize wanted = DeviceSize().boundedTo(m_largestDeviceSize);
    if (m_frameBuffer == 0 || wanted != m_bufferSize) {
        ReleaseBackBuffer();
        m_bufferSize = wanted;
        glGenRenderbuffers(1, &m_colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, wanted.width(), wanted.height());
        glGenRenderbuffers(1, &m_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, wanted.width(), wanted.height());
        glGenFramebuffers(1, &m_frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        // Out of memory: no frame now; the next one tries again.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ReleaseBackBuffer();
            glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    return true;
}

bool GlSurface::PresentBackBuffer()
{
    const GLuint target = defaultFramebufferObject();
    if (m_frameBuffer == 0 || target == 0)
        return false;
    const int w = m_bufferSize.width();
    const int h = m_bufferSize.height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return true;
}

void GlSurface::ReleaseBackBuffer()
{
    if (m_frameBuffer == 0)
        return;
    glDeleteFramebuffers(1, &m_frameBuffer);
    glDeleteRenderbuffers(1, &m_colorBuffer);
    glDeleteRenderbuffers(1, &m_depthBuffer);
    m_frameBuffer = m_colorBuffer = m_depthBuffer = 0;
    m_bufferSize = QSize();
}

void GlSurface::ReleaseWithContext()
{
    if (m_frameBuffer == 0 || !context())
        return;
    // Make sure the context is current when deleting the buffers.
    makeCurrent();
    ReleaseBackBuffer();
    doneCurrent();
}

void GlSurface::initializeGL()
{
    initializeOpenGLFunctions();
    GLint texture = 0, renderbuffer = 0, viewport[2] = {};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    m_largestDeviceSize = QSize(std::min({texture, renderbuffer, viewport[0]}),
                                std::min({texture, renderbuffer, viewport[1]}));
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlSurface::ReleaseWithContext);
    m_events.SurfaceInitialized();
}

void GlSurface::resizeGL(int, int)
{
    m_events.SurfaceResized();
}

void GlSurface::paintGL()
{
    if (m_viewportKept)
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    m_events.SurfacePainted();
}

void GlSurface::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A control passes on the buttons it does not use (a right click on a
    // push button); a press on a control still never moves the light.
    if (!childAt(event->position().toPoint()))
        m_events.SurfacePressed();
}
