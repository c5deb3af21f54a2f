#pragma once

#include <optional>
#include <string_view>

// A colour, 8 bits a channel; alpha 0 where the picture is to be seen
// through.
struct Colour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 255;
};

// The colour the text names: #RRGGBB, #RGB (each digit twice), a colour name
// of SVG's in any case, or no colour at all, as transparent or as none;
// nothing for anything else (#AARRGGBB, more digits, spaces).
std::optional<Colour> ColourNamed(std::string_view text);
