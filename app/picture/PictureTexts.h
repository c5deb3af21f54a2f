#pragma once

// The texts of the picture drawn without a window: why it could not be
// drawn or written, and how far a series has come.
namespace Text {

inline constexpr const char *NotEncoded = "the picture could not be encoded";
inline constexpr const char *NotEnoughMemory = "not enough memory for the picture";
inline constexpr const char *OtherLibwebp = "the libwebp found is not the version the program was built with";
inline constexpr const char *SeriesProgress = "frame %1 of %2: %3";
inline constexpr const char *NoOffscreenGl = "no OpenGL draws here without a display: %1";
inline constexpr const char *PictureNotRead = "the picture drawn could not be read back";
inline constexpr const char *CannotWrite = "cannot write %1: %2";
inline constexpr const char *DanglingLink = "it is a symbolic link to nothing, which is not written through";
inline constexpr const char *NotToATerminal = "a picture is not written to a terminal; redirect standard output, "
                                              "or add --force";

} // namespace Text
