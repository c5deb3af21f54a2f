/*
 * Swaps in a Qt message handler that stores messages in g_held while the application starts.
 * ExitQuietlyWithoutADisplay installs it and saves the earlier handler in g_qtHandler;
 * KeepQtMessages, to be called after it, restores that one and replays the stored messages in
 * order. A fatal message ends the holding at once.
 */
#include "DisplayCheck.h"

#include "base/Texts.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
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

std::vector<HeldMessage> g_held;
QtMessageHandler g_qtHandler = nullptr;

void ReplayHeld()
{
    // The list is emptied before the replay, so a later replay does not show the same messages
    // again.
    for (const HeldMessage &held : std::exchange(g_held, {}))
        qt_message_output(held.type, QMessageLogContext(held.file, held.line, held.function, held.category),
                          held.text);
}

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        g_held.push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    if (!text.contains(QLatin1String("platform plugin"))) {
        // qt_message_output goes through the installed handler, so the earlier one is put back
        // first; otherwise the replay would be held again.
        qInstallMessageHandler(g_qtHandler);
        ReplayHeld();
        qt_message_output(type, context, text);
        return;
    }
    const bool wayland = qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("wayland"));
    std::fprintf(stderr, "%s: %s%s\n", Text::ProgramName, Text::NoDisplay,
                 wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    // Returning from a fatal message would let Qt abort; _Exit ends at once, without static
    // destructors or exit handlers.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void ExitQuietlyWithoutADisplay()
{
    g_qtHandler = qInstallMessageHandler(HoldOrGiveUp);
}

void KeepQtMessages()
{
    qInstallMessageHandler(g_qtHandler);
    ReplayHeld();
}
