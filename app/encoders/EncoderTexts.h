#pragma once

// The texts of the encoders.
namespace Text {

inline constexpr const char *OtherLibwebp = "the libwebp found is not the version the program was built with";

} // namespace Text
