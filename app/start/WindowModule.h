#pragma once

#include "CommandLine.h"

// Loads the window's library, installed beside the program's other files
// (or, in the build tree, beside the program), and runs the window as
// asked; the status the program ends with. A library that cannot be loaded,
// a scale factor the window cannot be drawn at or an address space limit
// too small for it is one line and status 1.
int RunWindowModule(int argc, char *argv[], const RunWindow &window);
