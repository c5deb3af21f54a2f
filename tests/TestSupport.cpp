// The back buffer's calls are GL 3.0: declared before GL's header is first read.
#define GL_GLEXT_PROTOTYPES
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QWindow>

#include <GL/glext.h>

#include "GlSurface.h"
#include "ReferenceScene.h"
#include "WindowSystemBarrier.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// Counts the start before looking at the faults, so frameStarts includes the frames that were
// refused. An injected fault answers without reaching the real target.
gl::FrameBuffer RecordingTarget::BeginFrame()
{
    ++frameStarts;
    if (faults.noBackBuffer)
        return gl::FrameBuffer::OutOfMemory;
    if (faults.incompleteBackBuffer)
        return gl::FrameBuffer::Incomplete;
    return ForwardingTarget::BeginFrame();
}

// Records the frame's view, and its pixels when asked to, before the frame is handed on, since a
// back buffer's contents cannot be relied on after a swap. The records also grow for a frame whose
// presenting is then made to fail.
bool RecordingTarget::Present()
{
    ++swaps;
    GLint viewport[4] = {};
    GLfloat projection[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // In a perspective matrix element 5 is the cotangent of half the view angle and element 0 is
    // that divided by the aspect, so the quotient gives the aspect back: 1.5 / 0.75 is 2.
    views.push_back({viewport[2], viewport[3], double(projection[5]) / double(projection[0])});
    if (captureFrames) {
        // Four bytes to a pixel keep each row a multiple of four, which matches GL's default pack
        // alignment, so the rows need no padding.
        QImage frame(viewport[2], viewport[3], QImage::Format_RGBA8888);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
        // GL delivers the bottom row first and QImage keeps the top row first, hence the
        // mirroring.
        frames.push_back(frame.mirrored().convertToFormat(QImage::Format_RGB32));
    }
    if (faults.swapUnreachable)
        throw ProgramError(ErrorKind::PlatformCallFailure);
    if (faults.swapFails)
        return false;
    return ForwardingTarget::Present();
}

LibraryFaults &InjectedFaults()
{
    static LibraryFaults faults;
    return faults;
}

std::vector<std::string> &LibraryCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The stand-ins. Qt's libraries bind their calls within themselves, so a
// stand-in for a Qt function sees only the calls that cross from one
// library into another: the program's, and the widget library's into Qt's
// GUI library.
bool QOpenGLContext::create()
{
    // Logged before the faults are looked at, so a failed attempt shows in the log too.
    LibraryCalls().push_back("create context");
    if (InjectedFaults().probeUnreachable)
        throw ProgramError(ErrorKind::PlatformCallFailure);
    if (InjectedFaults().noPixelFormat)
        return false;
    // The string is the mangled name of this very member, and the object is passed as the first
    // plain argument, as that ABI does for member functions. A change of signature changes the
    // name. The static keeps the pointer after the first real call.
    static const auto real = RealGl<bool (*)(QOpenGLContext *)>("_ZN14QOpenGLContext6createEv");
    return real(this);
}

void QOpenGLWidget::setFormat(const QSurfaceFormat &format)
{
    LibraryCalls().push_back("set format");
    static const auto real =
        RealGl<void (*)(QOpenGLWidget *, const QSurfaceFormat &)>("_ZN13QOpenGLWidget9setFormatERK14QSurfaceFormat");
    real(this, format);
}

void QOpenGLWidget::makeCurrent()
{
    LibraryCalls().push_back("make current");
    // As a context that cannot be made current leaves the thread: with none.
    if (InjectedFaults().noContext) {
        // This is the context's own doneCurrent, not the widget's, so it adds no entry to the log.
        if (QOpenGLContext *current = QOpenGLContext::currentContext())
            current->doneCurrent();
        return;
    }
    static const auto real = RealGl<void (*)(QOpenGLWidget *)>("_ZN13QOpenGLWidget11makeCurrentEv");
    real(this);
}

void QOpenGLWidget::doneCurrent()
{
    LibraryCalls().push_back("done current");
    static const auto real = RealGl<void (*)(QOpenGLWidget *)>("_ZN13QOpenGLWidget11doneCurrentEv");
    real(this);
}

extern "C" void glDeleteFramebuffers(GLsizei n, const GLuint *framebuffers)
{
    LibraryCalls().push_back("delete buffers");
    if (InjectedFaults().releaseUnreachable)
        throw ProgramError(ErrorKind::PlatformCallFailure);
    static const auto real = RealGl<void (*)(GLsizei, const GLuint *)>("glDeleteFramebuffers");
    real(n, framebuffers);
}

// Storage GL has no memory for is not made, and its error waits for the
// next glGetError, as GL's own errors do; the framebuffer it leaves without
// storage is then incomplete for real.
namespace {
GLenum g_injectedError = GL_NO_ERROR;
} // namespace

extern "C" void glRenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height)
{
    if (InjectedFaults().noBufferStorage) {
        g_injectedError = GL_OUT_OF_MEMORY;
        return;
    }
    static const auto real = RealGl<void (*)(GLenum, GLenum, GLsizei, GLsizei)>("glRenderbufferStorage");
    real(target, format, width, height);
}

extern "C" GLenum glGetError()
{
    // The exchange hands the injected error out once and clears it. An error of GL's own is not
    // read by that call and waits for the next one.
    if (const GLenum injected = std::exchange(g_injectedError, GL_NO_ERROR); injected != GL_NO_ERROR)
        return injected;
    static const auto real = RealGl<GLenum (*)()>("glGetError");
    return real();
}

extern "C" GLenum glCheckFramebufferStatus(GLenum target)
{
    // Any status but complete counts as a refusal; this one needs no real defect in the
    // framebuffer.
    if (InjectedFaults().framebufferRefused)
        return GL_FRAMEBUFFER_UNSUPPORTED;
    static const auto real = RealGl<GLenum (*)(GLenum)>("glCheckFramebufferStatus");
    return real(target);
}

extern "C" GLUquadric *gluNewQuadric()
{
    if (InjectedFaults().noQuadric)
        return nullptr;
    static const auto real = RealGl<GLUquadric *(*)()>("gluNewQuadric");
    return real();
}

Viewer Viewer::NotYetLoaded(const LibraryFaults &faults, const StartState &start)
{
    // The faults and the empty log must be in place before the window is constructed, so that
    // library calls made while it is built are already subject to them and recorded.
    InjectedFaults() = faults;
    LibraryCalls().clear();
    Viewer viewer;
    viewer.state = std::make_unique<AnimationState>();
    viewer.window = std::make_unique<frmMain>(*viewer.state, start);
    viewer.window->Surface().WrapFrameTarget([&viewer](gl::FrameTarget &real) {
        auto recording = std::make_unique<RecordingTarget>(real);
        // The unique_ptr returned below carries the ownership; the viewer keeps a plain pointer
        // for reading the records.
        viewer.target = recording.get();
        return recording;
    });
    return viewer;
}

Viewer Viewer::Loaded(const LibraryFaults &faults, const StartState &start)
{
    Viewer viewer = NotYetLoaded(faults, start);
    viewer.window->Load();
    return viewer;
}

bool WindowTest::StartShown(const LibraryFaults &faults)
{
    // The new viewer is built and loaded before the assignment lets go of the one held until then.
    m_viewer = Viewer::Loaded(faults);
    return m_viewer.Show();
}

void WindowTest::init()
{
    // The closer comes before the window: a modal box opened while loading would otherwise wait
    // for a click that never comes.
    m_closer = std::make_unique<ModalCloser>();
    if (m_start == Start::Shown)
        QVERIFY(StartShown());
}

void WindowTest::cleanup()
{
    if (QTest::currentTestFailed())
        Failed();
    else if (!MayShowBoxes())
        QVERIFY2(m_closer->boxes.empty(),
                 m_closer->boxes.empty() ? "" : qPrintable(m_closer->boxes.front().text));
    // The window's end calls the libraries as they are, and opens no box
    // for a test function that has returned.
    InjectedFaults() = {};
    m_closer->whileNextOpen = nullptr;
    // The window goes while the closer is still there to dismiss a box.
    m_viewer = Viewer();
    m_closer.reset();
    const QWidgetList left = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(left.cbegin(), left.cend(), [](const QWidget *w) { return w->isVisible(); }));
}

// Passes on only the sanitizers' options and the software rendering switch: ASAN_OPTIONS and
// UBSAN_OPTIONS both have the ending looked for, while PATH and DISPLAY are dropped.
QProcessEnvironment BareEnvironment()
{
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const QString &name : system.keys())
        if (name.endsWith(QLatin1String("SAN_OPTIONS")) || name == QLatin1String("LIBGL_ALWAYS_SOFTWARE"))
            environment.insert(name, system.value(name));
    return environment;
}

QProcessEnvironment NoDisplay(const QString &home)
{
    QProcessEnvironment environment = BareEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return environment;
}

void Preload(QProcessEnvironment &environment, const QString &library)
{
    environment.insert(QStringLiteral("LD_PRELOAD"), library);
    // The address sanitizer stops a program when another library is loaded ahead of its runtime,
    // as a preloaded one is. The check is switched off by appending to the options already there,
    // so that these still hold.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS"))
                                                                + QStringLiteral(":verify_asan_link_order=0"));
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Viewer::Show()
{
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) && Activate();
}

bool Viewer::Activate() const
{
    // Without a window manager nothing activates the window by itself.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

void Viewer::Click(const char *button) const
{
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
}

void Viewer::Repaint() const
{
    window->Surface().PaintNow();
}

void Viewer::Settle() const
{
    // The barrier comes first, so that the events queued by the time it is passed are handled
    // before this returns.
    PassWindowSystemBarrier(*window);
    QCoreApplication::processEvents();
}

void Viewer::Draw(int keyFrame, int yaw, int pitch, int lightAngle) const
{
    state->CurrentKeyFrame = keyFrame;
    state->LightAngle = lightAngle;
    Control<QSlider>("sliderYaw")->setValue(yaw);
    Control<QSlider>("sliderPitch")->setValue(pitch);
    window->Surface().SetFrame({keyFrame, double(lightAngle), double(yaw), double(pitch), {}});
    Repaint();
}

void Viewer::SetKeyFrame(int keyFrame) const
{
    state->CurrentKeyFrame = keyFrame;
    window->Surface().SetFrame({keyFrame, double(state->LightAngle), double(Control<QSlider>("sliderYaw")->value()),
                                double(Control<QSlider>("sliderPitch")->value()), {}});
}

void Viewer::Press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const
{
    // Through the window, so that the press reaches whatever lies at that point.
    QTest::mousePress(window->windowHandle(), button, modifiers, at);
    QTest::mouseRelease(window->windowHandle(), button, modifiers, at);
}

QImage Viewer::Screen() const
{
    // Lets the window system catch up before the grab, which takes what the screen shows rather
    // than having the widgets drawn again.
    QApplication::sync();
    const QPixmap grab = window->screen()->grabWindow(window->winId());
    return grab.toImage().convertToFormat(QImage::Format_RGB32);
}

ModalCloser::ModalCloser()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::Poll);
    // The timer also fires inside a modal box's own event loop, which is how Poll gets to run
    // while the test is blocked in the call that opened the box.
    m_timer.start(20);
}

void ModalCloser::Poll()
{
    int open = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            ++open;
    mostOpenAtOnce = std::max(mostOpenAtOnce, open);
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // Copied before the click below, which may end the box.
    boxes.push_back({box->windowTitle(), box->text(), box->icon(),
                     static_cast<int>(box->standardButtons())});
    if (whileNextOpen) {
        const std::function<void()> run = std::move(whileNextOpen);
        // A moved-from function is in an unspecified state, so it is cleared explicitly. Doing so
        // before the call lets the callback set the next one without losing it.
        whileNextOpen = nullptr;
        run();
    }
    // The box must have an Ok button, as button() gives null for one it lacks.
    box->button(QMessageBox::Ok)->click();
}

void ExpectReport(const ModalCloser::Box &box, int number, const char *source, const char *phase,
                  const char *description, std::source_location caller)
{
    // The number is filled in by itself, then both names in a single call, so that a percent sign
    // within the first name is not taken for a place to fill.
    QString expected = QStringLiteral("Error #%1 has occured in %2 during %3.")
                           .arg(number)
                           .arg(QString::fromLatin1(source), QString::fromLatin1(phase));
    const bool whole = description != nullptr;
    if (whole)
        expected += QStringLiteral("\r\n\r\nDescription: ") + QString::fromLatin1(description);
    if (whole ? box.text == expected : box.text.startsWith(expected))
        return;
    // Its line breaks shown as written, so that the two line up.
    const auto shown = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")); };
    const QString said = QStringLiteral("the report says\n  \"%1\"\nnot%2\n  \"%3\"")
                             .arg(shown(box.text), whole ? QString() : QStringLiteral(" what opens with"),
                                  shown(expected));
    // The caller's file and line are given, so that the failure points at the test and not at this
    // helper.
    QTest::qFail(qPrintable(said), caller.file_name(), int(caller.line()));
}

Run RunShell(const QString &script, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The shell takes the first word after the script as $0, so a script runs the program as "$0"
    // and finds the arguments from $1 on. The program's path is read from the test's own
    // environment, not from the one passed in.
    process.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), script, qEnvironmentVariable("HANDVIEW_BINARY")}
                                            + arguments);
    Run run;
    // A shell that cannot be started ends up here as well as one still running after 60 seconds;
    // both give a Run with its initial values.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash has no exit code of its own; -1 cannot be mistaken for one, as those run from 0 to
    // 255.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

LoadedRun RunListingLibraries(const QString &script, const QStringList &arguments, QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    LoadedRun loaded{RunShell(script, arguments, environment), {}};
    static const QRegularExpression opened(QStringLiteral("file=(\\S+)"));
    for (const QRegularExpressionMatch &match : opened.globalMatch(loaded.run.err))
        loaded.libraries << match.captured(1);
    return loaded;
}

bool IsBackground(QRgb pixel)
{
    // The range leaves room for rounding: half of 255 is 127.5, which may be stored as 127 or 128.
    const auto near = [](int channel) { return channel >= 126 && channel <= 129; };
    return near(qRed(pixel)) && near(qGreen(pixel)) && near(qBlue(pixel));
}

bool IsMarkerYellow(QRgb pixel)
{
    return qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) < 40;
}

void SaveForInspection(const QImage &image, const QString &name)
{
    const QString path = QDir::current().filePath(name + QStringLiteral(".png"));
    image.save(path);
    qWarning("saved %s", qPrintable(path));
}

GlState ReadGlState(const Viewer &viewer)
{
    auto *surface = viewer.window->findChild<GlSurface *>();
    surface->makeCurrent();
    GlState state;
    // Read before the queries below, so that it tells of an error left by earlier calls. Reading
    // it also clears it, and the context stays current afterwards.
    state.error = glGetError();
    glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &state.modelViewDepth);
    glGetFloatv(GL_MODELVIEW_MATRIX, state.modelView.data());
    glGetFloatv(GL_PROJECTION_MATRIX, state.projection.data());
    glGetIntegerv(GL_VIEWPORT, state.viewport.data());
    return state;
}

bool IsIdentity(const std::array<GLfloat, 16> &matrix)
{
    // Indices 0, 5, 10 and 15 are the diagonal. The comparison is exact, so a matrix that is only
    // nearly the identity after being turned there and back does not pass.
    for (int i = 0; i < 16; ++i)
        if (matrix[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

std::vector<QRect> ControlAreas(const frmMain &window)
{
    std::vector<QRect> areas;
    const qreal dpr = window.devicePixelRatioF();
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        if (!qobject_cast<const QPushButton *>(control) && !qobject_cast<const QSlider *>(control))
            continue;
        const QRectF at(control->mapTo(&window, QPoint(0, 0)), control->size());
        const QRectF device(at.topLeft() * dpr, at.size() * dpr);
        // Widened to whole pixels and then by one more on each side, for edges that blend: at a
        // ratio of 1.5 a control from 11 to 31 covers 16.5 to 46.5, and its area runs from 15 to
        // 48.
        areas.push_back(device.toAlignedRect().adjusted(-1, -1, 1, 1));
    }
    return areas;
}

int ExpectSamePicture(const QString &name, const QImage &shown, const QImage &expected,
                      const std::vector<QRect> &leftOut)
{
    const PictureMatch match = ComparePictures(shown, expected, leftOut);
    if (match.mismatched != 0)
        QTest::qFail(qPrintable(SavePictures(name, shown, expected, match)), __FILE__, __LINE__);
    // The count lets the caller check that enough was compared, since leaving everything out would
    // also give no mismatch.
    return match.compared;
}

QRect DrawingArea(qreal devicePixelRatio)
{
    // At a ratio of 1.5 the area is 525 by 600 device pixels.
    return QRect(QPoint(0, 0), QSize(350, 400) * devicePixelRatio);
}
