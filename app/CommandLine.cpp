#include "CommandLine.h"

#include "BuildSettings.h"
#include "base/Texts.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int UsageStatus = 2;
constexpr int WriteErrorStatus = 1;

// The options that QApplication and its platform plugins take for
// themselves, with whether a value follows. Accepted here so that they reach
// Qt; hidden from the usage, which is the program's own.
struct QtOption {
    const char *name;
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},      {"qwindowtitle", true},  {"title", true},
    {"qwindowicon", true}, {"icon", true},              {"session", true},       {"style", true},
    {"stylesheet", true}, {"display", true},            {"name", true},          {"visual", true},
    {"qmljsdebugger", true}, {"reverse", false},        {"widgetcount", false},  {"testability", false},
    {"nograb", false},    {"dograb", false},            {"qdevel", false},
};

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QString::fromLatin1(Text::HelpOption)};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QString::fromLatin1(Text::VersionOption)};

    explicit Parser(const QStringList &arguments)
    {
        parser.setApplicationDescription(QString::fromLatin1(Text::Summary));
        // X11 programs spell options with one dash: -display is one word.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        for (const QtOption &qt : QtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name));
            if (qt.takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        ok = parser.parse(arguments) && parser.positionalArguments().isEmpty();
    }

    bool ok = false;
};

// The usage names the program as it is installed, however it was started.
QString Usage(const QCommandLineParser &parser)
{
    return parser.helpText().replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                                     QStringLiteral("Usage: ") + QString::fromLatin1(Text::ProgramName));
}

// The argument as typed that the parser stopped at: an option it does not
// know, or one whose value is missing.
QString Complaint(const Parser &p, const QStringList &arguments)
{
    if (p.parser.unknownOptionNames().isEmpty()) {
        if (!p.parser.positionalArguments().isEmpty())
            return QString::fromLatin1(Text::UnexpectedArgument).arg(p.parser.positionalArguments().first());
        // The one other failure: the last option wants a value.
        return QString::fromLatin1(Text::MissingValue).arg(arguments.last());
    }
    const QString unknown = p.parser.unknownOptionNames().first();
    for (const QString &argument : arguments.mid(1)) {
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        if (name == QLatin1Char('-') + unknown || name == QStringLiteral("--") + unknown)
            return QString::fromLatin1(Text::UnknownOption).arg(argument);
    }
    return QString::fromLatin1(Text::UnknownOption).arg(unknown);
}

// Prints to stdout; a text that cannot be written all ends the program with
// one line on stderr, as a write error does for the standard tools.
int PrintAnswer(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
    if (written)
        return 0;
    std::fprintf(stderr, "%s: %s%s\n", Text::ProgramName, Text::WriteError, std::strerror(errno));
    return WriteErrorStatus;
}

} // namespace

std::optional<int> AnswerCommandLine(const QStringList &arguments)
{
    const Parser p(arguments);
    if (!p.ok) {
        const QString complaint = QStringLiteral("%1: %2\n\n%3")
                                      .arg(QString::fromLatin1(Text::ProgramName), Complaint(p, arguments),
                                           Usage(p.parser));
        std::fputs(complaint.toLocal8Bit().constData(), stderr);
        return UsageStatus;
    }
    if (p.parser.isSet(p.help))
        return PrintAnswer(Usage(p.parser));
    if (p.parser.isSet(p.version))
        return PrintAnswer(QString::fromLatin1(Text::ProgramName) + QStringLiteral(" " HANDVIEW_VERSION "\n"));
    return std::nullopt;
}
