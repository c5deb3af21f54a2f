#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>

// A window manager's ping (_NET_WM_PING) of another program's window, on an
// X connection of its own: the time until the program answers it, which it
// does from the thread that handles its window's events. A program whose
// window's thread is busy or waits answers late or not at all.
class WindowPing {
public:
    WindowPing();
    ~WindowPing();
    WindowPing(const WindowPing &) = delete;
    WindowPing &operator=(const WindowPing &) = delete;

    // The time from the ping sent to its answer; nothing when none came
    // within the time given.
    std::optional<std::chrono::microseconds> Ping(xcb_window_t window, std::chrono::milliseconds within);

private:
    xcb_atom_t Atom(const char *name);
    // The answer to the ping of that stamp, by the deadline.
    bool Answered(std::uint32_t stamp, std::chrono::steady_clock::time_point deadline);

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = 0;
    xcb_atom_t m_ping = 0;
    std::uint32_t m_stamp = 0;
};
