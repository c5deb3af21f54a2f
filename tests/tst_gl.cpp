// The pixel format request and the steps that bring up the context.
#include "base/ProgramError.h"
#include "gl/PixelFormat.h"
#include "gl/RenderContext.h"

#include <QTest>


// Checks the pixel format request and the two steps that judge what the system answered, all as
// plain calls without a window. Both steps hand back a Failure that is empty when things went well
// and holds the fatal message otherwise. An index that does not fit in 16 bits takes another path
// and throws ProgramError.
class tst_Gl : public QObject {
    Q_OBJECT

private slots:
    void pixelFormatRequest();
    void pixelFormatStep_data();
    void pixelFormatStep();
    void pixelFormatBeyondSixteenBitsOverflows();
    void contextThatIsNotCurrentEndsTheProgram();
};

void tst_Gl::pixelFormatRequest()
{
    const gl::PixelFormatRequest request = gl::WindowPixelFormat();
    QCOMPARE(request.flags, 0x25u);
    QCOMPARE(request.colorBits, 16);
    QCOMPARE(request.depthBits, 16);
    QCOMPARE(request.alphaBits + request.accumBits + request.stencilBits + request.auxBuffers, 0);
}

void tst_Gl::pixelFormatStep_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("fatal"); // empty: the step went well
    QTest::newRow("none") << 0 << "Could not retrieve pixel format!";
    QTest::newRow("the first") << 1 << "";
    QTest::newRow("another") << 3 << "";
    QTest::newRow("the largest in 16 bits") << 32767 << "";
    // Negative indexes within the range are accepted too. Only 0 means that no format was found.
    QTest::newRow("the lowest in 16 bits") << -32768 << "";
}

void tst_Gl::pixelFormatStep()
{
    QFETCH(int, chosen);
    QFETCH(QString, fatal);
    const Failure message = gl::AcceptPixelFormat(chosen);
    // The text is copied by pointer and length, so it needs no terminating zero. A null QString
    // compares equal to the empty one in the table.
    QCOMPARE(message ? QString::fromLatin1(message->data(), qsizetype(message->size())) : QString(), fatal);
}

void tst_Gl::pixelFormatBeyondSixteenBitsOverflows()
{
    // The first two lie one step outside the signed 16-bit range. Cut down to 16 bits, 32768 would
    // become the accepted -32768 and 65536 would become 0, so the check has to come before any
    // narrowing.
    for (const int chosen : {32768, -32769, 65536})
        QVERIFY_THROWS_EXCEPTION(ProgramError, (void)gl::AcceptPixelFormat(chosen));
}

void tst_Gl::contextThatIsNotCurrentEndsTheProgram()
{
    QCOMPARE(gl::RenderContextMade(true), Failure());
    QCOMPARE(gl::RenderContextMade(false), Failure("Could not create rendering context!"));
}

QTEST_APPLESS_MAIN(tst_Gl)
#include "tst_gl.moc"
