#include "DisplayCheck.h"

#include "DisplayReach.h"
#include "WindowStartTexts.h"
#include "base/ProgramLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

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
std::vector<HeldMessage> &HeldMessages()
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
    for (const HeldMessage &held : std::exchange(HeldMessages(), {}))
        Show(held.type, QMessageLogContext(held.file, held.line, held.function, held.category), held.text);
}

// What Qt is asked to start: the platforms it tries in turn, and the X
// display named by -display (none: $DISPLAY).
struct DisplaysAsked {
    QList<QByteArray> platforms;
    QByteArray xDisplay;
};
DisplaysAsked &Asked()
{
    static DisplaysAsked asked;
    return asked;
}

// The platforms Qt tries, in order: those -platform or QT_QPA_PLATFORM
// name, or else a Wayland session's compositor and then X, where Debian's
// Qt starts when nothing else is named. Each without its options.
QList<QByteArray> PlatformsTried(const QByteArray &platform)
{
    const QByteArray named = platform.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : platform;
    QList<QByteArray> platforms;
    if (named.isEmpty()) {
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
            platforms << "wayland";
        platforms << "xcb";
    }
    for (const QByteArray &each : named.split(';'))
        if (!each.isEmpty())
            platforms << each.split(':').constFirst();
    return platforms;
}

// The variable naming the display that platform connects to, where that
// display does not answer; none for a platform that needs no display, or
// whose display answered and so failed for another reason.
const char *UnansweredDisplay(const QByteArray &platform)
{
    if (platform == "xcb")
        return XServerAnswers(Asked().xDisplay) ? nullptr : "DISPLAY";
    if (platform.startsWith("wayland"))
        return WaylandCompositorAnswers() ? nullptr : "WAYLAND_DISPLAY";
    return nullptr;
}

// Once no platform could start: the variable naming the first display
// tried, where every platform tried failed for want of its display.
const char *UnreachedDisplay()
{
    const char *first = nullptr;
    for (const QByteArray &platform : Asked().platforms) {
        const char *variable = UnansweredDisplay(platform);
        if (!variable)
            return nullptr;
        if (!first)
            first = variable;
    }
    return first;
}

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        HeldMessages().push_back({type, context.file, context.line, context.function, context.category, text});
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

void ExitQuietlyWithoutADisplay(const DisplaysNamed &named)
{
    // Whoever makes Qt's warnings fatal wants to see them as they come.
    if (!qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") || !qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS"))
        return;
    Asked() = {PlatformsTried(named.platform), named.xDisplay};
    g_qtHandler = qInstallMessageHandler(HoldOrGiveUp);
}

void StopHoldingQtMessages()
{
    if (!g_qtHandler)
        return;
    qInstallMessageHandler(g_qtHandler);
    ReplayHeld();
}
