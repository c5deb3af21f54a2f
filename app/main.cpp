#include "BuildSettings.h"
#include "DisplayCheck.h"
#include "LeakCheck.h"
#include "SurfaceFormat.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    SetWindowFormatAsDefault();
    // The program writes no files: not even Qt's cache of compiled shaders.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    ExitQuietlyWithoutADisplay();
    QApplication app(argc, argv);
    KeepQtMessages();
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
    return window.ExitStatus() != 0 ? window.ExitStatus() : status;
}
