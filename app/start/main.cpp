#include "CommandLine.h"
#include "Picture.h"
#include "QuotedName.h"
#include "StandardStreams.h"
#include "StartTexts.h"
#include "WindowModule.h"
#include "base/ProgramLine.h"

#include <QByteArrayView>
#include <QFile>

#include <cstdlib>
#include <optional>
#include <variant>

namespace {

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Whether the picture's name reads back as the bytes typed: Qt 6 takes
// every name as UTF-8, whatever the locale, so that one that is not valid
// UTF-8 (a Latin-1 name in a Latin-1 locale) would be written as another.
bool NameAsTyped(const QString &file, int argc, char *argv[])
{
    const QByteArray name = QFile::encodeName(file);
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == name || argument.endsWith(QByteArray('=' + name)))
            return true;
    }
    return false;
}

// The bytes typed that Qt read as the picture's name, for the refusal to
// show as they are.
QByteArray BytesTyped(const QString &file, int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        QByteArrayView typed(argv[i]);
        if (typed.startsWith("--") && typed.contains('='))
            typed = typed.sliced(typed.indexOf('=') + 1);
        if (QString::fromLocal8Bit(typed) == file)
            return typed.toByteArray();
    }
    return QFile::encodeName(file);
}

// A name that would be written as another is refused, and the status
// to end with returned.
std::optional<int> NameRefused(const QString &file, int argc, char *argv[])
{
    if (NameAsTyped(file, argc, argv))
        return std::nullopt;
    const QString typed = QuotedName(QByteArrayView(BytesTyped(file, argc, argv)), Quotes::Always);
    PrintProgramLine({QString::fromLatin1(Text::NameNotKept).arg(typed).toStdString()});
    return UsageStatus;
}

} // namespace

int main(int argc, char *argv[])
{
    HoldClosedStandardStreams();
    const Decision decision = DecideFromCommandLine(Arguments(argc, argv));
    if (const auto *answer = std::get_if<Answer>(&decision))
        return Give(*answer);
    if (const auto *picture = std::get_if<PictureRequest>(&decision)) {
        if (const std::optional<int> refused = NameRefused(picture->file, argc, argv))
            return *refused;
        return DrawPicture(*picture);
    }
    if (const auto *scene = std::get_if<ExportRequest>(&decision)) {
        if (const std::optional<int> refused = NameRefused(scene->file, argc, argv))
            return *refused;
        return WriteExport(*scene);
    }
    const RunWindow &window = std::get<RunWindow>(decision);
    return RunWindowModule(argc, argv, window.start, window.bends);
}
