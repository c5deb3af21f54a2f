#pragma once

// Without a display to reach, Qt's platform plugin ends the program with an
// abort and several lines of its own. Until KeepQtMessages, Qt's messages are
// held back; if Qt gives up, the program says so in one line on stderr and
// ends with status 1.
void ExitQuietlyWithoutADisplay();
// Once the application exists: the held messages are shown, and Qt's
// messages go out as usual from then on.
void KeepQtMessages();
