#include "CommandLine.h"
#include "Picture.h"
#include "StandardStreams.h"
#include "WindowModule.h"
#include "base/HeapSettings.h"

#include <variant>

int main(int argc, char *argv[])
{
    HoldClosedStandardStreams();
    const Decision decision = DecideFromCommandLine(argc, argv);
    if (const auto *answer = std::get_if<Answer>(&decision))
        return Give(*answer);
    if (const auto *picture = std::get_if<PictureRequest>(&decision)) {
        HoldOneHeap();
        return DrawPicture(*picture);
    }
    if (const auto *scene = std::get_if<ExportRequest>(&decision))
        return WriteExport(*scene);
    return RunWindowModule(argc, argv, std::get<RunWindow>(decision));
}
