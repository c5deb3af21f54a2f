// Measures the viewer against baselines taken in the same run: a minimal Qt
// program for start-up and memory, and a clear-and-present frame for frame
// cost; and against the floor, the same window drawn the plain Qt way.
// Prints one Markdown table: figure, ours, baseline, ratio, goal.
#include "ClearWidget.h"
#include "ControlLayout.h"
#include "FloorWidget.h"
#include "ForwardingTarget.h"
#include "GlSurface.h"
#include "SurfaceFormat.h"
#include "WindowPing.h"
#include "base/HeapSettings.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOffscreenSurface>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- measuring ------------------------------------------------------------

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double WallMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which that share of the values lie (0.25: the first
// quartile), between neighbours where it falls between two.
double Quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * double(values.size() - 1);
    const std::size_t below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// Each run's ratio of ours to the baseline's run in the same turn.
std::vector<double> Ratios(const std::vector<double> &ours, const std::vector<double> &baseline)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < baseline.size(); ++i)
        ratios.push_back(ours[i] / baseline[i]);
    return ratios;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A "Name:   value kB"-style field of /proc/<pid>/status.
long StatusField(const std::string &status, const std::string &name)
{
    const std::size_t at = status.find(name + ":");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + name.size() + 1));
}

long ResidentKiB(long pid)
{
    return StatusField(ReadFile("/proc/" + std::to_string(pid) + "/status"), "VmRSS");
}

long PeakResidentKiB(long pid)
{
    return StatusField(ReadFile("/proc/" + std::to_string(pid) + "/status"), "VmHWM");
}

// User and system time of all the process's threads.
double CpuMsOf(long pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::stod(field);
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The time on a CPU of the main thread, which draws the window and answers
// its window manager, to the nanosecond (the scheduler's own account: the
// ticks of stat are 10 ms).
double MainThreadCpuMsOf(long pid)
{
    const std::string id = std::to_string(pid);
    return std::stod(ReadFile("/proc/" + id + "/task/" + id + "/schedstat")) / 1e6;
}

// Voluntary context switches, each a wake-up, summed over the threads.
long WakeUpsOf(long pid)
{
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        total += StatusField(ReadFile(tasks.filePath(task).toStdString() + "/status"),
                             "voluntary_ctxt_switches");
    return total;
}

void RunEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---- another process's window, seen through the X server ------------------

class XServer {
public:
    XServer() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        m_pidAtom = reply->atom;
        free(reply);
    }
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // The viewable top-level window of the process.
    std::optional<xcb_window_t> WindowOf(long pid)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        std::optional<xcb_window_t> found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            if (Viewable(children[i]) && PidOf(children[i]) == pid)
                found = children[i];
        free(tree);
        return found;
    }

    std::optional<QRgb> Pixel(xcb_window_t window, int x, int y)
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y), 1, 1, ~0u),
            nullptr);
        if (!image)
            return std::nullopt;
        const uint8_t *bgrx = xcb_get_image_data(image);
        const QRgb pixel = qRgb(bgrx[2], bgrx[1], bgrx[0]);
        free(image);
        return pixel;
    }

private:
    bool Viewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        return viewable;
    }

    long PidOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        if (property && xcb_get_property_value_length(property) == 4)
            pid = *static_cast<const uint32_t *>(xcb_get_property_value(property));
        free(property);
        return pid;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};

bool IsClearGrey(QRgb pixel)
{
    return qRed(pixel) >= 126 && qRed(pixel) <= 129 && qGreen(pixel) >= 126 && qGreen(pixel) <= 129;
}

// A program started and watched until its first frame is on screen.
struct Started {
    double firstFrameMs = -1;
    long pid = 0;
};

// Every program measured runs on the same cores, with Mesa drawing on as
// many threads, whatever the machine: the first four, or all of fewer.
constexpr int MeasuredCores = 4;

void RunPinned(QProcess &process)
{
    QProcessEnvironment environment = process.processEnvironment().isEmpty()
        ? QProcessEnvironment::systemEnvironment()
        : process.processEnvironment();
    const int cores = std::min<int>(MeasuredCores, int(std::thread::hardware_concurrency()));
    environment.insert(QStringLiteral("LP_NUM_THREADS"), QString::number(cores));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([cores] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int core = 0; core < cores; ++core)
            CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
    });
}

Started StartAndWaitForFirstFrame(QProcess &process, const QString &program, XServer &x,
                                 const QStringList &arguments = {})
{
    RunPinned(process);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForStarted();
    Started started{-1, long(process.processId())};
    while (clock.elapsed() < 20000) {
        if (const auto window = x.WindowOf(started.pid))
            if (const auto pixel = x.Pixel(*window, 3, 3); pixel && IsClearGrey(*pixel)) {
                started.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
                break;
            }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return started;
}

void Stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

// A run as pictures are taken: no display in its environment, and the
// library named, if any, preloaded.
void PreparePictureRun(QProcess &process, const QString &preload)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!preload.isEmpty())
        environment.insert(QStringLiteral("LD_PRELOAD"), preload);
    process.setProcessEnvironment(environment);
    RunPinned(process);
}

// Waited for to its exit (a 10,000-frame series takes a minute); false,
// and said why, unless it exited with status 0.
bool Finished(QProcess &process)
{
    if (process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(process.program()),
                 qPrintable(process.arguments().join(QLatin1Char(' ')).left(200)),
                 process.readAllStandardError().trimmed().constData());
    return false;
}

// From exec until a run of --screenshot has written its pictures and
// exited, with no display in its environment.
double PictureMs(const QString &program, const QStringList &arguments, const QString &preload = {},
                 bool cacheEmpty = false)
{
    QProcess process;
    PreparePictureRun(process, preload);
    if (cacheEmpty) {
        // A machine's first run: Mesa compiles every shader afresh.
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert(QStringLiteral("MESA_SHADER_CACHE_DISABLE"), QStringLiteral("true"));
        process.setProcessEnvironment(environment);
    }
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!Finished(process))
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

// The peak resident memory of a picture's run, to its exit: the kernel's
// account of that child, as GNU time reads it from wait4. (A child of the
// benchmark itself would be charged the benchmark's own pages, which it
// has until it execs.)
double PicturePeakMiB(const QString &program, const QStringList &arguments)
{
    QProcess process;
    PreparePictureRun(process, {});
    process.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("%M"), program}
                                                       + arguments);
    if (!Finished(process))
        return -1;
    const QByteArray told = process.readAllStandardError().trimmed();
    return told.mid(told.lastIndexOf('\n') + 1).toDouble() / 1024;
}

// A series of that many frames at the start size (yaw steps that make
// that many) and one picture just before it, each with the library named
// preloaded, in a folder of their own.
struct SeriesRun {
    double wholeMs = -1;
    double singleMs = -1;
};

SeriesRun PngSeries(const QString &program, int frames, const QString &preload = {})
{
    const QTemporaryDir folder;
    SeriesRun run;
    run.singleMs = PictureMs(program, {QStringLiteral("--screenshot"), folder.filePath(QStringLiteral("one.png"))},
                             preload);
    const QString yaw = QStringLiteral("0:360:") + QString::number(360.0 / frames, 'g', 12);
    run.wholeMs = PictureMs(program,
                            {QStringLiteral("--screenshot"), folder.filePath(QStringLiteral("frame-%05d.png")),
                             QStringLiteral("--yaw"), yaw},
                            preload);
    if (const qsizetype written = QDir(folder.path(), QStringLiteral("frame-*.png")).count(); written != frames) {
        std::fprintf(stderr, "a series of %d frames wrote %lld\n", frames, static_cast<long long>(written));
        run.wholeMs = -1;
    }
    return run;
}

// A series frame with the start-up taken out: the series' run less the
// single picture's, over the frames after the first.
double FrameMs(const SeriesRun &run, int frames)
{
    return (run.wholeMs - run.singleMs) / (frames - 1);
}

// A tool run to its exit, its output dropped: false where it failed.
bool RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return Finished(process);
}

// Medians over programs started in turns, each watched to its first frame:
// the time to it, and the peak resident memory half a second later.
struct StartFigures {
    std::vector<double> firstFrameMs, peakMiB;
    // Every run's, program by program, in the order started.
    std::vector<std::vector<double>> startRuns, peakRuns;
};

StartFigures StartInTurns(const std::vector<QString> &programs, int runs, const QStringList &arguments = {})
{
    XServer x;
    std::vector<std::vector<double>> start(programs.size()), peak(programs.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t p = 0; p < programs.size(); ++p) {
            QProcess process;
            const Started started = StartAndWaitForFirstFrame(process, programs[p], x, arguments);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            start[p].push_back(started.firstFrameMs);
            peak[p].push_back(double(PeakResidentKiB(started.pid)) / 1024);
            Stop(process);
        }
    StartFigures figures;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        figures.firstFrameMs.push_back(Median(start[p]));
        figures.peakMiB.push_back(Median(peak[p]));
    }
    figures.startRuns = start;
    figures.peakRuns = peak;
    return figures;
}

// ---- the window's answers while it keeps the view ---------------------------

// The longest the window took to answer pings sent one after another for
// that long, each once the one before was answered (a second for none).
double LongestAnswerMs(WindowPing &ping, xcb_window_t window, int forMs)
{
    using namespace std::chrono;
    double longest = 0;
    for (const auto end = steady_clock::now() + milliseconds(forMs); steady_clock::now() < end;) {
        const std::optional<microseconds> answer = ping.Ping(window, seconds(1));
        longest = std::max(longest, answer ? double(answer->count()) / 1e3 : 1e3);
    }
    return longest;
}

// Real keys through XTEST, the window given the focus first: without a
// window manager, a dialog closed leaves it nowhere.
bool Keys(xcb_window_t window, const QStringList &keys)
{
    return RunTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                          QString::number(window), QStringLiteral("key")}
                                                  + keys);
}

// The figures of a copy and a save in the real program: the longest answer
// to pings sent from the key on, against the same with nothing asked, and
// the main thread's CPU for a copy. The light moves before each, so that
// every copy is of a new frame.
struct KeepingFigures {
    std::vector<double> idleMs, copyMs, saveMs, copyCpuMs, saveCpuMs;
};

KeepingFigures MeasureKeeping(const QString &handview, int runs)
{
    using namespace std::chrono_literals;
    XServer x;
    WindowPing ping;
    // The save dialog opens in the pictures folder of a home of its own,
    // with the name it offers: Return saves.
    const QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Pictures"));
    const QString file = home.filePath(QStringLiteral("Pictures/hand-key-frame-1.png"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    QProcess process;
    process.setProcessEnvironment(environment);
    const Started started = StartAndWaitForFirstFrame(process, handview, x);
    const std::optional<xcb_window_t> window = x.WindowOf(started.pid);
    KeepingFigures figures;
    if (!window)
        return figures;
    const auto moveLight = [&window] {
        Keys(*window, {QStringLiteral("l")});
        std::this_thread::sleep_for(200ms);
    };
    for (int run = 0; run < runs; ++run) {
        figures.idleMs.push_back(LongestAnswerMs(ping, *window, 300));
        moveLight();
        const double cpu0 = MainThreadCpuMsOf(started.pid);
        Keys(*window, {QStringLiteral("ctrl+c")});
        std::this_thread::sleep_for(300ms);
        figures.copyCpuMs.push_back(MainThreadCpuMsOf(started.pid) - cpu0);
        moveLight();
        Keys(*window, {QStringLiteral("ctrl+c")});
        figures.copyMs.push_back(LongestAnswerMs(ping, *window, 300));
        moveLight();
        Keys(*window, {QStringLiteral("ctrl+s")});
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"),
                 QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(started.pid),
                 QStringLiteral("--name"), QStringLiteral("^Save the view$"), QStringLiteral("windowfocus"),
                 QStringLiteral("--sync")});
        std::this_thread::sleep_for(100ms);
        const bool measuringCpu = run % 2 == 0;
        const double saveCpu0 = MainThreadCpuMsOf(started.pid);
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        if (measuringCpu) {
            std::this_thread::sleep_for(500ms);
            figures.saveCpuMs.push_back(MainThreadCpuMsOf(started.pid) - saveCpu0);
        } else {
            figures.saveMs.push_back(LongestAnswerMs(ping, *window, 500));
        }
        if (!QFileInfo::exists(file))
            std::fprintf(stderr, "keeping: the view was not saved\n");
        QFile::remove(file);
    }
    Stop(process);
    return figures;
}

// ---- frames in this process ------------------------------------------------

// Counts the presents of a frmMain, with their times.
class CountingTarget final : public gl::ForwardingTarget {
public:
    using ForwardingTarget::ForwardingTarget;
    std::vector<double> presentedAt;

    bool Present() override
    {
        presentedAt.push_back(WallMs());
        return ForwardingTarget::Present();
    }
};

struct Viewer {
    std::unique_ptr<AnimationState> state = std::make_unique<AnimationState>();
    std::unique_ptr<frmMain> window;
    CountingTarget *target = nullptr;
};

// Counting keeps a time for every present: leave it out where memory is measured.
Viewer OpenViewer(bool counting = true)
{
    Viewer viewer;
    viewer.window = std::make_unique<frmMain>(*viewer.state);
    if (counting)
        viewer.window->Surface().WrapFrameTarget([&viewer](gl::FrameTarget &real) {
            auto target = std::make_unique<CountingTarget>(real);
            viewer.target = target.get();
            return target;
        });
    viewer.window->Load();
    viewer.window->show();
    if (!QTest::qWaitForWindowExposed(viewer.window.get()))
        std::fprintf(stderr, "the viewer's window was not exposed\n");
    return viewer;
}

// One frame of a baseline: asked for as a plain Qt program asks, and
// waited for until Qt has swapped it.
void AwaitFrame(QOpenGLWidget &widget)
{
    QEventLoop loop;
    QObject::connect(&widget, &QOpenGLWidget::frameSwapped, &loop, &QEventLoop::quit);
    widget.update();
    loop.exec();
}

void ShowBaseline(QOpenGLWidget &baseline)
{
    baseline.setGeometry(QRect(QPoint(0, 0), ControlLayout::ClientAreaAtCreation));
    baseline.show();
    if (!QTest::qWaitForWindowExposed(&baseline))
        std::fprintf(stderr, "the baseline's window was not exposed\n");
}

struct FrameCost {
    double wallMs = 0;
    double cpuMs = 0;
};

FrameCost MeasureFrames(QWidget &window, const std::function<void()> &drawOnce, QSize size, int frames)
{
    window.resize(size);
    RunEventsFor(300);
    for (int i = 0; i < 20; ++i)
        drawOnce();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < 5; ++run) {
        const double wall0 = WallMs();
        const double cpu0 = ProcessCpuMs();
        for (int i = 0; i < frames; ++i)
            drawOnce();
        wall.push_back((WallMs() - wall0) / frames);
        cpu.push_back((ProcessCpuMs() - cpu0) / frames);
    }
    return {Median(wall), Median(cpu)};
}

FrameCost MeasureViewerFrames(Viewer &viewer, QSize size, int frames)
{
    return MeasureFrames(*viewer.window, [&viewer] { viewer.window->Surface().PaintNow(); }, size, frames);
}

FrameCost MeasureBaselineFrames(QOpenGLWidget &baseline, QSize size, int frames)
{
    return MeasureFrames(baseline, [&baseline] { AwaitFrame(baseline); }, size, frames);
}

// The floor cycling for that long on a precise timer of the cycle's
// interval, stepping its key frame as the window's cycle steps it: CPU per
// present.
double FloorCyclingCpuPerFrame(int milliseconds)
{
    FloorWidget floorWidget;
    ShowBaseline(floorWidget);
    AnimationState walk;
    int presented = 0;
    QObject::connect(&floorWidget, &QOpenGLWidget::frameSwapped, [&presented] { ++presented; });
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&walk, &floorWidget] {
        CyclingStep(walk);
        floorWidget.ShowKeyFrame(walk.CurrentKeyFrame);
    });
    tick.start(CycleInterval);
    const double cpu0 = ProcessCpuMs();
    RunEventsFor(milliseconds);
    return (ProcessCpuMs() - cpu0) / std::max(presented, 1);
}

// The viewer cycling for that long on its own timer: CPU per present, and
// the times of the presents (fewer than two: the cycle did not run).
struct Cycling {
    double cpuPerFrame = 0;
    std::vector<double> presentedAt;
};

Cycling ViewerCycling(int milliseconds)
{
    Viewer viewer = OpenViewer();
    RunEventsFor(300);
    auto *cycle = viewer.window->findChild<QPushButton *>(QStringLiteral("cmdCycle"));
    viewer.target->presentedAt.clear();
    cycle->click();
    const double cpu0 = ProcessCpuMs();
    RunEventsFor(milliseconds);
    const double cpu = ProcessCpuMs() - cpu0;
    cycle->click();
    const std::vector<double> &at = viewer.target->presentedAt;
    return {cpu / double(std::max<std::size_t>(at.size(), 1)), at};
}

// One measurement in a process of its own, the benchmark started again as
// a child: "frames viewer|floor WIDTH HEIGHT" (wall and CPU per frame) or
// "cycling viewer|floor" (CPU per present over 5 s). Prints the figures.
// The drawing's action of that name, as a user toggles it.
void Toggle(const Viewer &viewer, const QString &name)
{
    for (QAction *action : viewer.window->Surface().actions())
        if (action->text() == name)
            action->toggle();
}

int RunChild(const QStringList &task)
{
    const bool joints = task.value(1) == QLatin1String("viewer-joints");
    const bool viewer = task.value(1) == QLatin1String("viewer") || joints;
    if (task.value(0) == QLatin1String("frames")) {
        const QSize size(task.value(2).toInt(), task.value(3).toInt());
        FrameCost cost;
        if (viewer) {
            Viewer shown = OpenViewer();
            if (joints)
                Toggle(shown, QStringLiteral("Show the joints"));
            cost = MeasureViewerFrames(shown, size, 60);
        } else {
            FloorWidget floorWidget;
            ShowBaseline(floorWidget);
            cost = MeasureBaselineFrames(floorWidget, size, 60);
        }
        std::printf("%f %f\n", cost.wallMs, cost.cpuMs);
        return 0;
    }
    std::printf("%f\n", viewer ? ViewerCycling(5000).cpuPerFrame : FloorCyclingCpuPerFrame(5000));
    return 0;
}

// The figures a child prints, run pinned as every program measured is.
std::vector<double> ChildFigures(const QStringList &task)
{
    QProcess child;
    RunPinned(child);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("child")} + task);
    std::vector<double> figures;
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return figures;
    for (const QByteArray &figure : child.readAllStandardOutput().simplified().split(' '))
        figures.push_back(figure.toDouble());
    return figures;
}

// ---- the table -------------------------------------------------------------

struct Row {
    std::string figure;
    double ours;
    double baseline; // < 0: none
    std::string unit;
    std::string goal;
    bool met;
    // Where the ratios of runs in turns lie: the median ratio is the row's,
    // and the spread from the first quartile to the third. Empty: one ratio
    // of the medians.
    std::vector<double> ratios = {};
};

// A row whose ratio is the median of the ratios of runs in turns.
Row InTurns(const std::string &figure, const std::vector<double> &ours, const std::vector<double> &baseline,
            const std::string &unit, const std::string &goal, double most)
{
    const std::vector<double> ratios = Ratios(ours, baseline);
    return {figure, Median(ours), Median(baseline), unit, goal, Median(ratios) <= most, ratios};
}

// A row of two files' sizes: ours is to be no larger than the reference.
Row SizeRow(const std::string &figure, const QString &ours, const QString &reference, double most = 1.0)
{
    const double oursKiB = double(QFileInfo(ours).size()) / 1024;
    const double referenceKiB = double(QFileInfo(reference).size()) / 1024;
    char goal[32];
    std::snprintf(goal, sizeof goal, "ratio <= %.2f", most);
    return {figure, oursKiB, referenceKiB, "KiB", goal, oursKiB <= most * referenceKiB};
}

std::string Format(double value, const std::string &unit)
{
    char text[64];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f %s" : value >= 10 ? "%.1f %s" : "%.3f %s", value,
                  unit.c_str());
    return text;
}

void PrintTable(const std::vector<Row> &rows)
{
    std::printf("| figure | ours | baseline | ratio | spread | goal | met |\n|---|---|---|---|---|---|---|\n");
    for (const Row &row : rows) {
        const bool ratio = row.baseline > 0;
        char ratioText[32] = "-";
        char spreadText[48] = "-";
        if (!row.ratios.empty()) {
            std::snprintf(ratioText, sizeof ratioText, "%.3f", Median(row.ratios));
            std::snprintf(spreadText, sizeof spreadText, "%.3f to %.3f (%zu pairs)", Quantile(row.ratios, 0.25),
                          Quantile(row.ratios, 0.75), row.ratios.size());
        } else if (ratio) {
            std::snprintf(ratioText, sizeof ratioText, "%.3f", row.ours / row.baseline);
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", row.figure.c_str(), Format(row.ours, row.unit).c_str(),
                    ratio ? Format(row.baseline, row.unit).c_str() : "-", ratioText, spreadText, row.goal.c_str(),
                    row.met ? "yes" : "**no**");
    }
}

// A relaxed right hand's 21 landmarks as a tracker gives them in the world,
// in metres from the wrist, in the hand-landmark order.
constexpr double RelaxedHand[21][3] = {
    {0.00000, 0.00000, 0.00000},   {0.01167, 0.01072, 0.00500},  {0.03005, 0.03429, 0.02188},
    {0.03598, 0.04349, 0.02791},   {0.04786, 0.06271, 0.04030},  {0.02500, 0.05000, 0.00000},
    {0.02500, 0.06231, 0.00217},   {0.02500, 0.07364, 0.00745},  {0.02500, 0.08388, 0.01462},
    {0.00625, 0.05000, 0.00000},   {0.00625, 0.06223, 0.00260},  {0.00625, 0.07305, 0.00885},
    {0.00625, 0.08263, 0.01688},   {-0.01250, 0.05000, 0.00000}, {-0.01250, 0.06213, 0.00302},
    {-0.01250, 0.07249, 0.01001},  {-0.01250, 0.08117, 0.01901}, {-0.03125, 0.05000, 0.00000},
    {-0.03125, 0.06202, 0.00345},  {-0.03125, 0.07187, 0.01114}, {-0.03125, 0.07956, 0.02099},
};

bool WriteLandmarks(const QString &path)
{
    QByteArray text("{\"coordinates\": \"world\", \"landmarks\": [");
    for (const auto &point : RelaxedHand)
        text += (&point == RelaxedHand ? "[" : ", [") + QByteArray::number(point[0]) + ", "
            + QByteArray::number(point[1]) + ", " + QByteArray::number(point[2]) + "]";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text + "]}\n") > 0;
}

std::string GlRenderer()
{
    QOpenGLContext context;
    context.create();
    QOffscreenSurface surface;
    surface.create();
    context.makeCurrent(&surface);
    QOpenGLFunctions *gl = context.functions();
    const std::string text = std::string(reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER))) + ", "
        + reinterpret_cast<const char *>(gl->glGetString(GL_VERSION));
    context.doneCurrent();
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    // The heap as the program's own main holds it, so that the growth rows
    // measure growth, not what glibc keeps after the largest windows.
    HoldHeapForWindows();
    SetWindowFormatAsDefault();
    QApplication app(argc, argv);
    const QString handview = QStringLiteral(HANDVIEW_PROGRAM);
    const QString minimal = QStringLiteral(MINIMAL_PROGRAM);
    const QString floor = QStringLiteral(FLOOR_PROGRAM);
    const QString floorPicture = QStringLiteral(FLOOR_PICTURE_PROGRAM);
    std::vector<Row> rows;
    // Sections may be named on the command line; all run by default.
    const QStringList chosen = QCoreApplication::arguments().mid(1);
    if (chosen.value(0) == QLatin1String("child"))
        return RunChild(chosen.mid(1));
    const auto runs = [&chosen](const char *section) {
        return chosen.isEmpty() || chosen.contains(QLatin1String(section));
    };

    std::printf("GL: %s; %u cores\n\n", GlRenderer().c_str(), std::thread::hardware_concurrency());

    // Start-up and peak memory, against the minimal program and the floor,
    // run in turns.
    if (runs("startup")) {
        const StartFigures figures = StartInTurns({handview, minimal, floor}, 31);
        const auto &start = figures.startRuns;
        const auto &peak = figures.peakRuns;
        rows.push_back(InTurns("start-up to first frame on screen (31 runs in turns)", start[0], start[1], "ms",
                               "ratio <= 1.10", 1.10));
        rows.push_back(InTurns("start-up, against the floor", start[0], start[2], "ms", "ratio <= 1.01", 1.01));
        rows.push_back(InTurns("peak resident memory", peak[0], peak[1], "MiB", "ratio <= 1.10", 1.10));
        rows.push_back(InTurns("peak resident memory, against the floor", peak[0], peak[2], "MiB", "ratio <= 1.03",
                               1.03));
    }

    // A picture without a window, against the window's start-up to its first
    // frame on screen and against the picture's floor, the three in turns.
    if (runs("screenshot")) {
        XServer x;
        const QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("picture.png"));
        std::vector<double> window, shot, floorShot;
        for (int run = 0; run < 21; ++run) {
            QProcess process;
            window.push_back(StartAndWaitForFirstFrame(process, handview, x).firstFrameMs);
            Stop(process);
            // Each writes a new file: replacing one would add keeping its owner
            // and mode to the program's work alone.
            QFile::remove(picture);
            shot.push_back(PictureMs(handview, {QStringLiteral("--screenshot"), picture}));
            QFile::remove(picture);
            floorShot.push_back(PictureMs(floorPicture, {picture}));
        }
        rows.push_back(InTurns("--screenshot, exec to PNG written, against the picture's floor (21 runs in turns)",
                               shot, floorShot, "ms", "ratio <= 1.25", 1.25));
        rows.push_back(InTurns("--screenshot, exec to PNG written, against the window's start-up", shot, window,
                               "ms", "ratio <= 0.50", 0.50));
    }

    // Against the floors written apart from the project (bench/run.sh builds
    // them): a Qt window to its first frame, and a bare EGL program drawing
    // one lit quad into a PNG, with Mesa's shader cache warm and empty.
    if (runs("independent")) {
        const QString independent = QStringLiteral(INDEPENDENT_FLOOR);
        const StartFigures figures = StartInTurns({handview, floor, independent}, 21);
        rows.push_back(InTurns("start-up, against the project's floor (21 runs in turns)", figures.startRuns[0],
                               figures.startRuns[1], "ms", "ratio <= 1.03", 1.03));
        rows.push_back(InTurns("start-up, against the independent floor", figures.startRuns[0], figures.startRuns[2],
                               "ms", "ratio <= 1.03", 1.03));
        rows.push_back(InTurns("the project's floor's start-up, against the independent floor", figures.startRuns[1],
                               figures.startRuns[2], "ms", "-", std::numeric_limits<double>::infinity()));
        const QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("picture.png"));
        const QString bare = QStringLiteral(INDEPENDENT_PICTURE_FLOOR);
        for (const bool cacheEmpty : {false, true}) {
            std::vector<double> ours, theirs;
            for (int run = 0; run < 21; ++run) {
                QFile::remove(picture);
                ours.push_back(PictureMs(handview, {QStringLiteral("--screenshot"), picture}, {}, cacheEmpty));
                QFile::remove(picture);
                theirs.push_back(PictureMs(bare, {picture, QStringLiteral("draw")}, {}, cacheEmpty));
            }
            rows.push_back(InTurns(cacheEmpty ? "--screenshot, against the bare EGL program, shader cache empty "
                                                "(21 runs in turns)"
                                              : "--screenshot, against the bare EGL program, shader cache warm "
                                                "(21 runs in turns)",
                                   ours, theirs, "ms", cacheEmpty ? "ratio <= 1.30" : "ratio <= 1.10",
                                   cacheEmpty ? 1.30 : 1.10));
        }
    }

    // The scene file, which draws nothing, against a picture of the same
    // state, in turns; and its sizes, as .gltf and as .glb.
    if (runs("export")) {
        const QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("picture.png"));
        const QString binary = folder.filePath(QStringLiteral("hand.glb"));
        const QString embedded = folder.filePath(QStringLiteral("hand.gltf"));
        const QStringList state{QStringLiteral("--key-frame"), QStringLiteral("4"), QStringLiteral("--yaw"),
                                QStringLiteral("60"), QStringLiteral("--light"), QStringLiteral("40")};
        std::vector<double> scene, shot;
        for (int run = 0; run < 21; ++run) {
            // Each writes a new file, as in the picture's rows.
            QFile::remove(binary);
            scene.push_back(PictureMs(handview, QStringList{QStringLiteral("--export"), binary} + state));
            QFile::remove(picture);
            shot.push_back(PictureMs(handview, QStringList{QStringLiteral("--screenshot"), picture} + state));
        }
        if (PictureMs(handview, QStringList{QStringLiteral("--export"), embedded} + state) < 0) {
            std::fprintf(stderr, "export: the .gltf was not written\n");
            return EXIT_FAILURE;
        }
        rows.push_back(InTurns("--export to .glb, exec to written, against --screenshot of the same state (21 runs "
                               "in turns)",
                               scene, shot, "ms", "ratio <= 0.25", 0.25));
        for (const QString &file : {embedded, binary})
            rows.push_back({"--export, the file's size as ." + QFileInfo(file).suffix().toStdString(),
                            double(QFileInfo(file).size()) / 1024, -1, "KiB", "-", true});
    }

    // A picture in a pose read from a file, against the picture of the same
    // key frame without one; and the pose file and the motion written, each
    // against the scene file of the same state; each pair in turns.
    if (runs("pose")) {
        const QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("picture.png"));
        const QString pose = folder.filePath(QStringLiteral("pose.json"));
        const QString written = folder.filePath(QStringLiteral("written.json"));
        const QString scene = folder.filePath(QStringLiteral("hand.glb"));
        const QStringList state{QStringLiteral("--key-frame"), QStringLiteral("4"), QStringLiteral("--yaw"),
                                QStringLiteral("60")};
        if (PictureMs(handview, QStringList{QStringLiteral("--export"), pose} + state) < 0) {
            std::fprintf(stderr, "pose: the pose file was not written\n");
            return EXIT_FAILURE;
        }
        const QString motion = folder.filePath(QStringLiteral("hand.bvh"));
        std::vector<double> posed, plain, poseFile, sceneFile, motionFile, sceneAgain;
        for (int run = 0; run < 21; ++run) {
            QFile::remove(picture);
            posed.push_back(PictureMs(handview, QStringList{QStringLiteral("--screenshot"), picture,
                                                            QStringLiteral("--pose"), pose} + state));
            QFile::remove(picture);
            plain.push_back(PictureMs(handview, QStringList{QStringLiteral("--screenshot"), picture} + state));
            QFile::remove(written);
            poseFile.push_back(PictureMs(handview, QStringList{QStringLiteral("--export"), written} + state));
            QFile::remove(scene);
            sceneFile.push_back(PictureMs(handview, QStringList{QStringLiteral("--export"), scene} + state));
            QFile::remove(motion);
            motionFile.push_back(PictureMs(handview, QStringList{QStringLiteral("--export"), motion} + state));
            QFile::remove(scene);
            sceneAgain.push_back(PictureMs(handview, QStringList{QStringLiteral("--export"), scene} + state));
        }
        rows.push_back(InTurns("--screenshot --pose, exec to PNG written, against the same key frame without it "
                               "(21 runs in turns)",
                               posed, plain, "ms", "ratio <= 1.02", 1.02));
        rows.push_back(InTurns("--export to .json (the pose), against --export to .glb of the same state", poseFile,
                               sceneFile, "ms", "ratio <= 1.00", 1.00));
        rows.push_back(InTurns("--export to .bvh (the closing), against --export to .glb of the same state",
                               motionFile, sceneAgain, "ms", "ratio <= 1.00", 1.00));

        // A pose from landmarks: a tracker's 21 points of a relaxed right
        // hand, in metres from the wrist, fitted and written, against the
        // scene file of the pose they fit to.
        const QString landmarks = folder.filePath(QStringLiteral("landmarks.json"));
        const QString fitted = folder.filePath(QStringLiteral("fitted.json"));
        const QStringList fit{QStringLiteral("--landmarks"), landmarks, QStringLiteral("--export"), fitted};
        if (!WriteLandmarks(landmarks) || PictureMs(handview, fit) < 0) {
            std::fprintf(stderr, "pose: the landmarks were not fitted\n");
            return EXIT_FAILURE;
        }
        // Processes of some 5 ms: more pairs than the rows above to see past the machine's noise.
        std::vector<double> landmarksFile, fittedScene;
        for (int run = 0; run < 61; ++run) {
            QFile::remove(written);
            landmarksFile.push_back(PictureMs(handview, {QStringLiteral("--landmarks"), landmarks,
                                                         QStringLiteral("--export"), written}));
            QFile::remove(scene);
            fittedScene.push_back(PictureMs(handview, {QStringLiteral("--export"), scene, QStringLiteral("--pose"),
                                                       fitted}));
        }
        rows.push_back(InTurns("--landmarks to a pose file (.json), against --export to .glb of the pose fitted "
                               "(61 runs in turns)",
                               landmarksFile, fittedScene, "ms", "ratio <= 1.00", 1.00));
    }

    // A series pays the start-up once: 360 turntable frames at the start
    // size in one run, its start-up taken out, against the window's frame
    // at the same size measured in a process of its own, in turns; and the
    // whole run against 360 runs of one picture each.
    if (runs("series")) {
        std::vector<double> whole, frame, windowFrame;
        for (int run = 0; run < 11; ++run) {
            const SeriesRun series = PngSeries(handview, 360);
            whole.push_back(series.wholeMs);
            frame.push_back(FrameMs(series, 360));
            const std::vector<double> window = ChildFigures({"frames", "viewer", "474", "468"});
            if (window.size() != 2) {
                std::fprintf(stderr, "series: a child measured nothing\n");
                return EXIT_FAILURE;
            }
            windowFrame.push_back(window[0]);
        }
        rows.push_back(InTurns("series frame at 474 x 468, 360-frame turntable to PNG, against the window's frame "
                               "wall time, processes in turns",
                               frame, windowFrame, "ms", "ratio <= 1.10", 1.10));
        const QTemporaryDir folder;
        const QString one = folder.filePath(QStringLiteral("one.png"));
        double singles = 0;
        for (int yaw = 0; yaw < 360; ++yaw)
            singles += PictureMs(handview, {QStringLiteral("--screenshot"), one, QStringLiteral("--yaw"),
                                            QString::number(yaw)});
        const double seriesMs = Median(whole);
        rows.push_back({"360 runs of one picture each, against one run of the 360-frame turntable", singles, seriesMs,
                        "ms", "ratio >= 20", singles / seriesMs >= 20});
    }

    // What the series' syncs cost: 1,000 frames as written, against the same
    // with every sync returning at once (a preloaded library), per frame
    // with the start-up taken out, in turns.
    if (runs("sync")) {
        const QString noSync = QStringLiteral(NO_SYNC_LIBRARY);
        std::vector<double> synced, unsynced;
        for (int run = 0; run < 11; ++run) {
            synced.push_back(FrameMs(PngSeries(handview, 1000), 1000));
            unsynced.push_back(FrameMs(PngSeries(handview, 1000, noSync), 1000));
        }
        rows.push_back(InTurns("PNG series frame, 1,000 frames, against the same without syncs (11 runs in turns)",
                               synced, unsynced, "ms", "ratio <= 1.05", 1.05));
    }

    // A series frame should cost the same however long the series: per
    // frame of 100, 1,000 and 10,000 frames, start-up taken out, in turns.
    if (runs("lengths")) {
        constexpr int Lengths[] = {100, 1000, 10000};
        std::vector<double> perFrame[std::size(Lengths)];
        for (int run = 0; run < 5; ++run)
            for (std::size_t i = 0; i < std::size(Lengths); ++i)
                perFrame[i].push_back(FrameMs(PngSeries(handview, Lengths[i]), Lengths[i]));
        rows.push_back(InTurns("PNG series frame, 100 frames, against 1,000 frames (5 runs in turns)", perFrame[0],
                               perFrame[1], "ms", "-", std::numeric_limits<double>::infinity()));
        rows.push_back(InTurns("PNG series frame, 10,000 frames, against 1,000 frames", perFrame[2], perFrame[1], "ms",
                               "ratio <= 1.05", 1.05));
    }

    // The largest picture's peak memory, against the picture's floor at the
    // same size, in turns. What the floor holds: GL's colour and depth
    // buffers and the one copy read back.
    if (runs("large-picture")) {
        const QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("large.png"));
        const QString size = QStringLiteral("16384x16384");
        std::vector<double> ours, floorPeak;
        for (int run = 0; run < 5; ++run) {
            ours.push_back(PicturePeakMiB(handview, {QStringLiteral("--size"), size, QStringLiteral("--screenshot"),
                                                     picture}));
            floorPeak.push_back(PicturePeakMiB(floorPicture, {picture, size}));
        }
        rows.push_back(InTurns("peak resident memory of a 16384 x 16384 picture, against the picture's floor "
                               "(5 runs in turns)",
                               ours, floorPeak, "MiB", "ratio <= 1.05", 1.05));
    }

    // The animations' sizes against what the reference tools make of the
    // same frames losslessly: gifsicle -O3 re-optimising the cycle's own
    // GIF, and img2webp from the turntable's frames written as PNGs. Sizes
    // do not vary from run to run: one run each.
    if (runs("animations")) {
        const QTemporaryDir folder;
        for (const QSize size : {QSize(474, 468), QSize(237, 234)}) {
            const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            const QString ours = folder.filePath(QStringLiteral("cycle-%1.gif").arg(at));
            const QString optimised = folder.filePath(QStringLiteral("cycle-%1-O3.gif").arg(at));
            if (PictureMs(handview, {QStringLiteral("--cycle"), QStringLiteral("--size"), at,
                                     QStringLiteral("--screenshot"), ours}) < 0
                || !RunTool(QStringLiteral("gifsicle"), {QStringLiteral("-O3"), ours, QStringLiteral("-o"), optimised}))
                return EXIT_FAILURE;
            rows.push_back(SizeRow("GIF of the cycle at " + std::to_string(size.width()) + " x "
                                       + std::to_string(size.height()) + ", against gifsicle -O3 of its frames",
                                   ours, optimised, 0.98));
        }
        const QString turntable = QStringLiteral("0:360:1");
        const QString ours = folder.filePath(QStringLiteral("turntable.webp"));
        const QString reference = folder.filePath(QStringLiteral("turntable-img2webp.webp"));
        QStringList frames{QStringLiteral("-lossless"), QStringLiteral("-m"), QStringLiteral("6"),
                           QStringLiteral("-q"),        QStringLiteral("100"), QStringLiteral("-d"),
                           QStringLiteral("100")};
        for (int frame = 1; frame <= 360; ++frame)
            frames.push_back(folder.filePath(QStringLiteral("turn-%1.png").arg(frame, 3, 10, QLatin1Char('0'))));
        // The time from exec to the file written, one run each: a run takes
        // minutes at libwebp's slowest method.
        const double oursMs = PictureMs(handview, {QStringLiteral("--yaw"), turntable, QStringLiteral("--screenshot"), ours});
        if (oursMs < 0
            || PictureMs(handview, {QStringLiteral("--yaw"), turntable, QStringLiteral("--screenshot"),
                                    folder.filePath(QStringLiteral("turn-%03d.png"))})
                < 0)
            return EXIT_FAILURE;
        QElapsedTimer clock;
        clock.start();
        if (!RunTool(QStringLiteral("img2webp"), frames + QStringList{QStringLiteral("-o"), reference}))
            return EXIT_FAILURE;
        const double theirsMs = double(clock.nsecsElapsed()) / 1e6;
        rows.push_back(SizeRow("lossless WebP of the 360-frame turntable, against img2webp -lossless -m 6 -q 100 of "
                               "its frames",
                               ours, reference));
        rows.push_back({"lossless WebP of the 360-frame turntable, exec to file, against img2webp's run (one each)",
                        oursMs, theirsMs, "ms", "ratio <= 1.50", oursMs <= 1.5 * theirsMs});
    }

    // The GIF coder's time: a turntable (every frame changes much) and the
    // cycle (the frame before taken away where it turns back), exec to the
    // file written, in turns against the same frames as numbered PNGs, and
    // against an earlier build of the program where HANDVIEW_EARLIER names
    // one (its coder is what the row sets the program's against).
    if (runs("gif")) {
        const QTemporaryDir folder;
        const QString earlier = qEnvironmentVariable("HANDVIEW_EARLIER");
        const std::vector<std::pair<const char *, QStringList>> series{
            {"the 360-frame turntable", {QStringLiteral("--yaw"), QStringLiteral("0:360:1")}},
            {"the cycle", {QStringLiteral("--cycle")}}};
        for (const auto &[name, options] : series) {
            std::vector<double> gif, png, before;
            for (int run = 0; run < 11; ++run) {
                const QString file = folder.filePath(QStringLiteral("series-%1.gif").arg(run));
                gif.push_back(PictureMs(handview, options + QStringList{QStringLiteral("--screenshot"), file}));
                png.push_back(PictureMs(handview, options + QStringList{QStringLiteral("--screenshot"),
                                                                      folder.filePath(QStringLiteral("%1-%03d.png").arg(run))}));
                if (!earlier.isEmpty())
                    before.push_back(PictureMs(earlier, options + QStringList{QStringLiteral("--screenshot"), file}));
            }
            if (std::find(gif.begin(), gif.end(), -1.0) != gif.end()
                || std::find(before.begin(), before.end(), -1.0) != before.end())
                return EXIT_FAILURE;
            rows.push_back(InTurns(std::string("GIF of ") + name + ", exec to file, against its frames as numbered PNG "
                                   "(11 runs in turns)", gif, png, "ms", "-", 1e9));
            if (!earlier.isEmpty())
                rows.push_back(InTurns(std::string("GIF of ") + name + ", exec to file, against the earlier build's "
                                       "(11 runs in turns)", gif, before, "ms", "ratio <= 1.05", 1.05));
        }
    }

    // Peak memory of a large window, against the floor at the same size.
    // Both take Qt's -geometry, so the first frame is already at that size.
    // What the viewer may add is its back buffer: 4 bytes of colour and 2 of
    // depth a pixel.
    if (runs("large")) {
        for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
            const QString geometry = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            const StartFigures figures = StartInTurns({handview, floor}, 5, {QStringLiteral("-geometry"), geometry});
            const double backBuffer = double(size.width()) * size.height() * 6 / (1024 * 1024);
            const double added = figures.peakMiB[0] - figures.peakMiB[1];
            rows.push_back({"peak resident memory at " + std::to_string(size.width()) + " x " +
                                std::to_string(size.height()) + ", against the floor",
                            figures.peakMiB[0], figures.peakMiB[1], "MiB",
                            "added <= back buffer, " + Format(backBuffer, "MiB"), added <= backBuffer * 1.02});
        }
    }

    // Idle: the real program, open and not cycling.
    if (runs("idle")) {
        XServer x;
        QProcess process;
        const Started started = StartAndWaitForFirstFrame(process, handview, x);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double cpu0 = CpuMsOf(started.pid);
        const long wakeUps0 = WakeUpsOf(started.pid);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double cpuPercent = (CpuMsOf(started.pid) - cpu0) / 10000.0 * 100;
        const double wakeUps = double(WakeUpsOf(started.pid) - wakeUps0) / 10.0;
        Stop(process);
        rows.push_back({"idle CPU over 10 s", cpuPercent, -1, "%", "0.0 %", cpuPercent < 0.05});
        rows.push_back({"idle wake-ups", wakeUps, -1, "/s", "<= 1 /s", wakeUps <= 1});
    }

    // The window keeps answering its window manager while it copies and
    // saves the view: the longest answer to pings from the key on, against
    // the same with nothing asked; and what a copy costs the main thread.
    if (runs("keeping")) {
        const KeepingFigures figures = MeasureKeeping(handview, 22);
        if (figures.copyMs.empty()) {
            std::fprintf(stderr, "keeping: the window was not found\n");
            return EXIT_FAILURE;
        }
        const double idle = Median(figures.idleMs);
        const double copy = Median(figures.copyMs);
        const double save = Median(figures.saveMs);
        const double copyCpu = Median(figures.copyCpuMs);
        const double saveCpu = Median(figures.saveCpuMs);
        rows.push_back({"longest answer to a ping in the 300 ms after Ctrl+C, against 300 ms idle (22 runs)", copy,
                        idle, "ms", "<= 5 ms", copy <= 5});
        rows.push_back({"longest answer to a ping in the 500 ms after the save dialog's Return, against 300 ms idle "
                        "(11 runs)",
                        save, idle, "ms", "<= 5 ms", save <= 5});
        rows.push_back({"main thread CPU for a Ctrl+C, key to clipboard", copyCpu, -1, "ms", "<= 10 ms",
                        copyCpu <= 10});
        rows.push_back({"main thread CPU for a save, the dialog's Return to the file written", saveCpu, -1, "ms", "-",
                        true});
    }

    // Frame cost, ours against a clear-and-present frame of the same size,
    // and against the floor.
    if (runs("frames")) {
        Viewer viewer = OpenViewer();
        ClearWidget clear;
        ShowBaseline(clear);
        FloorWidget floorWidget;
        ShowBaseline(floorWidget);
        for (const QSize size : {QSize(474, 468), QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160)}) {
            const int frames = size.width() > 2000 ? 40 : 200;
            const FrameCost ours = MeasureViewerFrames(viewer, size, frames);
            const FrameCost base = MeasureBaselineFrames(clear, size, frames);
            const FrameCost floorCost = MeasureBaselineFrames(floorWidget, size, frames);
            const std::string at = std::to_string(size.width()) + " x " + std::to_string(size.height());
            const double goal = size == QSize(474, 468) ? 1.25 : size == QSize(1920, 1080) ? 1.10 : 0;
            char goalText[32] = "-";
            if (goal > 0)
                std::snprintf(goalText, sizeof goalText, "ratio <= %.2f", goal);
            rows.push_back({"frame CPU at " + at, ours.cpuMs, base.cpuMs, "ms", goalText,
                            goal == 0 || ours.cpuMs / base.cpuMs <= goal});
            rows.push_back({"frame wall time at " + at, ours.wallMs, base.wallMs, "ms", goalText,
                            goal == 0 || ours.wallMs / base.wallMs <= goal});
            rows.push_back({"frame CPU at " + at + ", against the floor", ours.cpuMs, floorCost.cpuMs, "ms",
                            "ratio <= 1.05", ours.cpuMs / floorCost.cpuMs <= 1.05});
            rows.push_back({"frame wall time at " + at + ", against the floor", ours.wallMs, floorCost.wallMs,
                            "ms", "ratio <= 1.05", ours.wallMs / floorCost.wallMs <= 1.05});
        }
    }

    // Cycling: ten seconds of ticks on the viewer's own timer, and as long
    // of the floor cycling on a timer of the same kind and interval.
    if (runs("cycling")) {
        FrameCost clearFrame;
        {
            ClearWidget clear;
            ShowBaseline(clear);
            clearFrame = MeasureBaselineFrames(clear, QSize(474, 468), 200);
        }
        const double floorPerFrame = FloorCyclingCpuPerFrame(10000);
        const Cycling cycling = ViewerCycling(10000);
        const std::vector<double> &at = cycling.presentedAt;
        if (at.size() < 2) {
            std::fprintf(stderr, "cycling: %zu frames presented in 10 s\n", at.size());
            return EXIT_FAILURE;
        }
        const double period = (at.back() - at.front()) / double(at.size() - 1);
        const double perFrame = cycling.cpuPerFrame;
        rows.push_back({"cycling CPU per frame", perFrame, clearFrame.cpuMs, "ms", "ratio <= 1.25",
                        perFrame / clearFrame.cpuMs <= 1.25});
        rows.push_back({"cycling CPU per frame, against the floor cycling on the same timer", perFrame, floorPerFrame,
                        "ms", "ratio <= 1.05", perFrame / floorPerFrame <= 1.05});
        rows.push_back({"cycling mean tick period", period, 100, "ms", "ratio within 1.02",
                        std::abs(period / 100 - 1) <= 0.02});
    }

    // The joints: a labelled picture against the same picture without
    // them, and the window's frame with the joints shown against its frame
    // without, each in a process of its own, in turns.
    if (runs("joints")) {
        const QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("picture.png"));
        const QStringList state{QStringLiteral("--screenshot"), picture, QStringLiteral("--key-frame"),
                                QStringLiteral("5"), QStringLiteral("--yaw"), QStringLiteral("20")};
        std::vector<double> labelled, plain;
        for (int run = 0; run < 21; ++run) {
            QFile::remove(picture);
            labelled.push_back(PictureMs(handview, state + QStringList{QStringLiteral("--labels")}));
            QFile::remove(picture);
            plain.push_back(PictureMs(handview, state));
        }
        rows.push_back(InTurns("--screenshot --labels, exec to PNG written, against the same picture without them "
                               "(21 runs in turns)",
                               labelled, plain, "ms", "ratio <= 1.15", 1.15));
        std::vector<double> wall, plainWall, cpu, plainCpu;
        for (int turn = 0; turn < 9; ++turn) {
            const QStringList at{QStringLiteral("474"), QStringLiteral("468")};
            const std::vector<double> ours = ChildFigures(QStringList{"frames", "viewer-joints"} + at);
            const std::vector<double> base = ChildFigures(QStringList{"frames", "viewer"} + at);
            if (ours.size() != 2 || base.size() != 2) {
                std::fprintf(stderr, "joints: a child measured nothing\n");
                return EXIT_FAILURE;
            }
            wall.push_back(ours[0]);
            cpu.push_back(ours[1]);
            plainWall.push_back(base[0]);
            plainCpu.push_back(base[1]);
        }
        rows.push_back(InTurns("frame wall time at 474 x 468 with the joints shown, against without, processes in "
                               "turns",
                               wall, plainWall, "ms", "ratio <= 1.05", 1.05));
        rows.push_back(InTurns("frame CPU at 474 x 468 with the joints shown, against without, processes in turns",
                               cpu, plainCpu, "ms", "ratio <= 1.05", 1.05));
    }

    // The rows that decide the present and cycling, each program in a
    // process of its own, started in turns with the floor.
    if (runs("turns")) {
        std::vector<double> wall, floorWall, cpu, floorCpu, cycling, floorCycling;
        for (int turn = 0; turn < 9; ++turn) {
            const QStringList at{QStringLiteral("1920"), QStringLiteral("1080")};
            const std::vector<double> ours = ChildFigures(QStringList{"frames", "viewer"} + at);
            const std::vector<double> base = ChildFigures(QStringList{"frames", "floor"} + at);
            if (ours.size() != 2 || base.size() != 2) {
                std::fprintf(stderr, "turns: a child measured nothing\n");
                return EXIT_FAILURE;
            }
            wall.push_back(ours[0]);
            cpu.push_back(ours[1]);
            floorWall.push_back(base[0]);
            floorCpu.push_back(base[1]);
        }
        for (int turn = 0; turn < 5; ++turn) {
            const std::vector<double> ours = ChildFigures({"cycling", "viewer"});
            const std::vector<double> base = ChildFigures({"cycling", "floor"});
            if (ours.size() != 1 || base.size() != 1) {
                std::fprintf(stderr, "turns: a child measured nothing\n");
                return EXIT_FAILURE;
            }
            cycling.push_back(ours[0]);
            floorCycling.push_back(base[0]);
        }
        rows.push_back(InTurns("frame wall time at 1920 x 1080, against the floor, processes in turns", wall,
                               floorWall, "ms", "ratio <= 1.03", 1.03));
        rows.push_back(InTurns("frame CPU at 1920 x 1080, against the floor, processes in turns", cpu, floorCpu, "ms",
                               "ratio <= 1.05", 1.05));
        rows.push_back(InTurns("cycling CPU per frame, against the floor cycling, processes in turns", cycling,
                               floorCycling, "ms", "ratio <= 1.05", 1.05));
    }

    // A fixed run of frames at the start size, for a profiler to look at.
    if (chosen.contains(QLatin1String("profile"))) {
        Viewer viewer = OpenViewer();
        RunEventsFor(300);
        for (int i = 0; i < 300; ++i)
            viewer.window->Surface().PaintNow();
    }

    // Memory over many frames. Resident memory saw-tooths as the libraries'
    // caches fill and are trimmed, so the figure is the trend: the
    // least-squares slope of a sample every 1,000 frames, over 99,000 frames.
    if (runs("memory")) {
        Viewer viewer = OpenViewer(false);
        RunEventsFor(300);
        std::vector<double> frames, resident;
        for (int i = 1; i <= 100000; ++i) {
            viewer.window->Surface().PaintNow();
            // As in the running program, the event loop passes between frames;
            // only then does Qt compact its list of posted events.
            QCoreApplication::processEvents();
            if (i % 1000 == 0) {
                frames.push_back(i);
                resident.push_back(double(ResidentKiB(QCoreApplication::applicationPid())));
            }
        }
        const double n = double(frames.size());
        double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            sumX += frames[i];
            sumY += resident[i];
            sumXY += frames[i] * resident[i];
            sumXX += frames[i] * frames[i];
        }
        const double slope = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
        const double trend = slope * 99000;
        rows.push_back({"resident growth trend, 1,000 to 100,000 frames", trend, -1, "KiB", "< 64 KiB",
                        trend < 64});
        const auto [low, high] = std::minmax_element(resident.begin(), resident.end());
        rows.push_back({"resident after 100,000 minus after 1,000 frames", resident.back() - resident.front(), -1,
                        "KiB", "- (saw-tooth of " + Format(*high - *low, "KiB") + ")", true});
    }

    PrintTable(rows);
    return 0;
}
