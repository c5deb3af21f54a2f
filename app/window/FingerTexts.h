#pragma once

// What a screen reader is told of each finger when it is asked: which hand
// it is and which of its sides faces the viewer, then each digit from the
// index finger to the thumb, its bend at each joint from the palm out, as
// "Right hand, its palm towards you; index finger: bent 65 degrees at each
// joint; ...; thumb: bent 30 degrees at its base, 60 at its knuckle, 70 at
// its tip".
namespace Text {

inline constexpr const char *FingerDescription = "%1, %2; %3";
// By the hand's handedness: left, right.
inline constexpr const char *HandNames[] = {"Left hand", "Right hand"};
// By the side that faces the viewer: the palm, the back, the thumb's edge,
// the little finger's edge, the fingertips, the wrist.
inline constexpr const char *FacingWords[] = {"its palm towards you",
                                              "the back of the hand towards you",
                                              "the thumb's side towards you",
                                              "the little finger's side towards you",
                                              "its fingertips towards you",
                                              "its wrist towards you"};
inline constexpr const char *DigitNames[] = {"index finger", "middle finger", "ring finger", "little finger",
                                             "thumb"};
// A digit's joints from the palm out, a finger's and the thumb's.
inline constexpr const char *FingerJointNames[] = {"its knuckle", "its middle joint", "its tip"};
inline constexpr const char *ThumbJointNames[] = {"its base", "its knuckle", "its tip"};
inline constexpr const char *DigitBend = "%1: %2";
inline constexpr const char *DigitsApart = "; ";
inline constexpr const char *JointsApart = ", ";
inline constexpr const char *Straight = "straight";
inline constexpr const char *StraightAt = "straight at %1";
inline constexpr const char *BentAtEachJoint = "bent %1 at each joint";
// The first bend of a run with its unit, the ones after it as a number.
inline constexpr const char *BentAt = "bent %1 at %2";
inline constexpr const char *FurtherAt = "%1 at %2";

} // namespace Text
