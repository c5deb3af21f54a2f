#pragma once

#include "base/Failure.h"

namespace gl {

// What draws the frames: a picture without a display, or the window, which
// also holds Qt's GUI and the display's connection.
enum class Drawer { Picture, Window };

// Why frames of width x height device pixels (samples a pixel, 0 for
// none) cannot be drawn under the process's address space limit
// (RLIMIT_AS, as ulimit -v sets it), or nothing where there is no limit or
// it is large enough. Asked before the driver is loaded: under a limit too
// small for it, Mesa's driver crashes (SIGSEGV, an abort from a heap it
// corrupted, or a thread waited for that never started) instead of
// failing, and a bare EGL program crashes in the same band.
Failure AddressSpaceRefusal(Drawer drawer, int width, int height, int samples);

} // namespace gl
