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
// Two local forms stand for a Failure where it is not yet a line:
// - A Refusal, in the command line (CommandLine.cpp): what an option's
//   setter answers to its value, one of the program's own texts with the
//   option and the value still to be put in (nullptr for a value taken).
//   A pointer, as the texts are static and the plain refusal (NotTaken) is
//   told from the others by it, to name what the option takes; the decision
//   turns it into a Failure's line and its usage at once.
// - Within the steps of one write to a file (FileWrite, SeriesSync), an
//   errno, 0 for done: the system's own reason, which the write turns into
//   a Failure's line, naming the file, where it ends. It stays a number that
//   far because the steps go on after some (EINTR, EAGAIN) and write another
//   way after others (EACCES or EPERM where a file would be replaced, so it
//   is written in place); it is never a way to fail of its own.
//
// A signal that ends the program (SIGINT, SIGTERM, ...) is no Failure: its
// handler removes what was being written and ends the program by the
// signal's own default action, as cp ends, wherever the program is.

// Nothing when the step went well, else the line that says why it did not.
using Failure = std::optional<std::string>;
