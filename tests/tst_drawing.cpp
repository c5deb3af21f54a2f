// Every pixel of the drawing against a reference picture, and every call of
// a frame against the calls the scene is made of. Both expectations come
// from ReferenceScene, which restates the scene without the product's code.
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include <GL/glu.h>
#include <xcb/xcb.h>


// While g_recording is set, the drawing calls the program makes are written
// down on their way to the real GL; the list names it makes are noted while
// g_watchLists is set.
namespace {
bool g_recording = false;
bool g_watchLists = false;
std::vector<std::string> g_calls;
std::vector<GLuint> g_lists;

void Record(const char *name, std::initializer_list<double> args = {})
{
    if (g_recording)
        g_calls.push_back(LineOf(name, args));
}
} // namespace

#define HANDVIEW_RECORD(ret, name, params, args, ...)                                                 \
    extern "C" ret name params                                                                      \
    {                                                                                               \
        static const auto real = RealGl<ret(*) params>(#name);                                      \
        Record(#name, {__VA_ARGS__});                                                               \
        return real args;                                                                           \
    }

HANDVIEW_RECORD(void, glClear, (GLbitfield mask), (mask), double(mask))
HANDVIEW_RECORD(void, glPushMatrix, (), ())
HANDVIEW_RECORD(void, glPopMatrix, (), ())
HANDVIEW_RECORD(void, glMatrixMode, (GLenum mode), (mode), double(mode))
HANDVIEW_RECORD(void, glLoadIdentity, (), ())
HANDVIEW_RECORD(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), x, y, z)
HANDVIEW_RECORD(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), x, y, z)
HANDVIEW_RECORD(void, glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), (a, x, y, z), a, x, y, z)
HANDVIEW_RECORD(void, glRotated, (GLdouble a, GLdouble x, GLdouble y, GLdouble z), (a, x, y, z), a, x, y, z)
HANDVIEW_RECORD(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), x, y, z)
HANDVIEW_RECORD(void, glEnable, (GLenum cap), (cap), double(cap))
HANDVIEW_RECORD(void, glDisable, (GLenum cap), (cap), double(cap))
HANDVIEW_RECORD(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), r, g, b)
HANDVIEW_RECORD(void, gluSphere, (GLUquadric * q, GLdouble r, GLint slices, GLint stacks),
                (q, r, slices, stacks), r, double(slices), double(stacks))

extern "C" void glLightfv(GLenum light, GLenum name, const GLfloat *values)
{
    static const auto real = RealGl<void (*)(GLenum, GLenum, const GLfloat *)>("glLightfv");
    if (name == GL_POSITION)
        Record("glLightfv", {double(light), double(name), values[0], values[1], values[2], values[3]});
    else
        Record("glLightfv", {double(light), double(name)});
    real(light, name, values);
}

extern "C" void glCallList(GLuint list)
{
    static const auto real = RealGl<void (*)(GLuint)>("glCallList");
    if (g_recording) {
        const char *which = g_lists.size() == 2 && list == g_lists[0] ? "glCallList palm"
            : g_lists.size() == 2 && list == g_lists[1]               ? "glCallList segment"
                                                                      : "glCallList unknown";
        g_calls.push_back(which);
    }
    real(list);
}

extern "C" GLuint glGenLists(GLsizei range)
{
    static const auto real = RealGl<GLuint (*)(GLsizei)>("glGenLists");
    const GLuint first = real(range);
    if (g_watchLists)
        g_lists.push_back(first);
    return first;
}

namespace {

// Counts the exposes of a window that leave it exposed.
struct ExposeCounter : QObject {
    explicit ExposeCounter(QWindow *window) { window->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

class tst_Drawing : public WindowTest {
    Q_OBJECT

protected:
    // Two leave the report they test open.
    bool MayShowBoxes() const override
    {
        const QByteArray function(QTest::currentTestFunction());
        return function == "resizeWhileAReportWaitsRedrawsOnce" || function == "exposeWhileAReportWaitsDrawsNothing";
    }

private slots:
    void frameMatchesTheReference_data();
    void frameMatchesTheReference();
    void startUpFrameUsesTheStartUpProjection();
    void fixedStateAfterStartUp();
    void frameCallSequence_data();
    void frameCallSequence();
    void resizeWhileAReportWaitsRedrawsOnce();
    void exposeDrawsTheCurrentState_data();
    void exposeDrawsTheCurrentState();
    void exposeWhileAReportWaitsDrawsNothing();

private:
    // Exposes the window again as another client would make X do.
    enum class Expose { Uncover, MapAgain };
    void ExposeAgain(Expose how);
    bool Show(QSize size = QSize(474, 468));
    // Compares the screen with the reference of state; saves all three on failure.
    void ExpectPicture(const SceneState &state, const QString &name);

    ReferenceRenderer m_reference;
};

bool tst_Drawing::Show(QSize size)
{
    if (!StartShown())
        return false;
    if (size != m_viewer.window->size()) {
        const int swaps = m_viewer.target->swaps;
        m_viewer.window->resize(size);
        if (!QTest::qWaitFor([&] { return m_viewer.window->size() == size && m_viewer.target->swaps > swaps; }))
            return false;
    }
    return true;
}

void tst_Drawing::ExpectPicture(const SceneState &state, const QString &name)
{
    const QImage shown = m_viewer.Screen();
    const QImage expected = m_reference.Render(state, shown.size());
    const int compared = ExpectSamePicture(name, shown, expected, ControlAreas(*m_viewer.window));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(compared > shown.width() * shown.height() / 2);
}

void tst_Drawing::frameMatchesTheReference_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("lightAngle");
    QTest::addColumn<QSize>("window");

    const QSize normal(474, 468);
    QTest::newRow("start") << 0 << 35 << 0 << 0 << normal;
    // Every key frame, turned and lit from a different side each.
    QTest::newRow("key frame 1, facing") << 1 << 0 << 0 << 20 << normal;
    QTest::newRow("key frame 2, yaw 90") << 2 << 90 << 0 << 40 << normal;
    QTest::newRow("key frame 3, pitch 45") << 3 << 0 << 45 << 60 << normal;
    QTest::newRow("key frame 4, yaw 35 pitch 300") << 4 << 35 << 300 << 100 << normal;
    QTest::newRow("key frame 5, yaw 200 pitch 30") << 5 << 200 << 30 << 140 << normal;
    QTest::newRow("key frame 6, yaw 135 pitch 60") << 6 << 135 << 60 << 200 << normal;
    QTest::newRow("key frame 7, fist") << 7 << 35 << 0 << 0 << normal;
    QTest::newRow("key frame 7, yaw 270 pitch 90") << 7 << 270 << 90 << 320 << normal;
    // Pitch alone, from above and below, and both together.
    QTest::newRow("pitch 90") << 4 << 0 << 90 << 0 << normal;
    QTest::newRow("pitch 270") << 4 << 0 << 270 << 0 << normal;
    QTest::newRow("yaw 60 pitch 330") << 3 << 60 << 330 << 20 << normal;
    QTest::newRow("yaw 360 pitch 360") << 5 << 360 << 360 << 40 << normal;
    // The light around its orbit: in front, below, behind, above.
    for (const int angle : {80, 120, 160, 180, 240, 280, 340})
        QTest::addRow("light %d", angle) << 3 << 35 << 0 << angle << normal;
    // Other window sizes: wide, tall, small.
    QTest::newRow("800 x 450") << 6 << 35 << 20 << 20 << QSize(800, 450);
    QTest::newRow("300 x 520") << 2 << 35 << 0 << 300 << QSize(300, 520);
    QTest::newRow("161 x 97") << 7 << 20 << 10 << 0 << QSize(161, 97);
}

void tst_Drawing::frameMatchesTheReference()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(int, lightAngle);
    QFETCH(QSize, window);

    QVERIFY(Show(window));
    m_viewer.Draw(keyFrame, yaw, pitch, lightAngle);
    ExpectPicture({keyFrame, double(yaw), double(pitch), double(lightAngle)}, QString::fromLatin1(QTest::currentDataTag()));
}

void tst_Drawing::startUpFrameUsesTheStartUpProjection()
{
    m_viewer = Viewer::NotYetLoaded();
    m_viewer.target->captureFrames = true;
    m_viewer.window->Load();
    QVERIFY(m_viewer.Show());
    // The first frame is drawn before the window shows, under the wide
    // start-up projection; the next, after the first resize, under the other.
    QVERIFY(m_viewer.target->frames.size() >= 2);
    const QImage &first = m_viewer.target->frames.front();
    const qreal dpr = m_viewer.window->devicePixelRatioF();
    QCOMPARE(first.size(), QSize(474, 468) * dpr);
    for (const Projection projection : {Projection::StartUp, Projection::Resize}) {
        const QImage &frame = m_viewer.target->frames[projection == Projection::StartUp ? 0 : 1];
        const QImage expected = m_reference.Render({0, 35, 0, 0}, frame.size(), projection);
        ExpectSamePicture(projection == Projection::StartUp ? QStringLiteral("startup-frame")
                                                            : QStringLiteral("first-resize-frame"),
                          frame, expected);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_Drawing::fixedStateAfterStartUp()
{
    QVERIFY(Show());
    ReadGlState(m_viewer); // makes the window's context current
    // What the picture cannot show: shininess without a specular colour,
    // dithering on a true-colour buffer, and what must stay off.
    for (const GLenum on : {GL_DEPTH_TEST, GL_DITHER, GL_LIGHTING, GL_LIGHT0})
        QVERIFY2(glIsEnabled(on), qPrintable(QString::number(on, 16)));
    for (const GLenum off : {GL_CULL_FACE, GL_NORMALIZE, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_LIGHT1})
        QVERIFY2(!glIsEnabled(off), qPrintable(QString::number(off, 16)));
    const struct {
        GLenum name;
        GLint expected;
    } modes[] = {{GL_DEPTH_FUNC, GL_LESS}, {GL_SHADE_MODEL, GL_SMOOTH}, {GL_FRONT_FACE, GL_CCW},
                 {GL_POLYGON_MODE, GL_FILL}, {GL_MATRIX_MODE, GL_MODELVIEW}};
    for (const auto &mode : modes) {
        GLint value[2] = {0, mode.expected}; // most answer with one value
        glGetIntegerv(mode.name, value);
        QVERIFY2(value[0] == mode.expected && value[1] == mode.expected, qPrintable(QString::number(mode.name, 16)));
    }
    GLfloat number[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_TWO_SIDE, number);
    QCOMPARE(number[0], 1.0f);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, number);
    QCOMPARE(number[0], 1.0f);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, number);
    QCOMPARE(number[0], 50.0f);
    glGetMaterialfv(GL_BACK, GL_SHININESS, number);
    QCOMPARE(number[0], 0.0f);
    const auto rgba = [&number](GLenum what, std::array<GLfloat, 4> expected, const char *name) {
        glGetFloatv(what, number);
        QVERIFY2((std::array<GLfloat, 4>{number[0], number[1], number[2], number[3]}) == expected, name);
    };
    rgba(GL_COLOR_CLEAR_VALUE, {0.5f, 0.5f, 0.5f, 1.0f}, "clear colour");
    rgba(GL_LIGHT_MODEL_AMBIENT, {0.8f, 0.8f, 0.8f, 1.0f}, "ambient light");
    for (const GLenum face : {GL_FRONT, GL_BACK}) {
        glGetMaterialfv(face, GL_DIFFUSE, number);
        QVERIFY((std::array<GLfloat, 4>{number[0], number[1], number[2], number[3]})
                == (std::array<GLfloat, 4>{1, 1, 1, 1}));
    }
}

void tst_Drawing::frameCallSequence_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("lightAngle");

    QTest::newRow("open") << 0 << 35 << 0 << 0;
    QTest::newRow("key frame 3") << 3 << 90 << 30 << 60;
    QTest::newRow("key frame 5") << 5 << 0 << 300 << 180;
    QTest::newRow("fist") << 7 << 360 << 359 << 340;
}

void tst_Drawing::frameCallSequence()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(int, lightAngle);

    g_lists.clear();
    g_watchLists = true;
    const bool shown = Show();
    g_watchLists = false;
    QVERIFY(shown);
    QCOMPARE(g_lists.size(), std::size_t{2});

    const int swaps = m_viewer.target->swaps;
    g_calls.clear();
    g_recording = true;
    m_viewer.Draw(keyFrame, yaw, pitch, lightAngle);
    g_recording = false;
    QCOMPARE(m_viewer.target->swaps, swaps + 1);

    const std::vector<std::string> expected = ExpectedFrameCalls({keyFrame, double(yaw), double(pitch), double(lightAngle)});
    for (std::size_t i = 0; i < std::max(expected.size(), g_calls.size()); ++i) {
        const std::string got = i < g_calls.size() ? g_calls[i] : "(nothing)";
        const std::string want = i < expected.size() ? expected[i] : "(nothing)";
        if (got != want)
            QFAIL(qPrintable(QStringLiteral("call %1 of the frame is \"%2\", expected \"%3\"")
                                 .arg(i + 1).arg(QString::fromStdString(got), QString::fromStdString(want))));
    }
}

void tst_Drawing::resizeWhileAReportWaitsRedrawsOnce()
{
    QVERIFY(Show());
    const QSize larger(560, 500);
    int swapsWhileOpen = -1;
    bool resized = false;
    m_closer->whileNextOpen = [&] {
        // The report is open: the window is resized under it, and the
        // frame that fails is mended, so the redraw after OK succeeds.
        m_viewer.SetKeyFrame(6);
        m_viewer.window->resize(larger);
        resized = QTest::qWaitFor([&] { return m_viewer.window->size() == larger; });
        m_viewer.Settle();
        swapsWhileOpen = m_viewer.target->swaps;
    };
    m_viewer.state->CurrentKeyFrame = 8;
    m_viewer.Press(QPoint(30, 30));
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    QTRY_VERIFY(swapsWhileOpen >= 0);
    QVERIFY(resized);
    // One frame once the report is closed, and no more.
    QTRY_COMPARE(m_viewer.target->swaps, swapsWhileOpen + 1);
    m_viewer.Settle();
    QCOMPARE(m_viewer.target->swaps, swapsWhileOpen + 1);
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});
    ExpectPicture({6, 35, 0, 20}, QStringLiteral("after-report"));
}

void tst_Drawing::ExposeAgain(Expose how)
{
    QWindow *shown = m_viewer.window->windowHandle();
    if (how == Expose::Uncover) {
        // Another top-level window over the whole of it, then gone.
        QWidget cover;
        cover.setGeometry(m_viewer.window->geometry().adjusted(-10, -10, 10, 10));
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        m_viewer.Settle();
        cover.hide();
        return;
    }
    // Unmapped and mapped again behind Qt's back, as a window manager does
    // for another workspace.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_unmap_window(x11->connection(), xcb_window_t(shown->winId()));
    xcb_flush(x11->connection());
    QTRY_VERIFY(!shown->isExposed());
    xcb_map_window(x11->connection(), xcb_window_t(shown->winId()));
    xcb_flush(x11->connection());
}

void tst_Drawing::exposeDrawsTheCurrentState_data()
{
    QTest::addColumn<bool>("mapAgain");
    QTest::addColumn<QSize>("window");
    const QSize normal(474, 468);
    QTest::newRow("uncovered") << false << normal;
    QTest::newRow("mapped again") << true << normal;
    // A resize draws its own frame and its exposes draw nothing more; the
    // next uncover is not one of them.
    QTest::newRow("uncovered after a resize") << false << QSize(520, 400);
    QTest::newRow("mapped again after a resize") << true << QSize(520, 400);
}

void tst_Drawing::exposeDrawsTheCurrentState()
{
    QFETCH(bool, mapAgain);
    QFETCH(QSize, window);
    QVERIFY(Show(window));
    // The resize's own exposes come and go first.
    m_viewer.Settle();
    ExposeCounter exposes(m_viewer.window->windowHandle());
    // A slider draws nothing by itself; the expose shows its angle.
    m_viewer.Control<QSlider>("sliderYaw")->setValue(65);
    const int swaps = m_viewer.target->swaps;
    for (int again = 1; again <= 2; ++again) {
        ExposeAgain(mapAgain ? Expose::MapAgain : Expose::Uncover);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(exposes.count >= again);
        // Every expose has come, and what it drew.
        m_viewer.Settle();
        // One frame for the angle, however many exposes Qt was told of; the
        // next expose has nothing new to show, and Qt puts the frame back.
        QCOMPARE(m_viewer.target->swaps, swaps + 1);
        ExpectPicture({0, 65, 0, 0}, QStringLiteral("expose-%1").arg(again));
    }
    qInfo("%d exposes for two %s", exposes.count, mapAgain ? "maps" : "uncovers");
}

void tst_Drawing::exposeWhileAReportWaitsDrawsNothing()
{
    QVERIFY(Show());
    int swapsWhileOpen = -1;
    m_closer->whileNextOpen = [&] {
        swapsWhileOpen = m_viewer.target->swaps;
        ExposeAgain(Expose::MapAgain);
        QTRY_VERIFY(m_viewer.window->windowHandle()->isExposed());
        m_viewer.Settle();
    };
    // The press's frame fails: a report, and the last frame stays on screen.
    m_viewer.state->CurrentKeyFrame = 8;
    m_viewer.Press(QPoint(30, 30));
    QTRY_COMPARE(m_closer->boxes.size(), std::size_t{1});
    QTRY_VERIFY(swapsWhileOpen >= 0);
    // Nothing under the box, nothing as it closes: a frame drawn for the
    // box's own exposes would fail and report again, for ever.
    m_viewer.Settle();
    QCOMPARE(m_viewer.target->swaps, swapsWhileOpen);
    QCOMPARE(m_closer->boxes.size(), std::size_t{1});
    ExpectPicture({0, 35, 0, 0}, QStringLiteral("expose-under-report"));
    // The next expose draws the state as it is now.
    m_viewer.SetKeyFrame(5);
    ExposeAgain(Expose::Uncover);
    QTRY_COMPARE(m_viewer.target->swaps, swapsWhileOpen + 1);
    ExpectPicture({5, 35, 0, 20}, QStringLiteral("expose-after-report"));
}

HANDVIEW_GUI_TEST_MAIN(tst_Drawing)
#include "tst_drawing.moc"
