#pragma once

#include "anim/FrameInput.h"

// Where the light's marker stands against the hand, as a viewer of the
// frame sees it: nearer than the palm, level with it or beyond it; above,
// level with or below it as the picture shows the two; whether any of it lies within the visible
// frames' view (above or below it, whatever their size); and whether the
// hand (the palm, a finger or the thumb) hides all of it from the eye.
struct MarkerPlace {
    enum class Depth { InFront, Level, Behind };
    enum class Height { Above, Level, Below };
    Depth depth = Depth::InFront;
    Height height = Height::Level;
    bool inPicture = true;
    bool hiddenByHand = false;
};

// For a frame whose key frame is within the tables, as a drawn one's is.
MarkerPlace PlaceOfMarker(const FrameInput &input);

