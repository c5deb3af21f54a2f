#include "ErrorReport.h"

#include "BuildSettings.h"
#include "anim/ProgramError.h"

#include <QMessageBox>
#include <QString>

namespace {

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const std::string &text)
{
    QMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

std::string ErrorReportText(const ErrorRecord &error, std::string_view phase)
{
    std::string text = "Error #";
    text += std::to_string(error.number);
    text += " has occured in ";
    text += error.source;
    text += phase;
    text += "\r\n\r\n";
    text += "Description: ";
    text += error.description;
    return text;
}

void ShowErrorReport(QWidget *parent, const std::string &text)
{
    ShowBox(parent, QMessageBox::NoIcon, QStringLiteral(HANDVIEW_TITLE), text);
}

void ShowFatalError(const std::string &message)
{
    ShowBox(nullptr, QMessageBox::Critical, QStringLiteral("Fatal Error In " HANDVIEW_TITLE),
            "Fatal Error: " + message);
}

void ShowUnhandledError(const ErrorRecord &error)
{
    ShowBox(nullptr, QMessageBox::Critical, QStringLiteral(HANDVIEW_TITLE),
            "Unhandled error #" + std::to_string(error.number) + " in " + error.source + ": "
                + error.description + "\nThe program will end.");
}
