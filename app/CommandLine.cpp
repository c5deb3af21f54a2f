/*
 * Parses the arguments and decides whether the program prints an answer, hands on a picture
 * request, refuses the call or goes on to the viewer. Parser declares the options and records
 * whether parsing succeeded; AnswerCommandLine then tests for errors, help, version and a
 * screenshot, in that order. For a screenshot, Request turns the option texts into a checked
 * PictureRequest, which goes to DrawPicture. Refusals pass through UsageError, which prints the
 * complaint with the usage and yields the status that travels back to the caller.
 */
#include "CommandLine.h"

#include "BuildSettings.h"
#include "ControlLayout.h"
#include "Picture.h"
#include "anim/Animation.h"
#include "anim/KeyFrames.h"
#include "base/Texts.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <variant>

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

// Holds the parser together with its option objects, since the same objects are used later to ask
// isSet and value.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QString::fromLatin1(Text::HelpOption)};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QString::fromLatin1(Text::VersionOption)};
    QCommandLineOption screenshot{QStringLiteral("screenshot"), QString::fromLatin1(Text::ScreenshotOption),
                                  QStringLiteral("FILE")};
    QCommandLineOption keyFrame{QStringLiteral("key-frame"), QString::fromLatin1(Text::KeyFrameOption),
                                QStringLiteral("N")};
    QCommandLineOption yaw{QStringLiteral("yaw"), QString::fromLatin1(Text::YawOption), QStringLiteral("DEG")};
    QCommandLineOption pitch{QStringLiteral("pitch"), QString::fromLatin1(Text::PitchOption),
                             QStringLiteral("DEG")};
    QCommandLineOption light{QStringLiteral("light"), QString::fromLatin1(Text::LightOption),
                             QStringLiteral("DEG")};
    QCommandLineOption size{QStringLiteral("size"), QString::fromLatin1(Text::SizeOption),
                            QStringLiteral("WIDTHxHEIGHT")};

    explicit Parser(const QStringList &arguments)
    {
        parser.setApplicationDescription(QString::fromLatin1(Text::Summary));
        // X11 programs spell options with one dash: -display is one word.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        for (const QCommandLineOption *option : {&screenshot, &keyFrame, &yaw, &pitch, &light, &size})
            parser.addOption(*option);
        for (const QtOption &qt : QtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name));
            if (qt.takesValue)
                option.setValueName(QStringLiteral("value"));
            // addOption stores a copy of the option, so the value name and the flags have to be
            // set before it.
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        // parse only records a failure, where process would print a message and end the program
        // itself. The program takes no positional arguments, so a stray word counts as a failure
        // too.
        ok = parser.parse(arguments) && parser.positionalArguments().isEmpty();
    }

    // This initializer runs before the constructor's body, so it does not overwrite the result of
    // the parse.
    bool ok = false;
};

// The usage names the program as it is installed, however it was started.
QString Usage(const QCommandLineParser &parser)
{
    // The pattern is anchored at the start of the text, so only the name in the usage line is
    // replaced and the option descriptions stay as they are.
    return parser.helpText().replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                                     QStringLiteral("Usage: ") + QString::fromLatin1(Text::ProgramName));
}

// The argument as typed that the parser stopped at: an option it does not
// know, or one whose value is missing.
QString Complaint(const Parser &p, const QStringList &arguments)
{
    // Unknown options are looked at before stray words, so with both present the option is the one
    // reported.
    if (p.parser.unknownOptionNames().isEmpty()) {
        if (!p.parser.positionalArguments().isEmpty())
            return QString::fromLatin1(Text::UnexpectedArgument).arg(p.parser.positionalArguments().first());
        // The one other failure: the last option wants a value.
        return QString::fromLatin1(Text::MissingValue).arg(arguments.last());
    }
    const QString unknown = p.parser.unknownOptionNames().first();
    for (const QString &argument : arguments.mid(1)) {
        // The parser gives the unknown name without dashes or value. Cutting at the equals sign
        // lets --foo=3 match the name foo and be shown as typed.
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
    // Cleared so that an error left by an earlier call is not printed as the reason.
    errno = 0;
    // stdout may be buffered, so a full disk can show up only at the flush; both results count.
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
    if (written)
        return 0;
    std::fprintf(stderr, "%s: %s%s\n", Text::ProgramName, Text::WriteError, std::strerror(errno));
    return WriteErrorStatus;
}

int UsageError(const Parser &p, const QString &complaint)
{
    // One call fills in all three texts, so a %1 or %2 that the user typed and the complaint
    // quotes is not replaced in its turn.
    const QString text = QStringLiteral("%1: %2\n\n%3")
                             .arg(QString::fromLatin1(Text::ProgramName), complaint, Usage(p.parser));
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return UsageStatus;
}

// A whole number written in digits alone, within [lowest, highest].
std::optional<int> Whole(const QString &text, int lowest, int highest)
{
    // Nine digits give at most 999999999, which fits an int, so toInt cannot overflow. A sign or
    // an empty text does not match, while leading zeros do: 007 is read as 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The picture's request from the options, or the usage error's status.
std::variant<PictureRequest, int> Request(const Parser &p)
{
    PictureRequest request;
    request.file = p.parser.value(p.screenshot);
    // Options that are not given keep these starting values.
    request.state = {.CurrentKeyFrame = 0, .LightAngle = 0, .Yaw = StartYaw, .Pitch = 0};
    request.width = ControlLayout::ClientAreaAtCreation.width();
    request.height = ControlLayout::ClientAreaAtCreation.height();
    struct Angle {
        const QCommandLineOption &option;
        int highest;
        int &value;
    };
    // Each row ties an option to its highest value, inclusive, and by reference to the field of
    // request that it fills, so writing to the row changes the request itself. Key frames go up to
    // 7 and the light up to 359. The rows are checked in this order, not in the order typed, so of
    // several bad values the one in the earliest row is reported.
    const Angle angles[] = {{p.keyFrame, KeyFrameCount - 1, request.state.CurrentKeyFrame},
                            {p.yaw, ControlLayout::SliderMaximum, request.state.Yaw},
                            {p.pitch, ControlLayout::SliderMaximum, request.state.Pitch},
                            {p.light, FullOrbit - 1, request.state.LightAngle}};
    for (const Angle &angle : angles) {
        if (!p.parser.isSet(angle.option))
            continue;
        const QString text = p.parser.value(angle.option);
        const std::optional<int> value = Whole(text, 0, angle.highest);
        if (!value)
            return UsageError(p, QString::fromLatin1(Text::BadValue)
                                     .arg(text, QStringLiteral("--") + angle.option.names().first()));
        angle.value = *value;
    }
    if (p.parser.isSet(p.size)) {
        const QString text = p.parser.value(p.size);
        const QStringList sides = text.split(QLatin1Char('x'));
        // 640x480 splits into two sides; 640 alone gives one and 1x2x3 gives three, and both are
        // refused. The bound 1 << 30 is 1073741824, more than nine digits can write, so the digit
        // limit in Whole takes effect first.
        const std::optional<int> width = sides.size() == 2 ? Whole(sides[0], 1, 1 << 30) : std::nullopt;
        const std::optional<int> height = sides.size() == 2 ? Whole(sides[1], 1, 1 << 30) : std::nullopt;
        if (!width || !height)
            return UsageError(p, QString::fromLatin1(Text::BadValue).arg(text, QStringLiteral("--size")));
        request.width = *width;
        request.height = *height;
    }
    return request;
}

} // namespace

std::optional<int> AnswerCommandLine(const QStringList &arguments)
{
    const Parser p(arguments);
    if (!p.ok)
        return UsageError(p, Complaint(p, arguments));
    // Help and version are answered before the option values are looked at, so --help --yaw=abc
    // prints the usage and no complaint.
    if (p.parser.isSet(p.help))
        return PrintAnswer(Usage(p.parser));
    if (p.parser.isSet(p.version))
        return PrintAnswer(QString::fromLatin1(Text::ProgramName) + QStringLiteral(" " HANDVIEW_VERSION "\n"));
    if (!p.parser.isSet(p.screenshot)) {
        // These options describe a picture, so without --screenshot they are a usage error;
        // otherwise the viewer would start and silently ignore them.
        for (const QCommandLineOption *option : {&p.keyFrame, &p.yaw, &p.pitch, &p.light, &p.size})
            if (p.parser.isSet(*option))
                return UsageError(p, QString::fromLatin1(Text::NeedsScreenshot)
                                         .arg(QStringLiteral("--") + option->names().first()));
        return std::nullopt;
    }
    const std::variant<PictureRequest, int> request = Request(p);
    // An int in the variant is the status of a usage error that Request has already printed.
    if (const int *status = std::get_if<int>(&request))
        return *status;
    return DrawPicture(std::get<PictureRequest>(request));
}
