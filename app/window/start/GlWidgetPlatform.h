#pragma once

// Whether the platform Qt started can show a window with a GL widget at all
// (offscreen, minimal, vnc and a Vulkan display cannot, and could show no
// message box either). Needs the application.
bool PlatformShowsGlWidgets();
