#include "CommandLine.h"

#include "BuildSettings.h"
#include "Colour.h"
#include "PictureRules.h"
#include "LandmarksFile.h"
#include "PoseFile.h"
#include "QuotedName.h"
#include "StartTexts.h"
#include "anim/Animation.h"
#include "anim/KeyFrames.h"
#include "base/ProgramLine.h"
#include "base/Texts.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int WriteErrorStatus = 1;

// A whole number written in digits alone, within [lowest, highest].
bool SetWhole(const QString &text, int lowest, int highest, int &value)
{
    // One rule for every number: decimal digits, as many leading zeros as
    // typed; more than nine others lie beyond every range. Anchored at the
    // very end: "$" would also match before a final newline.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("0*([0-9]{1,9})")));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch())
        return false;
    const int whole = match.captured(1).toInt();
    if (whole < lowest || whole > highest)
        return false;
    value = whole;
    return true;
}

// Degrees, whole or with decimals under the same rule (digits, then a point
// and digits), within [lowest, highest], or below highest when open.
bool SetDegrees(const QString &text, double lowest, double highest, bool open, double &value)
{
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("0*([0-9]{1,9}(\\.[0-9]{1,9})?)")));
    const QRegularExpressionMatch match = decimal.match(text);
    if (!match.hasMatch())
        return false;
    const double degrees = match.captured(1).toDouble();
    if (degrees < lowest || degrees > highest || (open && degrees == highest))
        return false;
    value = degrees;
    return true;
}

// What an option answers to its value: nothing when it takes it, else the
// line that refuses it (Text::NotTaken and the others beside it), as
// base/Failure.h tells.
using Refusal = const char *;
constexpr Refusal Taken = nullptr;

Refusal Unless(bool taken)
{
    return taken ? Taken : Text::NotTaken;
}

// A turn through degrees, FROM:TO:STEP, each part a number of degrees up to
// highest: the series from FROM by STEP up to but not including TO.
Refusal SetTurn(const QString &text, double highest, Series::Kind kind, PictureRequest &request)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    double from = 0, to = 0, step = 0;
    if (parts.size() != 3 || !SetDegrees(parts[0], 0, highest, false, from)
        || !SetDegrees(parts[1], 0, highest, false, to) || !SetDegrees(parts[2], 0, highest, false, step))
        return Text::NotATurn;
    const long long frames = DegreeFrameCount(from, to, step);
    if (frames == 0)
        return Text::NotATurn;
    if (frames > MostFrames)
        return Text::TooManyFrames;
    request.series.kind = kind;
    request.series.from = from;
    request.series.to = to;
    request.series.step = step;
    return Taken;
}

// Degrees, or a turn through them for a series.
Refusal SetAngle(const QString &text, double highest, bool open, Series::Kind kind, double &value,
                 PictureRequest &request)
{
    if (text.contains(QLatin1Char(':')))
        return SetTurn(text, highest, kind, request);
    // A number in another form (1e2, 3,5) is refused as such, not as if it
    // were out of range.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")));
    if (!number.match(text).hasMatch())
        return Text::NotDegrees;
    return Unless(SetDegrees(text, 0, highest, open, value));
}

// A key frame counted from 1, as the drawing's description and the
// announcements count; FIRST-LAST for a series of them.
Refusal SetKeyFrames(const QString &text, PictureRequest &request)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    int first = 0, last = 0;
    if (parts.size() > 2 || !SetWhole(parts[0], 1, KeyFrameCount, first)
        || !SetWhole(parts.back(), 1, KeyFrameCount, last))
        return Text::NotTaken;
    request.state.CurrentKeyFrame = first - 1;
    if (parts.size() == 2) {
        request.series.kind = Series::Kind::KeyFrames;
        request.series.firstKeyFrame = first - 1;
        request.series.lastKeyFrame = last - 1;
    }
    return Taken;
}

Refusal SetSize(const QString &text, PictureRequest &request)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    int width = 0;
    int height = 0;
    if (sides.size() != 2 || !SetWhole(sides[0], 1, 1 << 30, width) || !SetWhole(sides[1], 1, 1 << 30, height))
        return Text::NotTaken;
    request.width = width;
    request.height = height;
    return Taken;
}

// A colour as #RRGGBB or #RGB, by its name (SVG's, in any case), or no
// colour: transparent, or none as ImageMagick says it. Some tools read
// more, refused here: #AARRGGBB, since others read eight digits as
// #RRGGBBAA and the one value would be two colours; nine and twelve
// digits, which say no more in eight bits a channel; and names with spaces
// or tabs, which some read as if they were not there.
Refusal SetBackground(const QString &text, PictureRequest &request)
{
    const std::optional<Colour> background = ColourNamed(text.toStdString());
    if (!background)
        return Text::NotTaken;
    request.background = background;
    return Taken;
}

// Sets what the option's value gives the picture.
using Setter = Refusal (*)(const QString &value, PictureRequest &request);

// What an option does: answers at once, asks for the picture, sets the
// state shown (of the picture, or of the window at its start), sets what
// the picture shows (and goes only with the picture), or sets how a series
// is shown (and goes only with a series), or sets what the scene file holds
// (and goes only with it).
enum class Role { Help, Version, Picture, Export, StateSetting, PictureSetting, SeriesSetting, ExportSetting };

// The program's own options, in the order the usage lists them. A new one is
// a row here; its value goes into the picture's request by its setter.
struct Option {
    const char *name;
    const char *shortName; // or nullptr
    const char *valueName; // nullptr: it takes no value
    const char *help;
    Role role;
    Setter set;
    // What a refused value is not, in the line that refuses it.
    const char *accepted = nullptr;
};
constexpr Option Options[] = {
    {"help", "h", nullptr, Text::HelpOption, Role::Help, nullptr},
    {"version", "v", nullptr, Text::VersionOption, Role::Version, nullptr},
    {"screenshot", nullptr, "FILE", Text::ScreenshotOption, Role::Picture,
     [](const QString &value, PictureRequest &request) {
         request.file = value;
         return Taken;
     }},
    {"export", nullptr, "FILE", Text::ExportOption, Role::Export, nullptr},
    {"rig", nullptr, nullptr, Text::RigOption, Role::ExportSetting, nullptr},
    {"key-frame", nullptr, "N", Text::KeyFrameOption, Role::StateSetting, SetKeyFrames,
     "a key frame within 1 to 8, nor FIRST-LAST of them"},
    {"yaw", nullptr, "DEG", Text::YawOption, Role::StateSetting,
     [](const QString &value, PictureRequest &request) {
         return SetAngle(value, SliderMaximum, false, Series::Kind::Yaw, request.state.Yaw, request);
     },
     "within 0 to 360"},
    {"pitch", nullptr, "DEG", Text::PitchOption, Role::StateSetting,
     [](const QString &value, PictureRequest &request) {
         return SetAngle(value, SliderMaximum, false, Series::Kind::Pitch, request.state.Pitch,
                         request);
     },
     "within 0 to 360"},
    {"light", nullptr, "DEG", Text::LightOption, Role::StateSetting,
     [](const QString &value, PictureRequest &request) {
         return SetAngle(value, FullOrbit, true, Series::Kind::Light, request.state.LightAngle, request);
     },
     "within 0 up to but not including 360"},
    {"cycle", nullptr, nullptr, Text::CycleOption, Role::PictureSetting,
     [](const QString &, PictureRequest &request) {
         request.series.kind = Series::Kind::Cycle;
         return Taken;
     }},
    {"delay", nullptr, "MS", Text::DelayOption, Role::SeriesSetting,
     [](const QString &value, PictureRequest &request) {
         return Unless(SetWhole(value, 10, 60000, request.series.delay));
     },
     "within 10 to 60000"},
    {"size", nullptr, "WIDTHxHEIGHT", Text::SizeOption, Role::PictureSetting, SetSize,
     "WIDTHxHEIGHT, each side 1 or more"},
    {"background", nullptr, "COLOUR", Text::BackgroundOption, Role::PictureSetting, SetBackground,
     "#RRGGBB, #RGB, a colour's name, transparent or none"},
    {"samples", nullptr, "N", Text::SamplesOption, Role::PictureSetting,
     [](const QString &value, PictureRequest &request) {
         // One sample a pixel would smooth nothing.
         return Unless(SetWhole(value, 0, 16, request.samples) && request.samples != 1);
     },
     "within 2 to 16"},
    // Read once the key frame is known, which gives the joints it leaves out.
    {"pose", nullptr, "FILE", Text::PoseOption, Role::StateSetting, nullptr},
    {"landmarks", nullptr, "FILE", Text::LandmarksOption, Role::StateSetting, nullptr},
    {"force", nullptr, nullptr, Text::ForceOption, Role::PictureSetting,
     [](const QString &, PictureRequest &request) {
         request.toTerminal = true;
         return Taken;
     }},
    {"joints", nullptr, nullptr, Text::JointsOption, Role::PictureSetting,
     [](const QString &, PictureRequest &request) {
         request.state.Joints = std::max(request.state.Joints, JointView::Shown);
         return Taken;
     }},
    {"labels", nullptr, nullptr, Text::LabelsOption, Role::PictureSetting,
     [](const QString &, PictureRequest &request) {
         request.state.Joints = JointView::Labelled;
         return Taken;
     }},
    {"fit", nullptr, nullptr, Text::FitOption, Role::PictureSetting,
     [](const QString &, PictureRequest &request) {
         request.fit = true;
         return Taken;
     }},
};

// What goes with --export: the state and the camera's aspect, as for one
// picture. The rest (a series, its delay, smoothing, a background) has no
// meaning in a scene file.
constexpr const char *ExportSettings[] = {"rig", "key-frame", "yaw", "pitch", "light", "size",
                                          "pose", "landmarks", "cycle", "force", "fit"};

bool GoesWithExport(const Option &option)
{
    if (option.role == Role::Export)
        return true;
    for (const char *name : ExportSettings)
        if (std::strcmp(option.name, name) == 0)
            return true;
    return false;
}

// The options that QApplication and its platform plugins take for
// themselves, with whether a value follows. Accepted here so that they reach
// Qt; hidden from the usage, which is the program's own. Qt's own parser
// cannot be asked for them: it reads them only while the application is
// made, which needs the display that pictures and answers do without.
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

QCommandLineOption ParserOption(const Option &option)
{
    QStringList names{QString::fromLatin1(option.name)};
    if (option.shortName)
        names.prepend(QString::fromLatin1(option.shortName));
    QCommandLineOption parsed(names, QString::fromLatin1(option.help));
    if (option.valueName)
        parsed.setValueName(QString::fromLatin1(option.valueName));
    return parsed;
}

QString Typed(const Option &option)
{
    return QStringLiteral("--") + QString::fromLatin1(option.name);
}

// Whether a value follows the option of that name, if it is one we know.
std::optional<bool> TakesValue(const QString &name)
{
    for (const Option &option : Options)
        if (name == QLatin1String(option.name) || (option.shortName && name == QLatin1String(option.shortName)))
            return option.valueName != nullptr;
    for (const QtOption &qt : QtOptions)
        if (name == QLatin1String(qt.name))
            return qt.takesValue;
    return std::nullopt;
}

// An option as it was typed, up to "--": the argument, the name it gives
// (without its dashes and value), and the bytes of its value, typed after
// "=" or as the next argument where the option takes one.
struct TypedOption {
    QString argument;
    QString name;
    bool joined = false; // its value after "=", in the one argument
    bool missing = false; // it takes a value, and none follows
    QByteArray value;
};

// The arguments read once, as the parser reads them: each option with its
// value's bytes, which the parser's text cannot give back where they are
// not UTF-8.
std::vector<TypedOption> TypedOptions(const QByteArrayList &bytes)
{
    std::vector<TypedOption> typed;
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        const QByteArray &argument = bytes[i];
        if (argument == "--")
            break;
        if (!argument.startsWith('-') || argument == "-")
            continue;
        const qsizetype equals = argument.indexOf('=');
        TypedOption option{QString::fromLocal8Bit(argument), {}, equals >= 0, false, {}};
        option.name = option.argument.section(QLatin1Char('='), 0, 0).mid(argument.startsWith("--") ? 2 : 1);
        if (option.joined)
            option.value = argument.mid(equals + 1);
        else if (TakesValue(option.name) == true) {
            option.missing = i + 1 == bytes.size();
            if (!option.missing)
                option.value = bytes[++i];
        }
        typed.push_back(std::move(option));
    }
    return typed;
}

class CommandLine {
public:
    explicit CommandLine(const QByteArrayList &bytes) : m_typed(TypedOptions(bytes))
    {
        QStringList arguments;
        for (const QByteArray &argument : bytes)
            arguments << QString::fromLocal8Bit(argument);
        m_parser.setApplicationDescription(QString::fromLatin1(Text::Summary));
        // X11 programs spell options with one dash: -display is one word.
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const Option &option : Options)
            m_parser.addOption(ParserOption(option));
        for (const QtOption &qt : QtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name));
            if (qt.takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            m_parser.addOption(option);
        }
        m_parsed = m_parser.parse(arguments) && m_parser.positionalArguments().isEmpty();
    }

    Decision Decide() const
    {
        if (!m_parsed)
            return UsageError(Complaint());
        bool picture = false;
        bool exported = false;
        for (const Option &option : Options) {
            if (!IsSet(option))
                continue;
            switch (option.role) {
            case Role::Help:
                return Answer{Answer::Stream::Output, Usage(), 0};
            case Role::Version:
                return Answer{Answer::Stream::Output,
                              QString::fromLatin1(Text::ProgramName) + QStringLiteral(" " HANDVIEW_VERSION "\n")
                                  + QString::fromLatin1(Text::VersionNotice),
                              0};
            case Role::Picture:
                picture = true;
                break;
            case Role::Export:
                exported = true;
                break;
            case Role::StateSetting:
            case Role::PictureSetting:
            case Role::SeriesSetting:
            case Role::ExportSetting:
                break;
            }
        }
        if (exported)
            return ExportDecision();
        return picture ? PictureDecision() : WindowDecision();
    }

private:
    bool IsSet(const Option &option) const { return m_parser.isSet(QString::fromLatin1(option.name)); }
    QString Value(const Option &option) const { return m_parser.value(QString::fromLatin1(option.name)); }

    // The window starts in the state asked, in whole degrees as its sliders
    // and its light keep them; a series is a picture's alone.
    Decision WindowDecision() const
    {
        PictureRequest asked;
        asked.state = StartFrame;
        for (const Option &option : Options) {
            if (!IsSet(option))
                continue;
            if (option.role == Role::ExportSetting)
                return UsageError(QString::fromLatin1(Text::NeedsExport).arg(Typed(option)));
            if (option.role == Role::PictureSetting || option.role == Role::SeriesSetting)
                return UsageError(
                    QString::fromLatin1(GoesWithExport(option) ? Text::NeedsScreenshotOrExport : Text::NeedsScreenshot)
                        .arg(Typed(option)));
            if (option.role != Role::StateSetting || !option.set)
                continue;
            const QString value = Value(option);
            if (const Refusal refusal = option.set(value, asked))
                return UsageError(Refused(refusal, option, value));
            if (asked.series.kind != Series::Kind::None)
                return UsageError(Refused(Text::SeriesNeedsScreenshot, option, value));
            if (!InWholeDegrees(asked.state))
                return UsageError(Refused(Text::WholeDegreesInTheWindow, option, value));
            if (std::fmod(asked.state.LightAngle, LightStep) != 0)
                return UsageError(Refused(Text::LightOffItsCircle, option, value));
        }
        if (std::optional<Answer> refused = ReadPose(asked.state))
            return *refused;
        return RunWindow{{.keyFrame = asked.state.CurrentKeyFrame,
                          .yaw = int(asked.state.Yaw),
                          .pitch = int(asked.state.Pitch),
                          .lightAngle = int(asked.state.LightAngle)},
                         {QtValue("platform"), QtValue("display")},
                         asked.state.Bends};
    }

    // The option that gives a pose of its own, if one does.
    std::optional<QString> PoseGiven() const
    {
        for (const char *name : {"pose", "landmarks"})
            if (m_parser.isSet(QString::fromLatin1(name)))
                return QStringLiteral("--") + QString::fromLatin1(name);
        return std::nullopt;
    }

    // The pose file's bends in the state, each joint it leaves out as the
    // state's key frame has it, or the pose its landmarks fit, told how
    // closely; a file that is neither is the answer.
    std::optional<Answer> ReadPose(FrameInput &state) const
    {
        const QString pose = QStringLiteral("pose");
        const QString landmarks = QStringLiteral("landmarks");
        if (m_parser.isSet(pose) && m_parser.isSet(landmarks))
            return UsageError(QString::fromLatin1(Text::OnePose));
        if (m_parser.isSet(pose)) {
            const std::variant<DigitBends, QString> read = ReadPoseFile(m_parser.value(pose), state.CurrentKeyFrame);
            if (const QString *refused = std::get_if<QString>(&read))
                return LineRefusal(refused->toStdString());
            state.Bends = std::get<DigitBends>(read);
            return std::nullopt;
        }
        if (!m_parser.isSet(landmarks))
            return std::nullopt;
        const std::variant<FittedLandmarks, QString> read = ReadLandmarksFile(m_parser.value(landmarks));
        if (const QString *refused = std::get_if<QString>(&read))
            return LineRefusal(refused->toStdString());
        const FittedLandmarks &fitted = std::get<FittedLandmarks>(read);
        PrintProgramLine({fitted.report.toStdString()});
        state.Bends = fitted.bends;
        return std::nullopt;
    }

    static_assert(LightStep == 20, "the refusal of a light off its circle names the step");

    static bool InWholeDegrees(const FrameInput &state)
    {
        return std::trunc(state.Yaw) == state.Yaw && std::trunc(state.Pitch) == state.Pitch
            && std::trunc(state.LightAngle) == state.LightAngle;
    }

    // What the window shows first, at its first size, changed by each
    // option set; the option that makes a series is noted. A value refused
    // is the answer.
    std::optional<Answer> Settings(PictureRequest &request, const Option *&series) const
    {
        request.state = StartFrame;
        request.width = Start.width;
        request.height = Start.height;
        for (const Option &option : Options) {
            if (!option.set || !IsSet(option))
                continue;
            const QString value = Value(option);
            const Series::Kind before = request.series.kind;
            if (const Refusal refusal = option.set(value, request))
                return UsageError(Refused(refusal, option, value));
            if (request.series.kind == before)
                continue;
            if (series)
                return UsageError(QString::fromLatin1(Text::OneSeries).arg(Typed(*series), Typed(option)));
            series = &option;
        }
        return std::nullopt;
    }

    Decision ExportDecision() const
    {
        for (const Option &option : Options)
            if (IsSet(option) && !GoesWithExport(option))
                return UsageError(QString::fromLatin1(Text::NotWithExport).arg(Typed(option)));
        PictureRequest settings;
        const Option *series = nullptr;
        if (std::optional<Answer> refused = Settings(settings, series))
            return *refused;
        const bool cycle = settings.series.kind == Series::Kind::Cycle;
        ExportRequest request{m_parser.value(QStringLiteral("export")),
                              ExportedFile::Scene,
                              SceneContainer::Binary,
                              settings.state,
                              settings.width,
                              settings.height,
                              settings.toTerminal,
                              settings.fit,
                              cycle,
                              m_parser.isSet(QStringLiteral("rig")) ? SceneRig::Skin : SceneRig::None};
        if (const Failure refusal = ExportRefusal(request))
            return LineRefusal(*refusal);
        // The motion's own series is the cycle; it holds no pose of its own.
        const bool motion = request.what == ExportedFile::Motion;
        if (series && !(motion && cycle))
            return UsageError(QString::fromLatin1(Text::NotWithExport).arg(Typed(*series)));
        if (motion && PoseGiven())
            return UsageError(QString::fromLatin1(Text::PoseNotInMotion).arg(*PoseGiven()));
        if (std::optional<Answer> refused = NameRefused(request.file, "export"))
            return *refused;
        if (std::optional<Answer> refused = ReadPose(request.state))
            return *refused;
        return request;
    }

    Decision PictureDecision() const
    {
        PictureRequest request;
        const Option *series = nullptr;
        if (std::optional<Answer> refused = Settings(request, series))
            return *refused;
        for (const Option &option : Options) {
            if (option.role == Role::SeriesSetting && IsSet(option) && !series)
                return UsageError(QString::fromLatin1(Text::NeedsSeries).arg(Typed(option)));
            if (option.role == Role::ExportSetting && IsSet(option))
                return UsageError(QString::fromLatin1(Text::NeedsExport).arg(Typed(option)));
        }
        if (PoseGiven() && series
            && (request.series.kind == Series::Kind::KeyFrames || request.series.kind == Series::Kind::Cycle))
            return UsageError(QString::fromLatin1(Text::PoseNotWithKeyFrames).arg(*PoseGiven(), Typed(*series)));
        if (const Failure refusal = PictureRefusal(request))
            return LineRefusal(*refusal);
        if (std::optional<Answer> refused = NameRefused(request.file, "screenshot"))
            return *refused;
        if (std::optional<Answer> refused = ReadPose(request.state))
            return *refused;
        return request;
    }

    // Only the plain refusal names what the option takes: a turn's say theirs.
    QString Refused(Refusal refusal, const Option &option, const QString &value) const
    {
        const QString text = QString::fromLatin1(refusal);
        // As typed: bytes that are not UTF-8 are quoted as a name's are.
        const QByteArray bytes = BytesTyped(option.name);
        const QString typed =
            QuotedName(QByteArrayView(bytes.isEmpty() ? QFile::encodeName(value) : bytes), Quotes::Always);
        if (refusal == Text::NotTaken)
            return text.arg(Typed(option), typed, QString::fromLatin1(option.accepted));
        return text.arg(Typed(option), typed);
    }

    // A command line that cannot be carried out: the one line that says
    // why, status 2.
    static Answer LineRefusal(std::string_view why)
    {
        return {Answer::Stream::Error, QString::fromStdString(ProgramLine({why})), UsageStatus};
    }

    // One refused as typed: that line, and where the usage is.
    static Answer UsageError(const QString &complaint)
    {
        Answer answer = LineRefusal(complaint.toStdString());
        answer.text += QString::fromLatin1(Text::TryHelp).arg(QString::fromLatin1(Text::ProgramName));
        return answer;
    }

    // The usage names the program as it is installed, however it was started.
    QString Usage() const
    {
        static const QRegularExpression usage(QStringLiteral("^Usage: \\S+"));
        return m_parser.helpText().replace(usage, QStringLiteral("Usage: ") + QString::fromLatin1(Text::ProgramName));
    }

    // What the parser stopped at, named as it was typed, and quoted as names
    // are: a newline or an escape in it shows as such, on the one line.
    QString Complaint() const
    {
        if (const QStringList unknown = m_parser.unknownOptionNames(); !unknown.isEmpty())
            return QString::fromLatin1(Text::UnknownOption)
                .arg(QuotedName(AsTyped(unknown.first()), Quotes::Always));
        if (const QStringList positional = m_parser.positionalArguments(); !positional.isEmpty())
            return QString::fromLatin1(Text::UnexpectedArgument).arg(QuotedName(positional.first(), Quotes::Always));
        for (const TypedOption &option : m_typed)
            if (option.joined && TakesValue(option.name) == false)
                return QString::fromLatin1(Text::UnexpectedValue).arg(QuotedName(option.argument, Quotes::Always));
        // A value is missing only after the last argument.
        if (!m_typed.empty() && m_typed.back().missing)
            return QString::fromLatin1(Text::MissingValue).arg(QuotedName(m_typed.back().argument, Quotes::Always));
        return m_parser.errorText();
    }

    // The argument as typed that names the option the parser did not know.
    QString AsTyped(const QString &unknown) const
    {
        for (const TypedOption &option : m_typed)
            if (option.name == unknown)
                return option.argument;
        return unknown;
    }

    // The bytes typed for the option's value, the last where it was given
    // more than once, as the parser keeps the last.
    QByteArray BytesTyped(const char *name) const
    {
        QByteArray bytes;
        for (const TypedOption &option : m_typed)
            if (option.name == QLatin1String(name))
                bytes = option.value;
        return bytes;
    }

    // The value Qt itself takes for one of its options: the last given as
    // an argument of its own, spelt with one dash or two, as Qt and its xcb
    // platform read them ("-display=:1" is not theirs).
    QByteArray QtValue(const char *name) const
    {
        QByteArray value;
        for (const TypedOption &option : m_typed)
            if (option.name == QLatin1String(name) && !option.joined)
                value = option.value;
        return value;
    }

    // Qt 6 takes every name as UTF-8, whatever the locale: one that is not
    // valid UTF-8 (a Latin-1 name in a Latin-1 locale) would be written as
    // another, and is refused as the bytes typed.
    std::optional<Answer> NameRefused(const QString &file, const char *option) const
    {
        const QByteArray typed = BytesTyped(option);
        if (QFile::encodeName(file) == typed)
            return std::nullopt;
        const QString line = QString::fromLatin1(Text::NameNotKept).arg(QuotedName(QByteArrayView(typed), Quotes::Always));
        return LineRefusal(line.toStdString());
    }

    std::vector<TypedOption> m_typed;
    QCommandLineParser m_parser;
    bool m_parsed = false;
};

} // namespace

Decision DecideFromCommandLine(int argc, char *argv[])
{
    QByteArrayList bytes;
    for (int i = 0; i < argc; ++i)
        bytes << QByteArray(argv[i]);
    return CommandLine(bytes).Decide();
}

int Give(const Answer &answer)
{
    const QByteArray bytes = answer.text.toLocal8Bit();
    if (answer.stream == Answer::Stream::Error) {
        std::fputs(bytes.constData(), stderr);
        return answer.status;
    }
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
    if (written)
        return answer.status;
    PrintProgramLine({Text::WriteError, std::strerror(errno)});
    return WriteErrorStatus;
}
