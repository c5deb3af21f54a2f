#pragma once

#include <initializer_list>
#include <string_view>

// One line on standard error in the program's own name, as command-line
// programs say what went wrong: "handview: " and the parts, one after
// another.
void PrintProgramLine(std::initializer_list<std::string_view> parts);
