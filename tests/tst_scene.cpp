// The hand's joints as the scene describes them: the angle each takes in a
// key frame, where labels go, and the fit of a pose to landmarks. Linked
// with the scene layer alone, which needs neither Qt nor GL.
#include "anim/KeyFrames.h"
#include "base/ProgramError.h"
#include "scene/LabelLayout.h"
#include "scene/LandmarkFit.h"
#include "scene/Scene.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

class tst_Scene : public QObject {
    Q_OBJECT

private slots:
    void jointAnglesOfAKeyFrame_data();
    void jointAnglesOfAKeyFrame();
    void jointAnglesRefuseKeyFramesOutsideTheTable();
    void labelsKeepClearOfEachOtherAndTheEdge_data();
    void labelsKeepClearOfEachOtherAndTheEdge();
    void fitHoldsNoiseAtTheRangeAndRefusesMore_data();
    void fitHoldsNoiseAtTheRangeAndRefusesMore();
    void fitIsBlindToScalePlaceAndTurn();
    void fitTellsHowFarAFingerSpreads();
    void fitRefusesPointsThatAreNoHand();
};

namespace {

// A pose well inside every range, digit by digit as the key frames list
// them, the thumb last.
constexpr DigitBends Inside{{{20, 30, 10}, {40, 50, 30}, {10, 20, 5}, {60, 70, 40}, {40, 30, 20}}};

HandLandmarks LandmarksIn(const DigitBends &bends)
{
    return LandmarksOf({.CurrentKeyFrame = 0, .Yaw = 0, .Pitch = 0, .Bends = bends});
}

QString Differs(const DigitBends &fitted, const DigitBends &expected, double within, int skippedDigit = -1)
{
    for (std::size_t digit = 0; digit < 5; ++digit)
        for (std::size_t joint = 0; joint < 3; ++joint)
            if (int(digit) != skippedDigit && std::abs(fitted[digit][joint] - expected[digit][joint]) > within)
                return QStringLiteral("digit %1 joint %2: %3, not %4")
                    .arg(digit)
                    .arg(joint)
                    .arg(double(fitted[digit][joint]))
                    .arg(double(expected[digit][joint]));
    return {};
}

} // namespace

void tst_Scene::jointAnglesOfAKeyFrame_data()
{
    // Joint by joint as the frame draws them: the four fingers from the
    // thumb's side, base to tip, then the thumb's fixed turn and tilt and
    // its two joints.
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<QList<float>>("angles");

    QTest::newRow("open hand") << 0
                               << QList<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -50, 30, 10, 10};
    QTest::newRow("key frame 4") << 3
                                 << QList<float>{65, 65, 65, 40, 40, 40, 20, 20, 20, 0, 0, 0, -50, 30, 10, 10};
    QTest::newRow("key frame 6") << 5
                                 << QList<float>{65, 65, 65, 65, 65, 65, 65, 65, 65, 40, 40, 40, -50, 30, 20, 20};
    QTest::newRow("fist") << 7
                          << QList<float>{65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65, -50, 30, 60, 70};
}

void tst_Scene::jointAnglesOfAKeyFrame()
{
    QFETCH(int, keyFrame);
    QFETCH(QList<float>, angles);

    const JointAngles resolved = AnglesOf(keyFrame);
    QCOMPARE(QList<float>(resolved.begin(), resolved.end()), angles);
}

void tst_Scene::jointAnglesRefuseKeyFramesOutsideTheTable()
{
    for (const int keyFrame : {-1, KeyFrameCount}) {
        try {
            AnglesOf(keyFrame);
            QFAIL("the key frame was not refused");
        } catch (const ProgramError &error) {
            QCOMPARE(error.record().number, ErrorRecordFor(ErrorKind::IndexOutOfRange).number);
        }
    }
}

void tst_Scene::labelsKeepClearOfEachOtherAndTheEdge_data()
{
    QTest::addColumn<std::vector<LabelWish>>("wishes");
    QTest::addColumn<int>("beside"); // how many stay beside their point, no leader
    std::vector<LabelWish> onePoint(15, LabelWish{237, 234, 100, 18});
    QTest::newRow("fifteen on one point") << onePoint << 0;
    std::vector<LabelWish> corners{{0, 0, 90, 16}, {474, 0, 90, 16}, {0, 468, 90, 16}, {474, 468, 90, 16}};
    QTest::newRow("at the corners") << corners << 4;
    std::vector<LabelWish> apart;
    for (int i = 0; i < 5; ++i)
        apart.push_back({60.0 + 90 * i, 100.0 + 60 * i, 60, 16});
    QTest::newRow("far apart") << apart << 5;
}

// Every label inside the picture and clear of the others by the spacing;
// one without a leader line stands the clearance from its point.
void tst_Scene::labelsKeepClearOfEachOtherAndTheEdge()
{
    QFETCH(std::vector<LabelWish>, wishes);
    QFETCH(int, beside);
    constexpr int Width = 474, Height = 468, Clearance = 9, Spacing = 4;
    const std::vector<PlacedLabel> placed = PlaceLabels(wishes, Width, Height, Clearance, Spacing);
    QCOMPARE(placed.size(), wishes.size());
    int withoutLeader = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const LabelBox &box = placed[i].box;
        QVERIFY(placed[i].shown);
        QCOMPARE(box.width, wishes[i].width);
        QVERIFY2(box.x >= 0 && box.y >= 0 && box.x + box.width <= Width && box.y + box.height <= Height,
                 qPrintable(QStringLiteral("label %1 at %2,%3").arg(i).arg(box.x).arg(box.y)));
        for (std::size_t j = 0; j < i; ++j) {
            const LabelBox &other = placed[j].box;
            const bool apart = box.x >= other.x + other.width + Spacing || other.x >= box.x + box.width + Spacing
                || box.y >= other.y + other.height + Spacing || other.y >= box.y + box.height + Spacing;
            QVERIFY2(apart, qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(j)));
        }
        // Beside its point, without a leader: the clearance from it, no more.
        const double dx = std::max({box.x - wishes[i].x, 0.0, wishes[i].x - (box.x + box.width)});
        const double dy = std::max({box.y - wishes[i].y, 0.0, wishes[i].y - (box.y + box.height)});
        if (!placed[i].leader)
            QVERIFY2(std::abs(std::max(dx, dy) - Clearance) <= 1.0,
                     qPrintable(QStringLiteral("label %1 is %2, %3 from its point").arg(i).arg(dx).arg(dy)));
        withoutLeader += !placed[i].leader;
    }
    QVERIFY(withoutLeader >= beside);
    if (beside == 0)
        QVERIFY(withoutLeader <= 8);
}

void tst_Scene::fitHoldsNoiseAtTheRangeAndRefusesMore_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<int>("joint");
    QTest::addColumn<float>("bend");
    QTest::addColumn<QString>("refused"); // the joint named, or none
    QTest::addColumn<float>("held");      // where the joint is held, if not
    QTest::newRow("a straight finger's noise") << 0 << 1 << -5.0f << QString() << 0.0f;
    QTest::newRow("the thumb past the fist") << 4 << 1 << 66.0f << QString() << 60.0f;
    QTest::newRow("at the end of its range") << 1 << 0 << -30.0f << QString() << -30.0f;
    QTest::newRow("at the thumb's tilt's end") << 4 << 0 << 70.0f << QString() << 70.0f;
    QTest::newRow("a finger bent back") << 0 << 1 << -15.0f << QStringLiteral("Index PIP") << 0.0f;
    QTest::newRow("a tip bent over") << 3 << 2 << 101.0f << QStringLiteral("Little DIP") << 0.0f;
    QTest::newRow("the thumb's tip bent back") << 4 << 2 << -31.0f << QStringLiteral("Thumb IP") << 0.0f;
}

// Up to 10 degrees past its range a joint is held at the range's end, and
// the other digits are fitted as they are; further, the joint is named.
void tst_Scene::fitHoldsNoiseAtTheRangeAndRefusesMore()
{
    QFETCH(int, digit);
    QFETCH(int, joint);
    QFETCH(float, bend);
    QFETCH(QString, refused);
    QFETCH(float, held);
    DigitBends bends = Inside;
    bends[std::size_t(digit)][std::size_t(joint)] = bend;
    const std::variant<LandmarkFit, NoFit> fitted = FitLandmarks(LandmarksIn(bends));
    if (!refused.isEmpty()) {
        const NoFit *no = std::get_if<NoFit>(&fitted);
        QVERIFY2(no && no->why == NoFit::Why::OutOfRange, "not refused");
        QCOMPARE(QString::fromLatin1(Joints[no->joint].label), refused);
        QVERIFY2(std::abs(no->bend - bend) < 1e-3, qPrintable(QString::number(no->bend)));
        return;
    }
    const LandmarkFit *fit = std::get_if<LandmarkFit>(&fitted);
    QVERIFY2(fit, "refused");
    QCOMPARE(fit->bends[std::size_t(digit)][std::size_t(joint)], held);
    const QString differs = Differs(fit->bends, bends, 1e-3, bend == held ? -1 : digit);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// Trackers give points in their own units and axes: a hand a hair wide or
// a world wide, far from the origin or turned, is the same pose.
void tst_Scene::fitIsBlindToScalePlaceAndTurn()
{
    const HandLandmarks own = LandmarksIn(Inside);
    // A turn of 40 degrees about (1, 2, 2) / 3, as Rodrigues writes it.
    const double c = std::cos(40 * M_PI / 180), s = std::sin(40 * M_PI / 180);
    const double u[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3};
    for (const double scale : {1e-300, 1e-3, 1.0, 1e300}) {
        for (const double away : {0.0, 1e6}) {
            HandLandmarks points{};
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Point &p = own[i];
                const double along = u[0] * p[0] + u[1] * p[1] + u[2] * p[2];
                const double cross[3] = {u[1] * p[2] - u[2] * p[1], u[2] * p[0] - u[0] * p[2],
                                         u[0] * p[1] - u[1] * p[0]};
                for (std::size_t k = 0; k < 3; ++k)
                    points[i][k] = (p[k] * c + cross[k] * s + u[k] * along * (1 - c) + away) * scale;
            }
            const std::variant<LandmarkFit, NoFit> fitted = FitLandmarks(points);
            const LandmarkFit *fit = std::get_if<LandmarkFit>(&fitted);
            QVERIFY2(fit, qPrintable(QStringLiteral("refused at scale %1, %2 away").arg(scale).arg(away)));
            const QString differs = Differs(fit->bends, Inside, 1e-3);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("scale %1: ").arg(scale) + differs));
        }
    }
}

// A straight index finger spread 10 degrees sideways, which no joint of
// this hand does: every bone of it 10 degrees off the fit, no other digit's.
void tst_Scene::fitTellsHowFarAFingerSpreads()
{
    DigitBends bends = Inside;
    bends[0] = {0, 0, 0};
    HandLandmarks points = LandmarksIn(bends);
    // The palm faces +z; the index finger's points from its MCP (5) to its tip (8).
    const Point knuckle = points[5];
    const double c = std::cos(10 * M_PI / 180), s = std::sin(10 * M_PI / 180);
    for (std::size_t i = 6; i <= 8; ++i) {
        const double x = points[i][0] - knuckle[0], y = points[i][1] - knuckle[1];
        points[i][0] = knuckle[0] + c * x - s * y;
        points[i][1] = knuckle[1] + s * x + c * y;
    }
    const std::variant<LandmarkFit, NoFit> fitted = FitLandmarks(points);
    const LandmarkFit *fit = std::get_if<LandmarkFit>(&fitted);
    QVERIFY(fit);
    QVERIFY2(std::abs(fit->offBy[0] - 10) < 1e-3, qPrintable(QString::number(fit->offBy[0])));
    for (std::size_t digit = 1; digit < 5; ++digit)
        QVERIFY2(fit->offBy[digit] < 1e-3, qPrintable(QString::number(fit->offBy[digit])));
    const QString differs = Differs(fit->bends, bends, 1e-3);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void tst_Scene::fitRefusesPointsThatAreNoHand()
{
    const HandLandmarks own = LandmarksIn(Inside);
    const auto why = [](const HandLandmarks &points) {
        const std::variant<LandmarkFit, NoFit> fitted = FitLandmarks(points);
        return std::holds_alternative<NoFit>(fitted) ? std::get<NoFit>(fitted) : NoFit{NoFit::Why(-1)};
    };
    HandLandmarks onePoint{};
    onePoint.fill({0.5, 0.25, 2});
    QCOMPARE(why(onePoint).why, NoFit::Why::FlatPalm);
    // The knuckles on the line from the wrist: no palm to lay the hand in.
    HandLandmarks line = own;
    for (const std::size_t knuckle : {5, 9, 13, 17})
        line[knuckle] = {0, double(knuckle), 0};
    line[0] = {0, 0, 0};
    QCOMPARE(why(line).why, NoFit::Why::FlatPalm);
    // The ring finger's PIP (14) on its MCP: a bone of no length.
    HandLandmarks shortBone = own;
    shortBone[14] = shortBone[13];
    QCOMPARE(why(shortBone).why, NoFit::Why::NoLength);
    QCOMPARE(why(shortBone).landmark, 14);
    // A left hand taken for a right one: its bent fingers bend backwards.
    HandLandmarks mirrored = own;
    for (Point &point : mirrored)
        point[0] = -point[0];
    QCOMPARE(why(mirrored).why, NoFit::Why::OutOfRange);
}

QTEST_APPLESS_MAIN(tst_Scene)
#include "tst_scene.moc"
