// The real handview binary under the real X server, driven by real input
// (XTEST through xdotool) and seen through screenshots of its window.
#include "BuildSettings.h"
#include "ReferenceScene.h"
#include "TestSupport.h"
#include "WindowPing.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <utility>

namespace {

// A picture of the drawing, clear of the controls (whose focus and hover
// looks differ between a window driven by hand and one that is not).
const QRect Drawing = DrawingArea();

QString Xdotool(const QStringList &arguments, int timeoutMs = 10000)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(timeoutMs)) {
        xdotool.kill();
        xdotool.waitForFinished();
        return {};
    }
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

// The visible window of the process with exactly this title.
std::optional<WId> FindWindow(qint64 pid, const QString &title)
{
    const QString found = Xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid", QString::number(pid),
                                   "--name", QLatin1Char('^') + QRegularExpression::escape(title) + '$'});
    if (found.isEmpty())
        return std::nullopt;
    return WId(found.split(QLatin1Char('\n')).first().toULongLong());
}

bool HasVisibleWindow(qint64 pid, const QString &title)
{
    return !Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name",
                     QLatin1Char('^') + QRegularExpression::escape(title) + '$'})
                .isEmpty();
}

void ClickAt(WId window, QPoint at)
{
    // No --sync: it waits for ever when the pointer is already there.
    Xdotool({"mousemove", "--window", QString::number(window), QString::number(at.x()),
             QString::number(at.y()), "click", "1"});
}

QImage Shot(WId window)
{
    QGuiApplication::sync();
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// Waits for the window to show the picture; saves both when it does not.
// Waits for the window to show the expected picture of the drawing.
bool ShowsPicture(WId window, const QImage &expected, const QString &name)
{
    QImage shown;
    PictureMatch match;
    for (QElapsedTimer clock; !clock.isValid() || clock.elapsed() < 5000; QTest::qWait(50)) {
        if (!clock.isValid())
            clock.start();
        shown = Shot(window).copy(Drawing);
        match = ComparePictures(shown, expected);
        if (match.mismatched == 0)
            return true;
    }
    qWarning("%s: %s %s", qPrintable(name), qPrintable(match.Describe()),
             qPrintable(SavePictures(name, shown, expected, match)));
    return false;
}

// The environment with LeakSanitizer's check at exit turned off, in a
// sanitizer build; unchanged otherwise.
QProcessEnvironment WithoutLeakCheck(QProcessEnvironment environment)
{
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    return environment;
}

// Asks the window to close, as a window manager's close box does.
void RequestClose(WId window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const auto atom = [connection](const char *name) {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// Whether the window answers a window manager's ping: its thread is not
// held by a file, a disk or an encoding. A thread held by a FIFO nobody
// reads never answers; the bound is long enough for a machine whose every
// core is busy, and how fast it answers is the benchmark's to measure.
bool Answers(WId window)
{
    using namespace std::chrono_literals;
    return WindowPing().Ping(xcb_window_t(window), 2000ms).has_value();
}

// Counts the times a program takes the clipboard, as the X server tells
// those that watch it (XFixes), on a connection of its own.
class ClipboardWatch {
public:
    ClipboardWatch() : m_connection(xcb_connect(nullptr, nullptr))
    {
        const char name[] = "CLIPBOARD";
        xcb_intern_atom_reply_t *atom
            = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        free(xcb_xfixes_query_version_reply(m_connection, xcb_xfixes_query_version(m_connection, 5, 0), nullptr));
        m_event = xcb_get_extension_data(m_connection, &xcb_xfixes_id)->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_xfixes_select_selection_input(m_connection, root, atom->atom,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        free(atom);
        // Taken in effect once the server has answered a request after it.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~ClipboardWatch() { xcb_disconnect(m_connection); }
    ClipboardWatch(const ClipboardWatch &) = delete;
    ClipboardWatch &operator=(const ClipboardWatch &) = delete;

    // The times it was taken since the last count.
    int Taken()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        int taken = 0;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            taken += (event->response_type & 0x7f) == m_event;
            free(event);
        }
        return taken;
    }

private:
    xcb_connection_t *m_connection;
    uint8_t m_event = 0;
};

// What the clipboard holds as image/png, as another program pastes it.
QByteArray Pasted()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    if (!xclip.waitForFinished(5000))
        xclip.kill();
    return xclip.readAllStandardOutput();
}

} // namespace

class tst_EndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void withoutGlOnlyTheFatalBoxShows_data();
    void withoutGlOnlyTheFatalBoxShows();
    void withoutADisplayOneLine_data();
    void withoutADisplayOneLine();
    void scaleFactorsRefused_data();
    void scaleFactorsRefused();
    void scaleFactorsTaken_data();
    void scaleFactorsTaken();
    void picturesUnderAddressSpaceLimits_data();
    void picturesUnderAddressSpaceLimits();
    void windowUnderAddressSpaceLimits();
    void writesNoFiles();
    void commandLine_data();
    void commandLine();
    void answersThatCannotBeWritten_data();
    void answersThatCannotBeWritten();
    void onlyTheWindowLoadsItsLibrary();
    void startedWithAStreamClosed_data();
    void startedWithAStreamClosed();
    void qtOptionsStillWork();
    void platformsThatCannotShowTheDrawing_data();
    void platformsThatCannotShowTheDrawing();
    void platformThatCannotStart_data();
    void platformThatCannotStart();
    void stepCycleAndMoveTheLight();
    void keysThatClose_data();
    void keysThatClose();
    void startedWhereAsked_data();
    void startedWhereAsked();
    void saveTheView_data();
    void saveTheView();
    void copyTheView();
    void startedInAPose();
    void saveWhereNothingMayBeWritten();
    void saveRemembersItsFolder();
    void saveOffersANameWherePicturesAreKept_data();
    void saveOffersANameWherePicturesAreKept();
    void saveOntoAFifoLeavesTheWindowAnswering_data();
    void saveOntoAFifoLeavesTheWindowAnswering();
    void copiesFasterThanTheyFinishAreMerged_data();
    void copiesFasterThanTheyFinishAreMerged();
    void largeWindowGivesItsMemoryBack();
    void scaledScreenFillsTheWindow();
    void firstFrameMapsNoImagePlugin();
    void firstFrameSearchesOnlyQtsOwnPluginFolders();

private:
    QImage Reference(int keyFrame, int lightAngle);
    // The viewer started in state, at size, once it shows the picture that
    // --screenshot draws of them, which is written to file.
    std::optional<WId> StartedShowing(const QStringList &state, QSize size, const QString &file,
                                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // Leaks are checked only where asked (see the definition).
    bool Start(const QProcessEnvironment &given, bool checkLeaks = false,
               QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
               const QStringList &arguments = {});

    QString m_binary;
    QProcess m_viewer;
    ReferenceRenderer m_reference;
};

void tst_EndToEnd::initTestCase()
{
    m_binary = qEnvironmentVariable("HANDVIEW_BINARY");
    QVERIFY2(QFile::exists(m_binary), "HANDVIEW_BINARY names no program");
    if (Xdotool({"version"}).isEmpty())
        QSKIP("xdotool is not installed");
}

void tst_EndToEnd::cleanup()
{
    if (m_viewer.state() != QProcess::NotRunning) {
        m_viewer.kill();
        m_viewer.waitForFinished();
    }
}

bool tst_EndToEnd::Start(const QProcessEnvironment &given, bool checkLeaks, QProcess::ProcessChannelMode channels,
                         const QStringList &arguments)
{
    // In a sanitizer build LeakSanitizer's stop-the-world tracer now and then
    // crashes in this process at exit (about one run in six). The same code
    // is leak-checked inside the other tests; here only ASan and UBSan watch,
    // but on the short fatal path, which no other test takes to its end.
    const QProcessEnvironment environment = checkLeaks ? given : WithoutLeakCheck(given);
    m_viewer.setProcessEnvironment(environment);
    m_viewer.setProcessChannelMode(channels);
    m_viewer.start(m_binary, arguments);
    return m_viewer.waitForStarted();
}

// The drawing of that state at the window's first size, as the reference
// scene draws it.
QImage tst_EndToEnd::Reference(int keyFrame, int lightAngle)
{
    return m_reference.Render({keyFrame, 35, 0, double(lightAngle)}, QSize(474, 468)).copy(Drawing);
}

void tst_EndToEnd::withoutGlOnlyTheFatalBoxShows_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::newRow("no GL at all") << "QT_XCB_GL_INTEGRATION" << "none";
    // GL as old drivers offer it: no framebuffer objects, no blit.
    QTest::newRow("no framebuffer objects")
        << "MESA_EXTENSION_OVERRIDE" << "-GL_ARB_framebuffer_object -GL_EXT_framebuffer_blit";
}

void tst_EndToEnd::withoutGlOnlyTheFatalBoxShows()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    QVERIFY(Start(environment, true, QProcess::SeparateChannels));

    const std::optional<WId> box = FindWindow(m_viewer.processId(), QStringLiteral("Fatal Error In " HANDVIEW_TITLE));
    QVERIFY2(box, "no fatal box");
    QVERIFY(!HasVisibleWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION)));
    QVERIFY(m_viewer.state() == QProcess::Running); // it waits for OK

    Xdotool({"windowfocus", "--sync", QString::number(*box), "key", "Return"});
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_viewer.exitCode(), 1); // a leak report would end it otherwise
    // The box's text, for a terminal or a launcher's log, as one line.
    const QString complained = QString::fromLocal8Bit(m_viewer.readAllStandardError());
    QVERIFY2(complained.contains(QStringLiteral("\nhandview: Fatal Error: Could not retrieve pixel format!\n"))
                 || complained.startsWith(QStringLiteral("handview: Fatal Error: Could not retrieve pixel format!\n")),
             qPrintable(complained));
}

void tst_EndToEnd::withoutADisplayOneLine_data()
{
    QTest::addColumn<QStringList>("settings"); // NAME=value, over a bare environment
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    const QString session = QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY");
    QTest::newRow("no DISPLAY") << QStringList{} << QStringList{} << "DISPLAY";
    QTest::newRow("DISPLAY names no server") << QStringList{"DISPLAY=:4711"} << QStringList{} << "DISPLAY";
    // The option is what Qt connects to, whatever the session's display.
    QTest::newRow("-display names no server") << QStringList{session} << QStringList{"-display", ":4711"} << "DISPLAY";
    QTest::newRow("Wayland, no compositor") << QStringList{"QT_QPA_PLATFORM=wayland"} << QStringList{} << "WAYLAND_DISPLAY";
    QTest::newRow("WAYLAND_DISPLAY names no compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=nothing-here"} << QStringList{} << "WAYLAND_DISPLAY";
    QTest::newRow("--display names no server") << QStringList{session} << QStringList{"--display", ":4711"} << "DISPLAY";
    QTest::newRow("the last -display names no server")
        << QStringList{session} << QStringList{"-display", qEnvironmentVariable("DISPLAY"), "-display", ":4711"}
        << "DISPLAY";
    QTest::newRow("-platform wayland beside an X server")
        << QStringList{session} << QStringList{"-platform", "wayland"} << "WAYLAND_DISPLAY";
    QTest::newRow("--platform wayland beside an X server")
        << QStringList{session} << QStringList{"--platform", "wayland"} << "WAYLAND_DISPLAY";
    QTest::newRow("the last -platform is wayland")
        << QStringList{session} << QStringList{"-platform", "xcb", "-platform", "wayland"} << "WAYLAND_DISPLAY";
    // A Wayland session is tried before X; the first display tried is named.
    QTest::newRow("Wayland session, neither display there")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:4711"} << QStringList{} << "WAYLAND_DISPLAY";
    QTest::newRow("Wayland, then X, neither there")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << QStringList{} << "WAYLAND_DISPLAY";
}

void tst_EndToEnd::withoutADisplayOneLine()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QProcessEnvironment environment = BareEnvironment();
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString &setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));

    const Run run = RunShell(QString::fromLatin1(ExecBinary), arguments, environment);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("handview: no display could be reached; check %1\n").arg(variable));
    QVERIFY(run.out.isEmpty());
}

void tst_EndToEnd::scaleFactorsRefused_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refused"); // as the line quotes it
    for (const char *value : {"0", "-1", "-0.5", "nan", "inf", "-inf", "1e9", "16385", "abc", "2x", "1,5"})
        QTest::addRow("QT_SCALE_FACTOR=%s", value) << "QT_SCALE_FACTOR" << value << value;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS=0") << "QT_SCREEN_SCALE_FACTORS" << "0" << "0";
    QTest::newRow("QT_SCREEN_SCALE_FACTORS, the second nan") << "QT_SCREEN_SCALE_FACTORS" << "1.5;nan" << "nan";
    QTest::newRow("QT_SCREEN_SCALE_FACTORS, a screen at -1")
        << "QT_SCREEN_SCALE_FACTORS" << "VNC-0=2;VNC-1=-1" << "VNC-1=-1";
    QTest::newRow("QT_SCREEN_SCALE_FACTORS, a screen at inf") << "QT_SCREEN_SCALE_FACTORS" << "a=b=inf" << "a=b=inf";
}

// A scale factor the window cannot be drawn at is refused before Qt takes
// it (and crashes, or shows no window and runs on for ever).
void tst_EndToEnd::scaleFactorsRefused()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, refused);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    const Run run = RunShell(QString::fromLatin1(ExecBinary), {}, environment);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("handview: %1: '%2' is not a scale factor the window can be drawn at: a "
                                     "number above 0, up to 16384\n")
                          .arg(variable, refused));
    QVERIFY(run.out.isEmpty());
}

// Factors Qt draws at, at their edges, open the window; a picture, which
// Qt does not draw, never reads them.
void tst_EndToEnd::scaleFactorsTaken_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("QT_SCALE_FACTOR a little above 0") << "QT_SCALE_FACTOR" << "0.01" << QStringList{};
    QTest::newRow("QT_SCALE_FACTOR=16384") << "QT_SCALE_FACTOR" << "16384" << QStringList{};
    QTest::newRow("QT_SCALE_FACTOR set but empty") << "QT_SCALE_FACTOR" << "" << QStringList{};
    QTest::newRow("QT_SCREEN_SCALE_FACTORS with an empty entry") << "QT_SCREEN_SCALE_FACTORS" << "2;;1" << QStringList{};
    const QString picture =
        QDir::temp().filePath(QStringLiteral("handview-scale-%1.png").arg(QCoreApplication::applicationPid()));
    QTest::newRow("a picture beside QT_SCALE_FACTOR=0") << "QT_SCALE_FACTOR" << "0" << QStringList{"--screenshot", picture};
}

void tst_EndToEnd::scaleFactorsTaken()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QStringList, arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    if (!arguments.isEmpty()) {
        const Run run = RunShell(QString::fromLatin1(ExecBinary), arguments, environment);
        QFile::remove(arguments.last());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        return;
    }
    QVERIFY(Start(environment));
    QVERIFY2(FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION)), "the viewer's window did not show");
}

namespace {

// The run of the binary (or of another program, as $0) under an address
// space limit of mib MiB; one that hangs is killed after 30 s.
Run Limited(int mib, const QStringList &arguments, const QProcessEnvironment &environment,
            const QString &program = QString())
{
    const QString script = QStringLiteral("ulimit -v %1; exec timeout -s KILL 30 %2 \"$@\"")
                               .arg(mib * 1024)
                               .arg(program.isEmpty() ? QStringLiteral("\"$0\"") : program);
    return RunShell(script, arguments, environment);
}

// The limit and the need that a refusal names ("a picture" or "the
// window"), or nothing for another line.
std::optional<std::pair<int, int>> LimitRefused(const QString &err, const QString &drawer, int width, int height)
{
    static const QRegularExpression line(QRegularExpression::anchoredPattern(QStringLiteral(
        "handview: the address space limit \\(ulimit -v\\) of (\\d+) MiB is too small: (.+) of (\\d+) x (\\d+) "
        "needs (\\d+) MiB here\n")));
    const QRegularExpressionMatch match = line.match(err);
    if (!match.hasMatch() || match.captured(2) != drawer || match.captured(3).toInt() != width
        || match.captured(4).toInt() != height)
        return std::nullopt;
    return std::pair{match.captured(1).toInt(), match.captured(5).toInt()};
}

// The least limit, to 8 MiB, at which the bare EGL program draws frames
// of that size, on one heap as the program keeps it.
int FloorNeed(int width, int height, int samples)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
    const QStringList arguments{QString::number(width), QString::number(height), QString::number(samples)};
    int drawn = 8192;
    for (int refused = 32; drawn - refused > 8;) {
        const int mib = (refused + drawn) / 2;
        (Limited(mib, arguments, environment, QStringLiteral(HANDVIEW_EGL_DRAW)).status == 0 ? drawn : refused) = mib;
    }
    return drawn;
}

} // namespace

void tst_EndToEnd::picturesUnderAddressSpaceLimits_data()
{
    QTest::addColumn<QStringList>("arguments"); // @ the test's folder
    QTest::addColumn<QSize>("size");            // drawn; none for a scene file
    QTest::addColumn<int>("samples");
    // A series also keeps frames of its own, in flight to its encoders: at
    // the driver's need these may find no memory left.
    QTest::addColumn<bool>("series");
    QTest::newRow("a picture") << QStringList{"--screenshot", "@/p.png"} << QSize(474, 468) << 0 << false;
    QTest::newRow("a large smoothed picture")
        << QStringList{"--screenshot", "@/q.png", "--size", "2048x2048", "--samples", "4"} << QSize(2048, 2048) << 4
        << false;
    QTest::newRow("a GIF series") << QStringList{"--screenshot", "@/c.gif", "--cycle"} << QSize(474, 468) << 0 << true;
    // Large frames: some of its encoders' threads find no stack.
    QTest::newRow("a PNG series") << QStringList{"--screenshot", "@/s%03d.png", "--yaw", "0:360:30", "--size", "2048x2048"}
                                  << QSize(2048, 2048) << 0 << true;
    QTest::newRow("a scene file") << QStringList{"--export", "@/e.glb"} << QSize() << 0 << false;
}

// Under any address space limit: drawn, or one line and status 1, never a
// signal or a hang. Where GL's driver would crash, the line says so before
// it is called, with a need that suffices and is no more than a little
// above what EGL alone takes.
void tst_EndToEnd::picturesUnderAddressSpaceLimits()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory takes more address space than any limit");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);
    QFETCH(int, samples);
    QFETCH(bool, series);
    const QTemporaryDir folder;
    const QString noMemory = QStringLiteral("handview: not enough memory for the picture\n");
    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), folder.path());
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const int mib : {100, 200, 300, 400, 500, 600, 800, 1024, 1536, 2048}) {
        const Run run = Limited(mib, arguments, environment);
        const QString said = QStringLiteral("at %1 MiB: status %2, %3").arg(mib).arg(run.status).arg(run.err);
        QVERIFY2(run.status == 0 || run.status == 1, qPrintable(said));
        if (run.status == 0) {
            QVERIFY2(run.err.isEmpty(), qPrintable(said));
            continue;
        }
        if (series && run.err == noMemory)
            continue;
        const auto refused = LimitRefused(run.err, QStringLiteral("a picture"), size.width(), size.height());
        QVERIFY2(refused && refused->first == mib && refused->second > mib, qPrintable(said));
    }
    if (!size.isValid())
        return;
    const auto refused = LimitRefused(Limited(100, arguments, environment).err, QStringLiteral("a picture"),
                                      size.width(), size.height());
    QVERIFY(refused);
    const int need = refused->second;
    const Run atNeed = Limited(need, arguments, environment);
    QVERIFY2(atNeed.status == 0 || (series && atNeed.status == 1 && atNeed.err == noMemory),
             qPrintable(QStringLiteral("at the %1 MiB said: %2").arg(need).arg(atNeed.err)));
    const int floor = FloorNeed(size.width(), size.height(), samples);
    QVERIFY2(need >= floor && need <= floor + floor / 10 + 64,
             qPrintable(QStringLiteral("said %1 MiB, EGL alone takes %2").arg(need).arg(floor)));
}

// The window, as a picture: one line and status 1 where the driver would
// crash, and shown at the need it names.
void tst_EndToEnd::windowUnderAddressSpaceLimits()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory takes more address space than any limit");
#endif
    const Run refusedRun = Limited(200, {}, QProcessEnvironment::systemEnvironment());
    QCOMPARE(refusedRun.status, 1);
    const auto refused = LimitRefused(refusedRun.err, QStringLiteral("the window"), 474, 468);
    QVERIFY2(refused && refused->first == 200, qPrintable(refusedRun.err));
    m_viewer.setProcessEnvironment(WithoutLeakCheck(QProcessEnvironment::systemEnvironment()));
    const QString limited = QStringLiteral("ulimit -v %1; exec \"$0\"").arg(refused->second * 1024);
    m_viewer.start(QStringLiteral("sh"), {QStringLiteral("-c"), limited, m_binary});
    QVERIFY(m_viewer.waitForStarted());
    QVERIFY2(FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION)),
             qPrintable(QStringLiteral("no window at the %1 MiB said").arg(refused->second)));
    QVERIFY(m_viewer.state() == QProcess::Running);
}

void tst_EndToEnd::writesNoFiles()
{
    // A home of its own. The shader caches there are the GL driver's and
    // Qt's, as for every program; nothing else is written.
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    QVERIFY(Start(environment));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QVERIFY(ShowsPicture(*window, Reference(0, 0), QStringLiteral("start")));
    ClickAt(*window, QPoint(20, 20)); // the light moves on: a frame of its own
    QVERIFY(ShowsPicture(*window, Reference(0, 20), QStringLiteral("light20")));
    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);

    QStringList written;
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = QDir(home.path()).relativeFilePath(files.next());
        if (!file.startsWith(QLatin1String(".cache/mesa_shader_cache")) && !file.startsWith(QLatin1String(".cache/qtshadercache-")))
            written << file;
    }
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1String(", "))));
}

void tst_EndToEnd::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withoutDisplay");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral("Usage: handview [options]\n");
    // One line that says what was wrong, then where to read more, as GNU programs end.
    const QString tryHelp = QStringLiteral("\nTry 'handview --help' for more information.\n");
    struct Row {
        const char *name;
        QStringList arguments;
        int status;
        QString out;
        QString err;
    };
    // The version, then the copyright and licence lines that help2man reads.
    const QString version = QStringLiteral("handview 1.0.0\nCopyright (C) 2026 The handview developers\n"
                                           "License MIT: <https://opensource.org/licenses/MIT>.\n");
    const Row rows[] = {
        {"--version", {"--version"}, 0, version, ""},
        {"-v", {"-v"}, 0, version, ""},
        {"--help", {"--help"}, 0, usage, ""},
        // Every complaint names the argument as it was typed.
        {"unknown option", {"--no-such-option"}, 2, "", "handview: unknown option '--no-such-option'" + tryHelp},
        {"unknown option with a value", {"--frobnicate=3"}, 2, "",
         "handview: unknown option '--frobnicate=3'" + tryHelp},
        {"one-dash word", {"-sync"}, 2, "", "handview: unknown option '-sync'" + tryHelp},
        {"after Qt's options", {"-style", "Fusion", "-reverse", "-foo"}, 2, "",
         "handview: unknown option '-foo'" + tryHelp},
        {"Qt's option without its value", {"-platform"}, 2, "",
         "handview: missing value after '-platform'" + tryHelp},
        {"--help with a value", {"--help=3"}, 2, "",
         "handview: unexpected value in '--help=3': the option takes none" + tryHelp},
        {"-v with a value", {"-v=1"}, 2, "", "handview: unexpected value in '-v=1': the option takes none" + tryHelp},
        {"--version with a value", {"--version=x"}, 2, "",
         "handview: unexpected value in '--version=x': the option takes none" + tryHelp},
        {"Qt's option with a value it does not take", {"-reverse=1"}, 2, "",
         "handview: unexpected value in '-reverse=1': the option takes none" + tryHelp},
        {"an argument", {"hand.obj"}, 2, "", "handview: unexpected argument 'hand.obj'" + tryHelp},
        {"an argument after --", {"--", "--help"}, 2, "", "handview: unexpected argument '--help'" + tryHelp},
    };
    for (const Row &row : rows) {
        QTest::newRow(row.name) << row.arguments << false << row.status << row.out << row.err;
        QTest::addRow("%s, no display", row.name) << row.arguments << true << row.status << row.out << row.err;
    }
    // Qt's own options, as QGuiApplication, QApplication and the X11 platform
    // document them: each with a value wants it, each without refuses one.
    for (const char *withValue : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                  "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session", "style",
                                  "stylesheet", "display", "name", "visual", "qmljsdebugger"})
        QTest::addRow("-%s without its value", withValue)
            << QStringList{QLatin1Char('-') + QLatin1String(withValue)} << true << 2 << QString()
            << QStringLiteral("handview: missing value after '-%1'").arg(QLatin1String(withValue)) + tryHelp;
    for (const char *without : {"reverse", "widgetcount", "testability", "nograb", "dograb", "qdevel"})
        QTest::addRow("-%s with a value", without)
            << QStringList{QStringLiteral("-%1=1").arg(QLatin1String(without))} << true << 2 << QString()
            << QStringLiteral("handview: unexpected value in '-%1=1': the option takes none")
                       .arg(QLatin1String(without))
                   + tryHelp;
}

void tst_EndToEnd::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The same without a display to reach: the command line comes first.
    QFETCH(bool, withoutDisplay);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (withoutDisplay) {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    // Each answers and ends by itself: no window waits to be closed.
    const Run run = RunShell(QString::fromLatin1(ExecBinary), arguments, environment);
    QCOMPARE(run.status, status);
    const QString printed = QString::fromLocal8Bit(run.out);
    const QString complained = QString(run.err).remove(QRegularExpression(QStringLiteral("^QStandardPaths: .*\n")));
    QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
    QVERIFY2(err.isEmpty() ? complained.isEmpty() : complained.startsWith(err), qPrintable(complained));
}

void tst_EndToEnd::answersThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("err");
    const QString full = QStringLiteral("handview: write error: No space left on device\n");
    const QString closed = QStringLiteral("handview: write error: Bad file descriptor\n");
    QTest::newRow("--help to a full disk") << ">/dev/full" << "--help" << full;
    QTest::newRow("--version to a full disk") << ">/dev/full" << "--version" << full;
    QTest::newRow("--help, stdout closed") << ">&-" << "--help" << closed;
    QTest::newRow("--version, stdout closed") << ">&-" << "--version" << closed;
    QTest::newRow("a picture to a full disk") << ">/dev/full" << "--screenshot -"
                                              << "handview: cannot write '-': No space left on device\n";
    QTest::newRow("a picture, stdout closed") << ">&-" << "--screenshot -"
                                              << "handview: cannot write '-': Bad file descriptor\n";
    // Small enough to stay in the stream's buffer until it is flushed.
    QTest::newRow("a small picture to a full disk") << ">/dev/full" << "--screenshot - --size 1x1"
                                                    << "handview: cannot write '-': No space left on device\n";
    QTest::newRow("a small picture, stdout closed") << ">&-" << "--screenshot - --size 1x1"
                                                    << "handview: cannot write '-': Bad file descriptor\n";
}

void tst_EndToEnd::answersThatCannotBeWritten()
{
    QFETCH(QString, redirect);
    QFETCH(QString, option);
    QFETCH(QString, err);
    const Run run = RunShell(QStringLiteral("exec \"$0\" %1 %2").arg(option, redirect), {});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, err);
}

// The program copied alone, without the window's library beside it: the
// answers and pictures need none of it, and the window says what is
// missing in one line.
void tst_EndToEnd::onlyTheWindowLoadsItsLibrary()
{
    const Run run = RunShell(QStringLiteral("d=$(mktemp -d); cp \"$0\" $d/handview; "
                                            "$d/handview --version >/dev/null; echo \"version $?\"; "
                                            "$d/handview --screenshot $d/hand.png; s=$?; test -s $d/hand.png; echo \"picture $s $?\"; "
                                            "$d/handview; echo \"window $?\"; rm -rf $d"),
                             {});
    QCOMPARE(run.out, QByteArray("version 0\npicture 0 0\nwindow 1\n"));
    QCOMPARE(run.err, QStringLiteral("handview: cannot open the window: its library libhandview-window.so is "
                                     "not installed beside the program\n"));
}

void tst_EndToEnd::startedWithAStreamClosed_data()
{
    QTest::addColumn<QString>("redirect");
    QTest::newRow("stdin") << "<&-";
    QTest::newRow("stdout") << ">&-";
    QTest::newRow("stderr") << "2>&-";
    QTest::newRow("all three") << "<&- >&- 2>&-";
}

void tst_EndToEnd::startedWithAStreamClosed()
{
    // Without its descriptor held, the X connection took the closed number,
    // Qt's first warning went into it, and the program hung.
    QFETCH(QString, redirect);
    QProcess viewer;
    viewer.start(QStringLiteral("sh"), {"-c", QStringLiteral("exec \"$0\" %1").arg(redirect), m_binary});
    QVERIFY(viewer.waitForStarted());
    const std::optional<WId> window = FindWindow(viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QVERIFY(ShowsPicture(*window, Reference(0, 0), QStringLiteral("stream-closed")));
    ClickAt(*window, QPoint(20, 20));
    QVERIFY(ShowsPicture(*window, Reference(0, 20), QStringLiteral("stream-closed-pressed")));
    RequestClose(*window);
    QVERIFY(viewer.waitForFinished(10000));
    QCOMPARE(viewer.exitCode(), 0);
}

void tst_EndToEnd::qtOptionsStillWork()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    m_viewer.setProcessEnvironment(environment);
    m_viewer.start(m_binary, {"-geometry", "300x200+10+20", "-style", "Fusion", "-reverse", "-name", "hand"});
    QVERIFY(m_viewer.waitForStarted());
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QTRY_COMPARE(Shot(*window).size(), QSize(300, 200));
    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

void tst_EndToEnd::platformsThatCannotShowTheDrawing_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("withDisplay");
    // Every plugin Debian's Qt ships that starts here without a GL widget:
    // eglfs and linuxfb need a display device, minimalegl a frame buffer.
    for (const char *platform : {"offscreen", "minimal", "vnc", "vkkhrdisplay"})
        QTest::newRow(platform) << platform << true;
    // These start without any display: what they cannot do is the answer.
    for (const char *platform : {"offscreen", "minimal"})
        QTest::addRow("%s, no display", platform) << platform << false;
}

void tst_EndToEnd::platformsThatCannotShowTheDrawing()
{
    QFETCH(QString, platform);
    QFETCH(bool, withDisplay);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's plugins leave what they allocated to the end of the process.
    environment = WithoutLeakCheck(environment);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!withDisplay)
        environment.remove(QStringLiteral("DISPLAY"));
    const Run run = RunShell(QString::fromLatin1(ExecBinary), {}, environment);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.endsWith(QStringLiteral("handview: Qt's platform '%1' cannot show an OpenGL drawing\n").arg(platform)),
             qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void tst_EndToEnd::platformThatCannotStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("said");
    const QString notFound = QStringLiteral("Could not find the Qt platform plugin \"nonsense\"");
    QTest::newRow("-platform nonsense") << QStringList{"-platform", "nonsense"} << "" << "" << notFound;
    QTest::newRow("QT_QPA_PLATFORM=nonsense") << QStringList{} << "QT_QPA_PLATFORM" << "nonsense" << notFound;
    // No display either, but that is not what failed.
    QTest::newRow("-platform nonsense, no display") << QStringList{"-platform", "nonsense"} << "DISPLAY" << ":4711"
                                                    << notFound;
    // Warnings made fatal end at the first of them, which is shown.
    QTest::newRow("fatal warnings, no display") << QStringList{} << "QT_FATAL_WARNINGS" << "1"
                                                << "could not connect to display";
}

void tst_EndToEnd::platformThatCannotStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, said);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!variable.isEmpty())
        environment.insert(variable, value);
    if (variable == QLatin1String("QT_FATAL_WARNINGS"))
        environment.remove(QStringLiteral("DISPLAY"));
    const Run run = RunShell(QString::fromLatin1(ExecBinary), arguments, environment);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("no display could be reached")), qPrintable(run.err));
    if (variable == QLatin1String("QT_FATAL_WARNINGS"))
        return; // Qt aborts, as it was asked to
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Available platform plugins are:")), qPrintable(run.err));
}

void tst_EndToEnd::stepCycleAndMoveTheLight()
{
    const QImage keyFrame0 = Reference(0, 0);
    const QImage keyFrame3 = Reference(3, 0);
    const QImage keyFrame3Light20 = Reference(3, 20);
    QVERIFY(!keyFrame3.isNull() && keyFrame3 != keyFrame3Light20);

    QVERIFY(Start(QProcessEnvironment::systemEnvironment()));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QVERIFY(ShowsPicture(*window, keyFrame0, QStringLiteral("start")));

    for (int click = 0; click < 3; ++click) {
        ClickAt(*window, QPoint(72, 428)); // "Advance one Key Frame"
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    }
    QVERIFY2(ShowsPicture(*window, keyFrame3, QStringLiteral("keyframe3")), "not key frame 3");

    ClickAt(*window, QPoint(20, 20)); // free client area: the light moves on
    QVERIFY2(ShowsPicture(*window, keyFrame3Light20, QStringLiteral("light20")), "the light did not move");

    ClickAt(*window, QPoint(360, 428)); // "Cycle"
    QImage previous = Shot(*window).copy(Drawing);
    int changes = 0;
    const auto changedThrice = [&] {
        const QImage now = Shot(*window).copy(Drawing);
        changes += now != previous;
        previous = now;
        return changes >= 3;
    };
    QVERIFY2(QTest::qWaitFor(changedThrice, 5000),
             qPrintable(QStringLiteral("%1 changes while cycling").arg(changes)));

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_viewer.exitCode(), 0);
}

// Typed on the keyboard, Ctrl+Q and Ctrl+W end the program as the close
// box does: status 0, once the unload has run.
void tst_EndToEnd::keysThatClose_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("Ctrl+Q") << "ctrl+q";
    QTest::newRow("Ctrl+W") << "ctrl+w";
}

void tst_EndToEnd::keysThatClose()
{
    QFETCH(QString, keys);
    QVERIFY(Start(QProcessEnvironment::systemEnvironment()));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QVERIFY(ShowsPicture(*window, Reference(0, 0), QStringLiteral("before-") + keys));
    Xdotool({"windowfocus", "--sync", QString::number(*window)});
    Xdotool({"key", keys});
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_viewer.exitCode(), 0);
}

// Started in a state, the window draws what the picture of that state
// shows at the window's size, pixel for pixel where no control lies.
void tst_EndToEnd::startedWhereAsked_data()
{
    QTest::addColumn<QStringList>("state");
    QTest::newRow("the fist at yaw 90") << QStringList{"--key-frame", "8", "--yaw", "90"};
    QTest::newRow("half closed, pitched, the light moved")
        << QStringList{"--key-frame", "5", "--pitch", "30", "--light", "100"};
}

void tst_EndToEnd::startedWhereAsked()
{
    QFETCH(QStringList, state);
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("state.png"));
    const Run picture = RunShell(QString::fromLatin1(ExecBinary), QStringList{"--screenshot", file} + state);
    QVERIFY2(picture.status == 0, qPrintable(picture.err));
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.size(), QSize(474, 468));

    QVERIFY(Start(QProcessEnvironment::systemEnvironment(), false, QProcess::ForwardedErrorChannel, state));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QImage shown;
    const auto same = [&] {
        shown = Shot(*window);
        return shown.size() == expected.size() && shown.copy(Drawing) == expected.copy(Drawing);
    };
    if (!QTest::qWaitFor(same, 5000)) {
        SaveForInspection(shown, QStringLiteral("started-shown"));
        SaveForInspection(expected, QStringLiteral("started-picture"));
        QFAIL("the window does not show the picture of the state it was started in");
    }
    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

std::optional<WId> tst_EndToEnd::StartedShowing(const QStringList &state, QSize size, const QString &file,
                                                const QProcessEnvironment &environment)
{
    const QString sized = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const Run picture = RunShell(QString::fromLatin1(ExecBinary), QStringList{"--screenshot", file, "--size", sized} + state);
    if (picture.status != 0) {
        qWarning("%s", qPrintable(picture.err));
        return std::nullopt;
    }
    // Compared as a PNG of the same picture: JPEG's is not the pixels.
    const QString png = file + QStringLiteral(".png");
    if (RunShell(QString::fromLatin1(ExecBinary), QStringList{"--screenshot", png, "--size", sized} + state).status != 0)
        return std::nullopt;
    const QImage expected = QImage(png).convertToFormat(QImage::Format_RGB32);
    QFile::remove(png);
    if (!Start(environment, false, QProcess::ForwardedErrorChannel, state))
        return std::nullopt;
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    if (!window)
        return std::nullopt;
    Xdotool({"windowsize", QString::number(*window), QString::number(size.width()), QString::number(size.height())});
    const QRect drawing = Drawing.intersected(QRect(QPoint(0, 0), size));
    QImage shown;
    const auto showing = [&] {
        shown = Shot(*window);
        return shown.size() == size && shown.copy(drawing) == expected.copy(drawing);
    };
    if (!QTest::qWaitFor(showing, 10000)) {
        SaveForInspection(shown, QStringLiteral("export-shown"));
        SaveForInspection(expected, QStringLiteral("export-picture"));
        return std::nullopt;
    }
    Xdotool({"windowfocus", "--sync", QString::number(*window)});
    return window;
}

// Ctrl+S, a name typed into the save dialog and Return: the file is byte
// for byte what --screenshot writes for the state on screen at the
// window's size, in the format of its extension (PNG for none), and nothing
// else is left in the folder.
void tst_EndToEnd::saveTheView_data()
{
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    const struct {
        const char *name;
        QStringList state;
    } states[] = {
        {"the start", {}},
        {"the fist side on", {"--key-frame", "8", "--yaw", "90"}},
        {"half closed, pitched, the light moved", {"--key-frame", "5", "--pitch", "30", "--light", "100"}},
        {"a quarter closed, turned, the light behind", {"--key-frame", "3", "--yaw", "300", "--light", "160"}},
    };
    const struct {
        const char *typed;
        const char *written;
    } names[] = {{"view", "view.png"}, {"view.jpg", "view.jpg"}, {"view.webp", "view.webp"}, {"view.gif", "view.gif"}};
    static_assert(std::size(states) == std::size(names));
    for (const QSize size : {QSize(474, 468), QSize(333, 251)})
        for (std::size_t i = 0; i < std::size(states); ++i)
            QTest::addRow("%s, %dx%d, %s", states[i].name, size.width(), size.height(), names[i].written)
                << states[i].state << size << QString::fromLatin1(names[i].typed) << QString::fromLatin1(names[i].written);
}

void tst_EndToEnd::saveTheView()
{
    QFETCH(QStringList, state);
    QFETCH(QSize, size);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QTemporaryDir folder;
    const QString expected = folder.filePath(QStringLiteral("expected.") + QFileInfo(written).suffix());
    const std::optional<WId> window = StartedShowing(state, size, expected);
    QVERIFY2(window, "the window did not show the picture of its state");

    Xdotool({"key", "ctrl+s"});
    const std::optional<WId> dialog = FindWindow(m_viewer.processId(), QStringLiteral("Save the view"));
    QVERIFY2(dialog, "no save dialog");
    Xdotool({"windowfocus", "--sync", QString::number(*dialog)});
    Xdotool({"type", "--delay", "20", folder.filePath(typed)});
    Xdotool({"key", "Return"});
    const QString file = folder.filePath(written);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 10000);
    QCOMPARE(Contents(file), Contents(expected));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// Opens the save dialog by its key, types the name and Return.
bool SaveAs(qint64 pid, const QString &typed)
{
    Xdotool({"key", "ctrl+s"});
    const std::optional<WId> dialog = FindWindow(pid, QStringLiteral("Save the view"));
    if (!dialog)
        return false;
    Xdotool({"windowfocus", "--sync", QString::number(*dialog)});
    Xdotool({"type", "--delay", "20", typed});
    Xdotool({"key", "Return"});
    return true;
}

// A name in a folder that may not be written (sysfs refuses new files,
// even to root): one report, nothing left there, and the window goes on.
void tst_EndToEnd::saveWhereNothingMayBeWritten()
{
    const QTemporaryDir folder;
    const std::optional<WId> window = StartedShowing({}, QSize(474, 468), folder.filePath(QStringLiteral("start.png")));
    QVERIFY2(window, "the window did not show the picture of its state");
    const QString file = QStringLiteral("/sys/handview-view.png");
    const QStringList before = QDir(QStringLiteral("/sys")).entryList(QDir::AllEntries | QDir::Hidden);
    QVERIFY(SaveAs(m_viewer.processId(), file));
    const std::optional<WId> box = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_TITLE));
    QVERIFY2(box, "no report");
    const QString boxes = Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(m_viewer.processId()),
                                   "--name", QStringLiteral("^" HANDVIEW_TITLE "$")});
    QCOMPARE(boxes.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);
    QVERIFY(!QFile::exists(file));
    QCOMPARE(QDir(QStringLiteral("/sys")).entryList(QDir::AllEntries | QDir::Hidden), before);

    // Dismissed, the window goes on: the next picture saves, and Ctrl+Q ends it.
    Xdotool({"windowfocus", "--sync", QString::number(*box)});
    Xdotool({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(!HasVisibleWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_TITLE)), 10000);
    Xdotool({"windowfocus", "--sync", QString::number(*window)});
    QVERIFY(SaveAs(m_viewer.processId(), folder.filePath(QStringLiteral("after.png"))));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("after.png"))), 10000);
    QCOMPARE(Contents(folder.filePath(QStringLiteral("after.png"))), Contents(folder.filePath(QStringLiteral("start.png"))));
    Xdotool({"windowfocus", "--sync", QString::number(*window)});
    Xdotool({"key", "ctrl+q"});
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// The dialog opens where the last save went, while the program runs: a
// name typed alone goes there, and a .jpg is a JPEG.
void tst_EndToEnd::saveRemembersItsFolder()
{
    const QTemporaryDir folder;
    const std::optional<WId> window = StartedShowing({}, QSize(474, 468), folder.filePath(QStringLiteral("start.jpg")));
    QVERIFY2(window, "the window did not show the picture of its state");
    QVERIFY(SaveAs(m_viewer.processId(), folder.filePath(QStringLiteral("first"))));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("first.png"))), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!HasVisibleWindow(m_viewer.processId(), QStringLiteral("Save the view")), 10000);
    Xdotool({"windowfocus", "--sync", QString::number(*window)});
    QVERIFY(SaveAs(m_viewer.processId(), QStringLiteral("second.jpg")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("second.jpg"))), 10000);
    QCOMPARE(Contents(folder.filePath(QStringLiteral("second.jpg"))), Contents(folder.filePath(QStringLiteral("start.jpg"))));
    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// Ctrl+C puts the same picture on the clipboard as PNG, for any program
// that asks for image/png.
void tst_EndToEnd::copyTheView()
{
    const QTemporaryDir folder;
    const QString expected = folder.filePath(QStringLiteral("expected.png"));
    const QStringList state{"--key-frame", "6", "--yaw", "200", "--light", "60"};
    const std::optional<WId> window = StartedShowing(state, QSize(474, 468), expected);
    QVERIFY2(window, "the window did not show the picture of its state");

    Xdotool({"key", "ctrl+c"});
    QProcess xclip;
    QByteArray copied;
    const auto pasted = [&] {
        xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
        if (!xclip.waitForFinished(5000))
            xclip.kill();
        copied = xclip.readAllStandardOutput();
        return !copied.isEmpty();
    };
    QVERIFY2(QTest::qWaitFor(pasted, 10000), "nothing on the clipboard as image/png");
    QCOMPARE(copied, Contents(expected));
    QCOMPARE(QImage::fromData(copied, "PNG"), QImage(expected));

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// The save dialog offers a name from the key frame on screen (counted from
// 1) and opens first where the user's pictures are kept: the XDG pictures
// folder, or the home folder where there is none. The kind of file chosen
// in it gives the name its extension; Return alone saves.
void tst_EndToEnd::saveOffersANameWherePicturesAreKept_data()
{
    QTest::addColumn<QStringList>("folders"); // made in the home folder
    QTest::addColumn<QString>("userDirs"); // the XDG user folders' file, if any
    QTest::addColumn<QStringList>("keys"); // pressed in the dialog before Return
    QTest::addColumn<QString>("written"); // in the home folder
    QTest::newRow("Pictures") << QStringList{"Pictures"} << QString() << QStringList{}
                              << "Pictures/hand-key-frame-3.png";
    QTest::newRow("the pictures folder the user named")
        << QStringList{"Pictures", "Bilder"} << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n" << QStringList{}
        << "Bilder/hand-key-frame-3.png";
    QTest::newRow("no pictures folder: the home folder")
        << QStringList{} << QString() << QStringList{} << "hand-key-frame-3.png";
    // Named in a folder of its own (ELSEWHERE), which is there when Bilder
    // is not: the home folder, not the nearest folder that is there.
    QTest::newRow("the pictures folder named missing: the home folder")
        << QStringList{} << "XDG_PICTURES_DIR=\"ELSEWHERE/Bilder\"\n" << QStringList{} << "hand-key-frame-3.png";
    // From the name to the kinds of file, the last kind, and back.
    QTest::newRow("GIF chosen") << QStringList{"Pictures"} << QString() << QStringList{"Tab", "End", "shift+Tab"}
                                << "Pictures/hand-key-frame-3.gif";
}

void tst_EndToEnd::saveOffersANameWherePicturesAreKept()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, userDirs);
    QFETCH(QStringList, keys);
    QFETCH(QString, written);
    const QTemporaryDir home;
    const QTemporaryDir elsewhere;
    for (const QString &folder : folders)
        QVERIFY(QDir(home.path()).mkpath(folder));
    userDirs.replace(QStringLiteral("ELSEWHERE"), elsewhere.path());
    if (!userDirs.isEmpty()) {
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly) && dirs.write(userDirs.toUtf8()) == userDirs.size());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    const QTemporaryDir folder;
    const QString expected = folder.filePath(QStringLiteral("expected.") + QFileInfo(written).suffix());
    const QStringList state{"--key-frame", "3", "--light", "40"};
    const std::optional<WId> window = StartedShowing(state, QSize(474, 468), expected, environment);
    QVERIFY2(window, "the window did not show the picture of its state");

    Xdotool({"key", "ctrl+s"});
    const std::optional<WId> dialog = FindWindow(m_viewer.processId(), QStringLiteral("Save the view"));
    QVERIFY2(dialog, "no save dialog");
    Xdotool({"windowfocus", "--sync", QString::number(*dialog)});
    for (const QString &key : keys)
        Xdotool({"key", key});
    Xdotool({"key", "Return"});
    const QString file = home.filePath(written);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 10000);
    QCOMPARE(Contents(file), Contents(expected));
    // Nowhere else (the home also holds the shader and font caches).
    QDirIterator all(home.path(), {QStringLiteral("hand-key-frame-*")}, QDir::Files | QDir::Hidden,
                     QDirIterator::Subdirectories);
    QStringList files;
    while (all.hasNext())
        files << QDir(home.path()).relativeFilePath(all.next());
    QCOMPARE(files, QStringList{written});

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// A save onto a FIFO never holds the window: with no reader it is refused
// at once, "no reader", in the usual box; with a reader that does not read
// (its pipe full) the save waits off the window's thread, and Ctrl+Q ends
// the program with the stuck save left behind; a reader that goes away
// meanwhile fails the save (a broken pipe, in the box), and the window
// goes on. The window answers its window manager throughout, and Ctrl+Q
// ends it with status 0.
void tst_EndToEnd::saveOntoAFifoLeavesTheWindowAnswering_data()
{
    QTest::addColumn<bool>("reader");
    QTest::addColumn<bool>("readerLeaves");
    QTest::newRow("no reader") << false << false;
    QTest::newRow("a reader that does not read") << true << false;
    QTest::newRow("a reader that goes away") << true << true;
}

void tst_EndToEnd::saveOntoAFifoLeavesTheWindowAnswering()
{
    QFETCH(bool, reader);
    QFETCH(bool, readerLeaves);
    const QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("view.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    int readEnd = -1;
    const auto closeReadEnd = qScopeGuard([&readEnd] {
        if (readEnd >= 0)
            ::close(readEnd);
    });
    if (reader) {
        readEnd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(readEnd >= 0);
        // A page, well short of the picture: the writer waits for the rest.
        QCOMPARE(::fcntl(readEnd, F_SETPIPE_SZ, 4096), 4096);
    }
    const std::optional<WId> window = StartedShowing({}, QSize(474, 468), folder.filePath(QStringLiteral("start.png")));
    QVERIFY2(window, "the window did not show the picture of its state");
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("start.png"))).size() > 4096);

    QVERIFY(SaveAs(m_viewer.processId(), fifo));
    // Replacing what is there is asked first, over the dialog.
    const auto asked = [this] {
        return Xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(m_viewer.processId()), "--name",
                        QStringLiteral("^Save the view$")})
                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   .size()
            == 2;
    };
    QVERIFY2(QTest::qWaitFor(asked, 10000), "not asked whether to replace the FIFO");
    Xdotool({"key", "alt+y"});
    if (reader) {
        int buffered = 0;
        QTRY_VERIFY_WITH_TIMEOUT(::ioctl(readEnd, FIONREAD, &buffered) == 0 && buffered == 4096, 30000);
        for (int ping = 0; ping < 3; ++ping)
            QVERIFY2(Answers(*window), "the window does not answer while its save waits for a reader");
        QVERIFY(!HasVisibleWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_TITLE)));
    }
    if (readerLeaves) {
        ::close(std::exchange(readEnd, -1));
        QTRY_VERIFY2_WITH_TIMEOUT(m_viewer.state() != QProcess::Running
                                      || HasVisibleWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_TITLE)),
                                  "no report of the reader gone", 10000);
        QVERIFY2(m_viewer.state() == QProcess::Running, "the program ended when its reader went away");
    }
    if (!reader || readerLeaves) {
        const std::optional<WId> box = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_TITLE));
        QVERIFY2(box, "no report of the save that failed");
        QVERIFY2(Answers(*window), "the window does not answer with its report open");
        Xdotool({"windowfocus", "--sync", QString::number(*box)});
        Xdotool({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!HasVisibleWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_TITLE)), 10000);
        QVERIFY2(Answers(*window), "the window does not answer once its report is closed");
    }
    Xdotool({"windowfocus", "--sync", QString::number(*window)});
    Xdotool({"key", "ctrl+q"});
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_viewer.exitCode(), 0);
}

// 200 Ctrl+C pressed within a second: the window answers at once after
// them, the clipboard ends holding the last state asked for, and the copies
// were merged. With the light moved once half way through, the window took
// the clipboard once a state at most, not once a press. In a window so
// large that its PNG takes longer to encode than the light takes to move,
// the light moved before each of the first presses: the states asked for
// while one is encoded are merged into the last of them, and the clipboard
// is taken for fewer than half of them.
void tst_EndToEnd::copiesFasterThanTheyFinishAreMerged_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("moves"); // of the light, one before each of the first presses, or half way
    QTest::addColumn<int>("mostTaken");
    QTest::newRow("the light moved half way") << QSize(474, 468) << 1 << 2;
    QTest::newRow("the light moved before each of 8, a window of 3840 x 2160") << QSize(3840, 2160) << 8 << 3;
}

void tst_EndToEnd::copiesFasterThanTheyFinishAreMerged()
{
    QFETCH(QSize, size);
    QFETCH(int, moves);
    QFETCH(int, mostTaken);
    constexpr int Presses = 200;
    const int lastLight = moves * 20;
    const QTemporaryDir folder;
    const QString last = folder.filePath(QStringLiteral("last.png"));
    const QString sized = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const Run picture = RunShell(QString::fromLatin1(ExecBinary),
                                 {"--screenshot", last, "--size", sized, "--light", QString::number(lastLight)});
    QVERIFY2(picture.status == 0, qPrintable(picture.err));
    const std::optional<WId> window = StartedShowing({}, size, folder.filePath(QStringLiteral("start.png")));
    QVERIFY2(window, "the window did not show the picture of its state");

    ClipboardWatch clipboard;
    QStringList keys{"key", "--delay", "1"};
    for (int press = 0; press < Presses; ++press) {
        if (moves == 1 ? press == Presses / 2 : press < moves)
            keys << QStringLiteral("l");
        keys << QStringLiteral("ctrl+c");
    }
    QElapsedTimer pressing;
    pressing.start();
    Xdotool(keys);
    const qint64 pressedMs = pressing.elapsed();
    QVERIFY2(Answers(*window), "the window does not answer after the copies");
    QByteArray pasted;
    QVERIFY2(QTest::qWaitFor([&] { return (pasted = Pasted()) == Contents(last); }, 10000),
             "the clipboard does not hold the last state asked for");
    const int taken = clipboard.Taken();
    qInfo("%d presses in %lld ms; the clipboard taken %d times", Presses, pressedMs, taken);
    QVERIFY2(taken >= 1 && taken <= mostTaken, qPrintable(QStringLiteral("the clipboard taken %1 times").arg(taken)));

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// Started in a pose of its own, the window shows the picture of that pose;
// Ctrl+Shift+C puts the pose on the clipboard as text, as --export writes
// it; a step then shows the next key frame after the one given, and its
// pose is what is copied.
void tst_EndToEnd::startedInAPose()
{
    const QTemporaryDir folder;
    const QString pose = folder.filePath(QStringLiteral("pose.json"));
    {
        QFile file(pose);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"Index PIP\": 90, \"Middle MCP\": -20.5, \"Thumb CMC\": 0, \"Thumb IP\": 45}");
    }
    const QStringList state{"--pose", pose, "--key-frame", "3", "--yaw", "60"};
    const std::optional<WId> window = StartedShowing(state, QSize(474, 468), folder.filePath(QStringLiteral("p.png")));
    QVERIFY2(window, "the window did not show the picture of its pose");
    const auto copied = [&](const QStringList &asked) {
        const QString expected = folder.filePath(QStringLiteral("expected.json"));
        QFile::remove(expected);
        if (RunShell(QString::fromLatin1(ExecBinary), QStringList{"--export", expected} + asked).status != 0)
            return false;
        Xdotool({"key", "ctrl+shift+c"});
        QProcess xclip;
        const auto pasted = [&] {
            xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"});
            if (!xclip.waitForFinished(5000))
                xclip.kill();
            return xclip.readAllStandardOutput() == Contents(expected);
        };
        return QTest::qWaitFor(pasted, 10000);
    };
    QVERIFY2(copied(state), "the pose on the clipboard is not the pose shown");

    const QString next = folder.filePath(QStringLiteral("next.png"));
    QVERIFY(RunShell(QString::fromLatin1(ExecBinary), {"--screenshot", next, "--key-frame", "4", "--yaw", "60"}).status
            == 0);
    const QImage expected = QImage(next).convertToFormat(QImage::Format_RGB32);
    Xdotool({"key", "space"});
    QImage shown;
    const auto stepped = [&] {
        shown = Shot(*window);
        return shown.size() == expected.size() && shown.copy(Drawing) == expected.copy(Drawing);
    };
    if (!QTest::qWaitFor(stepped, 10000)) {
        SaveForInspection(shown, QStringLiteral("pose-stepped-shown"));
        QFAIL("a step from the pose does not show the next key frame");
    }
    QVERIFY2(copied({"--key-frame", "4"}), "the pose copied after the step is not key frame 4's");
    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

namespace {

// The process's resident memory, in KiB; 0 once it is gone.
qint64 ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return 0;
}


} // namespace

// Twice as large as a 4K screen and back: what the large window took goes
// back each time, not only the first.
void tst_EndToEnd::largeWindowGivesItsMemoryBack()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's allocator keeps freed memory in quarantine");
#endif
    QVERIFY(Start(QProcessEnvironment::systemEnvironment()));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    const qint64 pid = m_viewer.processId();
    // Measured once the start-up has drawn its picture.
    QVERIFY(ShowsPicture(*window, Reference(0, 0), QStringLiteral("start")));
    const qint64 small = ResidentKiB(pid);
    for (int round = 1; round <= 2; ++round) {
        Xdotool({"windowsize", QString::number(*window), "3840", "2160"});
        QTRY_VERIFY_WITH_TIMEOUT(ResidentKiB(pid) > small + 100 * 1024, 10000);
        Xdotool({"windowsize", QString::number(*window), "474", "468"});
        QTRY_VERIFY2_WITH_TIMEOUT(ResidentKiB(pid) < small + 32 * 1024,
                                  qPrintable(QStringLiteral("round %1: %2 KiB resident, %3 at the start")
                                                 .arg(round).arg(ResidentKiB(pid)).arg(small)),
                                  10000);
    }
    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

void tst_EndToEnd::scaledScreenFillsTheWindow()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QVERIFY(Start(environment));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");

    // Twice as many device pixels, and the marker still at the drawing's centre.
    QImage shot;
    QTRY_VERIFY((shot = Shot(*window)).size() == QSize(948, 936) && IsMarkerYellow(shot.pixel(474, 468)));
    QVERIFY(IsBackground(shot.pixel(6, 6)));
    QVERIFY(IsBackground(shot.pixel(940, 6)));

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// Once the window has drawn its first frame, nothing that reads an image
// through Qt has been loaded: no image plug-in, no icon engine, no SVG.
void tst_EndToEnd::firstFrameMapsNoImagePlugin()
{
    constexpr const char *NotLoaded[] = {"/plugins/imageformats/", "/plugins/iconengines/", "/libQt6Svg"};
    QVERIFY(Start(QProcessEnvironment::systemEnvironment()));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QVERIFY(ShowsPicture(*window, Reference(0, 0), QStringLiteral("first-frame-maps")));

    const QString maps = QString::fromLocal8Bit(Contents(QStringLiteral("/proc/%1/maps").arg(m_viewer.processId())));
    // The X platform plug-in is mapped: the list is the one to look in.
    QVERIFY2(maps.contains(QLatin1String("/plugins/platforms/libqxcb.so")), qPrintable(maps));
    for (const QString &line : maps.split(QLatin1Char('\n')))
        for (const char *library : NotLoaded)
            QVERIFY2(!line.contains(QLatin1String(library)), qPrintable(line));

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

// On the way to its first frame the program searches only the plug-in
// folders that Qt searches for any widget window on X, each for what it
// needs: the platform, its theme, the input method, the platform's GL, the
// widget style and the bridge to assistive technology. No image formats,
// icon engines or accessibility plug-ins are looked for.
void tst_EndToEnd::firstFrameSearchesOnlyQtsOwnPluginFolders()
{
    const QStringList qtsOwn = {"platforms", "platformthemes", "platforminputcontexts",
                                "xcbglintegrations", "styles", "accessiblebridge"};
    const QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("folders"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    Preload(environment, QStringLiteral(HANDVIEW_FOLDERS_OPENED));
    environment.insert(QStringLiteral("HANDVIEW_FOLDERS_OPENED"), log);
    QVERIFY(Start(environment));
    const std::optional<WId> window = FindWindow(m_viewer.processId(), QStringLiteral(HANDVIEW_CAPTION));
    QVERIFY2(window, "the viewer's window did not show");
    QVERIFY(ShowsPicture(*window, Reference(0, 0), QStringLiteral("first-frame-folders")));

    // Qt looks for plug-ins in its own folder and in the program's.
    const QStringList searched = {QLibraryInfo::path(QLibraryInfo::PluginsPath),
                                  QFileInfo(m_binary).absolutePath()};
    QStringList folders;
    for (const QString &opened : QString::fromLocal8Bit(Contents(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QFileInfo path(opened);
        if (searched.contains(path.absolutePath()) && !folders.contains(path.fileName()))
            folders << path.fileName();
    }
    QVERIFY2(folders.contains(QLatin1String("platforms")), qPrintable(folders.join(QLatin1String(", "))));
    for (const QString &name : folders)
        QVERIFY2(qtsOwn.contains(name), qPrintable(QStringLiteral("searched %1 (all: %2)")
                                                      .arg(name, folders.join(QLatin1String(", ")))));

    RequestClose(*window);
    QVERIFY(m_viewer.waitForFinished(10000));
    QCOMPARE(m_viewer.exitCode(), 0);
}

HANDVIEW_GUI_TEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
