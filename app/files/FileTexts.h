#pragma once

// The texts of files: what stops a write, how far a series has come, and
// how a file read is named.
namespace Text {

inline constexpr const char *CannotWrite = "cannot write %1: %2";
inline constexpr const char *DanglingLink = "it is a symbolic link to nothing, which is not written through";
inline constexpr const char *SeriesProgress = "frame %1 of %2: %3";
inline constexpr const char *StandardInput = "standard input";
inline constexpr const char *CannotRead = "cannot read %1: %2";

} // namespace Text
