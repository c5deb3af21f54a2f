#pragma once

// The texts of the picture drawn without a window.
namespace Text {

// A picture that cannot be written as asked.
inline constexpr const char *UnknownFormat = "cannot write %1: its extension names no picture format "
                                             "written here";
// The %d reaches the reader as it stands, since arg replaces numbered places only.
inline constexpr const char *NeedsNumber = "cannot write a series to %1: its name needs a place for the "
                                           "number, as in frame%d.png, or a .gif or .webp extension";
inline constexpr const char *NoTransparency = "cannot write %1: its format keeps no transparency";
inline constexpr const char *NoSceneFormat = "cannot write %1: a scene is written as .gltf or .glb";
// The 20 repeats ShortestGifDelay in PictureRules.cpp, so the two change together.
inline constexpr const char *GifDelayTooShort = "a GIF cannot show a frame for %1 ms: browsers play delays under "
                                                "20 ms at 100 ms";

// What drawing and writing it meet, and how far a series has come.
inline constexpr const char *NotEnoughMemory = "not enough memory for the picture";
inline constexpr const char *ColoursNotReduced = "giflib's quantiser could not reduce a frame's colours to 256";
inline constexpr const char *OtherLibwebp = "the libwebp found is not the version the program was built with";
// Progress fills all three places in one arg call, so a file name that itself holds %1 is left
// alone.
inline constexpr const char *SeriesProgress = "frame %1 of %2: %3";
inline constexpr const char *NoOffscreenGl = "no OpenGL draws here without a display: %1";
// Stands in where RenderFrame fails and no error was reported.
inline constexpr const char *PictureNotRead = "the picture drawn could not be read back";
inline constexpr const char *CannotWrite = "cannot write %1: %2";
inline constexpr const char *DanglingLink = "it is a symbolic link to nothing, which is not written through";
inline constexpr const char *NotToATerminal = "a picture is not written to a terminal; redirect standard output, "
                                              "or add --force";
inline constexpr const char *SceneNotToATerminal = "a scene is not written to a terminal; redirect standard "
                                                   "output, or add --force";

} // namespace Text
