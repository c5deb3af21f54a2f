#include "PoseFile.h"

#include "ExportTexts.h"
#include "JsonText.h"
#include "QuotedName.h"
#include "SmallFile.h"
#include "scene/Scene.h"

#include <array>
#include <charconv>
#include <optional>

namespace {

// Far above any pose (all its joints take some 300 bytes), and little to read.
constexpr qsizetype MostPoseBytes = 65536;

constexpr JsonText::Words PoseWords{Text::JsonObject, Text::JsonName, Text::JsonEnd};

// One object of joints' names and bends.
class PoseReader {
public:
    PoseReader(QByteArrayView text, const QString &file, int keyFrame) : m_json(text, file), m_bends(BendsOf(keyFrame))
    {
    }

    std::variant<DigitBends, QString> Read()
    {
        const auto member = [this](const QString &name, qsizetype nameAt) { return Member(name, nameAt); };
        if (std::optional<QString> refused = m_json.File(PoseWords, member))
            return *refused;
        return m_bends;
    }

private:
    std::optional<QString> Member(const QString &name, qsizetype nameAt)
    {
        int joint = 0;
        while (joint < JointCount && !(Posed(Joints[joint]) && name == QLatin1String(Joints[joint].label)))
            ++joint;
        if (joint == JointCount)
            return QString::fromLatin1(Text::NoSuchJoint).arg(m_json.Place(nameAt), QuotedName(name, Quotes::Always));
        const QString label = QString::fromLatin1(Joints[joint].label);
        if (m_given[std::size_t(joint)])
            return QString::fromLatin1(Text::GivenTwice).arg(m_json.Place(nameAt), label);
        m_given[std::size_t(joint)] = true;
        return Bend(Joints[joint], label);
    }

    // A JSON number within the joint's range.
    std::optional<QString> Bend(const Joint &joint, const QString &label)
    {
        const qsizetype start = m_json.Next();
        const std::optional<QByteArrayView> number = m_json.Number();
        if (!number)
            return QString::fromLatin1(Text::BendNotANumber).arg(m_json.Place(start), label);
        float bend = 0;
        const auto read = std::from_chars(number->begin(), number->end(), bend, std::chars_format::general);
        const QString typed = QString::fromLatin1(*number);
        if (read.ec != std::errc())
            return QString::fromLatin1(Text::BendNotHeld).arg(m_json.Place(start), label, typed);
        const BendRange range = RangeOf(joint);
        if (bend < range.lowest || bend > range.highest)
            return QString::fromLatin1(Text::BendOutOfRange)
                .arg(m_json.Place(start), label, typed, QString::fromStdString(FewestDigits(range.lowest)),
                     QString::fromStdString(FewestDigits(range.highest)));
        m_bends[std::size_t(joint.digit)][std::size_t(joint.tableJoint)] = bend;
        return std::nullopt;
    }

    JsonText m_json;
    DigitBends m_bends;
    std::array<bool, JointCount> m_given{};
};

} // namespace

std::variant<DigitBends, QString> PoseFromText(QByteArrayView text, const QString &file, int keyFrame)
{
    return PoseReader(text, file, keyFrame).Read();
}

std::variant<DigitBends, QString> ReadPoseFile(const QString &file, int keyFrame)
{
    const std::variant<QByteArray, QString> read = ReadSmallFile(file, MostPoseBytes, Text::PoseTooLarge);
    if (const QString *refused = std::get_if<QString>(&read))
        return *refused;
    return PoseFromText(std::get<QByteArray>(read), SmallFileName(file), keyFrame);
}

std::string FewestDigits(float value)
{
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    return {digits, written.ptr};
}

QByteArray PoseText(const DigitBends &bends)
{
    QByteArray text("{\n");
    bool first = true;
    for (const Joint &joint : Joints) {
        if (!Posed(joint))
            continue;
        if (!first)
            text.append(",\n");
        first = false;
        text.append("  \"").append(joint.label).append("\": ");
        text.append(FewestDigits(bends[std::size_t(joint.digit)][std::size_t(joint.tableJoint)]));
    }
    return text.append("\n}\n");
}
