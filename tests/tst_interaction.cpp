// Stepping, cycling and the light in the real window: what each event
// changes, and how many frames it draws.
#include "IntervalTimer.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Counts the announcements: each is the announcer shown once more.
class Announcements : public QObject {
public:
    // Watching starts here, so whatever was announced earlier is not counted. Qt drops the filter
    // when this object is destroyed, which lets a test keep it on its stack.
    explicit Announcements(QWidget *announcer) : m_announcer(announcer) { announcer->installEventFilter(this); }
    int count = 0;
    // Reads the name as it is now, not as it was when the Show event came.
    QString Last() const { return m_announcer->accessibleName(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Calling show() on a widget that is already visible sends no Show event, so a repeated
        // announcement counts only if the announcer was hidden in between.
        if (event->type() == QEvent::Show)
            ++count;
        // The event is only observed. The base class lets it through, so the announcer still
        // handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned. It has to outlive the calls to Last.
    QWidget *m_announcer;
};

} // namespace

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
    void eachActionToldOnce_data();
    void eachActionToldOnce();
    void ticksAreNotTold();
    void lightKeyFromAnywhere_data();
    void lightKeyFromAnywhere();
    void drawingToldOnRequest_data();
    void drawingToldOnRequest();
    void markerPlaceAsShown_data();
    void markerPlaceAsShown();
    void poseToldAsAPose_data();
    void poseToldAsAPose();
    void fingersToldOnRequest_data();
    void fingersToldOnRequest();

private:
    // Looked up by object name at each call. The result is null if the window has no such child.
    IntervalTimer *Timer() const { return m_viewer.window->findChild<IntervalTimer *>("Timer1"); }
    QWidget *Announcer() const { return m_viewer.window->findChild<QWidget *>("announcer"); }

};

void tst_Interaction::framesPerEvent_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("keyFrameAfter");

    QTest::newRow("advance") << 3 << "cmdAdvance" << 1 << 4;
    // A step refused at the end of the range must not draw, as the picture would be the same.
    QTest::newRow("advance at 7") << 7 << "cmdAdvance" << 0 << 7;
    QTest::newRow("retreat") << 3 << "cmdRetreat" << 1 << 2;
    QTest::newRow("retreat at 0") << 0 << "cmdRetreat" << 0 << 0;
    // The click itself draws nothing. The first frame of a cycle comes with its first tick.
    QTest::newRow("cycle") << 3 << "cmdCycle" << 0 << 3;
}

void tst_Interaction::framesPerEvent()
{
    QFETCH(int, keyFrame);
    QFETCH(QString, button);
    QFETCH(int, frames);
    QFETCH(int, keyFrameAfter);

    // The state is written behind the window's back, so the screen keeps the old picture until an
    // event draws. That is why the image taken next can serve as the reference for a refused step.
    m_viewer.state->CurrentKeyFrame = keyFrame;
    const QImage before = m_viewer.Screen();
    const int swaps = m_viewer.target->swaps;
    // The spy is in place before the click, so it cannot miss the first tick of a cycle.
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    m_viewer.Click(button.toLatin1().constData());
    // Drawn before the click returned.
    QCOMPARE(m_viewer.target->swaps, swaps + frames);
    QCOMPARE(m_viewer.state->CurrentKeyFrame, keyFrameAfter);
    // The comparison stops at y 400, above the row of buttons, because a clicked button may itself
    // look different.
    if (frames == 0)
        QCOMPARE(m_viewer.Screen().copy(0, 0, 474, 400), before.copy(0, 0, 474, 400));
    // Nothing more comes later but the ticks that Cycle starts, a frame each,
    // however late the wait returns.
    m_viewer.Settle();
    // For cmdCycle the expected frames are 0, so if three ticks arrive during the wait, exactly
    // three swaps must have been added.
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
    // This point lies in the gap between cmdAdvance, pressed at x 70 in the test below, and
    // cmdRetreat at x 230. The gap belongs to the picture, so the light moves.
    QTest::newRow("between the buttons") << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(152, 420);
}

void tst_Interaction::pressesMoveTheLight()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, at);

    // Eighteen steps of 20 degrees make a full turn, so the last press also covers the wrap: press
    // 17 gives 340 and press 18 gives 0, not 360. This relies on the light starting at 0.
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
    // No frame may be drawn for the sliders either, whether or not the press moved their value,
    // since a slider's change waits for the next frame.
    QCOMPARE(m_viewer.target->swaps, swaps);
    if (Timer()->Interval() != 0)
        m_viewer.Press(at); // stop the cycle that the first press started
}

void tst_Interaction::doubleClickMovesTheLightTwice()
{
    // The second press of a double click reaches a widget as a different event from the first.
    // Both have to step the light, 20 degrees each. Handling the plain press alone would leave it
    // at 20. The clicks go to the window handle, so Qt itself finds the widget under the point.
    QTest::mouseDClick(m_viewer.window->windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(m_viewer.state->LightAngle, 40);
}

void tst_Interaction::idleDrawsNothing()
{
    const int swaps = m_viewer.target->swaps;
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    // Half a second is five times the 100 ms interval that cycling uses, so a timer left running
    // would show up here.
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
    // Ten ticks take about one second. The longer limit only allows for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 10, 5000);
    m_viewer.Click("cmdCycle");
    QCOMPARE(Timer()->Interval(), 0);
    // Read after the stop, because more than ten ticks may have come by then. The checks below use
    // the real number.
    const auto ticked = ticks.count();
    QCOMPARE(m_viewer.target->swaps - swaps, ticked);
    // Ten ticks from key frame 0 walk to 7, idle once, and turn back.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    // The table holds one full sweep of 16 ticks and then repeats. After 10 ticks the entry at
    // index 9 is 5, and after 17 the index is back at 0, which gives 1.
    QCOMPARE(m_viewer.state->CurrentKeyFrame, expected[(ticked - 1) % 16]);
    // Three intervals pass after the stop, enough for a tick that was still pending to be noticed.
    QTest::qWait(300);
    QCOMPARE(ticks.count(), ticked);
    QCOMPARE(m_viewer.target->swaps - swaps, ticked);
}

void tst_Interaction::stepsWhileCyclingActAtOnce()
{
    // Key frame 5 leaves room to step back and still to walk forward before the end at 7.
    m_viewer.state->CurrentKeyFrame = 5;
    m_viewer.Click("cmdCycle");
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    const int swaps = m_viewer.target->swaps;
    m_viewer.Click("cmdRetreat");
    QCOMPARE(m_viewer.target->swaps, swaps + 1);
    const int shown = m_viewer.state->CurrentKeyFrame;
    // The retreat alone gives 5 - 1 = 4. One tick handled around it moves a frame forward and
    // makes 5 right as well, but that is accepted only if the spy really saw a tick.
    QVERIFY(shown == 4 || (ticks.count() > 0 && shown == 5));
    // The walk below counts from here, so ticks already contained in the shown frame are not
    // applied twice.
    const qsizetype ticksBefore = ticks.count();
    QTRY_VERIFY(ticks.count() > ticksBefore);
    m_viewer.Click("cmdCycle");
    // Forward from the frame the retreat showed, each end held for the
    // tick that turns.
    int expected = shown;
    // Stepping back by hand does not turn the cycle round. It keeps walking forward.
    int direction = 1;
    for (qsizetype tick = ticksBefore; tick < ticks.count(); ++tick) {
        // The tick that would leave the range 0 to 7 only turns the direction and shows the same
        // frame again. From 4, four ticks give 5, 6, 7 and 7, and a fifth gives 6.
        if (expected + direction < 0 || expected + direction > 7)
            direction = -direction;
        else
            expected += direction;
    }
    QCOMPARE(m_viewer.state->CurrentKeyFrame, expected);
}

void tst_Interaction::closeWhileCycling()
{
    m_viewer.Click("cmdCycle");
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    // Two ticks prove that the cycle is really running when the window closes.
    QTRY_VERIFY(ticks.count() >= 2);
    m_viewer.window->close();
    const auto ticked = ticks.count();
    const int swaps = m_viewer.target->swaps;
    // Closing has to release the buffers once: a count of 0 would mean they were left behind, and
    // 2 that they were deleted twice.
    QCOMPARE(std::count(LibraryCalls().begin(), LibraryCalls().end(), std::string("delete buffers")), 1);
    // Waits three intervals, in which a timer that survived the close would tick and try to draw.
    QTest::qWait(300);
    QCOMPARE(ticks.count(), ticked);
    QCOMPARE(m_viewer.target->swaps, swaps);
}

void tst_Interaction::slidersShowWithTheNextFrame()
{
    const QImage before = m_viewer.Screen();
    // Moving the slider changes the state but asks for no frame. The drawing must stay as it is
    // even after the window has settled.
    m_viewer.Control<QSlider>("sliderYaw")->setValue(120);
    m_viewer.Settle();
    // Only the drawing is compared, because the slider's own handle moves at once.
    const QRect drawing = DrawingArea();
    QCOMPARE(m_viewer.Screen().copy(drawing), before.copy(drawing));
    // A press in the picture draws a frame, and with it the change that the slider left waiting.
    m_viewer.Press(QPoint(20, 20));
    QVERIFY(m_viewer.Screen().copy(drawing) != before.copy(drawing));
}

// What a screen reader is told after each action, once; a step refused at
// either end draws nothing but says so.
void tst_Interaction::eachActionToldOnce_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("told");

    QTest::newRow("advance") << 3 << "cmdAdvance" << "Key frame 5 of 8";
    QTest::newRow("advance at the fist") << 7 << "cmdAdvance" << "Key frame 8 of 8: no key frame after it";
    QTest::newRow("back") << 3 << "cmdRetreat" << "Key frame 3 of 8";
    QTest::newRow("back at the start") << 0 << "cmdRetreat" << "Key frame 1 of 8: no key frame before it";
    QTest::newRow("press") << 2 << "press" << "Light at 20 degrees";
    QTest::newRow("the light's key") << 2 << "L" << "Light at 20 degrees";
    QTest::newRow("cycle") << 2 << "cmdCycle" << "Cycling";
    QTest::newRow("the pose copied") << 2 << "Ctrl+Shift+C" << "Pose copied as text";
}

void tst_Interaction::eachActionToldOnce()
{
    QFETCH(int, keyFrame);
    QFETCH(QString, action);
    QFETCH(QString, told);
    QWidget *announcer = Announcer();
    QVERIFY(announcer);
    m_viewer.state->CurrentKeyFrame = keyFrame;
    Announcements announcements(announcer);
    if (action == QLatin1String("press"))
        m_viewer.Press(QPoint(20, 20));
    else if (action == QLatin1String("L"))
        QTest::keyClick(m_viewer.window.get(), Qt::Key_L);
    else if (action == QLatin1String("Ctrl+Shift+C"))
        QTest::keyClick(m_viewer.window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    else
        m_viewer.Click(action.toLatin1().constData());
    QCOMPARE(announcements.count, 1);
    QCOMPARE(announcements.Last(), told);
    QVERIFY(announcer->isVisible());
    if (action == QLatin1String("cmdCycle"))
        m_viewer.Click("cmdCycle");
}

// Cycling tells its start and its stop, and no tick between them; the
// button is pressed in, and says so, while it cycles.
void tst_Interaction::ticksAreNotTold()
{
    auto *cycle = m_viewer.Control<QPushButton>("cmdCycle");
    QVERIFY(!cycle->isChecked());
    Announcements announcements(Announcer());
    m_viewer.Click("cmdCycle");
    QVERIFY(cycle->isChecked());
    QSignalSpy ticks(Timer(), &IntervalTimer::Timer);
    // Three ticks go by before the count is compared. An announcement made by a tick would raise
    // it above 1.
    QTRY_VERIFY(ticks.count() >= 3);
    QCOMPARE(announcements.count, 1);
    QCOMPARE(announcements.Last(), QStringLiteral("Cycling"));
    m_viewer.Click("cmdCycle");
    QVERIFY(!cycle->isChecked());
    QCOMPARE(announcements.count, 2);
    // The number is read after the stop, since how many ticks passed is not fixed, and 1 is added
    // because the words count from 1.
    QCOMPARE(announcements.Last(), QStringLiteral("Cycle stopped at key frame %1 of 8")
                                       .arg(m_viewer.state->CurrentKeyFrame + 1));
}

// The light's key steps the light as a press does, one frame, wherever the
// focus is among the five controls, and moves the focus nowhere.
void tst_Interaction::lightKeyFromAnywhere_data()
{
    QTest::addColumn<QString>("focus");
    // The control's object name serves both as the name of the row and as its value.
    for (const char *control : {"cmdAdvance", "cmdRetreat", "cmdCycle", "sliderYaw", "sliderPitch"})
        QTest::newRow(control) << control;
}

void tst_Interaction::lightKeyFromAnywhere()
{
    QFETCH(QString, focus);
    QWidget *control = m_viewer.window->findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus();
    // Focus may arrive only after events are handled. Without this wait the key could go to
    // another widget and the row would not test the control it names.
    QTRY_VERIFY(control->hasFocus());
    const int swaps = m_viewer.target->swaps;
    // This is a copy, not a reference, so it keeps the old values while the key changes the state.
    const AnimationState before = *m_viewer.state;
    const int yaw = m_viewer.Control<QSlider>("sliderYaw")->value();
    const int pitch = m_viewer.Control<QSlider>("sliderPitch")->value();
    // Sent to the focused control and not to the window, because a control that kept the letter
    // for itself would stop the light from moving.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L);
    QCOMPARE(m_viewer.target->swaps, swaps + 1);
    QCOMPARE(m_viewer.state->LightAngle, before.LightAngle + 20);
    QCOMPARE(m_viewer.state->CurrentKeyFrame, before.CurrentKeyFrame);
    QCOMPARE(m_viewer.Control<QSlider>("sliderYaw")->value(), yaw);
    QCOMPARE(m_viewer.Control<QSlider>("sliderPitch")->value(), pitch);
    QVERIFY(control->hasFocus());
    // The key must not press the button, even in the row where the button has the focus.
    QVERIFY(!m_viewer.Control<QPushButton>("cmdCycle")->isChecked());
}

// D, and the drawing's accessible action, tell the frame on screen in words
// a listener can picture, once, through the same notification as every
// action, and the description says the same. Whether the marker is said to
// be hidden is checked against the screen: no yellow pixel of it shows.
void tst_Interaction::drawingToldOnRequest_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("light");
    QTest::addColumn<bool>("byAction");
    QTest::addColumn<QString>("told");
    const struct {
        const char *name;
        int keyFrame, yaw, pitch, light;
        const char *told;
    } rows[] = {
        {"the start", 0, 35, 0, 0,
         "Key frame 1 of 8, open hand; turned 35 degrees, half way to side on, facing right; tilted 0 degrees, "
         "upright; light at 0 degrees, in front of the hand"},
        {"the fist, the light behind", 7, 0, 0, 180,
         "Key frame 8 of 8, fist; turned 0 degrees, face on; tilted 0 degrees, upright; light at 180 degrees, "
         "behind the hand, its marker hidden by the hand"},
        {"the fist turned as at the start, the light behind", 7, 35, 0, 180,
         "Key frame 8 of 8, fist; turned 35 degrees, half way to side on, facing right; tilted 0 degrees, upright; "
         "light at 180 degrees, behind the hand, its marker hidden by the hand"},
        {"half closed, lying flat, lit from below", 4, 0, 90, 100,
         "Key frame 5 of 8, half closed; turned 0 degrees, face on; tilted 90 degrees, lying flat, fingers towards "
         "you; light at 100 degrees, in front of the hand, below it, its marker out of the picture"},
        {"a quarter closed from behind, the light beside", 2, 180, 0, 140,
         "Key frame 3 of 8, a quarter closed; turned 180 degrees, its back towards you; tilted 0 degrees, upright; "
         "light at 140 degrees, beside the hand, below it"},
        {"nearly closed, leaning away, the marker behind the palm", 6, 270, 315, 160,
         "Key frame 7 of 8, nearly closed; turned 270 degrees, side on, facing left; tilted 315 degrees, leaning "
         "away from you; light at 160 degrees, behind the hand, its marker hidden by the hand"},
        {"open, the marker behind, above the palm", 0, 0, 0, 200,
         "Key frame 1 of 8, open hand; turned 0 degrees, face on; tilted 0 degrees, upright; light at 200 degrees, "
         "behind the hand, above it, its marker in sight"},
        {"open, turned as at the start, the marker behind the fingers", 0, 35, 0, 204,
         "Key frame 1 of 8, open hand; turned 35 degrees, half way to side on, facing right; tilted 0 degrees, "
         "upright; light at 204 degrees, behind the hand, above it, its marker hidden by the hand"},
        {"beginning to close, tilted, the marker behind the fingers", 1, 35, 30, 216,
         "Key frame 2 of 8, beginning to close; turned 35 degrees, half way to side on, facing right; tilted 30 "
         "degrees, leaning towards you; light at 216 degrees, beside the hand, above it, its marker hidden by the "
         "hand"},
        {"three quarters closed, leaning away, the marker behind the curled fingers", 5, 35, 315, 198,
         "Key frame 6 of 8, three quarters closed; turned 35 degrees, half way to side on, facing right; tilted 315 "
         "degrees, leaning away from you; light at 198 degrees, behind the hand, above it, its marker hidden by the "
         "hand"},
        {"open, the marker half out at the picture's lower edge", 0, 35, 0, 24,
         "Key frame 1 of 8, open hand; turned 35 degrees, half way to side on, facing right; tilted 0 degrees, "
         "upright; light at 24 degrees, in front of the hand, below it"},
        {"beginning to close from behind, tilted, the marker above the palm", 1, 200, 30, 210,
         "Key frame 2 of 8, beginning to close; turned 200 degrees, its back towards you; tilted 30 degrees, "
         "leaning towards you; light at 210 degrees, beside the hand, above it"},
        {"open, side on, the marker at the top edge behind a finger", 0, 90, 0, 243,
         "Key frame 1 of 8, open hand; turned 90 degrees, side on, facing right; tilted 0 degrees, upright; "
         "light at 243 degrees, in front of the hand, above it, its marker hidden by the hand"},
        {"one degree each way", 0, 1, 1, 0,
         "Key frame 1 of 8, open hand; turned 1 degree, face on; tilted 1 degree, upright; light at 0 degrees, in "
         "front of the hand"},
        {"open, side on, the marker behind the fingers", 0, 90, 0, 220,
         "Key frame 1 of 8, open hand; turned 90 degrees, side on, facing right; tilted 0 degrees, upright; "
         "light at 220 degrees, beside the hand, above it, its marker hidden by the hand"},
    };
    for (const auto &row : rows)
        for (const bool byAction : {false, true})
            QTest::addRow("%s, by %s", row.name, byAction ? "the action" : "D")
                << row.keyFrame << row.yaw << row.pitch << row.light << byAction << QString::fromLatin1(row.told);
}

// A pose given joint by joint is told as a pose of its own, with the turns
// and the light as for a key frame, and the marker hidden or seen as the
// pose's fingers stand: the fist's bends on the open hand's key frame are
// told as the fist is, its key frame's words aside.
void tst_Interaction::poseToldAsAPose_data()
{
    QTest::addColumn<int>("light");
    for (const int light : {0, 204, 216, 160})
        QTest::addRow("light at %d", light) << light;
}

void tst_Interaction::poseToldAsAPose()
{
    QFETCH(int, light);
    m_viewer.Draw(7, 35, 0, light);
    const QString fist = m_viewer.window->Surface().accessibleDescription();
    QVERIFY(fist.startsWith(QLatin1String("Key frame 8 of 8, fist; ")));
    // The fist's bends, from the palm to the tip, the thumb's base first.
    const DigitBends bends{{{65, 65, 65}, {65, 65, 65}, {65, 65, 65}, {65, 65, 65}, {30, 60, 70}}};
    m_viewer.state->CurrentKeyFrame = 0;
    m_viewer.window->Surface().SetFrame({0, double(light), 35, 0, JointView::Hidden, bends});
    m_viewer.Repaint();
    QCOMPARE(m_viewer.window->Surface().accessibleDescription(),
             QString(fist).replace(QLatin1String("Key frame 8 of 8, fist; "), QLatin1String("A pose of its own; ")));
}

void tst_Interaction::drawingToldOnRequest()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(int, light);
    QFETCH(bool, byAction);
    QFETCH(QString, told);
    // The pose is drawn before the announcer is watched, so nothing told while drawing enters the
    // count.
    m_viewer.Draw(keyFrame, yaw, pitch, light);
    Announcements announcements(Announcer());
    if (byAction) {
        QAccessibleInterface *drawing = QAccessible::queryAccessibleInterface(&m_viewer.window->Surface());
        QVERIFY(drawing && drawing->actionInterface());
        // The action is found by its name, so this text has to match the one the interface offers.
        drawing->actionInterface()->doAction(QStringLiteral("Describe the drawing"));
        // The action's answer may come after the call returns, so this branch waits for it. The
        // key's answer is expected at once.
        QTRY_COMPARE(announcements.count, 1);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D);
    }
    // Checked for both ways of asking.
    QCOMPARE(announcements.count, 1);
    QCOMPARE(announcements.Last(), told);
    QCOMPARE(m_viewer.window->Surface().accessibleDescription(), told);

    const QImage screen = m_viewer.Screen();
    // The controls lie over the picture, so their areas are left out and a yellowish pixel of a
    // button or slider cannot pass for the marker.
    const std::vector<QRect> controls = ControlAreas(*m_viewer.window);
    // Counts pixels, since each true condition adds 1.
    int yellow = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            yellow += IsMarkerYellow(screen.pixel(x, y))
                && std::none_of(controls.begin(), controls.end(), [x, y](const QRect &r) { return r.contains(x, y); });
    // A marker can be out of sight for two reasons, covered by the hand or outside the picture,
    // and either wording counts.
    const bool unseen = told.contains(QLatin1String("hidden")) || told.contains(QLatin1String("out of the picture"));
    // The comparison works both ways: words that call the marker unseen need a count of 0, and
    // words that do not need at least one yellow pixel. The marker half out at the lower edge at
    // 24 degrees is therefore still a visible one.
    QVERIFY2((yellow == 0) == unseen, qPrintable(QStringLiteral("%1 yellow pixels").arg(yellow)));
}

// Whether the marker is told above or below the hand is judged as the
// picture shows it: the marker's centre against the palm's top and bottom
// edge on screen, over the light's eighteen places at three turns. The
// places come from the scene restated here (the palm a 3 x 2 x 0.5 box
// centred at (0, -0.5, -7), turned by the yaw about y, then the pitch about
// x; the marker 2.5 from (0, 0, -5), turned by the light about x; 40 degrees
// of view), and the marker's centre is checked against its yellow pixels
// wherever it shows whole.
namespace {

struct Seen {
    double x, y, z;
};

// The row a point of the eye's frame is drawn on, in a picture that tall.
double RowOf(const Seen &point, int height)
{
    const double lookUp = point.y / -point.z / std::tan(qDegreesToRadians(20.0));
    return height / 2.0 * (1.0 - lookUp);
}

// The top and bottom rows of the palm on screen: at two of its corners.
std::pair<double, double> PalmRows(int yaw, int pitch, int height)
{
    const double cy = std::cos(qDegreesToRadians(double(yaw))), sy = std::sin(qDegreesToRadians(double(yaw)));
    const double cp = std::cos(qDegreesToRadians(double(pitch))), sp = std::sin(qDegreesToRadians(double(pitch)));
    std::pair<double, double> rows{HUGE_VAL, -HUGE_VAL};
    for (const double x : {-1.5, 1.5})
        for (const double y : {-1.0, 1.0})
            for (const double z : {-0.25, 0.25}) {
                const double py = y * cp - z * sp, pz = y * sp + z * cp;
                const Seen corner{x * cy + pz * sy, py - 0.5, -x * sy + pz * cy - 7.0};
                const double row = RowOf(corner, height);
                rows = {std::min(rows.first, row), std::max(rows.second, row)};
            }
    return rows;
}

} // namespace

void tst_Interaction::markerPlaceAsShown_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("light");
    const struct {
        const char *name;
        int keyFrame, yaw, pitch;
    } turns[] = {{"the start", 0, 35, 0}, {"half closed, side on", 4, 90, 0}, {"a quarter closed, tilted", 2, 0, 60}};
    for (const auto &turn : turns)
        for (int light = 0; light < 360; light += 20)
            QTest::addRow("%s, light at %d", turn.name, light) << turn.keyFrame << turn.yaw << turn.pitch << light;
}

void tst_Interaction::markerPlaceAsShown()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(int, light);
    m_viewer.Draw(keyFrame, yaw, pitch, light);
    const QImage screen = m_viewer.Screen();
    const double angle = qDegreesToRadians(double(light));
    const double markerRow = RowOf({0.0, -2.5 * std::sin(angle), -5.0 + 2.5 * std::cos(angle)}, screen.height());
    const auto [top, bottom] = PalmRows(yaw, pitch, screen.height());

    const std::vector<QRect> controls = ControlAreas(*m_viewer.window);
    QRect yellow;
    double rows = 0;
    int count = 0;
    const auto uncovered = [&controls](int x, int y) {
        return std::none_of(controls.begin(), controls.end(), [x, y](const QRect &r) { return r.contains(x, y); });
    };
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (IsMarkerYellow(screen.pixel(x, y)) && uncovered(x, y)) {
                yellow |= QRect(x, y, 1, 1);
                rows += y + 0.5;
                ++count;
            }
    // Round and whole: neither an edge, a control nor the hand cuts it.
    if (count > 0 && std::abs(yellow.width() - yellow.height()) <= 1 && yellow.top() > 0
        && yellow.bottom() < screen.height() - 1)
        QVERIFY2(std::abs(rows / count - markerRow) < 1.0,
                 qPrintable(QStringLiteral("the marker's centre at row %1, its pixels' at %2")
                                .arg(markerRow)
                                .arg(rows / count)));

    const QString told = m_viewer.window->Surface().accessibleDescription();
    const bool above = told.contains(QLatin1String(", above it"));
    const bool below = told.contains(QLatin1String(", below it"));
    const QString rowsSeen = QStringLiteral("%1: the marker's centre at row %2, the palm from row %3 to %4")
                                 .arg(told)
                                 .arg(markerRow)
                                 .arg(top)
                                 .arg(bottom);
    QVERIFY2(above == (markerRow < top), qPrintable(rowsSeen));
    QVERIFY2(below == (markerRow > bottom), qPrintable(rowsSeen));
}

void tst_Interaction::fingersToldOnRequest_data()
{
    QTest::addColumn<int>("keyFrame"); // from 0
    QTest::addColumn<int>("yaw");
    QTest::addColumn<bool>("byAction");
    QTest::addColumn<QString>("told");
    const struct {
        const char *name;
        int keyFrame;
        int yaw;
        const char *told;
    } rows[] = {
        {"the start", 0, 35,
         "Right hand, its palm towards you; index finger: straight; middle finger: straight; ring finger: "
         "straight; little finger: straight; thumb: bent 30 degrees at its base, 10 at its knuckle, 10 at its tip"},
        {"the fist from behind", 7, 200,
         "Right hand, the back of the hand towards you; index finger: bent 65 degrees at each joint; middle "
         "finger: bent 65 degrees at each joint; ring finger: bent 65 degrees at each joint; little finger: bent "
         "65 degrees at each joint; thumb: bent 30 degrees at its base, 60 at its knuckle, 70 at its tip"},
        {"key frame 5, side on", 4, 270,
         "Right hand, the thumb's side towards you; index finger: bent 65 degrees at each joint; middle finger: "
         "bent 65 degrees at each joint; ring finger: bent 40 degrees at each joint; little finger: bent 20 "
         "degrees at each joint; thumb: bent 30 degrees at its base, 10 at its knuckle, 10 at its tip"},
    };
    for (const auto &row : rows)
        for (const bool byAction : {false, true})
            QTest::addRow("%s, by %s", row.name, byAction ? "the action" : "Shift+D")
                << row.keyFrame << row.yaw << byAction << QString::fromLatin1(row.told);
}

// Shift+D, or the drawing's action, tells each finger of the frame on
// screen once, and not the drawing's description, which D keeps.
void tst_Interaction::fingersToldOnRequest()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(bool, byAction);
    QFETCH(QString, told);
    m_viewer.Draw(keyFrame, yaw, 0, 0);
    const QString description = m_viewer.window->Surface().accessibleDescription();
    Announcements announcements(Announcer());
    if (byAction) {
        QAccessibleInterface *drawing = QAccessible::queryAccessibleInterface(&m_viewer.window->Surface());
        QVERIFY(drawing && drawing->actionInterface());
        QCOMPARE(drawing->actionInterface()->keyBindingsForAction(QStringLiteral("Describe each finger")),
                 QStringList{QStringLiteral("Shift+D")});
        drawing->actionInterface()->doAction(QStringLiteral("Describe each finger"));
        QTRY_COMPARE(announcements.count, 1);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ShiftModifier);
    }
    QCOMPARE(announcements.count, 1);
    QCOMPARE(announcements.Last(), told);
    QCOMPARE(m_viewer.window->Surface().accessibleDescription(), description);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D);
    QCOMPARE(announcements.count, 2);
    QCOMPARE(announcements.Last(), description);
}

HANDVIEW_GUI_TEST_MAIN(tst_Interaction)
#include "tst_interaction.moc"
