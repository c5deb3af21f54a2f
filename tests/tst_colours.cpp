// The picture's colours as the command line names them, against QColor,
// which reads the same names and forms (and more, refused here).
#include "Colour.h"

#include <QColor>
#include <QTest>

namespace {

// Both overloads write red, green, blue and alpha in the same form, so the two colour types
// compare as text and a failure shows the values. #204060 reads 32,64,96,255; a missing colour
// reads "nothing", which no colour can equal.
QString Said(const std::optional<Colour> &colour)
{
    if (!colour)
        return QStringLiteral("nothing");
    return QStringLiteral("%1,%2,%3,%4").arg(colour->red).arg(colour->green).arg(colour->blue).arg(colour->alpha);
}

QString Said(const QColor &colour)
{
    return QStringLiteral("%1,%2,%3,%4").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

// Passes the text on as UTF-8, so a letter beyond ASCII arrives as several bytes.
std::optional<Colour> Named(const QString &text)
{
    return ColourNamed(text.toStdString());
}

} // namespace

// For names and digits QColor supplies the expected colour; noColour and refused state their own
// result.
class tst_Colours : public QObject {
    Q_OBJECT

private slots:
    void everyNameQtKnows();
    void digits_data();
    void digits();
    void noColour_data();
    void noColour();
    void refused_data();
    void refused();
};

// Each of Qt's names, as typed and in other cases, is the colour QColor
// makes of it.
void tst_Colours::everyNameQtKnows()
{
    const QStringList names = QColor::colorNames();
    // Without a lower bound, an empty or short list would let the loop pass with little or nothing
    // compared.
    QVERIFY(names.size() > 140);
    for (const QString &name : names) {
        const QColor qt = QColor::fromString(name);
        if (qt.alpha() == 0)
            continue; // transparent: no colour, below
        QString capitalised = name;
        capitalised[0] = capitalised[0].toUpper();
        for (const QString &typed : {name, name.toUpper(), capitalised})
            QCOMPARE(Said(Named(typed)), Said(qt));
    }
}

void tst_Colours::digits_data()
{
    QTest::addColumn<QString>("text");
    // In the short form each digit stands for a pair: #24a is #2244aa, or 34,68,170.
    for (const char *text : {"#204060", "#000000", "#ffffff", "#FFFFFF", "#aB09eF", "#24a", "#24A", "#000", "#fff",
                             "#9aF"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void tst_Colours::digits()
{
    QFETCH(QString, text);
    QCOMPARE(Said(Named(text)), Said(QColor::fromString(text)));
}

void tst_Colours::noColour_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : {"transparent", "Transparent", "TRANSPARENT", "none", "None", "NONE"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void tst_Colours::noColour()
{
    QFETCH(QString, text);
    const std::optional<Colour> colour = Named(text);
    // Must come before the dereference: an empty optional means refused, which is not the same as
    // a colour with alpha 0.
    QVERIFY(colour);
    // Red, green and blue are left open here.
    QCOMPARE(colour->alpha, 0);
}

// What QColor reads and the program does not, and what neither reads.
void tst_Colours::refused_data()
{
    QTest::addColumn<QString>("text");
    // Rows take a name apart from the text, since an empty text, a space or a tab would not show
    // in a report.
    const auto row = [](const char *name, const QString &text) { QTest::newRow(name) << text; };
    row("nothing", QString());
    row("a hash alone", QStringLiteral("#"));
    row("five digits", QStringLiteral("#12345"));
    // Three or six digits are accepted; this and the next two are lengths that QColor reads as a
    // colour.
    row("eight digits, #AARRGGBB to Qt", QStringLiteral("#80ff0000"));
    row("nine digits", QStringLiteral("#123456789"));
    row("twelve digits", QStringLiteral("#123456789abc"));
    row("not hexadecimal", QStringLiteral("#12g456"));
    row("no hash", QStringLiteral("204060"));
    row("a space before a name", QStringLiteral(" red"));
    row("a space inside a name", QStringLiteral("light blue"));
    row("a tab after a name", QStringLiteral("red\t"));
    // This row and the next two guard against matching a mere beginning, of the text or of a known
    // name.
    row("a name and more", QStringLiteral("reds"));
    row("part of a name", QStringLiteral("aliceblu"));
    row("none and more", QStringLiteral("nones"));
    row("a function", QStringLiteral("rgb(1,2,3)"));
    row("a letter beyond ASCII", QStringLiteral("r\u00e9d"));
}

void tst_Colours::refused()
{
    QFETCH(QString, text);
    // Refusal is an empty optional, so a fallback such as black would fail here.
    QCOMPARE(Said(Named(text)), QStringLiteral("nothing"));
}

QTEST_APPLESS_MAIN(tst_Colours)
#include "tst_colours.moc"
