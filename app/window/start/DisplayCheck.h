#pragma once

// Until StopHoldingQtMessages, Qt's messages are held back. If Qt cannot
// start its platform, the program ends with status 1: with one line on
// stderr when no display it tried answers (asked of the X server or the
// compositor itself), and with Qt's own messages (which name the plugin and
// list those available) otherwise. Called with the command line before Qt
// has seen it.
void ExitQuietlyWithoutADisplay(int argc, char *argv[]);
// Once the application exists: the held messages are shown, and Qt's
// messages go out as usual from then on.
void StopHoldingQtMessages();
