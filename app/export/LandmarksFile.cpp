#include "LandmarksFile.h"

#include "ExportTexts.h"
#include "JsonText.h"
#include "PoseFile.h"
#include "QuotedName.h"
#include "SmallFile.h"
#include "scene/LandmarkFit.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Far above 21 points written with every digit and a tracker's extra
// members, and little to read.
constexpr qsizetype MostLandmarksBytes = 65536;

constexpr JsonText::Words FileWords{Text::LandmarksObject, Text::MemberName, Text::LandmarksEnd};
constexpr JsonText::Words PointWords{Text::PointArray, Text::MemberName, ""};

// Where the name stands among the names, or past them.
template <std::size_t Count>
std::size_t NameIndex(const char *const (&names)[Count], const QString &name)
{
    std::size_t index = 0;
    while (index < Count && name != QLatin1String(names[index]))
        ++index;
    return index;
}

// What each member of the file says, once read.
struct Given {
    std::optional<bool> pictureCoordinates;
    std::optional<bool> leftHand;
    std::optional<std::array<double, 2>> picture;
    qsizetype pictureAt = 0;
    HandLandmarks points{};
    int pointCount = -1;
};

class LandmarksReader {
public:
    LandmarksReader(QByteArrayView text, const QString &file) : m_json(text, file), m_file(file) {}

    std::variant<FittedLandmarks, QString> Read()
    {
        const auto member = [this](const QString &name, qsizetype nameAt) { return Member(name, nameAt); };
        if (std::optional<QString> refused = m_json.File(FileWords, member))
            return *refused;
        if (std::optional<QString> refused = Complete())
            return *refused;
        return Fitted();
    }

private:
    std::optional<QString> Member(const QString &name, qsizetype nameAt)
    {
        static constexpr const char *Names[] = {"coordinates", "hand", "picture", "landmarks"};
        const std::size_t which = NameIndex(Names, name);
        if (which == std::size(Names))
            return QString::fromLatin1(Text::NoSuchMember).arg(m_json.Place(nameAt), QuotedName(name, Quotes::Always));
        if (m_seen[which])
            return QString::fromLatin1(Text::GivenTwice).arg(m_json.Place(nameAt), name);
        m_seen[which] = true;
        switch (which) {
        case 0:
            return Either(name, "world", "picture", m_given.pictureCoordinates);
        case 1:
            return Either(name, "right", "left", m_given.leftHand);
        case 2:
            return Picture();
        default:
            return Points();
        }
    }

    // A string that is one word or the other: whether it is the second.
    std::optional<QString> Either(const QString &name, const char *first, const char *second,
                                  std::optional<bool> &isSecond)
    {
        const qsizetype at = m_json.Next();
        const std::optional<QString> word = m_json.String();
        if (word == QLatin1String(first) || word == QLatin1String(second)) {
            isSecond = word == QLatin1String(second);
            return std::nullopt;
        }
        return QString::fromLatin1(Text::EitherWord)
            .arg(m_json.Place(at), name, QString::fromLatin1(first), QString::fromLatin1(second));
    }

    std::optional<QString> Picture()
    {
        m_given.pictureAt = m_json.Next();
        std::array<double, 2> sides{};
        int count = 0;
        const auto side = [&](int index) -> std::optional<QString> {
            if (index >= 2)
                return QString::fromLatin1(Text::PictureSize).arg(m_json.Place(m_given.pictureAt));
            if (std::optional<QString> refused = Coordinate(sides[std::size_t(index)]))
                return refused;
            count = index + 1;
            if (!(sides[std::size_t(index)] > 0))
                return QString::fromLatin1(Text::PictureSize).arg(m_json.Place(m_given.pictureAt));
            return std::nullopt;
        };
        if (std::optional<QString> refused = m_json.Array(Text::PictureArray, side))
            return refused;
        if (count != 2)
            return QString::fromLatin1(Text::PictureSize).arg(m_json.Place(m_given.pictureAt));
        m_given.picture = sides;
        return std::nullopt;
    }

    std::optional<QString> Points()
    {
        const auto point = [this](int index) -> std::optional<QString> {
            if (index >= LandmarkCount)
                return QString::fromLatin1(Text::TooManyLandmarks).arg(m_json.Place(m_json.Next()));
            m_given.pointCount = index + 1;
            return ReadPoint(m_given.points[std::size_t(index)]);
        };
        m_given.pointCount = 0;
        return m_json.Array(Text::LandmarksArray, point);
    }

    // [x, y, z], or an object of them and what a tracker adds.
    std::optional<QString> ReadPoint(Point &point)
    {
        const qsizetype at = m_json.Next();
        std::array<bool, 3> set{};
        const auto coordinate = [&](int index) -> std::optional<QString> {
            if (index >= 3)
                return QString::fromLatin1(Text::PointNumbers).arg(m_json.Place(at));
            set[std::size_t(index)] = true;
            return Coordinate(point[std::size_t(index)]);
        };
        const auto member = [&](const QString &name, qsizetype nameAt) -> std::optional<QString> {
            static constexpr const char *Names[] = {"x", "y", "z", "visibility", "presence"};
            const std::size_t which = NameIndex(Names, name);
            if (which == std::size(Names))
                return QString::fromLatin1(Text::NoSuchCoordinate)
                    .arg(m_json.Place(nameAt), QuotedName(name, Quotes::Always));
            double ignored = 0;
            if (which < 3 && set[which])
                return QString::fromLatin1(Text::GivenTwice).arg(m_json.Place(nameAt), name);
            if (which < 3)
                set[which] = true;
            return Coordinate(which < 3 ? point[which] : ignored);
        };
        if (std::optional<QString> refused = m_json.NextIs('{') ? m_json.Object(PointWords, member)
                                                                : m_json.Array(Text::PointArray, coordinate))
            return refused;
        if (!(set[0] && set[1] && set[2]))
            return QString::fromLatin1(Text::PointNumbers).arg(m_json.Place(at));
        return std::nullopt;
    }

    std::optional<QString> Coordinate(double &value)
    {
        const qsizetype at = m_json.Next();
        const std::optional<QByteArrayView> number = m_json.Number();
        if (!number)
            return m_json.Expected(Text::JsonNumber);
        const auto read = std::from_chars(number->begin(), number->end(), value, std::chars_format::general);
        if (read.ec != std::errc() || !std::isfinite(value))
            return QString::fromLatin1(Text::NumberNotHeld).arg(m_json.Place(at), QString::fromLatin1(*number));
        return std::nullopt;
    }

    std::optional<QString> Complete() const
    {
        if (!m_given.pictureCoordinates)
            return QString::fromLatin1(Text::NotGiven).arg(m_file, QStringLiteral("coordinates"));
        if (m_given.pointCount < 0)
            return QString::fromLatin1(Text::NotGiven).arg(m_file, QStringLiteral("landmarks"));
        if (m_given.pointCount != LandmarkCount)
            return QString::fromLatin1(Text::LandmarkCount).arg(m_file, QString::number(m_given.pointCount));
        if (m_given.picture && !*m_given.pictureCoordinates)
            return QString::fromLatin1(Text::PictureWithWorld).arg(m_json.Place(m_given.pictureAt));
        return std::nullopt;
    }

    // The points as one right hand's in right-handed axes: a picture's
    // stretched back to its size (its depth in its width's scale), a left
    // hand's mirrored.
    HandLandmarks Points3d() const
    {
        HandLandmarks points = m_given.points;
        const std::array<double, 2> sides = m_given.picture.value_or(std::array<double, 2>{1, 1});
        for (Point &point : points) {
            if (*m_given.pictureCoordinates) {
                point[0] *= sides[0];
                point[1] *= sides[1];
                point[2] *= sides[0];
            }
            if (m_given.leftHand.value_or(false))
                point[0] = -point[0];
        }
        return points;
    }

    std::variant<FittedLandmarks, QString> Fitted() const
    {
        const std::variant<LandmarkFit, NoFit> fitted = FitLandmarks(Points3d());
        if (const NoFit *refused = std::get_if<NoFit>(&fitted))
            return Refusal(*refused);
        const LandmarkFit &fit = std::get<LandmarkFit>(fitted);
        const auto off = [&fit](int digit) { return QString::number(fit.offBy[std::size_t(digit)], 'f', 2); };
        return FittedLandmarks{fit.bends, QString::fromLatin1(Text::FitReport)
                                              .arg(m_file, off(ThumbDigit), off(0), off(1), off(2), off(3))};
    }

    QString Refusal(const NoFit &refused) const
    {
        switch (refused.why) {
        case NoFit::Why::FlatPalm:
            return QString::fromLatin1(Text::FlatPalm).arg(m_file);
        case NoFit::Why::NoLength:
            return QString::fromLatin1(Text::NoLength)
                .arg(m_file, QString::number(refused.landmark), LandmarkName(refused.landmark),
                     QString::number(refused.landmark - 1), LandmarkName(refused.landmark - 1));
        case NoFit::Why::OutOfRange:
            break;
        }
        const Joint &joint = Joints[refused.joint];
        return QString::fromLatin1(Text::FitOutOfRange)
            .arg(m_file, QString::fromLatin1(joint.label), QString::number(refused.bend, 'f', 1),
                 QString::fromStdString(FewestDigits(RangeOf(joint).lowest)),
                 QString::fromStdString(FewestDigits(RangeOf(joint).highest)));
    }

    // The wrist, a joint by its name, or a digit's tip.
    static QString LandmarkName(int landmark)
    {
        if (const std::optional<int> joint = LandmarkJoint(landmark))
            return QString::fromLatin1(Joints[*joint].label);
        if (const std::optional<int> last = LandmarkJoint(landmark - 1))
            return QString::fromLatin1(Text::Tip).arg(QString::fromLatin1(Joints[*last].label).section(' ', 0, 0));
        return QString::fromLatin1(Text::Wrist);
    }

    JsonText m_json;
    QString m_file;
    Given m_given;
    std::array<bool, 4> m_seen{};
};

} // namespace

std::variant<FittedLandmarks, QString> LandmarksFromText(QByteArrayView text, const QString &file)
{
    return LandmarksReader(text, file).Read();
}

std::variant<FittedLandmarks, QString> ReadLandmarksFile(const QString &file)
{
    const std::variant<QByteArray, QString> read = ReadSmallFile(file, MostLandmarksBytes, Text::LandmarksTooLarge);
    if (const QString *refused = std::get_if<QString>(&read))
        return *refused;
    return LandmarksFromText(std::get<QByteArray>(read), SmallFileName(file));
}
