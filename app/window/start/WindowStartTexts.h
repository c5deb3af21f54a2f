#pragma once

// The texts of the window's start: what keeps the window from opening.
namespace Text {

inline constexpr const char *NoDisplay = "no display could be reached; check ";
inline constexpr const char *NoGlWidgets = "Qt's platform '%1' cannot show an OpenGL drawing";

} // namespace Text
