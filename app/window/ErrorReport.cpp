/*
 * Words failures and shows them in modal boxes. Three functions choose the title, icon and text,
 * and ShowBox does the showing for them. Each returns once the user has closed the box, so the
 * caller waits.
 */
#include "ErrorReport.h"

#include "BuildSettings.h"
#include "WindowTexts.h"
#include "base/ErrorText.h"
#include "base/ProgramLine.h"

#include <QMessageBox>
#include <QString>


namespace {

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const std::string &title, const std::string &text)
{
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    parent);
    // Runs an event loop of its own: timers and paints go on, and handlers may run again, before
    // this returns.
    box.exec();
}

} // namespace

void ShowErrorReport(QWidget *parent, const std::string &text)
{
    ShowBox(parent, QMessageBox::NoIcon, HANDVIEW_TITLE, text);
}

void ShowFatalError(const std::string &message)
{
    // Also for whoever started the program from a terminal or reads a
    // launcher's log: the box's text as one line.
    PrintProgramLine({Text::FatalPrefix, message});
    ShowBox(nullptr, QMessageBox::Critical, std::string(Text::FatalTitle) + HANDVIEW_TITLE,
            std::string(Text::FatalPrefix) + message);
}

// The parts are joined with nothing between them, so any spaces or line breaks must be in the Text
// pieces.
void ShowUnhandledError(const ErrorRecord &error)
{
    std::string text(Text::UnhandledNumber);
    text += std::to_string(error.number);
    text += Text::UnhandledSource;
    text += ErrorSource(error);
    text += Text::UnhandledDescription;
    text += error.description;
    text += Text::UnhandledEnd;
    ShowBox(nullptr, QMessageBox::Critical, HANDVIEW_TITLE, text);
}
