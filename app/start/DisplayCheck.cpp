#include "DisplayCheck.h"

#include "base/ProgramLine.h"
#include "base/Texts.h"

#include <QString>
#include <QtGlobal>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    const char *file; // Qt's own static texts, alive for the whole run
    int line;
    const char *function;
    const char *category;
    QString text;
};

// What Qt said while its messages were held, in order.
std::vector<HeldMessage> &Held()
{
    static std::vector<HeldMessage> held;
    return held;
}
QtMessageHandler g_qtHandler = nullptr;

// Straight to Qt's handler: qt_message_output would abort after a fatal
// message, and the program ends with its own status.
void Show(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_qtHandler(type, context, text);
}

void ReplayHeld()
{
    for (const HeldMessage &held : std::exchange(Held(), {}))
        Show(held.type, QMessageLogContext(held.file, held.line, held.function, held.category), held.text);
}

// What Qt's platform plugins say when the connection itself fails, and the
// variable that names what they tried to reach.
const char *UnreachedDisplay()
{
    for (const HeldMessage &held : Held()) {
        if (held.text.startsWith(QLatin1String("could not connect to display")))
            return "DISPLAY";
        if (held.text.startsWith(QLatin1String("Failed to create wl_display")))
            return "WAYLAND_DISPLAY";
    }
    return nullptr;
}

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        Held().push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    if (const char *variable = UnreachedDisplay()) {
        PrintProgramLine({Text::NoDisplay, variable});
    } else {
        ReplayHeld();
        Show(type, context, text);
    }
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void ExitQuietlyWithoutADisplay()
{
    // Whoever makes Qt's warnings fatal wants to see them as they come.
    if (qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") && qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS"))
        g_qtHandler = qInstallMessageHandler(HoldOrGiveUp);
}

void StopHoldingQtMessages()
{
    if (!g_qtHandler)
        return;
    qInstallMessageHandler(g_qtHandler);
    ReplayHeld();
}

bool PlatformShowsGlWidgets()
{
    // Qt composes a GL widget with the rest of its window only where the
    // platform offers both. Whether GL itself is there is the probe's to
    // tell, with a box that such a platform can show.
    const QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    return platform->hasCapability(QPlatformIntegration::RhiBasedRendering)
        && platform->hasCapability(QPlatformIntegration::RasterGLSurface);
}
