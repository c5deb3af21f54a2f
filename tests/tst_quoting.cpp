// A name as the program prints it, against what GNU's ls prints for the
// same bytes: the file is made, and ls lists it.
#include "QuotedName.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// Makes a file under each awkward name in a fresh temporary folder, has the installed ls list it,
// and compares that text with what QuotedName returns. Qt Test runs asLsQuotes once for each row
// of asLsQuotes_data, so a row holds only the name's bytes and the expected text comes from ls
// itself.
class tst_Quoting : public QObject {
    Q_OBJECT

private slots:
    void asLsQuotes_data();
    void asLsQuotes();
};

void tst_Quoting::asLsQuotes_data()
{
    QTest::addColumn<QByteArray>("name");
    const auto row = [](const char *tag, QByteArrayView name) { QTest::newRow(tag) << name.toByteArray(); };
    row("plain", "frame0001.png");
    row("safe punctuation", "a%b+c,d-e.f:g@h_i]j{k}l");
    row("a space", "with space.png");
    row("a single quote", "it's.png");
    row("a single quote and a space", "it's here.png");
    row("a single quote and an equals sign", "it's=1.png");
    row("a single quote and a dollar", "it's $HOME.png");
    row("a double quote", "say \"cheese\".png");
    row("shell words", "a`b`;c|d&e(f)*?[g]<h>!i\\j^k.png");
    row("an equals sign", "q=1.png");
    // To a shell a tilde or a hash is special only where a word begins, so each is tried in both
    // places.
    row("first a tilde", "~home.png");
    row("a tilde later", "home~.png");
    row("first a hash", "#hash.png");
    row("a hash later", "hash#.png");
    row("a colour sequence", "x\033[31m.png");
    row("a title sequence first", "\033]0;title\a.png");
    row("a newline", "line\nbreak.png");
    row("a newline last", "last\n");
    row("only a newline", "\n");
    row("C's escapes", "\a\b\t\v\f\r.png");
    row("delete", "\x7f.png");
    row("UTF-8", "h\xc3\xa9l\xc3\xa8ne.png");
    row("a control of Latin-1", "next\xc2\x85line.png");
    row("a byte that begins no character", "bad\xff.png");
    row("a character cut short", "cut\xc3(.png");
    // C0 AF would decode to 2F, a slash, if overlong forms were accepted; the file system sees two
    // ordinary bytes, so the file can be made.
    row("an overlong slash", "over\xc0\xaf.png");
    row("an overlong slash of three bytes", "over\xe0\x80\xaf.png");
    row("a surrogate", "half\xed\xa0\x80.png");
    row("a line separator", "line\xe2\x80\xa8sep.png");
    row("four bytes", "smile\xf0\x9f\x98\x80.png");
}

void tst_Quoting::asLsQuotes()
{
    QFETCH(QByteArray, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The name's bytes are appended as they are, since a trip through QString would alter those
    // that are not UTF-8.
    const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
    const int made = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(made >= 0);
    ::close(made);
    // Qt cannot name what is not UTF-8, to remove it with the folder.
    const auto remove = qScopeGuard([&path] { ::unlink(path.constData()); });
    const auto listed = [&folder](const char *style) {
        QProcess ls;
        ls.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The locale decides which bytes ls takes for printable characters; LC_ALL overrides the
        // other locale variables.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        ls.setProcessEnvironment(environment);
        // Into a pipe, ls would by default print names unquoted, so the style is always given.
        ls.start(QStringLiteral("ls"), {QStringLiteral("-A"), QStringLiteral("--quoting-style=") + style});
        ls.waitForFinished();
        // Drops the newline ls ends the entry with.
        return QString::fromUtf8(ls.readAllStandardOutput()).chopped(1);
    };
    QCOMPARE(QuotedName(QByteArrayView(name), Quotes::WhereNeeded), listed("shell-escape"));
    QCOMPARE(QuotedName(QByteArrayView(name), Quotes::Always), listed("shell-escape-always"));
}

QTEST_GUILESS_MAIN(tst_Quoting)
#include "tst_quoting.moc"
