#include "ProgramLine.h"

#include "Texts.h"

#include <cstdio>
#include <string>

void PrintProgramLine(std::initializer_list<std::string_view> parts)
{
    // Whole, in one write: lines of other processes on the same terminal
    // do not cut into it.
    std::string line = std::string(Text::ProgramName) + ": ";
    for (const std::string_view part : parts)
        line += part;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}
