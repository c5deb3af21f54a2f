/*
 * Sends a client message to the program's own window and runs a nested event loop until a native
 * event filter sees it return. The message's atom is interned once and shared by later calls;
 * without X, a native window or that atom, a sync and one pass of events stand in.
 */
#include "WindowSystemBarrier.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Bounds the wait should the message never come back.
constexpr int LongestWaitMs = 2000;

class ReturnOfMessage final : public QAbstractNativeEventFilter {
public:
    ReturnOfMessage(xcb_atom_t type, QEventLoop &loop) : m_type(type), m_loop(loop) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // X sets the top bit of response_type on events made by SendEvent, so this message arrives
        // as 0x80 | 33 = 161, and 161 & 0x7f gives 33, XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE
            || static_cast<const xcb_client_message_event_t *>(message)->type != m_type)
            return false;
        m_loop.quit();
        return true;
    }

private:
    xcb_atom_t m_type;
    QEventLoop &m_loop;
};

xcb_atom_t MessageType(xcb_connection_t *connection)
{
    // Runs on the first call only, so a failed intern is kept too, and later calls then take the
    // fallback.
    static const xcb_atom_t type = [connection] {
        constexpr char name[] = "_HANDVIEW_BARRIER";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }();
    return type;
}

} // namespace

void PassWindowSystemBarrier(const QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_atom_t type = xcb_atom_t(XCB_ATOM_NONE);
    if (x11 && window.windowHandle())
        type = MessageType(x11->connection());
    if (type == XCB_ATOM_NONE) {
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = type;
    QEventLoop loop;
    ReturnOfMessage filter(type, loop);
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    // With no event mask, X sends it to the client that made the window.
    xcb_send_event(x11->connection(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    // xcb buffers requests: unflushed, the message could stay here while the loop waits for it.
    xcb_flush(x11->connection());
    // With loop as its context, the timer dies with it when the message comes first.
    QTimer::singleShot(LongestWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeNativeEventFilter(&filter);
}
