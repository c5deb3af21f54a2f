// The animation's plain logic: tables, stepping and cycling, the light's
// orbit. Linked with the animation layer alone, which needs neither Qt nor GL.
#include "anim/Animation.h"
#include "anim/KeyFrames.h"
#include "base/ProgramError.h"

#include <QTest>

#include <algorithm>
#include <set>

class tst_Anim : public QObject {
    Q_OBJECT

private slots:
    void keyFramesCloseOneDigitAfterAnother();
    void keyFramePoses_data();
    void keyFramePoses();
    void checkedReadsRefuseIndexesOutsideTheTables_data();
    void checkedReadsRefuseIndexesOutsideTheTables();
    void initKeyFramesSetsYawAndFirstFrame_data();
    void initKeyFramesSetsYawAndFirstFrame();

    void stepping_data();
    void stepping();
    void lightCirclesInEighteenPresses();
};

// The pose is the key frame minus the digit, held between open and fully closed, so a digit starts
// one frame after its neighbour. With four poses, key frame 5 gives digits 0 to 4 the poses 3, 3,
// 3, 2, 1.
void tst_Anim::keyFramesCloseOneDigitAfterAnother()
{
    for (int k = 0; k < KeyFrameCount; ++k) {
        for (int d = 0; d < DigitCount; ++d)
            QCOMPARE(KeyFramePose(k, d), std::clamp(k - d, 0, PoseCount - 1));
    }
}

void tst_Anim::keyFramePoses_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<QList<float>>("firstJointOfEachFinger");
    QTest::addColumn<QList<float>>("thumbJoints");

    QTest::newRow("open hand") << 0 << QList<float>{0, 0, 0, 0} << QList<float>{10, 10};
    // Key frame 3 puts fingers 0 to 3 in poses 3, 2, 1, 0, hence 65, 40, 20, 0; the thumb, last to
    // move, still has its open angles.
    QTest::newRow("first finger closed") << 3 << QList<float>{65, 40, 20, 0} << QList<float>{10, 10};
    QTest::newRow("fist") << 7 << QList<float>{65, 65, 65, 65} << QList<float>{60, 70};
}

void tst_Anim::keyFramePoses()
{
    QFETCH(int, keyFrame);
    QFETCH(QList<float>, firstJointOfEachFinger);
    QFETCH(QList<float>, thumbJoints);

    for (int finger = 0; finger < 4; ++finger) {
        const int pose = KeyFramePose(keyFrame, finger);
        // The row gives one angle per finger, yet all three joints must equal it: a finger bends
        // evenly along its length.
        for (int joint = 0; joint < 3; ++joint)
            QCOMPARE(FingerAngle(pose, joint), firstJointOfEachFinger[finger]);
    }
    const int thumbPose = KeyFramePose(keyFrame, ThumbDigit);
    // Thumb joints are numbered from 1, because joint 0 is fixed and ThumbAngle refuses it; the
    // row's list starts at 0, so the two indexes differ by one.
    QCOMPARE(ThumbAngle(thumbPose, 1), thumbJoints[0]);
    QCOMPARE(ThumbAngle(thumbPose, 2), thumbJoints[1]);
}

void tst_Anim::checkedReadsRefuseIndexesOutsideTheTables_data()
{
    // Selects the function to call: 0 is KeyFramePose, 1 FingerAngle and any other value
    // ThumbAngle. In each row one index is wrong and the other valid, so the refusal can come from
    // that index alone.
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

void tst_Anim::checkedReadsRefuseIndexesOutsideTheTables()
{
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, column);

    try {
        if (table == 0)
            KeyFramePose(row, column);
        else if (table == 1)
            FingerAngle(row, column);
        else
            ThumbAngle(row, column);
        // Reached when nothing was thrown; QFAIL records the failure and returns from the test.
        // The value read is of no interest, so the calls above drop it.
        QFAIL("the read was not refused");
    } catch (const ProgramError &error) {
        QCOMPARE(error.record().number, ErrorRecordFor(ErrorKind::IndexOutOfRange).number);
        // The program's own error: the report names the program.
        QVERIFY(!error.record().source);
    }
}

void tst_Anim::initKeyFramesSetsYawAndFirstFrame_data()
{
    QTest::addColumn<int>("startKeyFrame");
    QTest::addColumn<int>("startYaw");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("keyFrame");
    QTest::newRow("the start pose's own") << -1 << -1 << 35 << 0;
    QTest::newRow("a start asked for") << 5 << 200 << 200 << 5;
}

void tst_Anim::initKeyFramesSetsYawAndFirstFrame()
{
    QFETCH(int, startKeyFrame);
    QFETCH(int, startYaw);
    StartState start;
    if (startKeyFrame >= 0) {
        start.keyFrame = startKeyFrame;
        start.yaw = startYaw;
    }
    int yaw = 123;
    int currentKeyFrame = 6;
    InitKeyFrames(start, yaw, currentKeyFrame);
    QTEST(yaw, "yaw");
    QTEST(currentKeyFrame, "keyFrame");
}

// Actions: c = click of Cycle, t = tick, a = advance, r = retreat. After each
// action the key frame shown is compared with the next expected one.
void tst_Anim::stepping_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QList<int>>("shown");

    QList<int> twoSweeps{0};
    // A sweep is seven ticks to the far end and one that stays there while the direction turns,
    // then the same back: 8 + 8 = 16. With the click's own entry, two sweeps make 33 values for 33
    // actions.
    for (int round = 0; round < 2; ++round)
        twoSweeps << QList<int>{1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    QTest::newRow("sixteen ticks a sweep, idle at both ends")
        << 0 << QStringLiteral("c") + QString(32, QLatin1Char('t')) << twoSweeps;
    QTest::newRow("cycling started at 7 shows 7 again first")
        << 7 << QStringLiteral("cttt") << QList<int>{7, 7, 6, 5};
    // Ten ticks reach 7, idle once and come back to 5. The two clicks stop and restart there
    // without moving, and the next tick goes up to 6.
    QTest::newRow("stopped walking back, restarted walks forward")
        << 0 << QStringLiteral("cttttttttttcctt")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 5, 5, 6, 7};
    // A manual step leaves the cycling direction alone: after the retreat to 4 the next tick goes
    // forward to 5 again.
    QTest::newRow("retreat while cycling forward at 5")
        << 5 << QStringLiteral("crt") << QList<int>{5, 4, 5};
    QTest::newRow("advance while cycling forward at 6")
        << 6 << QStringLiteral("catt") << QList<int>{6, 7, 7, 6};
    QTest::newRow("steps stop at both ends")
        << 6 << QStringLiteral("aaarrrrrrrrr") << QList<int>{7, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
}

void tst_Anim::stepping()
{
    QFETCH(int, start);
    QFETCH(QString, actions);
    QFETCH(QList<int>, shown);
    // Must hold before the loop, which reads shown at the index of each action.
    QCOMPARE(actions.size(), shown.size());

    AnimationState state;
    state.CurrentKeyFrame = start;
    int interval = 0;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const int before = state.CurrentKeyFrame;
        switch (actions[i].toLatin1()) {
        case 'c': {
            // Read before the toggle, since stopping must keep the direction while starting must
            // reset it to forward.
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
            QVERIFY2(interval != 0, "a tick while stopped");
            CyclingStep(state);
            break;
        case 'a': {
            const bool stepped = StepForward(state);
            // The returned flag must say whether the key frame moved: true from 6 to 7, false at
            // 7.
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

void tst_Anim::lightCirclesInEighteenPresses()
{
    AnimationState state;
    std::set<int> seen;
    for (int press = 1; press <= 18; ++press) {
        AdvanceLight(state);
        QVERIFY(state.LightAngle >= 0 && state.LightAngle < 360);
        QCOMPARE(state.LightAngle % 20, 0);
        seen.insert(state.LightAngle);
    }
    // Eighteen steps of 20 make 360, which wraps to 0. With 18 different multiples of 20 below
    // 360, no position is skipped or met twice.
    QCOMPARE(state.LightAngle, 0);
    QCOMPARE(seen.size(), std::size_t{18});
}

// The moc output is included after the class because Q_OBJECT is used in a source file, not a
// header.
QTEST_APPLESS_MAIN(tst_Anim)
#include "tst_anim.moc"
