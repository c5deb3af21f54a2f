#include "QuotedName.h"

#include <QFile>

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// One character of the name: its bytes, and whether a terminal shows it
// as itself. A byte that begins no UTF-8 character is one of its own.
struct Character {
    QByteArrayView bytes;
    bool printable;
};

// The length of the UTF-8 character at the start, or 0 where none begins.
qsizetype Utf8Length(QByteArrayView text, char32_t &code)
{
    const auto lead = uchar(text[0]);
    const qsizetype length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
        : lead >= 0xf0 && lead < 0xf5                                                       ? 4
                                                                                            : 0;
    if (length == 0 || length > text.size())
        return 0;
    code = length == 1 ? lead : lead & (0x3f >> (length - 1));
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = uchar(text[i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3f);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
        return 0;
    return length;
}

// Controls, format characters (a direction override would reorder the
// line) and the line and paragraph separators are no characters to show.
bool Shows(char32_t code)
{
    const QChar::Category category = QChar::category(code);
    return QChar::isPrint(code) && category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
}

std::vector<Character> CharactersOf(QByteArrayView name)
{
    std::vector<Character> characters;
    for (qsizetype at = 0; at < name.size();) {
        char32_t code = 0;
        const qsizetype length = Utf8Length(name.sliced(at), code);
        characters.push_back({name.sliced(at, length > 0 ? length : 1), length > 0 && Shows(code)});
        at += length > 0 ? length : 1;
    }
    return characters;
}

bool IsAscii(const Character &character, const char *among)
{
    return character.bytes.size() == 1 && character.bytes[0] != '\0' && std::strchr(among, character.bytes[0]);
}

// Characters the shell reads as something else; '#' and '~' only first.
bool NeedsQuotes(const std::vector<Character> &characters)
{
    if (characters.empty())
        return true;
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (!characters[i].printable || IsAscii(characters[i], " !\"$&'()*;<=>?[\\^`|")
            || (i == 0 && IsAscii(characters[i], "#~")))
            return true;
    return false;
}

// A name whose one awkward character is a single quote reads best in
// double quotes, where the rest means what it says.
bool DoubleQuotesDo(const std::vector<Character> &characters)
{
    bool quote = false;
    for (const Character &character : characters) {
        if (IsAscii(character, "'"))
            quote = true;
        else if (!character.printable
                 || (character.bytes.size() == 1 && !std::isalnum(uchar(character.bytes[0]))
                     && !IsAscii(character, " %+,-./:@_]")))
            return false;
    }
    return quote;
}

// C's escapes where a byte has one, octal otherwise.
void AddEscaped(QString &quoted, QByteArrayView bytes)
{
    constexpr char Escapes[] = "abtnvfr";
    for (const char byte : bytes) {
        const auto value = uchar(byte);
        if (value >= '\a' && value <= '\r')
            quoted += QLatin1String("\\") + QLatin1Char(Escapes[value - '\a']);
        else
            quoted += QStringLiteral("\\%1").arg(value, 3, 8, QLatin1Char('0'));
    }
}

// In single quotes, a quote as '\'' and a run of bytes not shown as $'...'
// between them.
QString SingleQuoted(const std::vector<Character> &characters)
{
    QString quoted = QStringLiteral("'");
    bool open = true;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Character &character = characters[i];
        if (!character.printable) {
            if (open)
                quoted += QLatin1Char('\'');
            open = false;
            const bool first = i == 0 || characters[i - 1].printable;
            const bool last = i + 1 == characters.size() || characters[i + 1].printable;
            if (first)
                quoted += QStringLiteral("$'");
            AddEscaped(quoted, character.bytes);
            if (last)
                quoted += QLatin1Char('\'');
            continue;
        }
        if (!open)
            quoted += QLatin1Char('\'');
        open = true;
        if (IsAscii(character, "'"))
            quoted += QStringLiteral("'\\''");
        else
            quoted += QString::fromUtf8(character.bytes);
    }
    if (open)
        quoted += QLatin1Char('\'');
    return quoted;
}

} // namespace

QString QuotedName(QByteArrayView name, Quotes quotes)
{
    const std::vector<Character> characters = CharactersOf(name);
    if (!NeedsQuotes(characters)) {
        const QString bare = QString::fromUtf8(name);
        return quotes == Quotes::Always ? QLatin1Char('\'') + bare + QLatin1Char('\'') : bare;
    }
    if (DoubleQuotesDo(characters))
        return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
    return SingleQuoted(characters);
}

QString QuotedName(const QString &name, Quotes quotes)
{
    return QuotedName(QByteArrayView(QFile::encodeName(name)), quotes);
}

QString QuotedAsTyped(const QString &argument, Quotes quotes)
{
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QByteArrayList typed = commandLine.readAll().split('\0');
        for (qsizetype i = 1; i < typed.size(); ++i) {
            QByteArrayView bytes(typed[i]);
            if (bytes.startsWith("--") && bytes.contains('='))
                bytes = bytes.sliced(bytes.indexOf('=') + 1);
            if (QString::fromLocal8Bit(bytes) == argument)
                return QuotedName(bytes, quotes);
        }
    }
    return QuotedName(argument, quotes);
}
