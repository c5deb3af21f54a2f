#include "ProgramLine.h"

#include "Texts.h"

#include <cstdio>
#include <string>

std::string ProgramLine(std::initializer_list<std::string_view> parts)
{
    std::string line = std::string(Text::ProgramName) + ": ";
    for (const std::string_view part : parts)
        line += part;
    line += '\n';
    return line;
}

void PrintProgramLine(std::initializer_list<std::string_view> parts)
{
    // Whole, in one write: lines of other processes on the same terminal
    // do not cut into it.
    const std::string line = ProgramLine(parts);
    std::fwrite(line.data(), 1, line.size(), stderr);
}
