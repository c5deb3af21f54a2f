// The program's plain logic: tables, stepping and cycling, the light's
// orbit, the report text and the pixel format request.
#include "BuildSettings.h"
#include "ErrorReport.h"
#include "anim/Animation.h"
#include "anim/KeyFrames.h"
#include "anim/ProgramError.h"
#include "gl/PixelFormat.h"
#include "gl/RenderPlatform.h"

#include <QTest>

#include <algorithm>
#include <set>

class tst_Logic : public QObject {
    Q_OBJECT

private slots:
    void keyFramesCloseOneDigitAfterAnother();
    void keyFramePoses_data();
    void keyFramePoses();
    void checkedReadsRefuseIndexesOutsideTheTables_data();
    void checkedReadsRefuseIndexesOutsideTheTables();
    void initKeyFramesSetsYawAndFirstFrame();

    void stepping_data();
    void stepping();
    void lightCirclesInEighteenPresses();

    void reportText_data();
    void reportText();

    void pixelFormatRequest();
    void setupPixelFormatEndsTheProgramWithoutAFormat();
    void setupPixelFormatRefusesAnIndexBeyondSixteenBits();
};

void tst_Logic::keyFramesCloseOneDigitAfterAnother()
{
    for (int k = 0; k < KeyFrameCount; ++k) {
        for (int d = 0; d < DigitCount; ++d) {
            // Digit d stays open through key frame d and then closes one pose per frame. At key
            // frame 2, digit 1 has pose 1, while digit 3 would be at -1 and is held at 0.
            QCOMPARE(KeyFramePose(k, d), std::clamp(k - d, 0, PoseCount - 1));
            // No digit may jump more than one pose between neighbouring frames. Frame 0 has none
            // before it and is skipped.
            if (k > 0)
                QVERIFY(std::abs(KeyFrames[k][d] - KeyFrames[k - 1][d]) <= 1);
        }
    }
}

void tst_Logic::keyFramePoses_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<QList<float>>("firstJointOfEachFinger");
    QTest::addColumn<QList<float>>("thumbJoints");

    QTest::newRow("open hand") << 0 << QList<float>{0, 0, 0, 0} << QList<float>{10, 10};
    // At key frame 3 the four fingers are at poses 3, 2, 1 and 0, which gives the angles 65, 40,
    // 20 and 0. The thumb has not begun to close.
    QTest::newRow("first finger closed") << 3 << QList<float>{65, 40, 20, 0} << QList<float>{10, 10};
    QTest::newRow("fist") << 7 << QList<float>{65, 65, 65, 65} << QList<float>{60, 70};
}

void tst_Logic::keyFramePoses()
{
    QFETCH(int, keyFrame);
    QFETCH(QList<float>, firstJointOfEachFinger);
    QFETCH(QList<float>, thumbJoints);

    for (int finger = 0; finger < 4; ++finger) {
        const int pose = KeyFramePose(keyFrame, finger);
        // One expected angle serves all three joints, because within a pose a finger bends equally
        // at each of them.
        for (int joint = 0; joint < 3; ++joint)
            QCOMPARE(FingerAngle(pose, joint), firstJointOfEachFinger[finger]);
    }
    const int thumbPose = KeyFramePose(keyFrame, ThumbDigit);
    // The thumb's readable joints are 1 and 2. Joint 0 is refused, as a row of the next test
    // shows.
    QCOMPARE(ThumbAngle(thumbPose, 1), thumbJoints[0]);
    QCOMPARE(ThumbAngle(thumbPose, 2), thumbJoints[1]);
}

void tst_Logic::checkedReadsRefuseIndexesOutsideTheTables_data()
{
    // Selects the reader: 0 for key frames, 1 for finger angles, 2 for thumb angles.
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("key frame 8") << 0 << 8 << 0;
    QTest::newRow("key frame -1") << 0 << -1 << 0;
    QTest::newRow("digit 5") << 0 << 0 << 5;
    QTest::newRow("finger pose 4") << 1 << 4 << 0;
    QTest::newRow("finger pose -1") << 1 << -1 << 0;
    QTest::newRow("finger joint 3") << 1 << 0 << 3;
    QTest::newRow("thumb pose 4") << 2 << 4 << 1;
    QTest::newRow("thumb joint 0, the fixed one") << 2 << 0 << 0;
    QTest::newRow("thumb joint 3") << 2 << 0 << 3;
}

void tst_Logic::checkedReadsRefuseIndexesOutsideTheTables()
{
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, column);

    // The exception is caught by hand so that its record can be looked at, not just its type.
    try {
        if (table == 0)
            KeyFramePose(row, column);
        else if (table == 1)
            FingerAngle(row, column);
        else
            ThumbAngle(row, column);
        // Reached only if the read returned normally. QFAIL leaves the test by returning, so the
        // handler below does not see it.
        QFAIL("the read was not refused");
    } catch (const ProgramError &error) {
        QCOMPARE(error.record().number, ErrorRecordFor(ErrorKind::IndexOutOfRange).number);
        QCOMPARE(error.record().source, std::string(HANDVIEW_INTERNAL_NAME));
    }
}

void tst_Logic::initKeyFramesSetsYawAndFirstFrame()
{
    // Both values start away from the expected ones, so a setter that is not called or a frame
    // left alone would be noticed.
    int yaw = 123;
    int currentKeyFrame = 6;
    InitKeyFrames([&yaw](int value) { yaw = value; }, currentKeyFrame);
    QCOMPARE(yaw, 35);
    QCOMPARE(currentKeyFrame, 0);
}

// Actions: c = click of Cycle, t = tick, a = advance, r = retreat. After each
// action the key frame shown is compared with the next expected one.
void tst_Logic::stepping_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QList<int>>("shown");

    // The leading 0 belongs to the click that starts the cycle. Two sweeps of 16 ticks follow,
    // which matches the 32 ticks in the string.
    QList<int> twoSweeps{0};
    for (int round = 0; round < 2; ++round)
        twoSweeps << QList<int>{1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    QTest::newRow("sixteen ticks a sweep, idle at both ends")
        << 0 << QStringLiteral("c") + QString(32, QLatin1Char('t')) << twoSweeps;
    // Cycling starts forward, so at 7 the first tick has nowhere to go. It turns and shows 7 again
    // before 6 and 5 follow.
    QTest::newRow("cycling started at 7 shows 7 again first")
        << 7 << QStringLiteral("cttt") << QList<int>{7, 7, 6, 5};
    // The cycle is stopped at 5 on its way back. The second click restarts it forward, so the next
    // ticks show 6 and 7, not 4 and 3.
    QTest::newRow("stopped walking back, restarted walks forward")
        << 0 << QStringLiteral("cttttttttttcctt")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 5, 5, 6, 7};
    // The retreat moves the frame to 4 but leaves the direction alone, so the next tick goes
    // forward to 5.
    QTest::newRow("retreat while cycling forward at 5")
        << 5 << QStringLiteral("crt") << QList<int>{5, 4, 5};
    // The advance already reaches 7, so the first tick only turns and the second shows 6.
    QTest::newRow("advance while cycling forward at 6")
        << 6 << QStringLiteral("catt") << QList<int>{6, 7, 7, 6};
    QTest::newRow("steps stop at both ends")
        << 6 << QStringLiteral("aaarrrrrrrrr") << QList<int>{7, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
}

void tst_Logic::stepping()
{
    QFETCH(int, start);
    QFETCH(QString, actions);
    QFETCH(QList<int>, shown);
    // The loop reads both lists by one index, so a row of unequal lengths has to stop here.
    QCOMPARE(actions.size(), shown.size());

    AnimationState state;
    state.CurrentKeyFrame = start;
    // An interval of 0 means stopped. ToggleCycling takes the current value and returns the new
    // one.
    int interval = 0;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const int before = state.CurrentKeyFrame;
        switch (actions[i].toLatin1()) {
        case 'c': {
            // Stopping has to leave the direction as it was, while starting always sets it to
            // forward.
            const bool wasReverse = state.CycleReverse;
            interval = ToggleCycling(interval, state);
            QVERIFY(interval == 0 || interval == CycleInterval);
            if (interval == 0)
                QCOMPARE(state.CycleReverse, wasReverse);
            else
                QVERIFY(!state.CycleReverse);
            break;
        }
        case 't':
            // Guards the table itself: a row may tick only between a starting and a stopping
            // click.
            QVERIFY2(interval != 0, "a tick while stopped");
            CyclingStep(state);
            break;
        case 'a': {
            const bool stepped = StepForward(state);
            // The return value must tell whether the frame really moved. At 7 a step forward
            // returns false and changes nothing.
            QCOMPARE(stepped, state.CurrentKeyFrame != before);
            break;
        }
        case 'r': {
            const bool stepped = StepBack(state);
            QCOMPARE(stepped, state.CurrentKeyFrame != before);
            break;
        }
        }
        QVERIFY2(state.CurrentKeyFrame == shown[i],
                 qPrintable(QStringLiteral("after action %1: %2").arg(i).arg(state.CurrentKeyFrame)));
    }
}

void tst_Logic::lightCirclesInEighteenPresses()
{
    AnimationState state;
    std::set<int> seen;
    for (int press = 1; press <= 18; ++press) {
        AdvanceLight(state);
        QVERIFY(state.LightAngle >= 0 && state.LightAngle < 360);
        QCOMPARE(state.LightAngle % 20, 0);
        seen.insert(state.LightAngle);
    }
    QCOMPARE(state.LightAngle, 0);
    // Between 0 and 359 there are just 18 multiples of 20, so 18 different values mean that every
    // position was visited once.
    QCOMPARE(seen.size(), std::size_t{18});
}

void tst_Logic::reportText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("text");

    QTest::newRow("rendering") << 1001 << "HandView" << "Index out of range" << " during rendering."
                               << "Error #1001 has occured in HandView during rendering.\r\n\r\n"
                                  "Description: Index out of range";
    // The phase brings its own leading space, so an empty source leaves two spaces in a row, and
    // the text keeps them.
    QTest::newRow("empty source") << 5 << "" << "Overflow" << " during resizing."
                                  << "Error #5 has occured in  during resizing.\r\n\r\n"
                                     "Description: Overflow";
    QTest::newRow("empty description") << 7 << "GLU" << "" << " during auxSolidSphere creation."
                                       << "Error #7 has occured in GLU during auxSolidSphere "
                                          "creation.\r\n\r\nDescription: ";
    // Written as a subtraction because 2147483648 does not fit in an int, so the lowest int cannot
    // be spelled as one literal.
    QTest::newRow("negative number") << -2147483647 - 1 << "X" << "d" << " during initialization."
                                     << "Error #-2147483648 has occured in X during "
                                        "initialization.\r\n\r\nDescription: d";
    QTest::newRow("zero") << 0 << "X" << "d" << " during rendering."
                          << "Error #0 has occured in X during rendering.\r\n\r\nDescription: d";
}

void tst_Logic::reportText()
{
    QFETCH(int, number);
    QFETCH(QString, source);
    QFETCH(QString, description);
    QFETCH(QString, phase);
    QFETCH(QString, text);

    const ErrorRecord error{number, source.toStdString(), description.toStdString()};
    const QString shown = QString::fromStdString(ErrorReportText(error, phase.toStdString()));
    QCOMPARE(shown, text);
    // Splitting at the line ends must give one empty piece, the blank line before the description.
    // An empty description adds none, since its line still holds the label.
    QCOMPARE(shown.split(QStringLiteral("\r\n")).count(QString()), 1);
}

void tst_Logic::pixelFormatRequest()
{
    const gl::PixelFormatRequest request = gl::WindowPixelFormat();
    QCOMPARE(request.flags, 0x25u);
    QCOMPARE(request.pixelType, gl::PixelFormatRequest::PixelType::Rgba);
    QCOMPARE(request.colorBits, 16);
    QCOMPARE(request.depthBits, 16);
    QCOMPARE(request.alphaBits + request.accumBits + request.stencilBits + request.auxBuffers, 0);
    QCOMPARE(request.layer, gl::PixelFormatRequest::Layer::MainPlane);
}

namespace {

// A platform offering one chosen format index and nothing else.
class FormatOnlyPlatform final : public gl::RenderPlatform {
public:
    explicit FormatOnlyPlatform(int index) : m_index(index) {}
    // Counts the attempts to set a format, so a test can prove that a refused index got no further
    // than the choice.
    int setCalls = 0;

    int ChoosePixelFormat(const gl::PixelFormatRequest &) override { return m_index; }
    // The count goes up first, and the value after the comma, true, is what the call returns.
    bool SetPixelFormat(int, const gl::PixelFormatRequest &) override { return ++setCalls, true; }
    gl::ContextHandle CreateContext() override { return 0; }
    bool MakeCurrent(gl::ContextHandle) override { return false; }
    bool DeleteContext(gl::ContextHandle) override { return false; }
    bool BeginFrame() override { return false; }
    bool SwapBuffers() override { return false; }

private:
    int m_index;
};

} // namespace

void tst_Logic::setupPixelFormatEndsTheProgramWithoutAFormat()
{
    FormatOnlyPlatform none(0);
    std::vector<std::string> fatal;
    gl::SetupPixelFormat(none, [&fatal](const std::string &message) { fatal.push_back(message); });
    QCOMPARE(fatal, std::vector<std::string>{"Could not retrieve pixel format!"});
    // Index 0 must end in the message alone. Setting a format that was not found may not even be
    // tried.
    QCOMPARE(none.setCalls, 0);

    FormatOnlyPlatform some(3);
    gl::SetupPixelFormat(some, [&fatal](const std::string &message) { fatal.push_back(message); });
    // The list is shared with the failing case above, so a size still at 1 means that the good
    // index added no message.
    QCOMPARE(fatal.size(), std::size_t{1});
    QCOMPARE(some.setCalls, 1);
}

void tst_Logic::setupPixelFormatRefusesAnIndexBeyondSixteenBits()
{
    // The first index above the signed 16-bit range. Narrowed without a check it would turn into
    // -32768.
    FormatOnlyPlatform wide(32768);
    QVERIFY_THROWS_EXCEPTION(ProgramError, gl::SetupPixelFormat(wide, [](const std::string &) {}));
    // The exception has to come before the platform is asked to set anything.
    QCOMPARE(wide.setCalls, 0);
}

QTEST_APPLESS_MAIN(tst_Logic)
#include "tst_logic.moc"
