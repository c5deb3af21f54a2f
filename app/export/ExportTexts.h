#pragma once

// The texts of the scene file.
namespace Text {

inline constexpr const char *NoSceneFormat = "cannot write %1: a scene is written as .gltf or .glb, a pose as .json, the motion as .bvh";
inline constexpr const char *SceneNotToATerminal = "a scene is not written to a terminal; redirect standard "
                                                   "output, or add --force";

// A pose or landmarks file refused: where (the file, or the
// file:line:column), then why.
inline constexpr const char *PoseTooLarge = "%1: a pose file is at most %2 bytes";
inline constexpr const char *NotJson = "%1: not JSON: %2 expected";
inline constexpr const char *JsonObject = "a pose, one object {...},";
inline constexpr const char *JsonName = "a joint's name in double quotes";
inline constexpr const char *JsonColon = "':' after the name";
inline constexpr const char *JsonNext = "',' or '}'";
inline constexpr const char *JsonNextElement = "',' or ']'";
inline constexpr const char *JsonEnd = "the end of the file after the pose";
inline constexpr const char *JsonString = "a name of UTF-8 characters, escapes and no control bytes";
inline constexpr const char *NoSuchJoint = "%1: no joint is named %2";
inline constexpr const char *GivenTwice = "%1: %2 is given twice";
inline constexpr const char *BendNotANumber = "%1: %2: the bend is not a number of degrees";
inline constexpr const char *BendNotHeld = "%1: %2: %3 is too large or too small a number to hold";
inline constexpr const char *BendOutOfRange = "%1: %2: %3 is not within %4 to %5";

// A landmarks file refused, and how well the pose fits one taken.
inline constexpr const char *LandmarksTooLarge = "%1: a landmarks file is at most %2 bytes";
inline constexpr const char *LandmarksObject = "the landmarks, one object {...},";
inline constexpr const char *MemberName = "a member's name in double quotes";
inline constexpr const char *LandmarksEnd = "the end of the file after the landmarks";
inline constexpr const char *NoSuchMember = "%1: no member is named %2: a landmarks file has coordinates, "
                                            "picture, hand and landmarks";
inline constexpr const char *EitherWord = "%1: %2 is either \"%3\" or \"%4\"";
inline constexpr const char *JsonNumber = "a number";
inline constexpr const char *NumberNotHeld = "%1: %2 is too large or too small a number to hold";
inline constexpr const char *PictureArray = "the picture's size, [width, height],";
inline constexpr const char *PictureSize = "%1: picture is [width, height] in pixels, each above 0";
inline constexpr const char *PictureWithWorld = "%1: picture goes only with \"coordinates\": \"picture\"";
inline constexpr const char *LandmarksArray = "the landmarks, an array [...],";
inline constexpr const char *PointArray = "a landmark, [x, y, z] or {\"x\": ..., \"y\": ..., \"z\": ...},";
inline constexpr const char *PointNumbers = "%1: a landmark has three numbers, x, y and z";
inline constexpr const char *NoSuchCoordinate = "%1: no member of a landmark is named %2: it has x, y and z "
                                                "(and visibility and presence, which are not read)";
inline constexpr const char *NotGiven = "%1: no %2 is given";
inline constexpr const char *LandmarkCount = "%1: a hand has 21 landmarks, not %2";
inline constexpr const char *TooManyLandmarks = "%1: a hand has 21 landmarks, not more";
inline constexpr const char *FlatPalm = "%1: the landmarks are no hand: the wrist and the knuckles are on one line";
inline constexpr const char *NoLength = "%1: the landmarks are no hand: landmark %2 (%3) is where landmark %4 (%5) is";
inline constexpr const char *FitOutOfRange = "%1: the landmarks are no pose of this hand: %2 would bend %3 "
                                             "degrees, not within %4 to %5";
inline constexpr const char *Wrist = "the wrist";
inline constexpr const char *Tip = "%1 tip";
inline constexpr const char *FitReport = "%1: fitted, each digit's bones off by (degrees, root mean square): "
                                         "thumb %2, index %3, middle %4, ring %5, little %6";

} // namespace Text
