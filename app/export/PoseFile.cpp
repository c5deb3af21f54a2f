#include "PoseFile.h"

#include "ExportTexts.h"
#include "QuotedName.h"
#include "scene/Scene.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

// Far above any pose (all its joints take some 300 bytes), and little to read.
constexpr qsizetype MostPoseBytes = 65536;

// One object of names and numbers, read strictly as JSON says, and no
// further than the first thing that is not a pose: nothing is nested, so
// that no depth of arrays costs more than a byte each.
class PoseReader {
public:
    PoseReader(QByteArrayView text, const QString &file, int keyFrame)
        : m_text(text), m_file(file), m_bends(BendsOf(keyFrame))
    {
    }

    std::variant<DigitBends, QString> Read()
    {
        if (std::optional<QString> refused = Members())
            return *refused;
        return m_bends;
    }

private:
    char At() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool AtEnd() const { return m_at >= m_text.size(); }

    void SkipSpace()
    {
        while (!AtEnd() && (At() == ' ' || At() == '\t' || At() == '\n' || At() == '\r'))
            ++m_at;
    }

    // The file's name, a line and a column there (from 1, in bytes).
    QString Place(qsizetype at) const
    {
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < at; ++i)
            if (m_text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        return m_file + QStringLiteral(":%1:%2").arg(line).arg(at - lineStart + 1);
    }

    QString Expected(const char *what) const
    {
        return QString::fromLatin1(Text::PoseNotJson).arg(Place(m_at), QString::fromLatin1(what));
    }

    std::optional<QString> Members()
    {
        SkipSpace();
        if (At() != '{' || AtEnd())
            return Expected(Text::JsonObject);
        ++m_at;
        SkipSpace();
        if (At() == '}' && !AtEnd())
            return End();
        for (;;) {
            if (std::optional<QString> refused = Member())
                return refused;
            SkipSpace();
            if (At() == '}' && !AtEnd())
                return End();
            if (At() != ',' || AtEnd())
                return Expected(Text::JsonNext);
            ++m_at;
            SkipSpace();
        }
    }

    std::optional<QString> End()
    {
        ++m_at;
        SkipSpace();
        return AtEnd() ? std::nullopt : std::optional<QString>(Expected(Text::JsonEnd));
    }

    std::optional<QString> Member()
    {
        const qsizetype nameAt = m_at;
        const std::optional<QString> name = String();
        if (!name)
            return Expected(At() == '"' || m_at > nameAt ? Text::JsonString : Text::JsonName);
        SkipSpace();
        if (At() != ':' || AtEnd())
            return Expected(Text::JsonColon);
        ++m_at;
        SkipSpace();
        int joint = 0;
        while (joint < JointCount && !(Posed(Joints[joint]) && *name == QLatin1String(Joints[joint].label)))
            ++joint;
        if (joint == JointCount)
            return QString::fromLatin1(Text::NoSuchJoint).arg(Place(nameAt), QuotedName(*name, Quotes::Always));
        const QString label = QString::fromLatin1(Joints[joint].label);
        if (m_given[std::size_t(joint)])
            return QString::fromLatin1(Text::JointGivenTwice).arg(Place(nameAt), label);
        m_given[std::size_t(joint)] = true;
        return Bend(Joints[joint], label);
    }

    // A JSON number within the joint's range.
    std::optional<QString> Bend(const Joint &joint, const QString &label)
    {
        const qsizetype start = m_at;
        const qsizetype end = NumberEnd();
        if (end == start)
            return QString::fromLatin1(Text::BendNotANumber).arg(Place(start), label);
        m_at = end;
        const char *first = m_text.data() + start;
        float bend = 0;
        const auto read = std::from_chars(first, m_text.data() + end, bend, std::chars_format::general);
        const QString typed = QString::fromLatin1(first, end - start);
        if (read.ec != std::errc())
            return QString::fromLatin1(Text::BendNotHeld).arg(Place(start), label, typed);
        const BendRange range = RangeOf(joint);
        if (bend < range.lowest || bend > range.highest)
            return QString::fromLatin1(Text::BendOutOfRange)
                .arg(Place(start), label, typed, QString::fromStdString(FewestDigits(range.lowest)),
                     QString::fromStdString(FewestDigits(range.highest)));
        m_bends[std::size_t(joint.digit)][std::size_t(joint.tableJoint)] = bend;
        return std::nullopt;
    }

    // Where a number as JSON writes it ends, or where it starts if none does.
    qsizetype NumberEnd() const
    {
        const auto digits = [this](qsizetype at) {
            while (at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9')
                ++at;
            return at;
        };
        const auto digit = [this](qsizetype at) { return at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9'; };
        qsizetype at = m_at;
        if (at < m_text.size() && m_text[at] == '-')
            ++at;
        if (!digit(at))
            return m_at;
        at = m_text[at] == '0' ? at + 1 : digits(at);
        if (at < m_text.size() && m_text[at] == '.') {
            if (!digit(at + 1))
                return m_at;
            at = digits(at + 1);
        }
        if (at < m_text.size() && (m_text[at] == 'e' || m_text[at] == 'E')) {
            ++at;
            if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-'))
                ++at;
            if (!digit(at))
                return m_at;
            at = digits(at);
        }
        // A number runs into no letter or digit: 01 or 1x is none.
        if (at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[at])) || m_text[at] == '.'))
            return m_at;
        return at;
    }

    // A JSON string, its escapes read, as UTF-8; none where it is not one.
    std::optional<QString> String()
    {
        if (At() != '"' || AtEnd())
            return std::nullopt;
        ++m_at;
        QByteArray bytes;
        while (!AtEnd() && At() != '"') {
            const auto byte = static_cast<unsigned char>(At());
            if (byte < 0x20)
                return std::nullopt;
            ++m_at;
            if (byte != '\\') {
                bytes.append(char(byte));
                continue;
            }
            if (!Escape(bytes))
                return std::nullopt;
        }
        if (AtEnd())
            return std::nullopt;
        ++m_at;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString name = utf8(bytes);
        if (utf8.hasError())
            return std::nullopt;
        return name;
    }

    bool Escape(QByteArray &bytes)
    {
        static constexpr char Plain[] = "\"\\/bfnrt";
        static constexpr char Meant[] = "\"\\/\b\f\n\r\t";
        if (const char *plain = std::strchr(Plain, At()); plain && !AtEnd()) {
            bytes.append(Meant[plain - Plain]);
            ++m_at;
            return true;
        }
        std::optional<char32_t> unit = Unit();
        if (!unit)
            return false;
        char32_t code = *unit;
        if (code >= 0xD800 && code < 0xDC00) {
            if (At() != '\\')
                return false;
            ++m_at;
            const std::optional<char32_t> low = Unit();
            if (!low || *low < 0xDC00 || *low >= 0xE000)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
        } else if (code >= 0xDC00 && code < 0xE000) {
            return false;
        }
        bytes.append(QString::fromUcs4(&code, 1).toUtf8());
        return true;
    }

    // uXXXX, after its backslash.
    std::optional<char32_t> Unit()
    {
        if (At() != 'u' || m_at + 5 > m_text.size())
            return std::nullopt;
        unsigned int unit = 0;
        const char *first = m_text.data() + m_at + 1;
        const auto read = std::from_chars(first, first + 4, unit, 16);
        if (read.ptr != first + 4 || read.ec != std::errc())
            return std::nullopt;
        m_at += 5;
        return char32_t(unit);
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
    QString m_file;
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
    const bool standardInput = file == QLatin1String("-");
    const QString named = standardInput ? QString::fromLatin1(Text::StandardInput) : QuotedName(file, Quotes::Always);
    const int descriptor =
        standardInput ? STDIN_FILENO : ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLatin1(Text::CannotReadPose).arg(named, QString::fromLocal8Bit(std::strerror(errno)));
    // One byte more than a pose may have tells a larger file, whatever it is.
    QByteArray text(MostPoseBytes + 1, '\0');
    qsizetype length = 0;
    int error = 0;
    while (length < text.size()) {
        const ssize_t got = ::read(descriptor, text.data() + length, std::size_t(text.size() - length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        length += got;
    }
    if (!standardInput)
        ::close(descriptor);
    if (error != 0)
        return QString::fromLatin1(Text::CannotReadPose).arg(named, QString::fromLocal8Bit(std::strerror(error)));
    if (length > MostPoseBytes)
        return QString::fromLatin1(Text::PoseTooLarge).arg(named).arg(MostPoseBytes);
    text.truncate(length);
    return PoseFromText(text, named, keyFrame);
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
