#include "FormatProbe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QThread>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The context, handed to the thread that asks for the result; none where
// it could not be made.
std::unique_ptr<QOpenGLContext> MakeContext(const QSurfaceFormat &format, QThread *asking)
{
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create())
        return nullptr;
    // Its share group goes too: Qt deletes the group later, by an event to
    // the group's thread, and this one has no event loop.
    context->shareGroup()->moveToThread(asking);
    context->moveToThread(asking);
    return context;
}

// Whether the context may be made on a thread of its own: on X through
// GLX, which Qt makes safe to use from any thread (XInitThreads). Qt's own
// answer (ThreadedOpenGL) makes a context on this thread to find out, which
// is the cost the thread is there to move; where GLX is missing or another
// GL integration is chosen, the context is made here, when asked for.
bool MayMakeOnAThread()
{
    const QByteArray chosen = qgetenv("QT_XCB_GL_INTEGRATION");
    if (QGuiApplication::platformName() != QLatin1String("xcb") || (!chosen.isEmpty() && chosen != "xcb_glx"))
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    constexpr char Glx[] = "GLX";
    xcb_query_extension_reply_t *glx = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof Glx - 1, Glx), nullptr);
    const bool present = glx && glx->present;
    std::free(glx);
    // Qt loads its GL integration at the first use, unguarded: here, before
    // the thread uses it.
    return present && QGuiApplicationPrivate::platformIntegration()->hasCapability(QPlatformIntegration::OpenGL);
}

} // namespace

FormatProbe::FormatProbe(const QSurfaceFormat &format) : m_format(format)
{
    m_made = std::async(MayMakeOnAThread() ? std::launch::async : std::launch::deferred, MakeContext, m_format,
                        QThread::currentThread());
}

int FormatProbe::Choose()
{
    const std::unique_ptr<QOpenGLContext> probe = m_made.get();
    if (!probe)
        return 0;
    // Proven on an offscreen surface, made where the window lives.
    QOffscreenSurface surface;
    surface.setFormat(probe->format());
    surface.create();
    if (!surface.isValid() || !probe->makeCurrent(&surface))
        return 0;
    // The GL surface and the present draw through framebuffer objects and a
    // blit: a GL without them cannot show a frame, and Qt would crash trying.
    const bool canPresent = QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()
        && QOpenGLFramebufferObject::hasOpenGLFramebufferBlit();
    probe->doneCurrent();
    return canPresent ? 1 : 0;
}
