#pragma once

#include <string_view>

// Every text the program shows or prints, in one place. The names chosen
// at build time (caption, title, internal name) are added by the app.
namespace Text {

// A report: "Error #<number> has occured in <source><phase>", an empty
// line, then "Description: <description>". The spelling is the program's own.
inline constexpr std::string_view ReportNumber = "Error #";
inline constexpr std::string_view ReportSource = " has occured in ";
inline constexpr std::string_view ReportBreak = "\r\n\r\n";
inline constexpr std::string_view ReportDescription = "Description: ";

// The phase a report names, after the source.
inline constexpr std::string_view PhaseInitialization = " during initialization.";
inline constexpr std::string_view PhaseResizing = " during resizing.";
inline constexpr std::string_view PhaseRendering = " during rendering.";
inline constexpr std::string_view PhaseMarker = " during auxSolidSphere creation.";

// The program's own error kinds.
inline constexpr std::string_view UnknownError = "Unknown error";
inline constexpr std::string_view IndexOutOfRange = "Index out of range";
inline constexpr std::string_view IntegerOverflow = "Integer overflow";
inline constexpr std::string_view FloatingPointFailure = "Floating-point failure";
inline constexpr std::string_view PropertyFailure = "A property could not be read or written";
inline constexpr std::string_view PlatformCallFailure = "A platform function could not be reached";
inline constexpr std::string_view OutOfMemory = "Not enough memory for the drawing";
inline constexpr std::string_view NoDrawingBuffer = "The buffer for the drawing could not be made";

// GLU's failure to make the marker's quadric, in GLU's name.
inline constexpr std::string_view GluSource = "GLU";
inline constexpr std::string_view NoQuadric = "Could not create a quadric object";

// The ends of the program.
inline constexpr std::string_view NoPixelFormat = "Could not retrieve pixel format!";
inline constexpr std::string_view NoRenderContext = "Could not create rendering context!";
inline constexpr std::string_view FatalTitle = "Fatal Error In ";
inline constexpr std::string_view FatalPrefix = "Fatal Error: ";
inline constexpr std::string_view UnhandledNumber = "Unhandled error #";
inline constexpr std::string_view UnhandledSource = " in ";
inline constexpr std::string_view UnhandledDescription = ": ";
inline constexpr std::string_view UnhandledEnd = "\nThe program will end.";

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

// The command line.
inline constexpr const char *ProgramName = "handview";
inline constexpr const char *Summary =
    "Shows an articulated hand that closes into a fist, lit by a circling light.";
inline constexpr const char *HelpOption = "Prints this summary and exits.";
inline constexpr const char *VersionOption = "Prints the version and exits.";
// After the version line, as GNU programs print it (and help2man reads it).
inline constexpr const char *VersionNotice = "Copyright (C) 2026 The handview developers\n"
                                             "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                             "This is free software: you are free to change and redistribute it.\n"
                                             "There is NO WARRANTY, to the extent permitted by law.\n";
// What was typed comes quoted, as names are.
inline constexpr const char *UnexpectedArgument = "unexpected argument %1";
inline constexpr const char *UnknownOption = "unknown option %1";
inline constexpr const char *MissingValue = "missing value after %1";
inline constexpr const char *UnexpectedValue = "unexpected value in %1: the option takes none";
inline constexpr const char *WriteError = "write error: ";
inline constexpr const char *NoDisplay = "no display could be reached; check ";
inline constexpr const char *NoGlWidgets = "Qt's platform '%1' cannot show an OpenGL drawing";

// The picture drawn without a window.
inline constexpr const char *ScreenshotOption = "Draws the hand into a PNG, JPEG, GIF or WebP file, by its "
                                                "extension (- for PNG on standard output), without a window "
                                                "or a display, and exits. A series of PNG or JPEG pictures "
                                                "is numbered where the name has %d (or %03d, ...), from 1.";
inline constexpr const char *KeyFrameOption = "The picture's key frame, 1 to 8 (1); FIRST-LAST for a series of "
                                              "them.";
inline constexpr const char *YawOption = "The picture's yaw in degrees, 0 to 360 (35); FROM:TO:STEP for a "
                                         "series up to but not including TO, of 100000 frames at most.";
inline constexpr const char *PitchOption = "The picture's pitch in degrees, 0 to 360 (0); FROM:TO:STEP for a "
                                           "series, as for --yaw.";
inline constexpr const char *LightOption = "Where the light is on its orbit, 0 up to 360 degrees (0); "
                                           "FROM:TO:STEP for a series, as for --yaw.";
inline constexpr const char *CycleOption = "A series of the cycle, as the window walks it: one frame a tick, "
                                           "up to the fist and back, from the key frame given.";
inline constexpr const char *DelayOption = "How long each frame of a series is shown, in milliseconds, 10 to "
                                           "60000 (100, the cycle's tick); in GIF 20 at least, as browsers "
                                           "play shorter GIF delays at 100 ms.";
inline constexpr const char *GifDelayTooShort = "a GIF cannot show a frame for %1 ms: browsers play delays under "
                                                "20 ms at 100 ms";
inline constexpr const char *SamplesOption = "Smooths the edges with that many samples a pixel, 2 to 16 (none: "
                                             "pixel for pixel what the window shows).";
inline constexpr const char *OneSeries = "'%1' and '%2' cannot both make a series: one thing changes in a "
                                         "series";
inline constexpr const char *NeedsSeries = "'%1' only goes with a series";
inline constexpr const char *NeedsNumber = "cannot write a series to %1: its name needs a place for the "
                                           "number, as in frame%d.png, or a .gif or .webp extension";
inline constexpr const char *TooManySamples = "the OpenGL found smooths with at most %d samples a pixel";
inline constexpr const char *NotEncoded = "the picture could not be encoded";
inline constexpr const char *NotEnoughMemory = "not enough memory for the picture";
inline constexpr const char *OtherLibwebp = "the libwebp found is not the version the program was built with";
inline constexpr const char *SeriesProgress = "frame %1 of %2: %3";
inline constexpr const char *SizeOption = "The picture's size in pixels (474x468).";
inline constexpr const char *BadValue = "invalid value %1 for '%2'";
inline constexpr const char *TooManyFrames = "invalid value %1 for '%2': a series has 100000 frames at most";
inline constexpr const char *NeedsScreenshot = "'%1' only goes with '--screenshot'";
inline constexpr const char *NoOffscreenGl = "no OpenGL draws here without a display: %1";
inline constexpr const char *NoFramebufferObjects = "the OpenGL found has no framebuffer objects to draw into";
inline constexpr const char *PictureTooLarge = "a picture of %d x %d is larger than OpenGL draws here (%d x %d)";
inline constexpr const char *PictureNotRead = "the picture drawn could not be read back";
inline constexpr const char *CannotWrite = "cannot write %1: %2";
inline constexpr const char *DanglingLink = "it is a symbolic link to nothing, which is not written through";
inline constexpr const char *BackgroundOption = "The picture's background: a colour as #RRGGBB, #RGB or by its "
                                                "name, or transparent (or none; in PNG and WebP); the window's "
                                                "grey by default.";
inline constexpr const char *NoTransparency = "cannot write %1: its format keeps no transparency";
inline constexpr const char *ForceOption = "Writes the picture to standard output even when it is a terminal.";
inline constexpr const char *NotToATerminal = "a picture is not written to a terminal; redirect standard output, "
                                              "or add --force";
inline constexpr const char *NameNotKept = "cannot write %1: file names are taken as UTF-8, whatever the "
                                           "locale; the name typed is not valid UTF-8 and would be written as "
                                           "another";
inline constexpr const char *UnknownFormat = "cannot write %1: its extension names no picture format "
                                             "written here";

} // namespace Text
