#pragma once

#include <QIcon>

// The window's icon, the installed icon's picture at its one size: window
// managers scale it where they want another.
QIcon WindowIcon();
