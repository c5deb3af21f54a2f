// The hand's joints as the scene describes them: the angle each takes in a
// key frame. Linked with the scene layer alone, which needs neither Qt nor GL.
#include "anim/KeyFrames.h"
#include "base/ProgramError.h"
#include "scene/LabelLayout.h"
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
};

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

QTEST_APPLESS_MAIN(tst_Scene)
#include "tst_scene.moc"
