#include "ErrorReporter.h"

#include "ErrorReport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace {

constexpr int UnhandledErrorStatus = 2;

} // namespace

ErrorReporter::ErrorReporter(QWidget &window, std::function<void()> drawAgain)
    : m_window(window), m_drawAgain(std::move(drawAgain))
{
}

bool ErrorReporter::Enter(Lifecycle state)
{
    if (m_state == Lifecycle::Unloaded || (m_state == Lifecycle::Ending && state != Lifecycle::Unloaded)
        || (state == Lifecycle::Starting && m_state != Lifecycle::AwaitingContext))
        return false;
    m_state = state;
    return true;
}

void ErrorReporter::Report(const ErrorRecord &error, Phase phase)
{
    m_pending.push_back(ErrorReportText(error, phase));
    // A report never opens inside a paint: it waits for the event loop
    // unless the handler that drew shows it first.
    if (!m_showQueued) {
        m_showQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_showQueued = false;
                ShowPendingReports();
            },
            Qt::QueuedConnection);
    }
}

void ErrorReporter::ShowPendingReports()
{
    if (m_reportOpen || m_pending.empty())
        return;
    m_reportOpen = true;
    while (!m_pending.empty()) {
        const std::string text = m_pending.front();
        m_pending.pop_front();
        ShowErrorReport(m_window.isVisible() ? &m_window : nullptr, text);
        TakeTheBoxesUncover();
    }
    m_reportOpen = false;
    // A resize while a report waited left the surface without a picture.
    if (m_frameMissed) {
        m_frameMissed = false;
        m_drawAgain();
    }
}

// A box uncovers the drawing as it moves and as it closes, and the window
// system tells so later, as exposes. They are the report's own: Qt puts the
// last frame back, and no frame is drawn for them. Drawn, a frame that fails
// again would open its report again, and so on for ever. Those of the close
// are taken here, while the report still counts as open.
void ErrorReporter::TakeTheBoxesUncover()
{
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ErrorReporter::FrameMissed()
{
    if (m_reportOpen)
        m_frameMissed = true;
}

void ErrorReporter::FatalError(const std::string &message)
{
    const bool inGlCallback = m_state == Lifecycle::Starting;
    m_exitStatus = EXIT_FAILURE;
    Enter(Lifecycle::Ending);
    if (inGlCallback) {
        // No box inside Qt's GL callbacks: end once the callback is over,
        // drawing nothing until then.
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                ShowFatalError(message);
                EndProgram(EXIT_FAILURE);
            },
            Qt::QueuedConnection);
    } else {
        ShowFatalError(message);
        EndProgram(EXIT_FAILURE);
    }
    throw ProgramEnd{EXIT_FAILURE};
}

void ErrorReporter::UnhandledError(const ErrorRecord &error)
{
    ShowUnhandledError(error);
    EndProgram(UnhandledErrorStatus);
}

void ErrorReporter::EndProgram(int status)
{
    m_exitStatus = status;
    Enter(Lifecycle::Ending);
    m_window.close();
    // Outside any event loop (a load step failing before exec), exit() would
    // end nothing now and would mark the thread to quit, so that the next
    // loop, the application's or a wait's, returned at once. The status
    // reaches main through ExitStatus instead.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(status);
}
