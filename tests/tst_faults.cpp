// Faults that cannot be provoked for real, injected at the frame target's
// seam and in front of Qt's and GL's own functions, and a window larger than GL can draw, asked for as
// any X client can: the viewer keeps working and reports clearly.
#include "BuildSettings.h"
#include "GlSurface.h"
#include "IntervalTimer.h"
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

class tst_Faults : public WindowTest {
    Q_OBJECT

protected:
    bool MayShowBoxes() const override { return true; } // each test function counts its own

private slots:
    void failedPresentIsIgnored();
    void copyAfterAFailedPresent();
    void everyTickFailingWhileCycling();
    void ticksWhileAReportIsOpenAreDropped();
    void frameOwedUnderAReportIsDrawnWithNoExpose();
    void noMemoryForTheBackBuffer();
    void backBufferRefusedForAnotherReason();
    void backBufferRefusedByGl_data();
    void backBufferRefusedByGl();
    void windowLargerThanGlCanDraw();
    void loadEndedEarlyRunsNoContextStep();
};

void tst_Faults::failedPresentIsIgnored()
{
    QVERIFY(StartShown());
    const QImage first = m_viewer.Screen();

    m_viewer.target->faults.swapFails = true;
    const int swaps = m_viewer.target->swaps;
    m_viewer.Draw(7, 35, 0, 0);
    // The frame went as far as its present, and nothing it sent opened a box.
    QCOMPARE(m_viewer.target->swaps, swaps + 1);
    m_viewer.Settle();
    QVERIFY(m_closer->boxes.empty());

    m_viewer.target->faults.swapFails = false;
    m_viewer.Draw(7, 35, 0, 0);
    const QImage fist = m_viewer.Screen();
    QVERIFY(fist != first);
    m_viewer.Draw(0, 35, 0, 0);
    QCOMPARE(m_viewer.Screen(), first);
    QVERIFY(m_closer->boxes.empty());
}

// A frame whose present failed is in the buffer it was drawn into, not on
// screen: Ctrl+C then copies nothing, and says why, rather than a view the
// window never showed. The next frame presented is copied, the picture on
// screen where no control lies.
void tst_Faults::copyAfterAFailedPresent()
{
    QVERIFY(StartShown());
    m_viewer.target->faults.swapFails = true;
    m_viewer.Draw(7, 35, 0, 0);
    m_viewer.target->faults.swapFails = false;
    // The box takes the focus, as a window manager gives it.
    m_closer->whileNextOpen = [] { QVERIFY(QTest::qWaitForWindowActive(QApplication::activeModalWidget())); };
    QTest::keyClick(m_viewer.window.get(), Qt::Key_C, Qt::ControlModifier);
    m_viewer.Settle();
    QCOMPARE(m_closer->boxes.size(), std::size_t(1));
    QCOMPARE(m_closer->boxes.front().text,
             QStringLiteral("The view could not be copied: the last frame was not drawn whole"));
    // With no window manager to hand the focus back once the box is closed,
    // the window is made active again, as it is for a user who goes on.
    QVERIFY(m_viewer.Activate());

    m_viewer.Draw(6, 35, 0, 0);
    QTest::keyClick(m_viewer.window.get(), Qt::Key_C, Qt::ControlModifier);
    QImage copied;
    QVERIFY(QTest::qWaitFor([&copied] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        copied = data ? QImage::fromData(data->data(QStringLiteral("image/png")), "PNG") : QImage();
        return !copied.isNull();
    }));
    const QImage shown = m_viewer.Screen().convertToFormat(QImage::Format_RGB32);
    copied = copied.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied.size(), shown.size());
    // Pixel for pixel, where no control lies.
    const std::vector<QRect> controls = ControlAreas(*m_viewer.window);
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differ += copied.pixel(x, y) != shown.pixel(x, y)
                && std::none_of(controls.begin(), controls.end(), [x, y](const QRect &r) { return r.contains(x, y); });
    QCOMPARE(differ, 0);
    QCOMPARE(m_closer->boxes.size(), std::size_t(1));
}

void tst_Faults::everyTickFailingWhileCycling()
{
    QVERIFY(StartShown());
    // The drawing alone: Cycle shows itself pressed in while it cycles.
    const QRect drawing = DrawingArea();
    const QImage shown = m_viewer.Screen().copy(drawing);
    auto *timer = m_viewer.window->findChild<IntervalTimer *>(QStringLiteral("Timer1"));
    QSignalSpy ticks(timer, &IntervalTimer::Timer);

    m_viewer.target->faults.swapUnreachable = true;
    m_viewer.Click("cmdCycle");
    QTRY_VERIFY_WITH_TIMEOUT(m_closer->boxes.size() >= 5, 10000);
    // One box at a time, each for one failed frame; nothing reached the screen.
    QCOMPARE(m_closer->mostOpenAtOnce, 1);
    for (const ModalCloser::Box &box : m_closer->boxes)
        ExpectReport(box, 1005, HANDVIEW_INTERNAL_NAME, "rendering");
    QCOMPARE(m_viewer.Screen().copy(drawing), shown);

    m_viewer.target->faults.swapUnreachable = false;
    // What the last box's close sent (its exposes, a tick owed) has run.
    m_viewer.Settle();
    const std::size_t reported = m_closer->boxes.size();
    const int keyFrame = m_viewer.state->CurrentKeyFrame;
    const auto ticked = ticks.count();
    const int swaps = m_viewer.target->swaps;
    // Four ticks always leave the key frame they started from (three can
    // come back to it: 6, 7, 7, 6).
    QTRY_VERIFY(ticks.count() >= ticked + 4);
    QVERIFY(m_viewer.target->swaps >= swaps + 4);
    QCOMPARE(m_closer->boxes.size(), reported);
    QVERIFY(m_viewer.state->CurrentKeyFrame != keyFrame);
    QVERIFY(m_viewer.Screen().copy(drawing) != shown); // the picture came back, and moves on
    m_viewer.Click("cmdCycle");
}

void tst_Faults::ticksWhileAReportIsOpenAreDropped()
{
    QVERIFY(StartShown());
    auto *timer = m_viewer.window->findChild<IntervalTimer *>(QStringLiteral("Timer1"));
    QSignalSpy ticks(timer, &IntervalTimer::Timer);
    int keyFrameAtOpen = -1;
    int keyFrameAtOk = -1;
    qsizetype ticksWhileOpen = 0;
    m_closer->whileNextOpen = [&] {
        keyFrameAtOpen = m_viewer.state->CurrentKeyFrame;
        const qsizetype before = ticks.count();
        QTRY_VERIFY(ticks.count() >= before + 2);
        ticksWhileOpen = ticks.count() - before;
        keyFrameAtOk = m_viewer.state->CurrentKeyFrame;
    };

    // A press's frame fails while cycling; the timer goes on ticking under
    // its report, and the key frame waits until OK.
    m_viewer.Click("cmdCycle");
    QTRY_VERIFY(ticks.count() >= 1);
    m_viewer.target->faults.swapUnreachable = true;
    m_viewer.Press(QPoint(20, 20));
    m_viewer.target->faults.swapUnreachable = false;
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});
    QVERIFY(ticksWhileOpen >= 2);
    QCOMPARE(keyFrameAtOk, keyFrameAtOpen);
    m_viewer.Click("cmdCycle");
}

// A frame that falls due under a report is drawn when it closes, though the
// box, moved away from the window first, exposes none of the drawing as it
// goes: the light's step asked by assistive technology meanwhile is shown.
void tst_Faults::frameOwedUnderAReportIsDrawnWithNoExpose()
{
    QVERIFY(StartShown());
    m_viewer.Draw(2, 35, 0, 0);
    GlSurface &surface = m_viewer.window->Surface();
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(&surface)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QStringLiteral("Move the light")));
    int swapsWhileOpen = -1;
    m_closer->whileNextOpen = [&] {
        m_viewer.target->faults.swapUnreachable = false;
        QWidget *box = QApplication::activeModalWidget();
        const QRect screen = box->screen()->geometry();
        box->move(screen.bottomRight() - box->frameGeometry().bottomRight() + box->pos());
        QTRY_VERIFY(!box->frameGeometry().intersects(m_viewer.window->frameGeometry()));
        // What the move uncovered has been exposed, and drew nothing.
        m_viewer.Settle();
        swapsWhileOpen = m_viewer.target->swaps;
        actions->doAction(QStringLiteral("Move the light"));
        QTRY_COMPARE(m_viewer.state->LightAngle, 20);
        m_viewer.Settle();
        QCOMPARE(m_viewer.target->swaps, swapsWhileOpen);
    };

    // A present that cannot be reached, for this frame only: its report opens.
    m_viewer.target->faults.swapUnreachable = true;
    m_viewer.Repaint();
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    ExpectReport(m_closer->boxes.front(), 1005, HANDVIEW_INTERNAL_NAME, "rendering");
    QVERIFY(swapsWhileOpen >= 0);
    QTRY_COMPARE(m_viewer.target->swaps, swapsWhileOpen + 1);
    m_viewer.Settle();
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});
    QCOMPARE(surface.accessibleDescription(),
             QStringLiteral("Key frame 3 of 8, a quarter closed; turned 35 degrees, half way to side on, facing "
                            "right; tilted 0 degrees, upright; light at 20 degrees, in front of the hand, below it"));
    const QImage shown = m_viewer.Screen();
    ReferenceRenderer reference;
    const QImage expected = reference.Render({2, 35, 0, 20}, shown.size());
    const QRect drawing = DrawingArea(m_viewer.window->devicePixelRatioF());
    ExpectSamePicture(QStringLiteral("owed-light"), shown.copy(drawing), expected.copy(drawing));
}

void tst_Faults::backBufferRefusedForAnotherReason()
{
    QVERIFY(StartShown());
    const int swaps = m_viewer.target->swaps;
    m_viewer.target->faults.incompleteBackBuffer = true;
    m_viewer.Draw(4, 35, 0, 0);
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    ExpectReport(m_closer->boxes.front(), 1008, HANDVIEW_INTERNAL_NAME, "rendering",
                 "The buffer for the drawing could not be made");
    QCOMPARE(m_viewer.target->swaps, swaps);
    m_viewer.target->faults.incompleteBackBuffer = false;
    m_closer->boxes.clear();
}

void tst_Faults::noMemoryForTheBackBuffer()
{
    QVERIFY(StartShown());
    const int swaps = m_viewer.target->swaps;

    // Every frame fails while there is no memory for it, one report at a time.
    m_viewer.target->faults.noBackBuffer = true;
    m_viewer.Draw(4, 35, 0, 0);
    m_viewer.window->resize(500, 480);
    QTRY_VERIFY(m_closer->boxes.size() >= 2);
    QCOMPARE(m_closer->mostOpenAtOnce, 1);
    for (const ModalCloser::Box &box : m_closer->boxes)
        ExpectReport(box, 1007, HANDVIEW_INTERNAL_NAME, "rendering");
    QCOMPARE(m_viewer.target->swaps, swaps);

    // Memory again: the next frame, after a smaller resize, is drawn.
    m_viewer.target->faults.noBackBuffer = false;
    m_viewer.Settle();
    const std::size_t reported = m_closer->boxes.size();
    m_viewer.window->resize(420, 400);
    QTRY_COMPARE(m_viewer.window->size(), QSize(420, 400));
    QTRY_VERIFY(m_viewer.target->swaps > swaps);
    QCOMPARE(m_closer->boxes.size(), reported);
    const QImage after = m_viewer.Screen();
    ReferenceRenderer reference;
    const QImage expected = reference.Render({4, 35, 0, 0}, after.size());
    const QRect drawing = DrawingArea(m_viewer.window->devicePixelRatioF());
    ExpectSamePicture(QStringLiteral("after-no-memory"), after.copy(drawing), expected.copy(drawing));
}

namespace {
// How GL refuses the buffer a frame is drawn into, and what the user is told.
struct BufferRefusal {
    const char *name;
    bool LibraryFaults::*fault;
    int number;
    const char *description;
};
constexpr BufferRefusal BufferRefusals[] = {
    {"no memory for its storage", &LibraryFaults::noBufferStorage, 1007, "Not enough memory for the drawing"},
    {"framebuffer unsupported", &LibraryFaults::framebufferRefused, 1008,
     "The buffer for the drawing could not be made"},
};
} // namespace

void tst_Faults::backBufferRefusedByGl_data()
{
    QTest::addColumn<int>("refusal");
    for (int i = 0; i < int(std::size(BufferRefusals)); ++i)
        QTest::newRow(BufferRefusals[i].name) << i;
}

// GL itself refuses the buffer made at a new size: the back buffer tells
// why, and the frame is reported and not presented. Once GL gives it, the
// next size's frame is drawn.
void tst_Faults::backBufferRefusedByGl()
{
    QFETCH(int, refusal);
    const BufferRefusal &refused = BufferRefusals[refusal];
    QVERIFY(StartShown());
    const int swaps = m_viewer.target->swaps;
    const int starts = m_viewer.target->frameStarts;

    InjectedFaults().*refused.fault = true;
    m_viewer.window->resize(500, 480);
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    ExpectReport(m_closer->boxes.front(), refused.number, HANDVIEW_INTERNAL_NAME, "rendering",
                 refused.description);
    QVERIFY(m_viewer.target->frameStarts > starts);
    QCOMPARE(m_viewer.target->swaps, swaps);

    InjectedFaults().*refused.fault = false;
    m_viewer.Settle();
    m_viewer.window->resize(420, 400);
    QTRY_VERIFY(m_viewer.target->swaps > swaps);
    m_viewer.Settle();
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});
}

namespace {
// Keeps the largest size a widget was given.
class SizeWatch : public QObject {
public:
    SizeWatch(QWidget &widget, QSize &largest) : m_largest(largest) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_largest = m_largest.expandedTo(static_cast<QWidget *>(watched)->size());
        return false;
    }

private:
    QSize &m_largest;
};
} // namespace

void tst_Faults::windowLargerThanGlCanDraw()
{
    QVERIFY(StartShown());
    frmMain &window = *m_viewer.window;
    auto *surface = window.findChild<GlSurface *>();
    surface->makeCurrent();
    GLint texture = 0, viewport[2] = {};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const qreal dpr = window.devicePixelRatioF();
    const QSize largest(int(std::min(texture, viewport[0]) / dpr), int(std::min(texture, viewport[1]) / dpr));
    qInfo("GL draws at most %d x %d (texture %d, viewport %d x %d)", largest.width(), largest.height(), texture,
          viewport[0], viewport[1]);
    QCOMPARE(window.maximumSize(), largest);

    // The surface must never be larger than GL draws, not even for a moment.
    QSize widestSurface;
    SizeWatch watch(*surface, widestSurface);

    // The widest window X allows, asked for from outside as any client can
    // (kept low, so that a frame at the largest width GL draws stays cheap).
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    const uint32_t huge[] = {32767, 120};
    // Checked, so that the server has acted on it before the connection ends.
    free(xcb_request_check(x, xcb_configure_window_checked(x, xcb_window_t(window.winId()),
                                                           XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, huge)));
    xcb_disconnect(x);
    const QSize widest(largest.width(), 120);
    QTRY_VERIFY_WITH_TIMEOUT(window.size() == widest && surface->size() == widest, 60000);
    QCOMPARE(widestSurface, widest);
    // No frame drew with a view wider than the surface: none was stretched.
    for (const RecordingTarget::View &view : m_viewer.target->views)
        QVERIFY2(std::abs(view.aspect - double(view.width) / view.height) < 1e-3,
                 qPrintable(QStringLiteral("a %1 x %2 viewport drawn with the aspect %3")
                                .arg(view.width).arg(view.height).arg(view.aspect)));
    const GlState state = ReadGlState(m_viewer);
    QCOMPARE(state.viewport, (std::array<GLint, 4>{0, 0, int(widest.width() * dpr), int(120 * dpr)}));
    QVERIFY(m_closer->boxes.empty());

    // Back to a normal size, the picture is right.
    const int swaps = m_viewer.target->swaps;
    window.resize(474, 468);
    QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(474, 468), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_viewer.target->swaps > swaps, 60000);
    m_viewer.Draw(0, 35, 0, 0);
    const QImage shown = m_viewer.Screen();
    ReferenceRenderer reference;
    const QImage expected = reference.Render({0, 35, 0, 0}, shown.size());
    const QRect drawing = DrawingArea(dpr);
    ExpectSamePicture(QStringLiteral("after-largest"), shown.copy(drawing), expected.copy(drawing));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_closer->boxes.empty());
}

// An error in the load step before the context ends the load sequence: it
// is reported, and the steps that need the context never run, not even once
// Qt has made the context for the window shown.
void tst_Faults::loadEndedEarlyRunsNoContextStep()
{
    LibraryFaults faults;
    faults.probeUnreachable = true;
    m_viewer = Viewer::Loaded(faults);
    InjectedFaults().probeUnreachable = false;
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    ExpectReport(m_closer->boxes.front(), 1005, HANDVIEW_INTERNAL_NAME, "initialization");
    QVERIFY(m_viewer.Show());
    QTRY_VERIFY(m_viewer.window->Surface().context());
    m_viewer.Settle();
    // The probe's context only: the format was never set, and nothing was
    // made current for the program.
    QCOMPARE(LibraryCalls().front(), std::string("create context"));
    QCOMPARE(std::count(LibraryCalls().begin(), LibraryCalls().end(), std::string("set format")), 0);
    QCOMPARE(std::count(LibraryCalls().begin(), LibraryCalls().end(), std::string("make current")), 0);
    m_viewer.Repaint();
    QCOMPARE(m_viewer.target->frameStarts, 0);
}

HANDVIEW_GUI_TEST_MAIN(tst_Faults)
#include "tst_faults.moc"
