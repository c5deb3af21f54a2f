#include "Export.h"

#include "ExportTexts.h"
#include "FileWrite.h"
#include "Interruption.h"
#include "QuotedName.h"
#include "base/ProgramLine.h"

#include <QFileInfo>

#include <cstdlib>

Failure ExportRefusal(ExportRequest &request)
{
    // A descriptor already open (-, /dev/stdout) takes the binary form.
    const QString extension = QFileInfo(request.file).suffix().toLower();
    if ((extension.isEmpty() && DescriptorNamed(request.file)) || extension == QLatin1String("glb"))
        request.container = SceneContainer::Binary;
    else if (extension == QLatin1String("gltf"))
        request.container = SceneContainer::Embedded;
    else
        return QString::fromLatin1(Text::NoSceneFormat).arg(QuotedName(request.file, Quotes::Always)).toStdString();
    return std::nullopt;
}

int WriteExport(const ExportRequest &request)
{
    if (BinaryRefusedThere(request.file, request.toTerminal)) {
        PrintProgramLine({Text::SceneNotToATerminal});
        return EXIT_FAILURE;
    }
    Interruption interruption;
    const Failure failed = WriteFile(
        SceneFile(request.state, double(request.width) / double(request.height), request.container,
                  request.rig), request.file);
    if (Interruption::Caught())
        interruption.EndByIt();
    if (!failed)
        return EXIT_SUCCESS;
    PrintProgramLine({*failed});
    return EXIT_FAILURE;
}
