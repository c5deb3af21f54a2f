#pragma once

#include <array>

// The bends of a hand's three joints a digit, from the palm to the tip (the
// thumb's first is the tilt of its base), digit by digit as the key frames
// list them, the thumb last; degrees.
using DigitBends = std::array<std::array<float, 3>, 5>;
