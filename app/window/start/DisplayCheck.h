#pragma once

#include "DisplaysNamed.h"

// Until StopHoldingQtMessages, Qt's messages are held back. If Qt cannot
// start its platform, the program ends with status 1: with one line on
// stderr when no display it tried answers (asked of the X server or the
// compositor itself), and with Qt's own messages (which name the plugin and
// list those available) otherwise. Called before Qt starts, with what the
// command line named.
void ExitQuietlyWithoutADisplay(const DisplaysNamed &named);
// Once the application exists: the held messages are shown, and Qt's
// messages go out as usual from then on.
void StopHoldingQtMessages();
