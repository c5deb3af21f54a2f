#include "WindowStart.h"

#include "BuildSettings.h"
#include "DisplayCheck.h"
#include "GlWidgetPlatform.h"
#include "SurfaceFormat.h"
#include "WindowStartTexts.h"
#include "base/HeapSettings.h"
#include "base/LeakCheck.h"
#include "base/ProgramLine.h"
#include "frmMain.h"

#include <QApplication>

#include <cstdlib>

int HandviewRunWindow(int argc, char *argv[], const StartState &start, const DisplaysNamed &named,
                      const std::optional<DigitBends> &bends)
{
    HoldHeapForWindows();
    SetWindowFormatAsDefault();
    ExitQuietlyWithoutADisplay(named);
    QApplication app(argc, argv);
    StopHoldingQtMessages();
    if (!PlatformShowsGlWidgets()) {
        const QString platform = QGuiApplication::platformName();
        PrintProgramLine({QString::fromLatin1(Text::NoGlWidgets).arg(platform).toStdString()});
        return EXIT_FAILURE;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(HANDVIEW_APP_ID));
    AnimationState animation;
    frmMain window(animation, start, bends);
    if (!window.Load()) {
        CheckLeaksWhileLoaded();
        return window.ExitStatus();
    }
    window.show();
    const int status = QApplication::exec();
    CheckLeaksWhileLoaded();
    return window.ExitStatus() != 0 ? window.ExitStatus() : status;
}
