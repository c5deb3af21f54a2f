// The hand's joints as the scene describes them: the angle each takes in a
// key frame. Linked with the scene layer alone, which needs neither Qt nor GL.
#include "anim/KeyFrames.h"
#include "base/ProgramError.h"
#include "scene/Scene.h"

#include <QTest>

class tst_Scene : public QObject {
    Q_OBJECT

private slots:
    void jointAnglesOfAKeyFrame_data();
    void jointAnglesOfAKeyFrame();
    void jointAnglesRefuseKeyFramesOutsideTheTable();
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

QTEST_APPLESS_MAIN(tst_Scene)
#include "tst_scene.moc"
