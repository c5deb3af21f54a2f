#pragma once

#include "base/StartState.h"

#include <QRect>
#include <QSize>

// Where the window's controls stand, in logical pixels of the client area;
// they keep their places whatever the window's size.
namespace ControlLayout {

inline constexpr QSize ClientAreaAtCreation(Start.width, Start.height);
inline constexpr QRect Advance(0, 408, 145, 41);
inline constexpr QRect Retreat(160, 408, 145, 41);
inline constexpr QRect Cycle(320, 408, 81, 41);
inline constexpr QRect Yaw(360, 368, 105, 26);
inline constexpr QRect Pitch(432, 272, 42, 73);

} // namespace ControlLayout
