#include "WindowPing.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

WindowPing::WindowPing() : m_connection(xcb_connect(nullptr, nullptr))
{
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_protocols = Atom("WM_PROTOCOLS");
    m_ping = Atom("_NET_WM_PING");
    // The answer goes to the root window, to a window manager (which
    // redirects what happens to the root's children) and to those that
    // watch the root's own structure, as any client may.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

WindowPing::~WindowPing()
{
    xcb_disconnect(m_connection);
}

xcb_atom_t WindowPing::Atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::optional<std::chrono::microseconds> WindowPing::Ping(xcb_window_t window, std::chrono::milliseconds within)
{
    using Clock = std::chrono::steady_clock;
    // Each ping its own stamp, where the time of the server would be: an
    // answer to an earlier one that came late is not taken for this one's.
    const std::uint32_t stamp = ++m_stamp;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m_protocols;
    event.data.data32[0] = m_ping;
    event.data.data32[1] = stamp;
    event.data.data32[2] = window;
    const Clock::time_point sent = Clock::now();
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
    if (!Answered(stamp, sent + within))
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
}

bool WindowPing::Answered(std::uint32_t stamp, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            const bool answer = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == m_protocols
                && message->data.data32[0] == m_ping && message->data.data32[1] == stamp;
            std::free(event);
            if (answer)
                return true;
        }
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left < 0 || xcb_connection_has_error(m_connection))
            return false;
        pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&readable, 1, int(left) + 1);
    }
}
