#include "ErrorReporter.h"

#include "ErrorReport.h"
#include "base/ErrorText.h"
#include "WindowSystemBarrier.h"

#include <QWidget>

namespace {

constexpr int UnhandledErrorStatus = 2;

} // namespace

ErrorReporter::ErrorReporter(QWidget &window) : m_window(window) {}

void ErrorReporter::Report(const ErrorRecord &error, Phase phase)
{
    m_pending.push_back(ErrorReportText(error, phase));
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
    // What is drawn once the reports have closed may report again: that is
    // shown at once too.
    while (!m_reportOpen && !m_pending.empty()) {
        m_reportOpen = true;
        emit opened();
        while (!m_pending.empty()) {
            const std::string text = m_pending.front();
            m_pending.pop_front();
            ShowErrorReport(m_window.isVisible() ? &m_window : nullptr, text);
            TakeTheBoxesUncover();
        }
        m_reportOpen = false;
        emit closed();
    }
}

// A box uncovers the drawing as it moves and as it closes, and the window
// system tells so later, as exposes. They are the report's own: Qt puts the
// last frame back, and no frame is drawn for them. Drawn, a frame that fails
// again would open its report again, and so on for ever. Those of the close
// are taken here, all of them, while the report still counts as open.
void ErrorReporter::TakeTheBoxesUncover()
{
    PassWindowSystemBarrier(m_window);
}

void ErrorReporter::UnhandledError(const ErrorRecord &error)
{
    ShowUnhandledError(error);
    emit ended(UnhandledErrorStatus);
}
