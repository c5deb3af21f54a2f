#include "CommandLine.h"

#include "BuildSettings.h"
#include "base/Texts.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>

namespace {

constexpr int UsageStatus = 2;

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QString::fromLatin1(Text::HelpOption)};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QString::fromLatin1(Text::VersionOption)};

    explicit Parser(const QStringList &arguments)
    {
        parser.setApplicationDescription(
            QString::fromLatin1(Text::Summary));
        parser.addOption(help);
        parser.addOption(version);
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

void Print(std::FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
}

std::optional<int> Answer(const Parser &p)
{
    if (p.parser.isSet(p.help)) {
        Print(stdout, Usage(p.parser));
        return 0;
    }
    if (p.parser.isSet(p.version)) {
        Print(stdout, QString::fromLatin1(Text::ProgramName) + QStringLiteral(" " HANDVIEW_VERSION "\n"));
        return 0;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> AnswerCommandLine(const QStringList &arguments)
{
    const Parser p(arguments);
    if (!p.ok) {
        const QString error = p.parser.positionalArguments().isEmpty()
            ? p.parser.errorText()
            : QString::fromLatin1(Text::UnexpectedArgument).arg(p.parser.positionalArguments().first());
        Print(stderr, QStringLiteral("%1: %2\n\n%3").arg(QString::fromLatin1(Text::ProgramName), error, Usage(p.parser)));
        return UsageStatus;
    }
    return Answer(p);
}

std::optional<int> AnswerHelpOrVersion(const QStringList &arguments)
{
    const Parser p(arguments);
    return p.ok ? Answer(p) : std::nullopt;
}
