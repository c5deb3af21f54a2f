#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// A small JSON file read strictly, as the standard writes it, by what its
// reader expects next: no further than the first thing that is not that,
// and nothing nested but what the reader asks for, so that no depth of
// arrays costs more than a byte each. A refusal names the place: the file,
// a line and a column there (from 1, in bytes).
class JsonText {
public:
    // What the file's own object is called where it is not one, what its
    // members' names are, and what it is where the file goes on after it.
    struct Words {
        const char *object;
        const char *name;
        const char *end;
    };
    // Reads the value of the member named, its name's place given; or says
    // why the file is refused.
    using MemberReader = std::function<std::optional<QString>(const QString &name, qsizetype nameAt)>;
    // Reads the array's element of that index (from 0).
    using ElementReader = std::function<std::optional<QString>(int index)>;

    JsonText(QByteArrayView text, const QString &file) : m_text(text), m_file(file) {}

    // The whole text: one object, each member read as it comes, and nothing after.
    std::optional<QString> File(const Words &words, const MemberReader &member);
    // An object at the next token, each member read as it comes.
    std::optional<QString> Object(const Words &words, const MemberReader &member);
    // An array at the next token, each element read as it comes; what it
    // holds named where it is none.
    std::optional<QString> Array(const char *what, const ElementReader &element);

    // A string at the next token, its escapes read, as UTF-8; none where
    // it is not one.
    std::optional<QString> String();
    // A number at the next token, as JSON writes it, its bytes taken; none
    // where it is not one.
    std::optional<QByteArrayView> Number();

    // Where the next token starts.
    qsizetype Next();
    // After white space: whether the next byte is that one.
    bool NextIs(char byte);
    QString Place(qsizetype at) const;
    // The refusal of what is here, which was not what was expected.
    QString Expected(const char *what) const;

private:
    // The same, taken if so.
    bool Take(char byte);
    char At() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool AtEnd() const { return m_at >= m_text.size(); }
    qsizetype NumberEnd() const;
    bool Escape(QByteArray &bytes);
    std::optional<char32_t> Unit();

    QByteArrayView m_text;
    QString m_file;
    qsizetype m_at = 0;
};
