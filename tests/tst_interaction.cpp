// Stepping, cycling and the light in the real window: what each event
// changes, and how many frames it draws.
#include "IntervalTimer.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>

class tst_Interaction : public WindowTest {
    Q_OBJECT

public:
    tst_Interaction() : WindowTest(Start::Shown) {}

private slots:
    void framesPerEvent_data();
    void framesPerEvent();
    void pressesMoveTheLight_data();
    void pressesMoveTheLight();
    void pressOnAControlLeavesTheLight_data();
    void pressOnAControlLeavesTheLight();
    void doubleClickMovesTheLightTwice();
    void idleDrawsNothing();
    void cyclingTicksDrawOneFrameEach();
    void stepsWhileCyclingActAtOnce();
    void closeWhileCycling();
    void slidersShowWithTheNextFrame();

private:
    IntervalTimer *Timer() const { return m_viewer.window->findChild<IntervalTimer *>("Timer1"); }

};

void tst_Interaction::framesPerEvent_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("keyFrameAfter");

    QTest::newRow("advance") << 3 << "cmdAdvance" << 1 << 4;
    QTest::newRow("advance at 7") << 7 << "cmdAdvance" << 0 << 7;
    QTest::newRow("retreat") << 3 << "cmdRetreat" << 1 << 2;
    QTest::newRow("retreat at 0") << 0 << "cmdRetreat" << 0 << 0;
    QTest::newRow("cycle") << 3 << "cmdCycle" << 0 << 3;
}

void tst_Interaction::framesPerEvent()
{
    QFETCH(int, keyFrame);
    QFETCH(QString, button);
    QFETCH(int, frames);
    QFETCH(int, keyFrameAfter);

    m_viewer.state->CurrentKeyFrame = keyFrame;
    const QImage before = m_viewer.Screen();
    const int swaps = m_viewer.target->swaps;
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    m_viewer.Click(button.toLatin1().constData());
    // Drawn before the click returned.
    QCOMPARE(m_viewer.target->swaps, swaps + frames);
    QCOMPARE(m_viewer.state->CurrentKeyFrame, keyFrameAfter);
    if (frames == 0)
        QCOMPARE(m_viewer.Screen().copy(0, 0, 474, 400), before.copy(0, 0, 474, 400));
    // Nothing more comes later but the ticks that Cycle starts, a frame each,
    // however late the wait returns.
    QTest::qWait(60);
    QCOMPARE(m_viewer.target->swaps, swaps + frames + int(ticks.count()));
    if (button != QLatin1String("cmdCycle"))
        QCOMPARE(ticks.count(), 0);
}

void tst_Interaction::pressesMoveTheLight_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("at");

    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(20, 20);
    QTest::newRow("right, shift") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << QPoint(237, 234);
    QTest::newRow("middle, ctrl+alt")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
        << QPoint(470, 460);
    QTest::newRow("between the buttons") << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(152, 420);
}

void tst_Interaction::pressesMoveTheLight()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, at);

    for (int press = 1; press <= 18; ++press) {
        const int swaps = m_viewer.target->swaps;
        m_viewer.Press(at, button, modifiers);
        QCOMPARE(m_viewer.target->swaps, swaps + 1);
        QCOMPARE(m_viewer.state->LightAngle, (20 * press) % 360);
    }
}

void tst_Interaction::pressOnAControlLeavesTheLight_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("cmdCycle") << QPoint(360, 428) << Qt::LeftButton;
    QTest::newRow("sliderYaw") << QPoint(400, 380) << Qt::LeftButton;
    QTest::newRow("sliderPitch") << QPoint(452, 300) << Qt::LeftButton;
    // Buttons the control does not use are still the control's.
    QTest::newRow("cmdAdvance, right") << QPoint(70, 428) << Qt::RightButton;
    QTest::newRow("cmdRetreat, middle") << QPoint(230, 428) << Qt::MiddleButton;
    QTest::newRow("sliderYaw, right") << QPoint(400, 380) << Qt::RightButton;
    QTest::newRow("sliderPitch, right") << QPoint(452, 300) << Qt::RightButton;
}

void tst_Interaction::pressOnAControlLeavesTheLight()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    const int swaps = m_viewer.target->swaps;
    m_viewer.Press(at, button);
    QCOMPARE(m_viewer.state->LightAngle, 0);
    QCOMPARE(m_viewer.state->CurrentKeyFrame, 0);
    QCOMPARE(m_viewer.target->swaps, swaps);
    if (Timer()->Interval() != 0)
        m_viewer.Press(at); // stop the cycle that the first press started
}

void tst_Interaction::doubleClickMovesTheLightTwice()
{
    QTest::mouseDClick(m_viewer.window->windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(m_viewer.state->LightAngle, 40);
}

void tst_Interaction::idleDrawsNothing()
{
    const int swaps = m_viewer.target->swaps;
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    QTest::qWait(500);
    QCOMPARE(ticks.count(), 0);
    QCOMPARE(m_viewer.target->swaps, swaps);
    QCOMPARE(Timer()->Interval(), 0);
}

void tst_Interaction::cyclingTicksDrawOneFrameEach()
{
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    const int swaps = m_viewer.target->swaps;
    m_viewer.Click("cmdCycle");
    QCOMPARE(Timer()->Interval(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 10, 5000);
    m_viewer.Click("cmdCycle");
    QCOMPARE(Timer()->Interval(), 0);
    const auto ticked = ticks.count();
    QCOMPARE(m_viewer.target->swaps - swaps, ticked);
    // Ten ticks from key frame 0 walk to 7, idle once, and turn back.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    QCOMPARE(m_viewer.state->CurrentKeyFrame, expected[(ticked - 1) % 16]);
    QTest::qWait(300);
    QCOMPARE(ticks.count(), ticked);
    QCOMPARE(m_viewer.target->swaps - swaps, ticked);
}

void tst_Interaction::stepsWhileCyclingActAtOnce()
{
    m_viewer.state->CurrentKeyFrame = 5;
    m_viewer.Click("cmdCycle");
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    const int swaps = m_viewer.target->swaps;
    m_viewer.Click("cmdRetreat");
    QCOMPARE(m_viewer.target->swaps, swaps + 1);
    const int shown = m_viewer.state->CurrentKeyFrame;
    QVERIFY(shown == 4 || (ticks.count() > 0 && shown == 5));
    QTRY_VERIFY(ticks.count() >= 1);
    m_viewer.Click("cmdCycle");
    // Forward from the frame the retreat showed.
    QCOMPARE(m_viewer.state->CurrentKeyFrame, std::min(4 + int(ticks.count()), 7));
}

void tst_Interaction::closeWhileCycling()
{
    m_viewer.Click("cmdCycle");
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    QTRY_VERIFY(ticks.count() >= 2);
    m_viewer.window->close();
    const auto ticked = ticks.count();
    const int swaps = m_viewer.target->swaps;
    QCOMPARE(std::count(LibraryCalls().begin(), LibraryCalls().end(), std::string("delete buffers")), 1);
    QTest::qWait(300);
    QCOMPARE(ticks.count(), ticked);
    QCOMPARE(m_viewer.target->swaps, swaps);
}

void tst_Interaction::slidersShowWithTheNextFrame()
{
    const QImage before = m_viewer.Screen();
    m_viewer.Control<QSlider>("sliderYaw")->setValue(120);
    QTest::qWait(50);
    const QRect drawing = DrawingArea();
    QCOMPARE(m_viewer.Screen().copy(drawing), before.copy(drawing));
    m_viewer.Press(QPoint(20, 20));
    QVERIFY(m_viewer.Screen().copy(drawing) != before.copy(drawing));
}

HANDVIEW_GUI_TEST_MAIN(tst_Interaction)
#include "tst_interaction.moc"
