#pragma once

#include <optional>
#include <string>

// The program fails in three ways, each for its own reason:
// - The report record (ProgramError, ErrorSink): an error inside a step of
//   the load sequence, a resize or a frame is thrown where it happens and
//   reported by the routine that owns the step, with that routine's phase.
//   The window shows it in a box and runs on; a picture ends with it.
// - A Failure, below: a step that either goes well or cannot go on, and
//   says why in one line (a context that cannot be made, a file that cannot
//   be written, a command line refused). The caller decides what the line
//   becomes: a box, a printed line, an answer with its usage.
// - The exit status, an int: what a job returns to main, and main alone
//   ends the program with it.
//
// Two local forms stand for a Failure where it is not yet, or no longer, a
// line:
// - A signal's quiet end: a step that a signal (SIGINT, SIGTERM, ...)
//   stopped gives StoppedBySignal(), a Failure with an empty line. Nothing
//   is printed for it: the program removes what it was writing and ends by
//   the signal's own default action, as cp does, so that the shell sees
//   the signal and not a status.
// - A Refusal, in the command line (CommandLine.cpp): what an option's
//   setter answers to its value, one of the program's own texts with the
//   option and the value still to be put in (nullptr for a value taken).
//   A pointer, as the texts are static and the plain refusal (NotTaken) is
//   told from the others by it, to name what the option takes; the decision
//   turns it into a Failure's line and its usage at once.

// Nothing when the step went well, else the line that says why it did not.
using Failure = std::optional<std::string>;

// What a step that a signal stopped gives: a line that is never printed.
inline Failure StoppedBySignal()
{
    return std::string();
}
