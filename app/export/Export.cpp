#include "Export.h"

#include "ExportTexts.h"
#include "FileWrite.h"
#include "Interruption.h"
#include "MotionFile.h"
#include "PoseFile.h"
#include "QuotedName.h"
#include "base/ProgramLine.h"
#include "scene/Framing.h"
#include "scene/Scene.h"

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
    else if (extension == QLatin1String("json"))
        request.what = ExportedFile::Pose;
    else if (extension == QLatin1String("bvh"))
        request.what = ExportedFile::Motion;
    else
        return QString::fromLatin1(Text::NoSceneFormat).arg(QuotedName(request.file, Quotes::Always)).toStdString();
    return std::nullopt;
}

namespace {

QByteArray Exported(const ExportRequest &request)
{
    if (request.what == ExportedFile::Pose)
        return PoseText(request.state.Bends.value_or(BendsOf(request.state.CurrentKeyFrame)));
    if (request.what == ExportedFile::Motion)
        return MotionFile(request.state, request.cycle);
    const double aspect = double(request.width) / double(request.height);
    const Eye eye = request.fit ? FittingEye({request.state}, aspect, FitMargins) : Eye{};
    return SceneFile(request.state, aspect, request.container, request.rig, eye);
}

} // namespace

int WriteExport(const ExportRequest &request)
{
    if (request.what == ExportedFile::Scene && BinaryRefusedThere(request.file, request.toTerminal)) {
        PrintProgramLine({Text::SceneNotToATerminal});
        return EXIT_FAILURE;
    }
    const Interruption interruption;
    const Failure failed = WriteFile(Exported(request), request.file,
                                     request.toTerminal ? Protection::Removed : Protection::Honoured);
    if (!failed)
        return EXIT_SUCCESS;
    PrintProgramLine({*failed});
    return EXIT_FAILURE;
}
