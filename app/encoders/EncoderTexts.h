#pragma once

// The texts of the encoders.
namespace Text {

inline constexpr const char *ColoursNotReduced = "giflib's quantiser could not reduce a frame's colours to 256";
inline constexpr const char *OtherLibwebp = "the libwebp found is not the version the program was built with";

} // namespace Text
