#include "DisplayReach.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The compositor's socket, or nothing where libwayland-client would find
// none to try.
QByteArray CompositorSocket()
{
    const QByteArray name = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY")
                                                                         : QByteArrayLiteral("wayland-0");
    if (name.startsWith('/'))
        return name;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.startsWith('/') ? runtime + '/' + name : QByteArray();
}

} // namespace

bool XServerAnswers(const QByteArray &display)
{
    // A connection that failed is still one to disconnect.
    xcb_connection_t *connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
}

bool WaylandCompositorAnswers()
{
    // A socket handed down by whoever started the program is Qt's to judge.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    const QByteArray path = CompositorSocket();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int endpoint = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (endpoint < 0)
        return false;
    const bool answered = connect(endpoint, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(endpoint);
    return answered;
}
