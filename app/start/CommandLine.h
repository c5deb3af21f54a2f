#pragma once

#include "DisplaysNamed.h"
#include "Export.h"
#include "Picture.h"

#include <QString>

#include <optional>
#include <variant>

// The viewer's window is to run, from the start asked for (of the start
// state, the key frame, yaw, pitch and light; the rest as the window's own),
// on the platform and display Qt's own options name.
struct RunWindow {
    StartState start = Start;
    DisplaysNamed named;
    std::optional<DigitBends> bends; // a pose of its own, in place of the key frame's
};

// A text to print and the status to end with: --help and --version on
// standard output, a complaint on standard error.
struct Answer {
    enum class Stream { Output, Error };
    Stream stream = Stream::Error;
    QString text;
    int status = 0;
};

// The status of a command line that cannot be carried out as given.
inline constexpr int UsageStatus = 2;

// What the command line asks for: the window, an answer, a picture or a scene file.
using Decision = std::variant<RunWindow, Answer, PictureRequest, ExportRequest>;

// The conventional command line, decided before the application exists so
// that it needs no display, and the one reading of it: Qt's own options are
// accepted and left to Qt, their platform and display given to the window;
// anything else it does not know is a usage error (status 2), as is a file
// name that would be written as another than the bytes typed.
Decision DecideFromCommandLine(int argc, char *argv[]);

// Prints the answer and returns its status; an answer that cannot be
// written all ends the program with one line on stderr and status 1, as a
// write error does for the standard tools.
int Give(const Answer &answer);
