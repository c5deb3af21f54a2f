/*
 * Composes the texts of error reports and shows them in modal message boxes. ErrorReportText only
 * builds a string, so a report can be queued and shown later through ShowErrorReport; the fatal
 * and unhandled variants build and show in one call. The boxes all go through ShowBox, which
 * returns once the box has been closed.
 */
#include "ErrorReport.h"

#include "BuildSettings.h"
#include "base/ProgramError.h"
#include "base/Texts.h"

#include <QMessageBox>
#include <QString>

namespace {

std::string_view PhaseText(Phase phase)
{
    switch (phase) {
    case Phase::Initialization:
        return Text::PhaseInitialization;
    case Phase::Resizing:
        return Text::PhaseResizing;
    case Phase::Rendering:
        return Text::PhaseRendering;
    case Phase::Marker:
        return Text::PhaseMarker;
    }
    // A phase outside the cases above adds no text to the report.
    return {};
}

std::string SourceOf(const ErrorRecord &error)
{
    // An error that names no source is reported under the program's internal name.
    return error.source.value_or(HANDVIEW_INTERNAL_NAME);
}

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const std::string &title, const std::string &text)
{
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    parent);
    // exec runs an event loop of its own until the box closes, so timers and paints can be handled
    // while the caller waits here.
    box.exec();
}

} // namespace

std::string ErrorReportText(const ErrorRecord &error, Phase phase)
{
    std::string text(Text::ReportNumber);
    text += std::to_string(error.number);
    text += Text::ReportSource;
    text += SourceOf(error);
    // The phase follows the source directly, so any space between them has to come from the phase
    // text.
    text += PhaseText(phase);
    text += Text::ReportBreak;
    text += Text::ReportDescription;
    text += error.description;
    return text;
}

void ShowErrorReport(QWidget *parent, const std::string &text)
{
    ShowBox(parent, QMessageBox::NoIcon, HANDVIEW_TITLE, text);
}

void ShowFatalError(const std::string &message)
{
    // With no parent the box is a window of its own, so it does not need a main window to exist.
    ShowBox(nullptr, QMessageBox::Critical, std::string(Text::FatalTitle) + HANDVIEW_TITLE,
            std::string(Text::FatalPrefix) + message);
}

void ShowUnhandledError(const ErrorRecord &error)
{
    std::string text(Text::UnhandledNumber);
    text += std::to_string(error.number);
    text += Text::UnhandledSource;
    text += SourceOf(error);
    text += Text::UnhandledDescription;
    text += error.description;
    text += Text::UnhandledEnd;
    ShowBox(nullptr, QMessageBox::Critical, HANDVIEW_TITLE, text);
}
