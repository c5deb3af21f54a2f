// Faults that cannot be provoked for real, injected at the platform seam
// and at GLU's quadric: the viewer keeps working and reports clearly.
#include "IntervalTimer.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

class tst_Faults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failedPresentIsIgnored();
    void everyTickFailingWhileCycling();
    void noQuadricReportsOncePerFrame();
    void noContextReleasesNothing();

private:
    Viewer m_viewer;
    std::unique_ptr<ModalCloser> m_closer;
};

void tst_Faults::init()
{
    m_closer = std::make_unique<ModalCloser>();
}

void tst_Faults::cleanup()
{
    m_viewer = Viewer();
    m_closer.reset();
}

void tst_Faults::failedPresentIsIgnored()
{
    m_viewer = Viewer::Create();
    QVERIFY(m_viewer.Show());
    const QImage first = m_viewer.Screen();

    m_viewer.platform->faults.swapFails = true;
    m_viewer.Draw(7, 35, 0, 0);
    QTest::qWait(100);
    QVERIFY(m_closer->boxes.empty());

    m_viewer.platform->faults.swapFails = false;
    m_viewer.Draw(7, 35, 0, 0);
    const QImage fist = m_viewer.Screen();
    QVERIFY(fist != first);
    m_viewer.Draw(0, 35, 0, 0);
    QCOMPARE(m_viewer.Screen(), first);
    QVERIFY(m_closer->boxes.empty());
}

void tst_Faults::everyTickFailingWhileCycling()
{
    m_viewer = Viewer::Create();
    QVERIFY(m_viewer.Show());
    const QImage shown = m_viewer.Screen();
    auto *timer = m_viewer.window->findChild<IntervalTimer *>(QStringLiteral("Timer1"));
    QSignalSpy ticks(timer, &IntervalTimer::Timer);

    m_viewer.platform->faults.swapUnreachable = true;
    m_viewer.Click("cmdCycle");
    QTRY_VERIFY_WITH_TIMEOUT(m_closer->boxes.size() >= 5, 10000);
    // One box at a time, each for one failed frame; nothing reached the screen.
    QCOMPARE(m_closer->mostOpenAtOnce, 1);
    for (const ModalCloser::Box &box : m_closer->boxes)
        QVERIFY(box.text.contains(QStringLiteral("#1005")) && box.text.contains(QStringLiteral(" during rendering.")));
    QCOMPARE(m_viewer.Screen(), shown);

    m_viewer.platform->faults.swapUnreachable = false;
    QTest::qWait(150); // a box may still be waiting for its OK
    const std::size_t reported = m_closer->boxes.size();
    const int keyFrame = m_viewer.window->Animation().CurrentKeyFrame;
    const auto ticked = ticks.count();
    const int swaps = m_viewer.platform->swaps;
    // Four ticks always leave the key frame they started from (three can
    // come back to it: 6, 7, 7, 6).
    QTRY_VERIFY(ticks.count() >= ticked + 4);
    QVERIFY(m_viewer.platform->swaps >= swaps + 4);
    QCOMPARE(m_closer->boxes.size(), reported);
    QVERIFY(m_viewer.window->Animation().CurrentKeyFrame != keyFrame);
    QVERIFY(m_viewer.Screen() != shown); // the picture came back, and moves on
    m_viewer.Click("cmdCycle");
}

namespace {
GLUquadric *NoQuadric()
{
    return nullptr;
}
} // namespace

void tst_Faults::noQuadricReportsOncePerFrame()
{
    m_viewer = Viewer::Create({}, NoQuadric);
    QVERIFY(m_viewer.Show());
    QTRY_VERIFY(!m_closer->boxes.empty());
    QTest::qWait(100);
    m_closer->boxes.clear();

    const int swaps = m_viewer.platform->swaps;
    for (int press = 1; press <= 3; ++press) {
        m_viewer.Press(QPoint(20, 20));
        QTRY_COMPARE(m_closer->boxes.size(), std::size_t(press));
        QCOMPARE(m_viewer.platform->swaps, swaps + press);
    }
    QVERIFY(m_closer->boxes.back().text.contains(QStringLiteral(" during auxSolidSphere creation.")));
    QVERIFY(!IsBackground(m_viewer.Screen().pixel(237, 234))); // the hand is drawn
}

void tst_Faults::noContextReleasesNothing()
{
    RecordingPlatform::Faults faults;
    faults.noContext = true;
    m_viewer = Viewer::Create(faults);
    m_viewer.window->show();
    QTRY_VERIFY(!m_closer->boxes.empty());
    QTRY_VERIFY(!m_viewer.window->isVisible());
    RecordingPlatform *platform = m_viewer.platform;
    const std::vector<std::string> calls = platform->calls;
    m_viewer.window->close();
    QCOMPARE(platform->calls, calls);
    QCOMPARE(std::count(calls.begin(), calls.end(), std::string("delete created"))
                 + std::count(calls.begin(), calls.end(), std::string("delete other")),
             0);
}

HANDVIEW_GUI_TEST_MAIN(tst_Faults)
#include "tst_faults.moc"
