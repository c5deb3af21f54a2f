#pragma once

#include <string_view>

// The window's texts: its controls, what assistive technology is told of
// the drawing and after each action, and the boxes that end the program.
namespace Text {

// The controls.
inline constexpr const char *AdvanceCaption = "Advance one Key Frame";
inline constexpr const char *RetreatCaption = "Goto Back One Key Frame";
inline constexpr const char *CycleCaption = "Cycle";
inline constexpr const char *YawName = "Yaw";
inline constexpr const char *PitchName = "Pitch";
// What assistive technology is told of the drawing: its name, and what the
// frame on screen shows (key frame from 1, of the count; yaw, pitch, light).
inline constexpr const char *DrawingName = "Drawing of the hand";
inline constexpr const char *FrameDescription = "Key frame %1 of %2, yaw %3 degrees, pitch %4 degrees, "
                                                "light at %5 degrees";

// What a screen reader is told after each action (key frames from 1).
inline constexpr const char *KeyFrameShown = "Key frame %1 of %2";
inline constexpr const char *NoKeyFrameBefore = "Key frame %1 of %2: no key frame before it";
inline constexpr const char *NoKeyFrameAfter = "Key frame %1 of %2: no key frame after it";
inline constexpr const char *LightMoved = "Light at %1 degrees";
inline constexpr const char *CycleStarted = "Cycling";
inline constexpr const char *CycleStopped = "Cycle stopped at key frame %1 of %2";
// The drawing's one action, and the key that does it from anywhere in the window.
inline constexpr const char *MoveLightAction = "Move the light";
inline constexpr const char *MoveLightKey = "L";
// The window's own actions, with their keys, offered to assistive technology too.
inline constexpr const char *CloseAction = "Close the window";
inline constexpr const char *CloseKeys[] = {"Ctrl+Q", "Ctrl+W"};

// The ends of the program, in a box.
inline constexpr std::string_view FatalTitle = "Fatal Error In ";
inline constexpr std::string_view FatalPrefix = "Fatal Error: ";
inline constexpr std::string_view UnhandledNumber = "Unhandled error #";
inline constexpr std::string_view UnhandledSource = " in ";
inline constexpr std::string_view UnhandledDescription = ": ";
inline constexpr std::string_view UnhandledEnd = "\nThe program will end.";

} // namespace Text
