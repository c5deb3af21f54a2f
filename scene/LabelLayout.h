#pragma once

#include <vector>

// Where labels go in a picture, by plain geometry: each beside the point it
// names where there is room, else moved aside, with a leader line back to
// it. Pixels, x to the right and y down from the top left corner.
struct LabelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Overlaps(const LabelBox &other) const;
};

struct LabelWish {
    double x = 0.0; // the point named
    double y = 0.0;
    int width = 0; // the label's size
    int height = 0;
};

struct PlacedLabel {
    LabelBox box;
    bool leader = false; // moved aside: a line joins it to its point
    bool shown = false;  // no room anywhere: left out
};

// Each label wholly inside the picture and clear of every other label by
// spacing (a pixel at least), and of every point by clearance where it can be: tried
// beside its point first (right, left, above, below, then the corners),
// then on rings further out, a label's height apart, to the picture's far
// corner. One with no room anywhere is not shown.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelWish> &wishes, int width, int height,
                                     int clearance, int spacing);
