/*
 * Stores reports as finished text and shows them from a queued call or at the end of a guarded
 * handler, whichever comes first. m_showQueued keeps queued calls to one at a time, and
 * m_reportOpen keeps a second box from opening over the first.
 */
#include "ErrorReporter.h"

#include "ErrorReport.h"
#include "base/ErrorText.h"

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
                // Cleared before showing, so that an error reported while a box is open can queue
                // a call again.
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
            // Taken off before the box opens, because the box's event loop may add further
            // reports; the inner loop then shows those too.
            m_pending.pop_front();
            ShowErrorReport(m_window.isVisible() ? &m_window : nullptr, text);
        }
        m_reportOpen = false;
        emit closed();
    }
}

void ErrorReporter::UnhandledError(const ErrorRecord &error)
{
    ShowUnhandledError(error);
    // Emitted after the box has closed, so the user has read the error before the program is told
    // to end.
    emit ended(UnhandledErrorStatus);
}
