#pragma once

#include "DisplaysNamed.h"
#include "anim/DigitBends.h"
#include "base/StartState.h"

#include <optional>

// The window's part of the program, in a library of its own that the
// program loads only when it opens the window: pictures and answers never
// load Qt's GUI. From the heap's settings to the end of the event loop,
// the window started in the state start asks for (and in the pose bends
// gives, if any), on the platform and display named; returns the status the
// program ends with.
extern "C" __attribute__((visibility("default"))) int HandviewRunWindow(int argc, char *argv[],
                                                                        const StartState &start,
                                                                        const DisplaysNamed &named,
                                                                        const std::optional<DigitBends> &bends);

// How the program finds it in that library.
inline constexpr const char *RunWindowSymbol = "HandviewRunWindow";
using RunWindowFunction = int (*)(int argc, char *argv[], const StartState &start, const DisplaysNamed &named,
                                  const std::optional<DigitBends> &bends);
