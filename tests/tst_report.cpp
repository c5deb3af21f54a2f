// The text of an error report.
#include "BuildSettings.h"
#include "ErrorReport.h"
#include "base/ErrorText.h"
#include "base/ProgramError.h"

#include <QTest>

// The phase column of the table holds a Phase, and addColumn and QFETCH pass their values by
// meta-type, which this declares for it.
Q_DECLARE_METATYPE(Phase)

class tst_Report : public QObject {
    Q_OBJECT

private slots:
    void reportText_data();
    void reportText();
    void ownErrorsNameTheProgram();
};

void tst_Report::reportText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QString>("text");

    // Lines in the text end in CR LF, with an empty line before the description. The comparison is
    // exact, so a single LF would fail.
    QTest::newRow("rendering") << 1001 << "HandView" << "Index out of range" << Phase::Rendering
                               << "Error #1001 has occured in HandView during rendering.\r\n\r\n"
                                  "Description: Index out of range";
    // An empty source is not left out or replaced: both spaces around it stay, so two stand
    // between "in" and "during".
    QTest::newRow("empty source") << 5 << "" << "Overflow" << Phase::Resizing
                                  << "Error #5 has occured in  during resizing.\r\n\r\n"
                                     "Description: Overflow";
    QTest::newRow("empty description") << 7 << "GLU" << "" << Phase::Marker
                                       << "Error #7 has occured in GLU during auxSolidSphere "
                                          "creation.\r\n\r\nDescription: ";
    // The lowest int is written as a subtraction because 2147483648 does not fit an int: negating
    // it would give a wider type than the column declares.
    QTest::newRow("negative number") << -2147483647 - 1 << "X" << "d" << Phase::Initialization
                                     << "Error #-2147483648 has occured in X during "
                                        "initialization.\r\n\r\nDescription: d";
    QTest::newRow("zero") << 0 << "X" << "d" << Phase::Rendering
                          << "Error #0 has occured in X during rendering.\r\n\r\nDescription: d";
}

void tst_Report::reportText()
{
    QFETCH(int, number);
    QFETCH(QString, source);
    QFETCH(QString, description);
    QFETCH(Phase, phase);
    QFETCH(QString, text);

    const ErrorRecord error{number, source.toStdString(), description.toStdString()};
    const QString shown = QString::fromStdString(ErrorReportText(error, phase));
    QCOMPARE(shown, text);
}

// Here the record comes from ErrorRecordFor instead of a table, so this also pins what
// IndexOutOfRange turns into: number 1001, its description, and the program's internal name as the
// source.
void tst_Report::ownErrorsNameTheProgram()
{
    const QString shown =
        QString::fromStdString(ErrorReportText(ErrorRecordFor(ErrorKind::IndexOutOfRange), Phase::Rendering));
    QCOMPARE(shown, QStringLiteral("Error #1001 has occured in " HANDVIEW_INTERNAL_NAME
                                   " during rendering.\r\n\r\nDescription: Index out of range"));
}

QTEST_APPLESS_MAIN(tst_Report)
#include "tst_report.moc"
