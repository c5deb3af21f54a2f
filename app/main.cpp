/*
 * Turns the command line into an exit status: either of two argument checks may end the run early,
 * else the window loads, shows and runs the event loop.
 */
#include "BuildSettings.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "LeakCheck.h"
#include "SurfaceFormat.h"
#include "frmMain.h"

#include <QApplication>

namespace {

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes before QApplication, whose construction needs a display.
    if (const std::optional<int> status = AnswerHelpOrVersion(Arguments(argc, argv)))
        return *status;
    SetWindowFormatAsDefault();
    // The program writes no files: not even Qt's cache of compiled shaders.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    ExitQuietlyWithoutADisplay();
    QApplication app(argc, argv);
    KeepQtMessages();
    // QApplication has by now taken out Qt's own options, such as -platform.
    if (const std::optional<int> status = AnswerCommandLine(QCoreApplication::arguments()))
        return *status;
    QGuiApplication::setDesktopFileName(QStringLiteral(HANDVIEW_APP_ID));
    frmMain window;
    try {
        window.Load();
    } catch (const ProgramEnd &end) {
        CheckLeaksWhileLoaded();
        return end.status;
    }
    window.show();
    const int status = QApplication::exec();
    CheckLeaksWhileLoaded();
    // The window's non-zero status wins: 2 there and 0 from the loop give 2.
    return window.ExitStatus() != 0 ? window.ExitStatus() : status;
}
