#pragma once

#include "ForwardingTarget.h"
#include "SurfaceFormat.h"
#include "base/LeakCheck.h"
#include "frmMain.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTimer>

#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>

#include <array>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

// Stands between the frames and the real target: counts the frames tried
// and presented, can see each one, and can fail them as a target might.
class RecordingTarget final : public gl::ForwardingTarget {
public:
    using ForwardingTarget::ForwardingTarget;

    struct Faults {
        bool swapFails = false;        // the present reports failure
        bool swapUnreachable = false;  // the present cannot be reached at all
        bool noBackBuffer = false;       // no memory for the buffer a frame is drawn into
        bool incompleteBackBuffer = false; // GL refuses that buffer for another reason
    };
    Faults faults;

    int frameStarts = 0; // BeginFrame calls: frames attempted
    int swaps = 0;
    // When set, each frame's picture is read back from the buffer it was
    // drawn into just before it is presented.
    bool captureFrames = false;
    std::vector<QImage> frames;
    // The view of every frame presented: its viewport's width and height,
    // and the aspect its projection draws with.
    struct View {
        GLint width, height;
        double aspect;
    };
    std::vector<View> views;

    gl::FrameBuffer BeginFrame() override;
    bool Present() override;
};

// Faults of the libraries under the program, injected by the stand-ins that
// the test binary puts in front of Qt's, GL's and GLU's own functions: each
// fails as the library itself fails.
struct LibraryFaults {
    bool noPixelFormat = false;      // no context of the window's format can be made
    bool probeUnreachable = false;   // making one cannot be reached at all
    bool noContext = false;          // the surface's context cannot be made current
    bool releaseUnreachable = false; // deleting the back buffer cannot be reached
    bool noQuadric = false;          // GLU has no memory for a quadric
    bool noBufferStorage = false;    // GL has no memory for a renderbuffer's storage
    bool framebufferRefused = false; // GL finds the framebuffer unsupported
};
// The faults in force; the fixture clears them after each test function.
LibraryFaults &InjectedFaults();
// The program's calls through those stand-ins, in order: "create context",
// "set format", "make current", "done current", "delete buffers".
std::vector<std::string> &LibraryCalls();

// A viewer window on the real platform, its frames seen through a RecordingTarget.
struct Viewer {
    std::unique_ptr<AnimationState> state; // what the window shows and changes
    std::unique_ptr<frmMain> window;
    RecordingTarget *target = nullptr;

    // The window, its load event not yet run, with the faults given in
    // force from now on and no library call recorded yet, to start as
    // start asks.
    static Viewer NotYetLoaded(const LibraryFaults &faults = {}, const StartState &start = Start);
    // The window after its load event, not yet shown.
    static Viewer Loaded(const LibraryFaults &faults = {}, const StartState &start = Start);
    // Shows, exposes and activates it; false when that did not happen.
    bool Show();
    // Makes it the active window again, as a window manager does when a box
    // over it closes; false when that did not happen.
    bool Activate() const;

    template <typename T>
    T *Control(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    void Click(const char *button) const;
    // Has the window paint itself now, as an expose would.
    void Repaint() const;
    // Returns once every event the window system sent before now has come
    // and what it caused has run: the frames it drew, the boxes it opened.
    // What should not have happened by then did not.
    void Settle() const;
    // Sets what a frame is drawn from, then repaints.
    void Draw(int keyFrame, int yaw, int pitch, int lightAngle) const;
    // Sets the key frame, as a step would, without drawing.
    void SetKeyFrame(int keyFrame) const;
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) const;
    // What the window shows on screen now.
    QImage Screen() const;
};

// Closes every message box that opens, recording what it said.
class ModalCloser : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        int buttons;
    };

    ModalCloser();
    std::vector<Box> boxes;
    // Runs once, while the next box is open, before it is closed.
    std::function<void()> whileNextOpen;
    // The most boxes that were open at once.
    int mostOpenAtOnce = 0;

private:
    void Poll();
    QTimer m_timer;
};

// Fails the current test, at the caller, unless the box is the report of the
// error numbered number, raised in source while phase ("Error #1006 has
// occured in GLU during auxSolidSphere creation."), and, where one is given,
// has that description and nothing more. Written out here from its parts,
// as the user reads it.
void ExpectReport(const ModalCloser::Box &box, int number, const char *source, const char *phase,
                  const char *description = nullptr,
                  std::source_location caller = std::source_location::current());

// The fixture of a test of the real window: each test function starts with
// a fresh closer of message boxes (and, if asked, the window loaded and
// shown); its window ends with it, and no window may be left visible.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    enum class Start { Empty, Shown };
    explicit WindowTest(Start start = Start::Empty) : m_start(start) {}

    // Whether the current test function may leave boxes shown: by default
    // one that any box fails, unless it failed already.
    virtual bool MayShowBoxes() const { return false; }
    // Runs when the current test function has failed, before its window goes.
    virtual void Failed() {}
    // The window loaded, with the faults given in force, and shown: how most
    // test functions start. False when it did not show.
    [[nodiscard]] bool StartShown(const LibraryFaults &faults = {});

    Viewer m_viewer;
    std::unique_ptr<ModalCloser> m_closer;

protected slots:
    void init();
    void cleanup();

private:
    Start m_start;
};

// The GL state that frames must leave as they found it.
struct GlState {
    GLint matrixMode = 0;
    GLint modelViewDepth = 0;
    std::array<GLfloat, 16> modelView{};
    std::array<GLfloat, 16> projection{};
    std::array<GLint, 4> viewport{};
    GLenum error = GL_NO_ERROR;
};
GlState ReadGlState(const Viewer &viewer);
bool IsIdentity(const std::array<GLfloat, 16> &matrix);

// The GL function itself, for a test that stands in for it to watch the
// program's calls.
template <typename F>
F RealGl(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// An environment as bare as a machine without a desktop gives: no DISPLAY,
// no WAYLAND_DISPLAY, nothing but what the sanitizers and Mesa's software GL
// read.
QProcessEnvironment BareEnvironment();
// The bare environment with a home (and runtime folder) of the test's own:
// how the real binary runs without a display.
QProcessEnvironment NoDisplay(const QString &home);
// The environment with a library loaded before all others. ASan wants to
// be loaded first; here the stand-in must be.
void Preload(QProcessEnvironment &environment, const QString &library);
// A file's bytes, or none where it cannot be read.
QByteArray Contents(const QString &path);

// A run of the binary that ends by itself: its exit status (-1 unless it
// exited within the time), what it wrote and what it complained.
struct Run {
    int status = -1;
    QByteArray out;
    QString err;
};
// Runs the binary through sh, as $0 with arguments, so that a test can set
// a limit or redirect.
constexpr char ExecBinary[] = "exec \"$0\" \"$@\"";
// The start of a script that runs a copy of the program as nobody, as
// "as $d/program": the copy, and one of the leak checker's suppressions,
// are made in the folder $d, opened to all, so that nobody may read them
// wherever the build lies.
constexpr char AsNobody[] =
    "chmod 755 $d; cp \"$0\" $d/program; supp=$(echo \"$LSAN_OPTIONS\" | sed -n 's/\\(^\\|.*:\\)suppressions=\\([^:]*\\).*/\\2/p'); "
    "if [ -n \"$supp\" ]; then cp \"$supp\" $d/lsan.supp; "
    "LSAN_OPTIONS=$(echo \"$LSAN_OPTIONS\" | sed \"s#\\(^\\|:\\)suppressions=[^:]*#\\1suppressions=$d/lsan.supp#\"); fi; "
    "as() { setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"; }; ";
Run RunShell(const QString &script, const QStringList &arguments,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
// The run of RunShell, with every shared library the dynamic linker loaded
// on the way, by the name it opened.
struct LoadedRun {
    Run run;
    QStringList libraries;
};
LoadedRun RunListingLibraries(const QString &script, const QStringList &arguments, QProcessEnvironment environment);

// True when a pixel shows the cleared background (mid grey), within a step or two.
bool IsBackground(QRgb pixel);
bool IsMarkerYellow(QRgb pixel);
// Saves an image beside the test output, so that a failure can be looked at.
void SaveForInspection(const QImage &image, const QString &name);

// Where the controls lie on the window, in device pixels with a pixel to
// spare: what a picture of the drawing leaves out.
std::vector<QRect> ControlAreas(const frmMain &window);
// The part of the client area that no control covers at the start size, in
// pixels of the given ratio to logical ones.
QRect DrawingArea(qreal devicePixelRatio = 1.0);
// Fails the current test where shown differs from expected (compared as
// ComparePictures does) outside leftOut, and saves both pictures and their
// difference under name. The number of pixels compared.
int ExpectSamePicture(const QString &name, const QImage &shown, const QImage &expected,
                      const std::vector<QRect> &leftOut = {});

// The main of a test of the real window: the surface format is set, as the
// program's own main sets it, before the application exists.
#define HANDVIEW_GUI_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char *argv[])                                                             \
    {                                                                                            \
        SetWindowFormatAsDefault();                                                              \
        QApplication app(argc, argv);                                                            \
        TestClass test;                                                                          \
        const int failed = QTest::qExec(&test, argc, argv);                                      \
        CheckLeaksWhileLoaded();                                                                 \
        return failed;                                                                           \
    }
