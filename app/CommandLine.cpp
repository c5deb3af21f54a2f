#include "CommandLine.h"

#include "BuildSettings.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>

namespace {

constexpr int UsageStatus = 2;

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Prints this summary and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Prints the version and exits.")};

    explicit Parser(const QStringList &arguments)
    {
        parser.setApplicationDescription(
            QStringLiteral("Shows an articulated hand that closes into a fist, lit by a circling light."));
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
                                     QStringLiteral("Usage: handview"));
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
        Print(stdout, QStringLiteral("handview " HANDVIEW_VERSION "\n"));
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
            : QStringLiteral("unexpected argument '%1'").arg(p.parser.positionalArguments().first());
        Print(stderr, QStringLiteral("handview: %1\n\n%2").arg(error, Usage(p.parser)));
        return UsageStatus;
    }
    return Answer(p);
}

std::optional<int> AnswerHelpOrVersion(const QStringList &arguments)
{
    const Parser p(arguments);
    return p.ok ? Answer(p) : std::nullopt;
}
