// The window itself, in a real Qt window on the real GL: its layout and
// controls, its keys, resizing, the start and end of its GL life, and the
// reports it shows.
#include "BuildSettings.h"
#include "GlSurface.h"
#include "TestSupport.h"
#include "gl/PixelFormat.h"

#include <QAccessible>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTest>
#include <QWindow>

#include <map>

class tst_Window : public WindowTest {
    Q_OBJECT

protected:
    bool MayShowBoxes() const override { return true; } // each test function counts its own

private slots:
    void lifecycleMoves_data();
    void lifecycleMoves();
    void windowAtCreation();
    void iconPicture();
    void windowIconIsThePicture();
    void requestedFormat();
    void controls_data();
    void controls();
    void sliders_data();
    void sliders();
    void startedWhereAsked_data();
    void startedWhereAsked();
    void valuesBeforeTheLoad_data();
    void valuesBeforeTheLoad();
    void tabOrder();
    void accessibleNames_data();
    void accessibleNames();
    void keyboardWorksTheButtons();
    void keysThatPressAFocusedButton_data();
    void keysThatPressAFocusedButton();
    void sliderKeys_data();
    void sliderKeys();
    void resizingMovesNoControl();
    void zeroHeightResize();
    void everyResizeDrawsOneFrame();
    void releaseOrderAtClose();
    void keysThatClose_data();
    void keysThatClose();
    void reportShownAndDismissed();
    void noPixelFormatIsFatalBeforeTheWindowShows();
    void noContextIsFatal();
    void errorEscapingAHandlerEndsTheProgram();
};

void tst_Window::windowAtCreation()
{
    // StartShown comes before the reference below is bound, since there is no window to refer to
    // until it has filled m_viewer. QVERIFY leaves the function when it fails, so nothing after it
    // runs on a missing window.
    QVERIFY(StartShown());
    frmMain &window = *m_viewer.window;

    QCOMPARE(window.size(), QSize(474, 468));
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    // Both centres are halved to whole pixels, so each may be rounded. An offset of one pixel on
    // each axis adds up to 2 and passes; two on one and one on the other make 3 and fail.
    QVERIFY2((window.geometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2").arg(window.geometry().center().x())
                            .arg(window.geometry().center().y())));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QCOMPARE(window.windowTitle(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY(window.windowIcon().availableSizes().contains(QSize(32, 32)));
    QCOMPARE(m_viewer.state->CurrentKeyFrame, 0);
    QCOMPARE(m_viewer.state->LightAngle, 0);
    // The surface gets its context only when it is first shown, so this also tells that the start
    // went past the load.
    QVERIFY(m_viewer.window->Surface().context());
}

namespace {

// The icon installed for the desktop, read from the file.
QImage InstalledIcon()
{
    // An unreadable file gives a null image and no error. The callers notice it themselves:
    // iconPicture by the size, windowIconIsThePicture by isNull.
    return QImage(QStringLiteral(HANDVIEW_SOURCE_DIR "/app/handview.png"));
}

} // namespace

void tst_Window::iconPicture()
{
    // The size is checked first, so the fixed coordinates below stay inside the picture: a failed
    // QCOMPARE returns before any pixel is read.
    const QImage icon = InstalledIcon();
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(icon.pixel(x, y));
    // The set keeps each colour once, so its size is the number of different colours among the
    // 1024 pixels, not the number of pixels.
    QVERIFY(colours.size() <= 16);
    // A cube with a yellow top, a blue side and a green front, outlined in
    // dark blue, on a red ground.
    QCOMPARE(icon.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(icon.pixel(16, 9), qRgb(255, 255, 0));
    QCOMPARE(icon.pixel(24, 16), qRgb(0, 0, 255));
    QCOMPARE(icon.pixel(13, 20), qRgb(0, 255, 0));
    QCOMPARE(icon.pixel(6, 20), qRgb(0, 0, 128));
}

// The window's icon is the installed icon's picture, pixel for pixel, at
// its one size: what the window manager is given for the window.
void tst_Window::windowIconIsThePicture()
{
    // The window must be shown before windowHandle() is asked for below: a widget has no native
    // window, and the handle is null, until one has been made for it.
    QVERIFY(StartShown());
    const QImage expected = InstalledIcon().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!expected.isNull());
    const QIcon icon = m_viewer.window->windowHandle()->icon();
    // The whole list is compared, so an icon offering a second size beside 32 x 32 fails here,
    // where windowAtCreation asks only that 32 x 32 be among them.
    QCOMPARE(icon.availableSizes(), QList<QSize>{expected.size()});
    // Compared as drawn, premultiplied: a pixel without cover has no colour.
    const QImage shown =
        icon.pixmap(expected.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), expected.size());
    // Going pixel by pixel lets a failure name the first place that differs, with both values as
    // eight hex digits, alpha first. The sizes were found equal above, so one pair of bounds
    // serves both images.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            QVERIFY2(shown.pixel(x, y) == expected.pixel(x, y),
                     qPrintable(QStringLiteral("at %1,%2: %3, the file has %4")
                                    .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16, QLatin1Char('0'))
                                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))));
}

// Checks the format in three stages: as translated from the viewer's own description, as asked for
// by a surface not yet shown, and as granted in the context. The first two must match exactly; the
// last may be richer.
void tst_Window::requestedFormat()
{
    const QSurfaceFormat format = ToSurfaceFormat(gl::WindowPixelFormat());
    QCOMPARE(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    QCOMPARE(format.profile(), QSurfaceFormat::CompatibilityProfile);
    // Only the sum of the colour bits is fixed here: 5 + 6 + 5 gives 16, and so would another
    // split. The split is held to its minimum on the finished context below.
    QCOMPARE(format.redBufferSize() + format.greenBufferSize() + format.blueBufferSize(), 16);
    QCOMPARE(format.alphaBufferSize(), 0);
    QCOMPARE(format.depthBufferSize(), 16);
    QCOMPARE(format.stencilBufferSize(), 0);
    // The loaded window's surface asks for it; once shown, the context Qt
    // made for it has what was asked for (Qt then tells that one instead).
    m_viewer = Viewer::Loaded();
    const GlSurface &surface = m_viewer.window->Surface();
    QCOMPARE(surface.format(), format);
    QVERIFY(m_viewer.Show());
    const QSurfaceFormat made = surface.context()->format();
    QCOMPARE(made.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    // These are lower bounds because a GL implementation may grant more than was asked: 8 bits for
    // each colour and a 24 bit depth buffer pass as well.
    QVERIFY(made.redBufferSize() >= 5 && made.greenBufferSize() >= 6 && made.blueBufferSize() >= 5);
    QVERIFY(made.depthBufferSize() >= 16);
}

// The rectangles are in the window's own coordinates. The sliders' captions are left empty and are
// not compared, since controls() reads a caption only from a push button.
void tst_Window::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("cmdAdvance") << "cmdAdvance" << "Advance one Key Frame" << QRect(0, 408, 145, 41);
    QTest::newRow("cmdRetreat") << "cmdRetreat" << "Goto Back One Key Frame"
                                << QRect(160, 408, 145, 41);
    QTest::newRow("cmdCycle") << "cmdCycle" << "Cycle" << QRect(320, 408, 81, 41);
    QTest::newRow("sliderYaw") << "sliderYaw" << "" << QRect(360, 368, 105, 26);
    QTest::newRow("sliderPitch") << "sliderPitch" << "" << QRect(432, 272, 42, 73);
}

void tst_Window::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);

    QVERIFY(StartShown());
    auto *control = m_viewer.window->findChild<QWidget *>(name);
    QVERIFY(control);
    // The position is mapped to the window instead of read from geometry(), which is relative to
    // the parent: the row's numbers hold even if a control sits inside another widget.
    QCOMPARE(control->mapTo(m_viewer.window.get(), QPoint(0, 0)), geometry.topLeft());
    QCOMPARE(control->size(), geometry.size());
    QVERIFY(control->isVisible() && control->isEnabled());
    // The cast gives null for a slider, so the caption, default and shortcut checks apply to the
    // three buttons alone.
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault() && !button->autoDefault());
        // An ampersand in a caption would make Qt give the button an Alt shortcut, so this guards
        // the wording of the captions too.
        QVERIFY(button->shortcut().isEmpty());
    }
}

void tst_Window::sliders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("value");

    QTest::newRow("sliderYaw, set by the load") << "sliderYaw" << Qt::Horizontal << 35;
    QTest::newRow("sliderPitch") << "sliderPitch" << Qt::Vertical << 0;
}

void tst_Window::sliders()
{
    QFETCH(QString, name);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, value);

    QVERIFY(StartShown());
    auto *slider = m_viewer.window->findChild<QSlider *>(name);
    QCOMPARE(slider->orientation(), orientation);
    // Both ends belong to the range, so 0 and 360 are two slider positions for one and the same
    // angle.
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 360);
    // sliderKeys counts on these two steps: from 100 an arrow key leads to 101 or 99 and a page
    // key to 105 or 95.
    QCOMPARE(slider->singleStep(), 1);
    QCOMPARE(slider->pageStep(), 5);
    QCOMPARE(slider->value(), value);
}

// A start asked for (as the command line asks) is where the load leaves
// the window: the key frame, the sliders at their values, the light; the
// first frame draws it.
void tst_Window::startedWhereAsked_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("light");
    QTest::addColumn<QString>("described");
    // The key frame column counts from 0 and the spoken text from 1, so 0 is described as 1 of 8
    // and 7 as 8 of 8.
    QTest::newRow("the start pose's own")
        << 0 << 35 << 0 << 0
        << "Key frame 1 of 8, open hand; turned 35 degrees, half way to side on, facing right; tilted 0 degrees, "
           "upright; light at 0 degrees, in front of the hand";
    QTest::newRow("the fist at yaw 90")
        << 7 << 90 << 0 << 0
        << "Key frame 8 of 8, fist; turned 90 degrees, side on, facing right; tilted 0 degrees, upright; light at 0 "
           "degrees, in front of the hand";
    // The end of the range is kept as asked: a pitch of 360 is not folded to 0, though it is
    // described as upright just the same. The light at 345 is 15 degrees short of a full turn, so
    // it is still in front of the hand.
    QTest::newRow("every one")
        << 4 << 0 << 360 << 345
        << "Key frame 5 of 8, half closed; turned 0 degrees, face on; tilted 360 degrees, upright; light at 345 "
           "degrees, in front of the hand, above it";
}

void tst_Window::startedWhereAsked()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(int, light);
    QFETCH(QString, described);
    StartState asked;
    asked.keyFrame = keyFrame;
    asked.yaw = yaw;
    asked.pitch = pitch;
    asked.lightAngle = light;
    m_viewer = Viewer::Loaded({}, asked);
    QVERIFY(m_viewer.Show());
    QCOMPARE(m_viewer.state->CurrentKeyFrame, keyFrame);
    QCOMPARE(m_viewer.state->LightAngle, light);
    QCOMPARE(m_viewer.Control<QSlider>("sliderYaw")->value(), yaw);
    QCOMPARE(m_viewer.Control<QSlider>("sliderPitch")->value(), pitch);
    QCOMPARE(m_viewer.window->Surface().accessibleDescription(), described);
    QVERIFY(m_closer->boxes.empty());
}

// Made, not yet loaded, the window holds the values it is created with:
// both sliders at 0 but the pitch given, and the animation at key frame 0
// with the light at 0, cycling forward. The load puts the rest in place.
void tst_Window::valuesBeforeTheLoad_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("pitch");
    QTest::newRow("the start pose's own") << false << 0;
    QTest::newRow("a start asked for") << true << 30;
}

void tst_Window::valuesBeforeTheLoad()
{
    QFETCH(bool, asked);
    QFETCH(int, pitch);
    StartState start;
    if (asked) {
        start.keyFrame = 4;
        start.yaw = 90;
        start.pitch = 30;
        start.lightAngle = 60;
    }
    m_viewer = Viewer::NotYetLoaded({}, start);
    QCOMPARE(m_viewer.Control<QSlider>("sliderYaw")->value(), 0);
    QCOMPARE(m_viewer.Control<QSlider>("sliderPitch")->value(), pitch);
    QCOMPARE(m_viewer.state->CurrentKeyFrame, 0);
    QCOMPARE(m_viewer.state->LightAngle, 0);
    QCOMPARE(m_viewer.state->CycleReverse, false);
}

void tst_Window::tabOrder()
{
    QVERIFY(StartShown());
    // The first name stands again at the end, so the walk also proves that Tab leads from the last
    // control back to the first.
    const QStringList order{"cmdAdvance", "cmdRetreat", "cmdCycle", "sliderYaw", "sliderPitch",
                            "cmdAdvance"};
    // Focus comes from the window system some time after the window is shown. Without the wait
    // focusWidget() could still be null, and the next line would read through it.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    // The loop starts at 1 because the first name is compared above: five presses of Tab check the
    // other five entries.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
}

void tst_Window::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("cmdAdvance") << "cmdAdvance" << "Advance one Key Frame";
    QTest::newRow("cmdRetreat") << "cmdRetreat" << "Goto Back One Key Frame";
    QTest::newRow("cmdCycle") << "cmdCycle" << "Cycle";
    QTest::newRow("sliderYaw") << "sliderYaw" << "Yaw";
    QTest::newRow("sliderPitch") << "sliderPitch" << "Pitch";
}

// A button is spoken by its caption. A slider shows no text, so its name has to be given to it
// separately, and an empty one would show here.
void tst_Window::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, spoken);

    QVERIFY(StartShown());
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(m_viewer.window->findChild<QWidget *>(control));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

void tst_Window::keyboardWorksTheButtons()
{
    QVERIFY(StartShown());
    // The focused widget is looked up anew at every press, so each key goes where the last Tab
    // led. The sequence below therefore leans on the order that tabOrder checks.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    QTRY_VERIFY(QApplication::focusWidget());
    press(Qt::Key_Space); // Advance
    QCOMPARE(m_viewer.state->CurrentKeyFrame, 1);
    press(Qt::Key_Tab);
    press(Qt::Key_Space); // Goto Back
    QCOMPARE(m_viewer.state->CurrentKeyFrame, 0);
    press(Qt::Key_Tab);
    press(Qt::Key_Space); // Cycle, on and off
    // The second press switches the cycle off again. Left on, its ticks could move the key frame
    // that the last line expects to find at 0.
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    // End takes the yaw from the 35 of the load to the maximum, 360; further on, Page Up takes the
    // pitch from 0 to 5, one page step.
    press(Qt::Key_End);
    QCOMPARE(m_viewer.Control<QSlider>("sliderYaw")->value(), 360);
    press(Qt::Key_Tab);
    press(Qt::Key_PageUp);
    QCOMPARE(m_viewer.Control<QSlider>("sliderPitch")->value(), 5);
    QCOMPARE(m_viewer.state->CurrentKeyFrame, 0);
}

void tst_Window::keysThatPressAFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("keyFrameAfter");
    // The Enter key of the keypad arrives from Qt as Key_Enter with this modifier, while the main
    // one is Key_Return, so the two need rows of their own.
    const int keypad = Qt::KeypadModifier;
    // From key frame 3: Advance shows 4, Goto Back 2; 3 means nothing was pressed.
    QTest::newRow("Space on Advance") << "cmdAdvance" << int(Qt::Key_Space) << 0 << 4;
    QTest::newRow("Return on Advance") << "cmdAdvance" << int(Qt::Key_Return) << 0 << 4;
    QTest::newRow("keypad Enter on Advance") << "cmdAdvance" << int(Qt::Key_Enter) << keypad << 4;
    QTest::newRow("Return on Goto Back") << "cmdRetreat" << int(Qt::Key_Return) << 0 << 2;
    QTest::newRow("Escape on Advance") << "cmdAdvance" << int(Qt::Key_Escape) << 0 << 3;
    QTest::newRow("a on Advance") << "cmdAdvance" << int(Qt::Key_A) << 0 << 3;
    // No button is a default button: on a slider, Return presses nothing.
    QTest::newRow("Return on the yaw slider") << "sliderYaw" << int(Qt::Key_Return) << 0 << 3;
}

void tst_Window::keysThatPressAFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, keyFrameAfter);
    QVERIFY(StartShown());
    // Key frame 3 leaves room on both sides, so a step either way can be seen. From 0, Goto Back
    // would change nothing and look like a key that was ignored.
    m_viewer.state->CurrentKeyFrame = 3;
    QWidget *control = m_viewer.window->findChild<QWidget *>(focus);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    // The count is taken once the focus has settled, so a frame drawn for the change of focus is
    // not put down to the key.
    const int swaps = m_viewer.target->swaps;
    QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_viewer.state->CurrentKeyFrame, keyFrameAfter);
    // A press that works draws exactly one frame and an ignored key draws none: Return on Advance
    // goes from 3 to 4 with one more swap, Escape stays at 3 with the same count.
    QCOMPARE(m_viewer.target->swaps, swaps + (keyFrameAfter != 3 ? 1 : 0));
    QCOMPARE(m_viewer.Control<QSlider>("sliderYaw")->value(), 35);
}

void tst_Window::sliderKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    // A horizontal slider rises to the right, a vertical one upwards.
    QTest::newRow("yaw right") << "sliderYaw" << 100 << int(Qt::Key_Right) << 101;
    QTest::newRow("yaw left") << "sliderYaw" << 100 << int(Qt::Key_Left) << 99;
    QTest::newRow("yaw page up") << "sliderYaw" << 100 << int(Qt::Key_PageUp) << 105;
    QTest::newRow("yaw page down") << "sliderYaw" << 100 << int(Qt::Key_PageDown) << 95;
    // A page step from 358 would reach 363 and is held at 360; likewise, pitch 3 less 5 would be
    // -2 and is held at 0.
    QTest::newRow("yaw stops at 360") << "sliderYaw" << 358 << int(Qt::Key_PageUp) << 360;
    QTest::newRow("yaw stops at 0") << "sliderYaw" << 0 << int(Qt::Key_Left) << 0;
    QTest::newRow("pitch up") << "sliderPitch" << 100 << int(Qt::Key_Up) << 101;
    QTest::newRow("pitch down") << "sliderPitch" << 100 << int(Qt::Key_Down) << 99;
    QTest::newRow("pitch page up") << "sliderPitch" << 100 << int(Qt::Key_PageUp) << 105;
    QTest::newRow("pitch stops at 0") << "sliderPitch" << 3 << int(Qt::Key_PageDown) << 0;
    QTest::newRow("pitch stops at 360") << "sliderPitch" << 360 << int(Qt::Key_Up) << 360;
}

void tst_Window::sliderKeys()
{
    QFETCH(QString, name);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);

    QVERIFY(StartShown());
    auto *slider = m_viewer.window->findChild<QSlider *>(name);
    slider->setValue(start);
    slider->setFocus();
    QTRY_VERIFY(slider->hasFocus());
    // The picture and the count are taken after the value and the focus are set, so the key press
    // is all that lies between before and after.
    const QImage before = m_viewer.Screen();
    const int swaps = m_viewer.target->swaps;

    QTest::keyClick(slider, Qt::Key(key));
    QCOMPARE(slider->value(), expected);
    // Settling first gives a late frame the chance to arrive; without it the unchanged count could
    // merely mean that the frame was still on its way.
    m_viewer.Settle();
    QCOMPARE(m_viewer.target->swaps, swaps); // a slider draws nothing
    const QImage after = m_viewer.Screen();
    const QRect drawing = DrawingArea(); // clear of the slider itself
    QCOMPARE(after.copy(drawing), before.copy(drawing));
}

void tst_Window::resizingMovesNoControl()
{
    QVERIFY(StartShown());
    auto *advance = m_viewer.Control<QPushButton>("cmdAdvance");
    auto *pitch = m_viewer.Control<QSlider>("sliderPitch");
    const QRect advanceAt = advance->geometry();
    const QRect pitchAt = pitch->geometry();
    const int swaps = m_viewer.target->swaps;

    m_viewer.window->resize(800, 600);
    QTRY_COMPARE(m_viewer.window->size(), QSize(800, 600));
    // The new size can be reported before the new frame is drawn. The wait for a swap keeps the GL
    // state and the picture below from being those of the old size.
    QTRY_VERIFY(m_viewer.target->swaps > swaps);
    QCOMPARE(advance->geometry(), advanceAt);
    QCOMPARE(pitch->geometry(), pitchAt);
    const GlState state = ReadGlState(m_viewer);
    const qreal dpr = m_viewer.window->devicePixelRatioF();
    // The viewport is in device pixels and the window's size is not: at a ratio of 1.5, 800 x 600
    // becomes 1200 x 900.
    QCOMPARE(state.viewport, (std::array<GLint, 4>{0, 0, int(800 * dpr), int(600 * dpr)}));
    QCOMPARE(state.matrixMode, GLint(GL_MODELVIEW));
    // The drawing fills the window: the hand's centre moved with the middle.
    const QImage screen = m_viewer.Screen();
    QVERIFY(!IsBackground(screen.pixel(400, 300)));
}

// At no height there is no ratio of width to height to build a projection from, so the one in
// force must stay, without a GL error. Back at the old size the projection, the viewport and the
// picture must all equal those noted at the start.
void tst_Window::zeroHeightResize()
{
    QVERIFY(StartShown());
    const QImage original = m_viewer.Screen();
    const GlState before = ReadGlState(m_viewer);

    m_viewer.window->resize(474, 0);
    m_viewer.Settle();
    const GlState flat = ReadGlState(m_viewer);
    QCOMPARE(flat.matrixMode, GLint(GL_MODELVIEW));
    QCOMPARE(flat.projection, before.projection);
    QCOMPARE(flat.error, GLenum(GL_NO_ERROR));

    m_viewer.window->resize(474, 468);
    QTRY_COMPARE(m_viewer.window->size(), QSize(474, 468));
    m_viewer.Settle();
    const GlState restored = ReadGlState(m_viewer);
    QCOMPARE(restored.projection, before.projection);
    QCOMPARE(restored.viewport, before.viewport);
    QCOMPARE(restored.matrixMode, GLint(GL_MODELVIEW));
    const QImage back = m_viewer.Screen();
    // Both pictures are saved before QFAIL, which returns from the function at once.
    if (back != original) {
        SaveForInspection(original, QStringLiteral("zeroHeight-original"));
        SaveForInspection(back, QStringLiteral("zeroHeight-restored"));
        QFAIL("the picture did not come back");
    }
    QVERIFY(m_closer->boxes.empty());
}

void tst_Window::everyResizeDrawsOneFrame()
{
    QVERIFY(StartShown());
    // Larger, smaller, to no height, from no height back to one pixel, and back.
    const QSize sizes[] = {QSize(600, 520), QSize(300, 200), QSize(300, 0), QSize(300, 1),
                           QSize(300, 0), QSize(474, 468)};
    for (const QSize size : sizes) {
        // The count is noted afresh for each size, so a frame too many is charged to the resize
        // that caused it.
        const int swaps = m_viewer.target->swaps;
        m_viewer.window->resize(size);
        QTRY_COMPARE(m_viewer.window->size(), size);
        // One wait finds the first frame, and settling then lets a surplus one come in before the
        // exact comparison. From a count of 5 the result must be 6; with 7 the message reports 2
        // frames.
        QTRY_VERIFY(m_viewer.target->swaps > swaps);
        m_viewer.Settle();
        QVERIFY2(m_viewer.target->swaps == swaps + 1,
                 qPrintable(QStringLiteral("%1 frames for the resize to %2 x %3")
                                .arg(m_viewer.target->swaps - swaps).arg(size.width()).arg(size.height())));
    }
    QVERIFY(m_closer->boxes.empty());
}

void tst_Window::releaseOrderAtClose()
{
    QVERIFY(StartShown());
    // The probe's context, the format set, the surface's own context, and
    // that one made current for the program.
    const std::vector<std::string> loaded{"create context", "set format", "create context", "make current"};
    // The log may hold more than these four calls, as only its beginning is compared. The check of
    // its length keeps the iterator below from running past the end.
    QVERIFY(LibraryCalls().size() >= loaded.size());
    QCOMPARE(std::vector<std::string>(LibraryCalls().begin(), LibraryCalls().begin() + qsizetype(loaded.size())),
             loaded);
    LibraryCalls().clear();

    // What was made in the context goes while it is current, and then the
    // context is let go; Qt ends the context itself with the surface.
    m_viewer.window->close();
    QCOMPARE(LibraryCalls(), (std::vector<std::string>{"make current", "delete buffers", "done current"}));
    // A closed window still exists and can be asked to repaint, but it must start no frame, since
    // its buffers are gone.
    const int frameStarts = m_viewer.target->frameStarts;
    m_viewer.Repaint();
    QCOMPARE(m_viewer.target->frameStarts, frameStarts);
    m_viewer.window.reset();
    // The log still holds the calls of the close, so a count of 1 means that destroying the window
    // did not delete the buffers a second time.
    QCOMPARE(std::count(LibraryCalls().begin(), LibraryCalls().end(), std::string("delete buffers")), 1);
    QVERIFY(m_closer->boxes.empty());
}

// Ctrl+Q and Ctrl+W close the window as its close box does, from any
// control: the one unload, and the status of a close.
void tst_Window::keysThatClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Ctrl+Q on Advance") << int(Qt::Key_Q) << "cmdAdvance";
    QTest::newRow("Ctrl+W on Advance") << int(Qt::Key_W) << "cmdAdvance";
    QTest::newRow("Ctrl+Q on the pitch slider") << int(Qt::Key_Q) << "sliderPitch";
    QTest::newRow("Ctrl+W on Cycle") << int(Qt::Key_W) << "cmdCycle";
}

void tst_Window::keysThatClose()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    QVERIFY(StartShown());
    QWidget *control = m_viewer.window->findChild<QWidget *>(focus);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    // Cleared after the focus has settled, so that the comparison below sees the calls of the
    // close alone. They must be the same three, in the same order, as in releaseOrderAtClose.
    LibraryCalls().clear();
    QTest::keyClick(control, Qt::Key(key), Qt::ControlModifier);
    // Checked without waiting: the window must be gone by the time the key press has been handled.
    QVERIFY(!m_viewer.window->isVisible());
    QCOMPARE(LibraryCalls(), (std::vector<std::string>{"make current", "delete buffers", "done current"}));
    QCOMPARE(m_viewer.window->ExitStatus(), 0);
    QVERIFY(m_closer->boxes.empty());
}

void tst_Window::reportShownAndDismissed()
{
    QVERIFY(StartShown());
    // Key frames run from 0 to 7, so 8 is one past the last, and the next frame raises the index
    // error that the report must carry.
    m_viewer.state->CurrentKeyFrame = 8;
    // The handler shows the report its frame raised before it returns, not
    // later from the event loop, where other events could come first: the
    // press is sent straight to the drawing, and nothing else runs the loop.
    const QPointF at(30, 30);
    QMouseEvent press(QEvent::MouseButtonPress, at, m_viewer.window->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_viewer.window->Surface(), &press);
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});

    const ModalCloser::Box &box = m_closer->boxes.front();
    QCOMPARE(box.title, QStringLiteral(HANDVIEW_TITLE));
    // An error caught in a handler is reported in a plain box, unlike the fatal ones further down,
    // which carry the critical icon.
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, int(QMessageBox::Ok));
    ExpectReport(box, 1001, HANDVIEW_INTERNAL_NAME, "rendering", "Index out of range");
    QCOMPARE(m_closer->mostOpenAtOnce, 1);
}

void tst_Window::noPixelFormatIsFatalBeforeTheWindowShows()
{
    LibraryFaults faults;
    faults.noPixelFormat = true;
    // The viewer is made without loading, so that the test can call Load itself and see it return
    // false.
    m_viewer = Viewer::NotYetLoaded(faults);
    QVERIFY(!m_viewer.window->Load());
    QVERIFY(!m_viewer.window->isVisible());
    QCOMPARE(m_viewer.window->ExitStatus(), EXIT_FAILURE);
    // The probe alone: no format was set and nothing was made or released.
    QCOMPARE(LibraryCalls(), std::vector<std::string>{"create context"});
    QCOMPARE(m_viewer.target->frameStarts, 0);
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});
    const ModalCloser::Box &box = m_closer->boxes.front();
    QCOMPARE(box.title, QStringLiteral("Fatal Error In " HANDVIEW_TITLE));
    QCOMPARE(box.text, QStringLiteral("Fatal Error: Could not retrieve pixel format!"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, int(QMessageBox::Ok));
}

// Here the load succeeds, and the failure comes only when the shown surface needs its context.
// Hence the box and the hiding of the window are waited for, not checked at once.
void tst_Window::noContextIsFatal()
{
    LibraryFaults faults;
    faults.noContext = true;
    m_viewer = Viewer::Loaded(faults);
    m_viewer.window->show();
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    QCOMPARE(m_closer->boxes.front().text, QStringLiteral("Fatal Error: Could not create rendering context!"));
    QTRY_VERIFY(!m_viewer.window->isVisible());
    QCOMPARE(m_viewer.window->ExitStatus(), EXIT_FAILURE);
    QCOMPARE(m_viewer.target->swaps, 0);
    // Nothing was held, so nothing is released, not even at the close.
    m_viewer.window->close();
    m_viewer.window.reset();
    // The log is not cleared in this test, so both counts span the start, the close and the
    // destruction of the window.
    QCOMPARE(std::count(LibraryCalls().begin(), LibraryCalls().end(), std::string("make current")), 1);
    QCOMPARE(std::count(LibraryCalls().begin(), LibraryCalls().end(), std::string("delete buffers")), 0);
}

// The fault strikes in the release at the close, outside what a handler reports and survives. The
// status 2 tells this end apart from a normal close, 0, and from a failed start, EXIT_FAILURE.
void tst_Window::errorEscapingAHandlerEndsTheProgram()
{
    LibraryFaults faults;
    faults.releaseUnreachable = true;
    QVERIFY(StartShown(faults));
    m_viewer.window->close();
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    QCOMPARE(m_closer->boxes.front().icon, QMessageBox::Critical);
    QVERIFY2(m_closer->boxes.front().text.contains(QStringLiteral("#1005")),
             qPrintable(m_closer->boxes.front().text));
    QVERIFY(!m_viewer.window->isVisible());
    QCOMPARE(m_viewer.window->ExitStatus(), 2);
}

// Each row enters states in turn from creation: L loading, A awaiting the
// context, S starting (the steps with the context), R running, E ending, U
// unloaded; + where the move is taken, - where it is refused and the state
// stays as it was.
void tst_Window::lifecycleMoves_data()
{
    QTest::addColumn<QString>("moves");
    QTest::newRow("load, then the context's steps, then run") << "A+ S+ R+";
    QTest::newRow("the context's steps before the format is set") << "S- A+ S+";
    QTest::newRow("the context's steps only while it is awaited") << "A+ S+ R+ S-";
    // Running can be entered straight from loading, without a context, and from there the
    // context's steps are refused because nothing awaits them.
    QTest::newRow("the load ended early") << "R+ S-";
    // Once ending, only unloading is accepted; even entering the ending state again is refused.
    QTest::newRow("an end stays an end") << "A+ S+ E+ R- S- A- E- U+";
    QTest::newRow("unloaded once, and last") << "R+ U+ U- R- E- S-";
}

void tst_Window::lifecycleMoves()
{
    using State = Lifecycle::State;
    // The map is const and read with at(), so a letter in a row that names no state throws instead
    // of quietly standing for Loading.
    const std::map<QChar, State> states{
        {u'L', State::Loading}, {u'A', State::AwaitingContext}, {u'S', State::Starting},
        {u'R', State::Running}, {u'E', State::Ending},          {u'U', State::Unloaded}};
    Lifecycle life;
    QCOMPARE(life.Now(), State::Loading);
    QFETCH(QString, moves);
    // A move is two characters, the state's letter and the sign. For S- from Loading, Enter must
    // return false and Now must still be Loading; for A+ it must return true and Now be
    // AwaitingContext, which is where the next move starts.
    for (const QString &move : moves.split(u' ')) {
        const State before = life.Now();
        const State target = states.at(move[0]);
        const bool taken = move[1] == u'+';
        QVERIFY2(life.Enter(target) == taken, qPrintable(move));
        QCOMPARE(life.Now(), taken ? target : before);
    }
}

// The class is declared in this source file, so the code moc generates for it has to be included
// here as well; without it the class's meta-object would be missing at the link.
HANDVIEW_GUI_TEST_MAIN(tst_Window)
#include "tst_window.moc"

