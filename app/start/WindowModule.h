#pragma once

#include "anim/KeyFrames.h"
#include "base/StartState.h"

#include <optional>

// Loads the window's library, installed beside the program's other files
// (or, in the build tree, beside the program), and runs the window from
// start; the status the program ends with. A library that cannot be loaded
// is one line and status 1.
int RunWindowModule(int argc, char *argv[], const StartState &start, const std::optional<DigitBends> &bends);
