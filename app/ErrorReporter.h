#pragma once

#include "base/ProgramError.h"

#include <QObject>

#include <deque>
#include <exception>
#include <functional>
#include <string>

class QWidget;

// Thrown by FatalError to end the program from wherever it was called.
struct ProgramEnd {
    int status;
};

// The window's life from creation to unload, its error reports and the ways
// the program ends: by a fatal error, by an error no routine handled, or by
// the window being closed.
class ErrorReporter final : public QObject, public ErrorSink {
    Q_OBJECT

public:
    enum class Lifecycle {
        Loading,         // created, through the load event, before the GL context exists
        AwaitingContext, // the pixel format is set; Qt has yet to make the context
        Starting,        // the load steps that need the context, inside Qt's GL callback
        Running,
        Ending,          // an error ends the program
        Unloaded,        // the unload handler has run
    };

    // drawAgain draws a frame once a report is dismissed, if one fell due.
    ErrorReporter(QWidget &window, std::function<void()> drawAgain);

    Lifecycle State() const { return m_state; }
    // While a report is open nothing is drawn, whatever the state.
    bool ReportOpen() const { return m_reportOpen; }
    bool CanDraw() const { return m_state == Lifecycle::Running && !m_reportOpen; }
    // The status the program ends with; 0 unless it was ended by an error.
    int ExitStatus() const { return m_exitStatus; }

    // Every change of state: false, changing nothing, where the window's life
    // cannot go there. Nothing comes after the unload (entered once), an end
    // stays an end, and the steps that need the context start only from
    // AwaitingContext.
    bool Enter(Lifecycle state);

    void Report(const ErrorRecord &error, Phase phase) override;
    // Shows the reports waiting, one at a time, unless one is open already.
    void ShowPendingReports();
    // A frame fell due while a report was open.
    void FrameMissed();

    [[noreturn]] void FatalError(const std::string &message);

    // An event handler made safe to connect: an error it lets through ends
    // the program and never crosses Qt's event loop.
    template <typename Handler>
    auto Handled(Handler handler)
    {
        return [this, handler]() noexcept {
            try {
                handler();
            } catch (const ProgramError &error) {
                UnhandledError(error.record());
            } catch (const std::exception &error) {
                UnhandledError({0, std::nullopt, error.what()});
            }
        };
    }
    // Runs one handler so, now.
    template <typename Handler>
    void Handle(Handler handler) noexcept
    {
        Handled(handler)();
    }

private:
    void UnhandledError(const ErrorRecord &error);
    void EndProgram(int status);
    void TakeTheBoxesUncover();

    QWidget &m_window;
    std::function<void()> m_drawAgain;
    Lifecycle m_state = Lifecycle::Loading;
    bool m_reportOpen = false;
    int m_exitStatus = 0;
    bool m_showQueued = false;
    bool m_frameMissed = false;
    std::deque<std::string> m_pending;
};
