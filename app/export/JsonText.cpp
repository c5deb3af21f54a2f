#include "JsonText.h"

#include "ExportTexts.h"

#include <QStringDecoder>

#include <cctype>
#include <charconv>
#include <cstring>

std::optional<QString> JsonText::File(const Words &words, const MemberReader &member)
{
    if (std::optional<QString> refused = Object(words, member))
        return refused;
    Next();
    return AtEnd() ? std::nullopt : std::optional<QString>(Expected(words.end));
}

std::optional<QString> JsonText::Object(const Words &words, const MemberReader &member)
{
    if (!Take('{'))
        return Expected(words.object);
    if (Take('}'))
        return std::nullopt;
    for (;;) {
        const qsizetype nameAt = Next();
        const std::optional<QString> name = String();
        if (!name)
            return Expected(At() == '"' || m_at > nameAt ? Text::JsonString : words.name);
        if (!Take(':'))
            return Expected(Text::JsonColon);
        Next();
        if (std::optional<QString> refused = member(*name, nameAt))
            return refused;
        if (Take('}'))
            return std::nullopt;
        if (!Take(','))
            return Expected(Text::JsonNext);
    }
}

std::optional<QString> JsonText::Array(const char *what, const ElementReader &element)
{
    if (!Take('['))
        return Expected(what);
    if (Take(']'))
        return std::nullopt;
    for (int index = 0;; ++index) {
        Next();
        if (std::optional<QString> refused = element(index))
            return refused;
        if (Take(']'))
            return std::nullopt;
        if (!Take(','))
            return Expected(Text::JsonNextElement);
    }
}

qsizetype JsonText::Next()
{
    while (!AtEnd() && (At() == ' ' || At() == '\t' || At() == '\n' || At() == '\r'))
        ++m_at;
    return m_at;
}

bool JsonText::Take(char byte)
{
    if (!NextIs(byte))
        return false;
    ++m_at;
    return true;
}

bool JsonText::NextIs(char byte)
{
    Next();
    return !AtEnd() && At() == byte;
}

QString JsonText::Place(qsizetype at) const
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

QString JsonText::Expected(const char *what) const
{
    return QString::fromLatin1(Text::NotJson).arg(Place(m_at), QString::fromLatin1(what));
}

std::optional<QByteArrayView> JsonText::Number()
{
    const qsizetype start = Next();
    const qsizetype end = NumberEnd();
    if (end == start)
        return std::nullopt;
    m_at = end;
    return m_text.sliced(start, end - start);
}

// Where a number as JSON writes it ends, or where it starts if none does.
qsizetype JsonText::NumberEnd() const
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

std::optional<QString> JsonText::String()
{
    Next();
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
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

bool JsonText::Escape(QByteArray &bytes)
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
std::optional<char32_t> JsonText::Unit()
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
