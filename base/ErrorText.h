#pragma once

#include "ProgramError.h"

#include <string>

// The source a report names: the error's own, or for the program's own
// errors its internal name.
std::string ErrorSource(const ErrorRecord &error);

// "Error #<number> has occured in <source><phase>", one empty line, then
// "Description: <description>": as the window's box and the picture's one
// line say it.
std::string ErrorReportText(const ErrorRecord &error, Phase phase);
