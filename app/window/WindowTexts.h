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
// frame on screen shows in words a listener can picture: the key frame
// (from 1, of the count) and how closed the hand is; the yaw in degrees and
// in words, the pitch likewise; the light's angle and where it is.
inline constexpr const char *DrawingName = "Drawing of the hand";
inline constexpr const char *FrameDescription = "Key frame %1 of %2, %3; turned %4, %5; tilted %6, %7; light at "
                                                "%8, %9";
// The same, for a pose given joint by joint in place of a key frame's.
inline constexpr const char *PoseDescription = "A pose of its own; turned %1, %2; tilted %3, %4; light at %5, %6";
// An angle told: one degree, or any other number of them.
inline constexpr const char *OneDegree = "%1 degree";
inline constexpr const char *Degrees = "%1 degrees";
// How closed the hand is, a key frame each.
inline constexpr const char *HowClosed[] = {"open hand",   "beginning to close",    "a quarter closed",
                                            "nearly half closed", "half closed", "three quarters closed",
                                            "nearly closed", "fist"};
// The turns, an eighth of a turn each from 0 degrees: the yaw turns the
// hand's face towards the viewer's right, the pitch its fingers towards
// the viewer.
inline constexpr const char *YawWords[] = {"face on",
                                           "half way to side on, facing right",
                                           "side on, facing right",
                                           "turned away, its back half towards you, facing right",
                                           "its back towards you",
                                           "turned away, its back half towards you, facing left",
                                           "side on, facing left",
                                           "half way to side on, facing left"};
inline constexpr const char *PitchWords[] = {"upright",
                                             "leaning towards you",
                                             "lying flat, fingers towards you",
                                             "nearly upside down, fingers towards you",
                                             "upside down",
                                             "nearly upside down, fingers away from you",
                                             "lying flat, fingers away from you",
                                             "leaning away from you"};
// Where the light's marker is against the hand: its depth, then its height.
inline constexpr const char *InFrontOfTheHand = "in front of the hand";
inline constexpr const char *BesideTheHand = "beside the hand";
inline constexpr const char *BehindTheHand = "behind the hand";
inline constexpr const char *AboveIt = ", above it";
inline constexpr const char *BelowIt = ", below it";
inline constexpr const char *MarkerHidden = ", its marker hidden by the hand";
inline constexpr const char *MarkerInSight = ", its marker in sight";
inline constexpr const char *MarkerOutOfPicture = ", its marker out of the picture";

// What a screen reader is told after each action (key frames from 1).
inline constexpr const char *KeyFrameShown = "Key frame %1 of %2";
inline constexpr const char *NoKeyFrameBefore = "Key frame %1 of %2: no key frame before it";
inline constexpr const char *NoKeyFrameAfter = "Key frame %1 of %2: no key frame after it";
inline constexpr const char *LightMoved = "Light at %1 degrees";
inline constexpr const char *CycleStarted = "Cycling";
inline constexpr const char *CycleStopped = "Cycle stopped at key frame %1 of %2";
inline constexpr const char *JointsShown = "Joints shown";
inline constexpr const char *JointsHidden = "Joints hidden";
inline constexpr const char *LabelsShown = "Joints labelled";
inline constexpr const char *LabelsHidden = "Labels hidden";
inline constexpr const char *NoJointsToLabel = "Joints hidden: no labels shown";
// The drawing's actions, and the keys that do them from anywhere in the window.
inline constexpr const char *MoveLightAction = "Move the light";
inline constexpr const char *MoveLightKey = "L";
inline constexpr const char *DescribeAction = "Describe the drawing";
inline constexpr const char *DescribeKey = "D";
inline constexpr const char *DescribeFingersAction = "Describe each finger";
inline constexpr const char *DescribeFingersKey = "Shift+D";
inline constexpr const char *JointsAction = "Show the joints";
inline constexpr const char *JointsKey = "J";
inline constexpr const char *LabelsAction = "Label the joints";
inline constexpr const char *LabelsKey = "Shift+J";
// The window's own actions, with their keys, offered to assistive technology too.
inline constexpr const char *SaveAction = "Save the view";
inline constexpr const char *SaveKeys[] = {"Ctrl+S"};
inline constexpr const char *CopyAction = "Copy the view";
inline constexpr const char *CopyKeys[] = {"Ctrl+C"};
inline constexpr const char *CopyPoseAction = "Copy the pose";
inline constexpr const char *CopyPoseKeys[] = {"Ctrl+Shift+C"};
inline constexpr const char *PoseCopied = "Pose copied as text";
inline constexpr const char *CloseAction = "Close the window";
inline constexpr const char *CloseKeys[] = {"Ctrl+Q", "Ctrl+W"};
// Saving the view: the dialog's title, its kinds of file (PNG unless the
// name says otherwise) and the name it offers (key frames from 1), and a
// save or a copy that fails.
inline constexpr const char *SaveTitle = "Save the view";
inline constexpr const char *SaveFilters = "PNG (*.png);;JPEG (*.jpg *.jpeg);;WebP (*.webp);;GIF (*.gif)";
inline constexpr const char *SaveName = "hand-key-frame-%1.png";
inline constexpr const char *SaveFailed = "The view could not be saved: %1";
inline constexpr const char *CopyFailed = "The view could not be copied: %1";
inline constexpr const char *NoWholeFrame = "the last frame was not drawn whole";
// A FIFO that nobody reads: the window does not wait for one to come.
inline constexpr const char *NoReader = "no reader";
// A save or a copy done, told to a screen reader: the file's name, and its
// folder by the folder's own name.
inline constexpr const char *ViewSaved = "Saved %1 in %2";
inline constexpr const char *ViewCopied = "Copied the view";

// The ends of the program, in a box.
inline constexpr std::string_view FatalTitle = "Fatal Error In ";
inline constexpr std::string_view FatalPrefix = "Fatal Error: ";
inline constexpr std::string_view UnhandledNumber = "Unhandled error #";
inline constexpr std::string_view UnhandledSource = " in ";
inline constexpr std::string_view UnhandledDescription = ": ";
inline constexpr std::string_view UnhandledEnd = "\nThe program will end.";

} // namespace Text
