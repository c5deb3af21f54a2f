#pragma once

#include <QByteArray>

// Whether the displays Qt's own platforms connect to answer, asked the way
// those platforms ask: not from what Qt said when it could not reach one.

// An X server at that display name, or at $DISPLAY for none.
bool XServerAnswers(const QByteArray &display);
// A Wayland compositor's socket, found as libwayland-client finds it:
// $WAYLAND_DISPLAY (wayland-0 when unset) in $XDG_RUNTIME_DIR, or that
// path where it is absolute.
bool WaylandCompositorAnswers();
