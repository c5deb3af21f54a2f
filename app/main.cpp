#include "BuildSettings.h"
#include "LeakCheck.h"
#include "SurfaceFormat.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    SetWindowFormatAsDefault();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(HANDVIEW_APP_ID));
    frmMain window;
    try {
        window.Load();
    } catch (const ProgramEnd &end) {
        return end.status;
    }
    window.show();
    const int status = QApplication::exec();
    CheckLeaksWhileLoaded();
    return window.ExitStatus() != 0 ? window.ExitStatus() : status;
}
