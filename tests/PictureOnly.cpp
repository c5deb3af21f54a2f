// The picture without the window, linked as the program's picture is to
// be: the command line and the picture's library, and nothing of the
// window's. What it loads is what a picture needs.
#include "CommandLine.h"

#include <cstdlib>
#include <variant>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Decision decision = DecideFromCommandLine(arguments);
    if (const auto *answer = std::get_if<Answer>(&decision))
        return Give(*answer);
    if (const auto *picture = std::get_if<PictureRequest>(&decision))
        return DrawPicture(*picture);
    return EXIT_FAILURE;
}
