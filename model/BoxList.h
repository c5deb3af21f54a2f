#pragma once

#include <cstdint>

namespace model {

// Compiles, and draws once, an axis-aligned box of the given half-size
// centred on the origin, with its white diffuse material. Returns the list.
std::int32_t BuildBoxList(float halfSize);

// The two boxes every solid of the hand is made of.
struct HandLists {
    std::int32_t PalmList = 0;    // half-size 0.5, scaled into the palm
    std::int32_t SegmentList = 0; // half-size 0.25, one digit segment
};
HandLists BuildHandLists();

} // namespace model
