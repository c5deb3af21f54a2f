#pragma once

// The texts of the scene file.
namespace Text {

inline constexpr const char *NoSceneFormat = "cannot write %1: a scene is written as .gltf or .glb, a pose as .json, the motion as .bvh";
inline constexpr const char *SceneNotToATerminal = "a scene is not written to a terminal; redirect standard "
                                                   "output, or add --force";

// A pose or landmarks file refused: where (the file, or the
// file:line:column), then why.
inline constexpr const char *CannotRead = "cannot read %1: %2";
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
inline constexpr const char *JointGivenTwice = "%1: %2 is given twice";
inline constexpr const char *BendNotANumber = "%1: %2: the bend is not a number of degrees";
inline constexpr const char *BendNotHeld = "%1: %2: %3 is too large or too small a number to hold";
inline constexpr const char *BendOutOfRange = "%1: %2: %3 is not within %4 to %5";

} // namespace Text
