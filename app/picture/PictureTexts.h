#pragma once

// The texts of the picture drawn without a window.
namespace Text {

// A picture that cannot be written as asked.
inline constexpr const char *UnknownFormat = "cannot write %1: its extension names no picture format "
                                             "written here";
inline constexpr const char *NeedsNumber = "cannot write a series to %1: its name needs a place for the "
                                           "number, as in frame%d.png, or a .gif or .webp extension";
inline constexpr const char *NoTransparency = "cannot write %1: its format keeps no transparency";
inline constexpr const char *GifDelayTooShort = "a GIF cannot show a frame for %1 ms: browsers play delays under "
                                                "20 ms at 100 ms";

// What drawing a picture and writing it meet.
inline constexpr const char *NotEnoughMemory = "not enough memory for the picture";
inline constexpr const char *NoOffscreenGl = "no OpenGL draws here without a display: %1";
inline constexpr const char *PictureNotRead = "the picture drawn could not be read back";
inline constexpr const char *NotToATerminal = "a picture is not written to a terminal; redirect standard output, "
                                              "or add --force";

} // namespace Text
