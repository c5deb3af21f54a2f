// Each finger told in words: which hand the drawing shows and which side of
// it faces the viewer, worked out here by hand from the hand as drawn (the
// fingers up, bending towards the viewer at the start, the thumb on the
// viewer's right: a right hand's palm), and each digit's bend at each joint.
// Linked with the window's library alone; the window tells these words on
// Shift+D (tst_interaction) and Orca speaks them (orca_test.sh).
#include "FingerWords.h"

#include <QTest>

class tst_FingerWords : public QObject {
    Q_OBJECT

private slots:
    void handSideAndEveryDigit_data();
    void handSideAndEveryDigit();
    void bendsInGoodEnglish_data();
    void bendsInGoodEnglish();
};

namespace {

const QString Open = QStringLiteral("index finger: straight; middle finger: straight; ring finger: straight; "
                                    "little finger: straight; thumb: bent 30 degrees at its base, 10 at its "
                                    "knuckle, 10 at its tip");

} // namespace

void tst_FingerWords::handSideAndEveryDigit_data()
{
    QTest::addColumn<int>("keyFrame"); // from 0
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QString>("told");

    QTest::newRow("the start") << 0 << 35.0 << 0.0 << QStringLiteral("Right hand, its palm towards you; ") + Open;
    QTest::newRow("face on, key frame 2") << 1 << 0.0 << 0.0
        << QStringLiteral("Right hand, its palm towards you; index finger: bent 20 degrees at each joint; middle "
                          "finger: straight; ring finger: straight; little finger: straight; thumb: bent 30 degrees "
                          "at its base, 10 at its knuckle, 10 at its tip");
    QTest::newRow("from behind, key frame 4") << 3 << 180.0 << 0.0
        << QStringLiteral("Right hand, the back of the hand towards you; index finger: bent 65 degrees at each "
                          "joint; middle finger: bent 40 degrees at each joint; ring finger: bent 20 degrees at each "
                          "joint; little finger: straight; thumb: bent 30 degrees at its base, 10 at its knuckle, 10 "
                          "at its tip");
    QTest::newRow("side on, facing right, key frame 7") << 6 << 90.0 << 0.0
        << QStringLiteral("Right hand, the little finger's side towards you; index finger: bent 65 "
                          "degrees at each joint; middle finger: bent 65 degrees at each joint; ring finger: bent 65 "
                          "degrees at each joint; little finger: bent 65 degrees at each joint; thumb: bent 30 "
                          "degrees at its base, 40 at its knuckle, 60 at its tip");
    QTest::newRow("side on, facing left, the fist") << 7 << 270.0 << 0.0
        << QStringLiteral("Right hand, the thumb's side towards you; index finger: bent 65 degrees at each "
                          "joint; middle finger: bent 65 degrees at each joint; ring finger: bent 65 degrees at each "
                          "joint; little finger: bent 65 degrees at each joint; thumb: bent 30 degrees at its base, "
                          "60 at its knuckle, 70 at its tip");
    QTest::newRow("lying flat, fingers towards you, key frame 6") << 5 << 0.0 << 90.0
        << QStringLiteral("Right hand, its fingertips towards you; index finger: bent 65 degrees at each joint; "
                          "middle finger: bent 65 degrees at each joint; ring finger: bent 65 degrees at each joint; "
                          "little finger: bent 40 degrees at each joint; thumb: bent 30 degrees at its base, 20 at its "
                          "knuckle, 20 at its tip");
    QTest::newRow("lying flat, fingers away") << 0 << 0.0 << 270.0
                                              << QStringLiteral("Right hand, its wrist towards you; ") + Open;
    QTest::newRow("upside down") << 0 << 0.0 << 180.0
                                 << QStringLiteral("Right hand, the back of the hand towards you; ") + Open;
    // Within an eighth of a turn of a side, that side faces most; past it,
    // the next one.
    QTest::newRow("turned 30 degrees the other way, tilted") << 0 << 330.0 << 20.0
        << QStringLiteral("Right hand, its palm towards you; ") + Open;
    QTest::newRow("turned 50 degrees") << 0 << 50.0 << 0.0
        << QStringLiteral("Right hand, the little finger's side towards you; ") + Open;
    QTest::newRow("turned 150 degrees") << 0 << 150.0 << 0.0
        << QStringLiteral("Right hand, the back of the hand towards you; ") + Open;
}

void tst_FingerWords::handSideAndEveryDigit()
{
    QFETCH(int, keyFrame);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(QString, told);
    QCOMPARE(DescribeFingers({keyFrame, 0, yaw, pitch}), told);
}

void tst_FingerWords::bendsInGoodEnglish_data()
{
    // Joint by joint as the frame draws them: the four fingers, base to tip,
    // then the thumb's fixed turn and its three joints.
    QTest::addColumn<QList<float>>("angles");
    QTest::addColumn<QString>("told");
    QTest::newRow("one degree, alike") << QList<float>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -50, 1, 1, 1}
        << QStringLiteral("index finger: bent 1 degree at each joint; middle finger: straight; ring finger: "
                          "straight; little finger: straight; thumb: bent 1 degree at each joint");
    QTest::newRow("straight, then a run") << QList<float>{0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, -50, 0, 0, 0}
        << QStringLiteral("index finger: straight at its knuckle, bent 1 degree at its middle joint, 2 at its tip; "
                          "middle finger: straight; ring finger: straight; little finger: straight; thumb: straight");
    QTest::newRow("a run broken") << QList<float>{0, 0, 0, 0, 0, 0, 40, 0, 12.5, 0, 0, 0, -50, 2, 0, 1}
        << QStringLiteral("index finger: straight; middle finger: straight; ring finger: bent 40 degrees at its "
                          "knuckle, straight at its middle joint, bent 12.5 degrees at its tip; little finger: "
                          "straight; thumb: bent 2 degrees at its base, straight at its knuckle, bent 1 degree at "
                          "its tip");
    QTest::newRow("each joint its own") << QList<float>{0, 0, 0, 10, 20, 30, 0, 0, 0, 65, 40, 1, -50, 30, 60, 70}
        << QStringLiteral("index finger: straight; middle finger: bent 10 degrees at its knuckle, 20 at its middle "
                          "joint, 30 at its tip; ring finger: straight; little finger: bent 65 degrees at its "
                          "knuckle, 40 at its middle joint, 1 at its tip; thumb: bent 30 degrees at its base, 60 at "
                          "its knuckle, 70 at its tip");
}

void tst_FingerWords::bendsInGoodEnglish()
{
    QFETCH(QList<float>, angles);
    QFETCH(QString, told);
    JointAngles joints{};
    QCOMPARE(qsizetype(joints.size()), angles.size());
    std::copy(angles.begin(), angles.end(), joints.begin());
    QCOMPARE(DescribeDigits(joints), told);
}

QTEST_APPLESS_MAIN(tst_FingerWords)
#include "tst_fingerwords.moc"
