#pragma once

#include "base/ProgramError.h"

#include <QObject>

#include <deque>
#include <exception>
#include <string>

class QWidget;

// The window's error reports, shown one at a time in order, and the guard
// that makes an event handler safe to connect.
class ErrorReporter final : public QObject, public ErrorSink {
    Q_OBJECT

public:
    // Reports are shown over window while it is visible.
    explicit ErrorReporter(QWidget &window);

    // Queued: shown by the handler that raised it once it is done, or else
    // from the event loop, never inside a paint.
    void Report(const ErrorRecord &error, Phase phase) override;
    // Shows the reports waiting, one at a time, unless one is open already.
    void ShowPendingReports();

    // An event handler made safe to connect: it shows the reports it raised
    // when it is done, and an error it lets through ends the program
    // (ended) and never crosses Qt's event loop.
    template <typename Handler>
    auto Handled(Handler handler)
    {
        return [this, handler]() noexcept { Run(handler); };
    }
    // Runs one handler so, now.
    template <typename Handler>
    void Run(const Handler &handler) noexcept
    {
        if (Guard(handler))
            ShowPendingReports();
    }
    // Runs one handler so, now, showing nothing: the unload's.
    template <typename Handler>
    void Handle(Handler handler) noexcept
    {
        Guard(handler);
    }

signals:
    // A report opens: nothing may be drawn until closed.
    void opened();
    // The last report waiting has closed.
    void closed();
    // An error that no routine handled ends the program with status.
    void ended(int status);

private:
    template <typename Handler>
    bool Guard(const Handler &handler) noexcept
    {
        try {
            handler();
            return true;
        } catch (const ProgramError &error) {
            UnhandledError(error.record());
        } catch (const std::exception &error) {
            UnhandledError({0, std::nullopt, error.what()});
        }
        return false;
    }
    void UnhandledError(const ErrorRecord &error);

    QWidget &m_window;
    bool m_reportOpen = false;
    bool m_showQueued = false;
    std::deque<std::string> m_pending;
};
