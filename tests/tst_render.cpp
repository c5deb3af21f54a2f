// Frames as the user sees them: real Mesa GL in the real window, read back
// from the screen and compared with a kinematic model of the hand written
// here from its geometry, independently of the drawing code.
#include "BuildSettings.h"
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QMatrix4x4>
#include <QTest>

#include <cmath>

// Every glCallList and glVertex3d the program's own code makes is counted
// on its way to the real GL.
namespace {
int g_listCalls = 0;
int g_vertices = 0;
} // namespace

extern "C" void glCallList(GLuint list)
{
    static const auto real = RealGl<void (*)(GLuint)>("glCallList");
    ++g_listCalls;
    real(list);
}

extern "C" void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    static const auto real = RealGl<void (*)(GLdouble, GLdouble, GLdouble)>("glVertex3d");
    ++g_vertices;
    real(x, y, z);
}

namespace {

constexpr double Pi = 3.14159265358979323846;

// The hand frame in eye coordinates: the palm's centre 7 in front of the
// eye and half a unit down, turned by yaw about y, then by pitch about x.
QMatrix4x4 HandFrame(int yaw, int pitch)
{
    QMatrix4x4 m;
    m.translate(0, -0.5f, -7);
    m.rotate(float(yaw), 0, 1, 0);
    m.rotate(float(pitch), 1, 0, 0);
    return m;
}

// The centre of a finger's tip segment, in the hand frame. The finger
// rises from the palm's upper face (y = 1) at x; each joint turns the rest
// of the finger from +y towards +z (or -z, to see where it must not be).
QVector3D FingerTip(float x, int pose, float bendSign = 1)
{
    QVector3D at(x, 1.0f, 0.0f);
    double angle = 0;
    const double lengths[3] = {0.5, 0.5, 0.25};
    for (int joint = 0; joint < 3; ++joint) {
        angle += bendSign * Scene::FingerBend[pose][joint] * Pi / 180;
        at += float(lengths[joint]) * QVector3D(0, float(std::cos(angle)), float(std::sin(angle)));
    }
    return at;
}

// The centre of the thumb's tip segment, in the hand frame. The thumb's
// frame sits at (0.85, -0.25, 0.2), turned -50 degrees about z. Its first
// segment (1.75 long) is tilted 30 degrees towards +z about a line 0.5 below
// the origin; the middle (0.5) and tip (1.0) segments hinge on their lower
// -x edges and turn towards -x of the tilted frame.
QVector3D ThumbTip(int pose, float bendSign = 1)
{
    QMatrix4x4 frame;
    frame.translate(0.85f, -0.25f, 0.2f);
    frame.rotate(-50, 0, 0, 1);
    frame.translate(0, -0.5f, 0);
    frame.rotate(30, 1, 0, 0);
    // Centre of the first segment, 0.5 up the tilted axis, then on to the
    // middle segment's centre.
    frame.translate(0, 0.5f + 1.1f, 0);
    frame.translate(-0.25f, -0.25f, 0);
    frame.rotate(bendSign * Scene::ThumbBend[pose][0], 0, 0, 1);
    frame.translate(0.25f, 0.25f, 0);
    frame.translate(0, 0.25f, 0); // the middle segment's upper face
    frame.translate(-0.25f, 0, 0);
    frame.rotate(bendSign * Scene::ThumbBend[pose][1], 0, 0, 1);
    frame.translate(0.25f, 0.5f, 0);
    return frame.map(QVector3D());
}

// Where an eye-space point lands in a window of the given size, under the
// projection of the visible frames (40 degrees vertically).
QPoint Project(const QVector3D &eye, QSize window)
{
    const double f = 1 / std::tan(20 * Pi / 180);
    const double aspect = double(window.width()) / window.height();
    const double ndcX = f / aspect * eye.x() / -eye.z();
    const double ndcY = f * eye.y() / -eye.z();
    return QPoint(int(std::floor((ndcX + 1) / 2 * window.width())),
                  int(std::floor((1 - ndcY) / 2 * window.height())));
}

} // namespace

class tst_Render : public WindowTest {
    Q_OBJECT

protected:
    bool MayShowBoxes() const override { return true; } // each test function counts its own
    void Failed() override;

private slots:
    void clearedFrameIsMidGrey();
    void markerInFrontOrBehind_data();
    void markerInFrontOrBehind();
    void tipsFollowTheKinematics_data();
    void tipsFollowTheKinematics();
    void palmOutline();
    void frameLeavesMatrixState();
    void frameReplaysListsOnly();
    void markerFailureStillPresents();
    void keyFrameOutOfRange_data();
    void keyFrameOutOfRange();

private:
    void Show(const LibraryFaults &faults = {});
    // What is on screen; the last one is kept beside the output when a test fails.
    QImage Screen(const QString &name);

    QImage m_lastScreen;
    QString m_lastScreenName;
};

void tst_Render::Failed()
{
    if (!m_lastScreen.isNull())
        SaveForInspection(m_lastScreen, QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                                            + m_lastScreenName);
}

void tst_Render::Show(const LibraryFaults &faults)
{
    m_lastScreen = QImage();
    QVERIFY(StartShown(faults));
    QCOMPARE(m_viewer.window->size(), QSize(474, 468));
}

QImage tst_Render::Screen(const QString &name)
{
    m_lastScreen = m_viewer.Screen();
    m_lastScreenName = name;
    return m_lastScreen;
}

void tst_Render::clearedFrameIsMidGrey()
{
    Show();
    const QImage screen = Screen(QStringLiteral("cleared"));
    for (const QPoint at : {QPoint(3, 3), QPoint(470, 3), QPoint(3, 300), QPoint(420, 60)})
        QVERIFY2(IsBackground(screen.pixel(at)),
                 qPrintable(QStringLiteral("%1,%2 is %3").arg(at.x()).arg(at.y())
                                .arg(screen.pixel(at), 8, 16)));
}

void tst_Render::markerInFrontOrBehind_data()
{
    QTest::addColumn<int>("lightAngle");
    QTest::addColumn<bool>("visible");

    QTest::newRow("0: between the eye and the hand") << 0 << true;
    QTest::newRow("180: behind the hand") << 180 << false;
}

void tst_Render::markerInFrontOrBehind()
{
    QFETCH(int, lightAngle);
    QFETCH(bool, visible);

    Show();
    m_viewer.Draw(0, 35, 0, lightAngle);
    const QImage screen = Screen(QStringLiteral("marker"));
    const QPoint centre(237, 234);
    QCOMPARE(IsMarkerYellow(screen.pixel(centre)), visible);
    int yellow = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            yellow += IsMarkerYellow(screen.pixel(x, y));
    // A sphere of radius 0.05 at 2.5 from the eye is some 25 pixels across.
    if (visible)
        QVERIFY2(yellow > 300 && yellow < 700, qPrintable(QString::number(yellow)));
    else
        QCOMPARE(yellow, 0);
}

void tst_Render::tipsFollowTheKinematics_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("yaw");

    // Side on, the fingers' bend towards +z shows as a move to the right.
    QTest::newRow("open, facing") << 0 << 0;
    QTest::newRow("fist, facing") << 7 << 0;
    QTest::newRow("half closed, facing") << 4 << 0;
    QTest::newRow("open, side on") << 0 << 90;
    QTest::newRow("fist, side on") << 7 << 90;
}

void tst_Render::tipsFollowTheKinematics()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);

    Show();
    m_viewer.Draw(keyFrame, yaw, 0, 0);
    const QImage screen = Screen(QStringLiteral("tips"));
    const QMatrix4x4 hand = HandFrame(yaw, 0);
    const QSize size = screen.size();
    const auto onScreen = [&](QPoint at) { return QRect(QPoint(), size).contains(at); };
    const float fingerX[4] = {1.0f, 0.25f, -0.5f, -1.25f};

    for (int digit = 0; digit < Scene::Digits; ++digit) {
        const int pose = Scene::PoseOf(keyFrame, digit);
        const bool thumb = digit == Scene::Thumb;
        const QPoint tip = Project(hand.map(thumb ? ThumbTip(pose) : FingerTip(fingerX[digit], pose)), size);
        if (!onScreen(tip))
            continue;
        QVERIFY2(!IsBackground(screen.pixel(tip)),
                 qPrintable(QStringLiteral("digit %1's tip at %2,%3 shows background")
                                .arg(digit).arg(tip.x()).arg(tip.y())));
        // Bent the other way, the tip would be somewhere the picture is empty.
        if (pose == 3 && (thumb ? yaw == 0 : yaw == 90)) {
            const QPoint wrong = Project(hand.map(thumb ? ThumbTip(pose, -1)
                                                        : FingerTip(fingerX[digit], pose, -1)),
                                         size);
            QVERIFY2(!onScreen(wrong) || IsBackground(screen.pixel(wrong)),
                     qPrintable(QStringLiteral("digit %1 also covers %2,%3").arg(digit)
                                    .arg(wrong.x()).arg(wrong.y())));
        }
    }
    // Closed fingers leave where their open tips were.
    if (keyFrame == 7 && yaw == 0) {
        for (const float x : fingerX) {
            const QPoint open = Project(hand.map(FingerTip(x, 0)), size);
            QVERIFY(IsBackground(screen.pixel(open)));
        }
    }
}

void tst_Render::palmOutline()
{
    Show();
    m_viewer.Draw(0, 0, 0, 0);
    const QImage screen = Screen(QStringLiteral("palm"));
    const QSize size = screen.size();
    // The palm's front face, z = 0.25 of the hand frame, spans x -1.5..1.5 and
    // y -1..1: its left and lower edges lie clear of fingers and thumb.
    const QMatrix4x4 hand = HandFrame(0, 0);
    const QPoint leftMid = Project(hand.map(QVector3D(-1.5f, 0, 0.25f)), size);
    const QPoint bottomLeft = Project(hand.map(QVector3D(-0.75f, -1, 0.25f)), size);

    int left = -1;
    for (int x = 0; x < size.width() && left < 0; ++x)
        if (!IsBackground(screen.pixel(x, leftMid.y())))
            left = x;
    int bottom = -1;
    for (int y = size.height() - 70; y >= 0 && bottom < 0; --y)
        if (!IsBackground(screen.pixel(bottomLeft.x(), y)))
            bottom = y;
    QVERIFY2(std::abs(left - leftMid.x()) <= 2,
             qPrintable(QStringLiteral("left edge %1, expected %2").arg(left).arg(leftMid.x())));
    QVERIFY2(std::abs(bottom - bottomLeft.y()) <= 2,
             qPrintable(QStringLiteral("lower edge %1, expected %2").arg(bottom).arg(bottomLeft.y())));
}

void tst_Render::frameLeavesMatrixState()
{
    Show();
    const auto check = [this](const char *after) {
        const GlState state = ReadGlState(m_viewer);
        QVERIFY2(state.error == GL_NO_ERROR, after);
        QVERIFY2(state.matrixMode == GL_MODELVIEW, after);
        QVERIFY2(state.modelViewDepth == 1, after);
        QVERIFY2(IsIdentity(state.modelView), after);
    };
    check("start-up");
    for (int keyFrame = 0; keyFrame < Scene::KeyFrames; ++keyFrame) {
        m_viewer.Draw(keyFrame, 35 + 40 * keyFrame, 20 * keyFrame, 20 * keyFrame);
        check("a frame");
    }
    // Failures leave pushes behind inside the frame; many in a row must not
    // fill the stack (its depth is 32 at least).
    for (int i = 0; i < 40; ++i) {
        m_viewer.Draw(8, 35, 0, 0);
        QTRY_COMPARE(m_closer->boxes.size(), std::size_t(i + 1));
        check("a failed frame");
    }
    m_viewer.Draw(0, 35, 0, 0);
    check("a frame after failures");
}

void tst_Render::frameReplaysListsOnly()
{
    g_listCalls = 0;
    g_vertices = 0;
    Show();
    // Start-up compiles the two boxes: six faces of four vertices each.
    QCOMPARE(g_vertices, 48);
    for (int keyFrame = 0; keyFrame < Scene::KeyFrames; ++keyFrame) {
        g_listCalls = 0;
        g_vertices = 0;
        const int swaps = m_viewer.target->swaps;
        m_viewer.Draw(keyFrame, 35, 0, 0);
        QCOMPARE(m_viewer.target->swaps, swaps + 1);
        QCOMPARE(g_listCalls, 16); // palm, 3 segments for each finger, 3 for the thumb
        QCOMPARE(g_vertices, 0);
    }
}

void tst_Render::markerFailureStillPresents()
{
    LibraryFaults faults;
    faults.noQuadric = true;
    Show(faults);
    // Start-up's own frames, the show's among them, reported the marker
    // once each.
    m_viewer.Settle();
    QVERIFY(!m_closer->boxes.empty());
    QCOMPARE(m_closer->boxes.size(), std::size_t(m_viewer.target->frameStarts));
    m_closer->boxes.clear();
    const int swaps = m_viewer.target->swaps;

    // Each frame tries again, reports once and is presented all the same.
    for (int frame = 1; frame <= 3; ++frame) {
        m_viewer.Draw(2 + frame, 35, 0, 0);
        QTRY_COMPARE(m_closer->boxes.size(), std::size_t(frame));
        ExpectReport(m_closer->boxes.back(), 1006, "GLU", "auxSolidSphere creation");
        QCOMPARE(m_viewer.target->swaps, swaps + frame);
    }
    const QImage screen = Screen(QStringLiteral("nomarker"));
    QVERIFY(!IsMarkerYellow(screen.pixel(237, 234)));
    QVERIFY(!IsBackground(screen.pixel(237, 234))); // the palm is there instead
    const GlState state = ReadGlState(m_viewer);
    QCOMPARE(state.modelViewDepth, 1);
    QVERIFY(IsIdentity(state.modelView));
}

void tst_Render::keyFrameOutOfRange_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::newRow("8") << 8;
    QTest::newRow("-1") << -1;
}

void tst_Render::keyFrameOutOfRange()
{
    QFETCH(int, keyFrame);

    Show();
    m_viewer.Draw(5, 35, 0, 0);
    const QImage shown = Screen(QStringLiteral("before"));
    const int swaps = m_viewer.target->swaps;

    m_viewer.Draw(keyFrame, 35, 0, 0);
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    ExpectReport(m_closer->boxes.front(), 1001, HANDVIEW_INTERNAL_NAME, "rendering", "Index out of range");
    QCOMPARE(m_viewer.target->swaps, swaps);
    QCOMPARE(Screen(QStringLiteral("kept")), shown);
    // Assistive technology is still told of the frame on screen.
    QCOMPARE(m_viewer.window->Surface().accessibleDescription(),
             QStringLiteral("Key frame 6 of 8, three quarters closed; turned 35 degrees, half way to side on, facing "
                            "right; tilted 0 degrees, upright; light at 0 degrees, in front of the hand"));

    m_viewer.Draw(5, 35, 0, 0);
    QCOMPARE(m_viewer.target->swaps, swaps + 1);
    QCOMPARE(Screen(QStringLiteral("after")), shown);
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});
}

HANDVIEW_GUI_TEST_MAIN(tst_Render)
#include "tst_render.moc"
