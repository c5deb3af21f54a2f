#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// One line in the program's own name, as command-line programs say what
// went wrong: "handview: " and the parts, one after another, and the end
// of the line.
std::string ProgramLine(std::initializer_list<std::string_view> parts);
// That line, on standard error.
void PrintProgramLine(std::initializer_list<std::string_view> parts);
