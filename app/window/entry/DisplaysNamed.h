#pragma once

#include <QByteArray>

// The platform and X display named by Qt's own options -platform and
// -display, as the command line read them (empty: not named).
struct DisplaysNamed {
    QByteArray platform;
    QByteArray xDisplay;
};
