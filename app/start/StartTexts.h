#pragma once

#include "BuildSettings.h"

// The texts of the program's start: the usage and its options, the
// answers and refusals of the command line, and what stops the start.
namespace Text {

// The usage.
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
// A refused value: the option (%1), the value typed (%2) and, for the
// first, what the option takes (%3), as its row gives it.
inline constexpr const char *NotTaken = "%1: %2 is not %3";
inline constexpr const char *NotDegrees = "%1: %2 is not degrees written as digits, with a point and decimals "
                                          "if need be";
// TO has to lie beyond FROM, so 350:10:5 is no way to turn through zero, and 10:10:5 would hold no
// frame at all. A STEP of 0 would never reach TO.
inline constexpr const char *NotATurn = "%1: %2 is not a turn FROM:TO:STEP, each within 0 to 360, with TO "
                                        "beyond FROM and STEP above 0";
// Decimals make this easy to reach: 0:360:0.001 asks for 360000 frames, while 0:360:0.0036 makes
// exactly 100000. YawOption quotes the same limit.
inline constexpr const char *TooManyFrames = "%1: %2 makes more than 100000 frames, the most a series has";
// After every usage error, in place of the usage itself, as GNU programs end theirs.
inline constexpr const char *TryHelp = "Try '%1 --help' for more information.\n";

// Options that go only with others, or not together.
inline constexpr const char *NeedsScreenshot = "'%1' only goes with '--screenshot'";
inline constexpr const char *NeedsScreenshotOrExport = "'%1' only goes with '--screenshot' or '--export'";
inline constexpr const char *NeedsExport = "'%1' only goes with '--export'";
inline constexpr const char *SeriesNeedsScreenshot = "%1: %2 is a series, which only goes with '--screenshot'";
inline constexpr const char *WholeDegreesInTheWindow = "%1: %2 has decimals: the window turns by whole degrees, "
                                                       "as its sliders do (decimals only go with '--screenshot')";
inline constexpr const char *LightOffItsCircle = "%1: %2 is not a multiple of 20: the window moves the light by 20 "
                                                 "degrees (other angles only go with '--screenshot' or '--export')";
inline constexpr const char *OneSeries = "'%1' and '%2' cannot both make a series: one thing changes in a "
                                         "series";
inline constexpr const char *NeedsSeries = "'%1' only goes with a series";
inline constexpr const char *PoseNotInMotion = "'%1' does not go with a motion file: its frames are the "
                                               "key frames'";
inline constexpr const char *PoseNotWithKeyFrames = "'%1' does not go with '%2': a pose is no key frame to "
                                                    "step from";
inline constexpr const char *OnePose = "'--pose' and '--landmarks' cannot both give the pose";
// Typing 0:360:90 for a turn is likewise more than the one pose that such a file holds.
inline constexpr const char *NotWithExport = "'%1' does not go with '--export': a scene file holds one pose, "
                                             "its animations and the camera, and no picture";

// The picture's options.
inline constexpr const char *ScreenshotOption = "Draws the hand into a PNG, JPEG, GIF or WebP file, by its "
                                                "extension (- for PNG on standard output), without a window "
                                                "or a display, and exits. A series of PNG or JPEG pictures "
                                                "is numbered where the name has %d (or %03d, ...), from 1.";
inline constexpr const char *ExportOption = "Writes the hand as a glTF 2.0 scene, .gltf (one JSON file) or "
                                            ".glb (binary; - for GLB on standard output), in the pose, turn "
                                            "and light given, with its camera and its animations, or the pose "
                                            "alone as a pose file (.json, as --pose reads it), or the motion as "
                                            "BVH (.bvh: the closing, or the cycle with --cycle), and exits; it "
                                            "draws nothing, and needs no display.";
inline constexpr const char *RigOption = "With --export: the joints as a skeleton too, its bones named "
                                         "anatomically (Index MCP, ..., Thumb IP), which bends the segments, "
                                         "for tools that pose a rig.";
inline constexpr const char *KeyFrameOption = "The key frame shown, of the picture or of the window at its "
                                              "start, 1 to 8 (1); FIRST-LAST for a series of them.";
inline constexpr const char *YawOption = "The yaw in degrees, of the picture or of the window at its start "
                                         "(whole there), 0 to 360 (35); FROM:TO:STEP for a series up to but "
                                         "not including TO, of 100000 frames at most.";
inline constexpr const char *PitchOption = "The pitch in degrees, as for --yaw, 0 to 360 (0); FROM:TO:STEP "
                                           "for a series, as for --yaw.";
inline constexpr const char *LightOption = "Where the light is on its orbit, 0 up to 360 degrees (0), a multiple of 20 "
                                           "for the window; FROM:TO:STEP for a series, as for --yaw.";
inline constexpr const char *CycleOption = "A series of the cycle, as the window walks it: one frame a tick, "
                                           "up to the fist and back, from the key frame given.";
inline constexpr const char *DelayOption = "How long each frame of a series is shown, in milliseconds, 10 to "
                                           "60000 (100, the cycle's tick); in GIF 20 at least, as browsers "
                                           "play shorter GIF delays at 100 ms.";
inline constexpr const char *SamplesOption = "Smooths the edges with that many samples a pixel, 2 to 16 (none: "
                                             "pixel for pixel what the window shows).";
inline constexpr const char *SizeOption = "The picture's size in pixels (474x468); for --export, the "
                                          "camera's aspect.";
inline constexpr const char *BackgroundOption = "The picture's background: a colour as #RRGGBB, #RGB or by its "
                                                "name, or transparent (or none; in PNG and WebP); the window's "
                                                "grey by default.";
inline constexpr const char *PoseOption = "Draws the pose in FILE (- for standard input), a JSON object of "
                                          "joints' names and bends in degrees, {\"Index PIP\": 65, ...}, each "
                                          "joint it leaves out as in the key frame given; for pictures, turn "
                                          "and light series, --export and the window's start.";
inline constexpr const char *LandmarksOption = "Draws the pose fitted to the hand landmarks in FILE (- for "
                                               "standard input), a JSON object of a hand tracker's 21 points, "
                                               "{\"coordinates\": \"world\", \"landmarks\": [[x, y, z], ...]}, "
                                               "and tells how closely each digit fits; wherever --pose goes.";
inline constexpr const char *ForceOption = "Writes the picture to standard output even when it is a terminal, "
                                           "and over a write-protected file, as cp -f does.";
inline constexpr const char *JointsOption = "Shows the joints and bones over the hand, those the hand hides "
                                            "dimmer.";
inline constexpr const char *LabelsOption = "Shows the joints, each labelled with its name and its bend in "
                                            "degrees.";
inline constexpr const char *FitOption = "Places the camera so that the whole hand (and its labels) fills the "
                                         "picture, with a margin; for --export, the scene's camera.";

// What stops the start.
inline constexpr const char *WriteError = "write error: ";
// The variable (%1) and the value refused (%2), quoted as names are.
inline constexpr const char *NoScaleFactor = "%1: %2 is not a scale factor the window can be drawn at: a "
                                             "number above 0, up to 16384";
// A lone byte E9, for instance, decodes to the replacement character and would be written back as
// EF BF BD, naming a different file.
inline constexpr const char *NameNotKept = "cannot write %1: file names are taken as UTF-8, whatever the "
                                           "locale; the name typed is not valid UTF-8 and would be written as "
                                           "another";

// The window's library, loaded to open the window.
inline constexpr const char *NoWindowLibrary = "cannot open the window: ";
// Worded to read on after NoWindowLibrary. HANDVIEW_WINDOW_MODULE must be a string literal, since
// the compiler joins it to its neighbours; a variable there would not compile.
inline constexpr const char *WindowLibraryNotInstalled = "its library " HANDVIEW_WINDOW_MODULE
                                                         " is not installed beside the program";

} // namespace Text
