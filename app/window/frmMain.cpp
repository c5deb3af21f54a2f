#include "frmMain.h"

#include "AccessibleRoles.h"
#include "Announcer.h"
#include "BuildSettings.h"
#include "CommandButton.h"
#include "ControlLayout.h"
#include "ErrorReport.h"
#include "FingerWords.h"
#include "IntervalTimer.h"
#include "PoseFile.h"
#include "WindowIcon.h"
#include "WindowTexts.h"
#include "anim/KeyFrames.h"
#include "model/JointLabels.h"
#include "scene/Scene.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>

namespace {


// The width a caption may take: the button's, less a margin on each side.
int CaptionRoom(const QPushButton *button)
{
    constexpr int Margin = 8;
    return button->width() - Margin;
}

// The buttons' sizes are fixed: one caption size for all of them, the
// largest at which every caption fits its button. Measured on the button
// itself, at its screen's font resolution (which QT_FONT_DPI may set apart
// from its scale). Few sizes are measured, since every size measured is a
// font loaded.
void FitCaptions(std::initializer_list<QPushButton *> buttons)
{
    // At a high font resolution a point is many pixels: the floor only
    // keeps the search finite.
    constexpr qreal Smallest = 0.5;
    QFont font = (*buttons.begin())->font();
    const auto advance = [](const QFont &candidate, const QPushButton *button) {
        return QFontMetrics(candidate, button).horizontalAdvance(button->text());
    };
    const auto fitsAll = [&buttons, &advance](const QFont &candidate) {
        return std::all_of(buttons.begin(), buttons.end(), [&](const QPushButton *button) {
            return advance(candidate, button) <= CaptionRoom(button);
        });
    };
    if (fitsAll(font))
        return;
    qreal fitting = font.pointSizeF();
    for (const QPushButton *button : buttons)
        fitting = std::min(fitting, font.pointSizeF() * CaptionRoom(button) / advance(font, button));
    font.setPointSizeF(std::max(Smallest, std::floor(2 * fitting) / 2));
    while (font.pointSizeF() > Smallest && !fitsAll(font))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (QPushButton *button : buttons)
        button->setFont(font);
}

// The logical size a window keeps once shown: Qt sizes it in whole device
// pixels and reads its size back from them. A window that Qt resizes right
// after showing it (474 logical pixels at a scale of 0.75 are 356 device
// pixels, read back as 475) Qt 6.4 composes all black until its device size
// changes.
QSize SizeKeptOnScreen(QSize logical, qreal ratio)
{
    if (!(ratio > 0.0) || !std::isfinite(ratio))
        return logical;
    const QSize device = (QSizeF(logical) * ratio).toSize();
    return (QSizeF(device) / ratio).toSize();
}

} // namespace

using State = Lifecycle::State;

frmMain::frmMain(AnimationState &animation, const StartState &start, const std::optional<DigitBends> &bends)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_animation(animation),
      m_start(start),
      m_startBends(bends),
      m_reporter(*this)
{
    TellAccessibleRoles();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral(HANDVIEW_CAPTION));
    setWindowIcon(WindowIcon());

    m_surface = new GlSurface(m_reporter, this);
    m_surface->setGeometry(QRect(QPoint(0, 0), ControlLayout::ClientAreaAtCreation));
    CreateControls();
    m_export = std::make_unique<ViewExport>(*m_surface, *m_announcer);
    WireEvents();
    CreateWindowActions();
    CreateJointActions();

    QRect client(QPoint(0, 0), SizeKeptOnScreen(ControlLayout::ClientAreaAtCreation, devicePixelRatioF()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        client.moveCenter(screen->availableGeometry().center());
    setGeometry(client);
}

frmMain::~frmMain() = default;

void frmMain::CreateControls()
{
    cmdAdvance = CreateButton("cmdAdvance", Text::AdvanceCaption, ControlLayout::Advance);
    cmdRetreat = CreateButton("cmdRetreat", Text::RetreatCaption, ControlLayout::Retreat);
    cmdCycle = CreateButton("cmdCycle", Text::CycleCaption, ControlLayout::Cycle);
    // Pressed in while cycling, and said so to assistive technology.
    cmdCycle->setCheckable(true);
    FitCaptions({cmdAdvance, cmdRetreat, cmdCycle});
    sliderYaw = CreateSlider("sliderYaw", Text::YawName, Qt::Horizontal, ControlLayout::Yaw);
    sliderPitch = CreateSlider("sliderPitch", Text::PitchName, Qt::Vertical, ControlLayout::Pitch);
    // The pitch is the window's to give: the load leaves it as it is.
    sliderPitch->setValue(m_start.pitch);
    m_announcer = new Announcer(m_surface);
    Timer1 = new IntervalTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    setTabOrder(cmdAdvance, cmdRetreat);
    setTabOrder(cmdRetreat, cmdCycle);
    setTabOrder(cmdCycle, sliderYaw);
    setTabOrder(sliderYaw, sliderPitch);
    cmdAdvance->setFocus();
}

// Controls are the window's children beside the surface, made after it so
// that they lie on the drawing, which fills the window: a screen reader
// finds them in the frame next to the canvas, in their tab order.
QPushButton *frmMain::CreateButton(const char *name, const char *caption, const QRect &geometry)
{
    auto *button = new CommandButton(QString::fromLatin1(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    return button;
}

QSlider *frmMain::CreateSlider(const char *name, const char *spokenName, Qt::Orientation orientation,
                               const QRect &geometry)
{
    auto *slider = new QSlider(orientation, this);
    slider->setObjectName(QString::fromLatin1(name));
    // A slider has no caption: this is what a screen reader calls it.
    slider->setAccessibleName(QString::fromLatin1(spokenName));
    slider->setGeometry(geometry);
    slider->setRange(0, SliderMaximum);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    // Its value is the control's default, the range's start, until the load
    // puts the yaw at its start.
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

void frmMain::WireEvents()
{
    connect(m_surface, &GlSurface::contextReady, this, &frmMain::LoadWithContext);
    connect(m_surface, &GlSurface::lightMoveAsked, this, &frmMain::MoveLight);
    connect(&m_reporter, &ErrorReporter::opened, m_surface, &GlSurface::HoldFrames);
    connect(&m_reporter, &ErrorReporter::closed, m_surface, &GlSurface::ResumeFrames);
    connect(&m_reporter, &ErrorReporter::ended, this, &frmMain::EndProgram);
    // The sliders have no handlers: the next frame shows their values.
    connect(sliderYaw, &QSlider::valueChanged, this, &frmMain::PushState);
    connect(sliderPitch, &QSlider::valueChanged, this, &frmMain::PushState);
    // Presses on the drawing are the window's to handle, as the key is.
    m_surface->installEventFilter(this);
    connect(new QShortcut(QKeySequence(QString::fromLatin1(Text::MoveLightKey)), this), &QShortcut::activated,
            this, &frmMain::MoveLight);
    connect(m_surface, &GlSurface::describeAsked, this, &frmMain::TellDrawing);
    connect(new QShortcut(QKeySequence(QString::fromLatin1(Text::DescribeKey)), this), &QShortcut::activated,
            this, &frmMain::TellDrawing);
    connect(m_surface, &GlSurface::fingersAsked, this, &frmMain::TellFingers);
    connect(new QShortcut(QKeySequence(QString::fromLatin1(Text::DescribeFingersKey)), this),
            &QShortcut::activated, this, &frmMain::TellFingers);
    // A step refused at either end draws nothing, but says so: silence
    // would leave a listener unsure whether the key was taken at all.
    connect(cmdAdvance, &QPushButton::clicked, this,
            m_reporter.Handled([this] { StepKeyFrame(StepForward, Text::NoKeyFrameAfter); }));
    connect(cmdRetreat, &QPushButton::clicked, this,
            m_reporter.Handled([this] { StepKeyFrame(StepBack, Text::NoKeyFrameBefore); }));
    // Toggled by a click, a key or assistive technology's toggle action. The
    // ticks are not told one by one, ten a second: the start and the stop are.
    connect(cmdCycle, &QPushButton::toggled, this, m_reporter.Handled([this] {
        Timer1->SetInterval(ToggleCycling(Timer1->Interval(), m_animation));
        const bool cycling = Timer1->Interval() != 0;
        const QSignalBlocker shownOnly(cmdCycle);
        cmdCycle->setChecked(cycling);
        if (cycling)
            m_announcer->Announce(QString::fromLatin1(Text::CycleStarted));
        else
            AnnounceKeyFrame(Text::CycleStopped);
    }));
    connect(Timer1, &IntervalTimer::Timer, this, m_reporter.Handled([this] {
        // Ticks that fall due while a report is open are dropped.
        if (!m_surface->TakesTick())
            return;
        CyclingStep(m_animation);
        m_bends.reset();
        PushState();
        m_surface->PaintNow();
    }));
}

void frmMain::CreateWindowActions()
{
    struct WindowAction {
        const char *name;
        std::span<const char *const> keys;
        void (*run)(frmMain &window);
    };
    // The view kept as --screenshot keeps it; the window closed as its close
    // box closes it, the same unload and the same end.
    static constexpr WindowAction Actions[] = {
        {Text::SaveAction, Text::SaveKeys, [](frmMain &window) { window.m_export->Save(); }},
        {Text::CopyAction, Text::CopyKeys, [](frmMain &window) { window.m_export->Copy(); }},
        {Text::CopyPoseAction, Text::CopyPoseKeys, [](frmMain &window) { window.CopyPose(); }},
        {Text::CloseAction, Text::CloseKeys, [](frmMain &window) { window.close(); }},
    };
    for (const WindowAction &row : Actions) {
        auto *action = new QAction(QString::fromLatin1(row.name), this);
        QList<QKeySequence> keys;
        for (const char *key : row.keys)
            keys << QKeySequence(QString::fromLatin1(key));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        addAction(action);
    }
}

void frmMain::CopyPose()
{
    const FrameInput &shown = m_surface->Shown();
    const QByteArray pose = PoseText(shown.Bends ? *shown.Bends : BendsOf(shown.CurrentKeyFrame));
    QGuiApplication::clipboard()->setText(QString::fromLatin1(pose));
    m_announcer->Announce(QString::fromLatin1(Text::PoseCopied));
}

void frmMain::MoveLight()
{
    m_reporter.Run([this] {
        AdvanceLight(m_animation);
        PushState();
        m_surface->PaintNow();
        m_announcer->Announce(QString::fromLatin1(Text::LightMoved).arg(m_animation.LightAngle));
    });
}

void frmMain::CreateJointActions()
{
    const auto checkable = [this](const char *name, const char *key) {
        auto *action = new QAction(QString::fromLatin1(name), m_surface);
        action->setCheckable(true);
        action->setShortcut(QKeySequence(QString::fromLatin1(key)));
        // From anywhere in the window, as the drawing's other keys.
        action->setShortcutContext(Qt::WindowShortcut);
        m_surface->addAction(action);
        return action;
    };
    m_showJoints = checkable(Text::JointsAction, Text::JointsKey);
    m_labelJoints = checkable(Text::LabelsAction, Text::LabelsKey);
    m_fontWait.setInterval(5);
    connect(&m_fontWait, &QTimer::timeout, this, &frmMain::LabelsWhenFontRead);
    connect(m_showJoints, &QAction::toggled, this, &frmMain::ShowJoints);
    connect(m_labelJoints, &QAction::toggled, this, &frmMain::LabelJoints);
    connect(m_surface, &GlSurface::jointsAsked, m_showJoints, &QAction::toggle);
    connect(m_surface, &GlSurface::labelsAsked, m_labelJoints, &QAction::toggle);
}

void frmMain::ShowJoints(bool shown)
{
    m_reporter.Run([this, shown] {
        // Shown, the joints may be labelled next: the font is read off this thread.
        if (shown)
            model::LoadLabelFontAhead();
        // Hidden, the joints take their labels with them.
        if (!shown) {
            const QSignalBlocker quietly(m_labelJoints);
            m_labelJoints->setChecked(false);
        }
        PushState();
        m_surface->PaintNow();
        m_announcer->Announce(QString::fromLatin1(shown ? Text::JointsShown : Text::JointsHidden));
    });
}

// Labels go with the joints shown: asked without them, it is told so and
// nothing changes.
void frmMain::LabelJoints(bool labelled)
{
    m_reporter.Run([this, labelled] {
        if (labelled && !m_showJoints->isChecked()) {
            const QSignalBlocker quietly(m_labelJoints);
            m_labelJoints->setChecked(false);
            m_announcer->Announce(QString::fromLatin1(Text::NoJointsToLabel));
            return;
        }
        PushState();
        m_surface->PaintNow();
        m_announcer->Announce(QString::fromLatin1(labelled ? Text::LabelsShown : Text::LabelsHidden));
    });
}

// What the frame on screen shows, as its description says it: a step of
// the light or a slider moved since is not told before it is drawn.
void frmMain::TellDrawing()
{
    m_announcer->Announce(m_surface->accessibleDescription());
}

// Each finger of the frame on screen, as TellDrawing tells the drawing.
void frmMain::TellFingers()
{
    m_announcer->Announce(DescribeFingers(m_surface->Shown()));
}

// Moves the light for any button pressed on the drawing where no control
// lies: a press on a control goes to the control, and what it passes on (a
// right click on a push button) to the window, never to the drawing
// beneath. The second press of a double click comes as a double click.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_surface || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
        return QWidget::eventFilter(watched, event);
    MoveLight();
    return true;
}

void frmMain::StepKeyFrame(bool (*step)(AnimationState &), const char *refused)
{
    if (!step(m_animation)) {
        AnnounceKeyFrame(refused);
        return;
    }
    m_bends.reset();
    PushState();
    m_surface->PaintNow();
    AnnounceKeyFrame(Text::KeyFrameShown);
}

void frmMain::AnnounceKeyFrame(const char *text)
{
    m_announcer->Announce(QString::fromLatin1(text).arg(m_animation.CurrentKeyFrame + 1).arg(KeyFrameCount));
}

void frmMain::PushState()
{
    const JointView joints = !m_showJoints || !m_showJoints->isChecked() ? JointView::Hidden
        : m_labelJoints->isChecked() && LabelsCanBeSet()                ? JointView::Labelled
                                                                        : JointView::Shown;
    m_surface->SetFrame({m_animation.CurrentKeyFrame, double(m_animation.LightAngle), double(sliderYaw->value()),
                         double(sliderPitch->value()), joints, m_bends});
}

// The frames show labels only once their font is read: until then they
// show the joints alone, and the font's end is looked for every few
// milliseconds, so that no frame waits on its files.
bool frmMain::LabelsCanBeSet()
{
    if (model::LabelFontReady())
        return true;
    model::LoadLabelFontAhead();
    if (!m_fontWait.isActive())
        m_fontWait.start();
    return false;
}

void frmMain::LabelsWhenFontRead()
{
    if (!model::LabelFontReady())
        return;
    m_fontWait.stop();
    PushState();
    m_surface->PaintNow();
}

bool frmMain::Enter(State state)
{
    if (!m_life.Enter(state))
        return false;
    m_surface->SetRunning(state == State::Running);
    return true;
}

bool frmMain::Load()
{
    try {
        m_animation.LightAngle = m_start.lightAngle;
        PushState();
        if (const Failure fatal = m_surface->SetupPixelFormat()) {
            FatalError(*fatal);
            return false;
        }
        Enter(State::AwaitingContext);
    } catch (const ProgramError &error) {
        Enter(State::Running);
        m_reporter.Report(error.record(), Phase::Initialization);
        m_reporter.ShowPendingReports();
    }
    return true;
}

// Runs the load steps that need the GL context, inside Qt's GL callback.
void frmMain::LoadWithContext()
{
    // The window manager is told, too, how large the window can be drawn.
    setMaximumSize(m_surface->LargestSurface());
    if (!Enter(State::Starting))
        return;
    int yaw = sliderYaw->value();
    bool loaded = false;
    try {
        if (const Failure fatal = m_surface->CreateRenderContext()) {
            FatalError(*fatal);
            return;
        }
        m_surface->LoadScene(m_start, m_animation.CurrentKeyFrame, yaw);
        loaded = true;
    } catch (const ProgramError &error) {
        m_reporter.Report(error.record(), Phase::Initialization);
    }
    // A pose of its own given at the start is shown once the load is whole.
    if (loaded)
        m_bends = m_startBends;
    // The start pose stays, whether or not a later step failed.
    sliderYaw->setValue(yaw);
    PushState();
    // The load sequence's own frame, once every step has run: the gate
    // draws it as running starts.
    if (loaded)
        m_surface->OweLoadFrame();
    Enter(State::Running);
}

void frmMain::FatalError(const std::string &message)
{
    const bool inGlCallback = m_life.Now() == State::Starting;
    m_exitStatus = EXIT_FAILURE;
    Enter(State::Ending);
    if (!inGlCallback) {
        ShowFatalError(message);
        EndProgram(EXIT_FAILURE);
        return;
    }
    // No box inside Qt's GL callbacks: the end comes once the callback is
    // over, and nothing is drawn until then.
    QMetaObject::invokeMethod(
        this,
        [this, text = message] {
            ShowFatalError(text);
            EndProgram(EXIT_FAILURE);
        },
        Qt::QueuedConnection);
}

void frmMain::EndProgram(int status)
{
    m_exitStatus = status;
    Enter(State::Ending);
    close();
    // Outside any event loop (a load step failing before exec), exit() would
    // end nothing now and would mark the thread to quit, so that the next
    // loop, the application's or a wait's, returned at once. The status
    // reaches main through ExitStatus instead.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(status);
}

void frmMain::Unload()
{
    Timer1->SetInterval(0);
    m_surface->ReleaseRenderContext();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Any client may ask X for a window larger than GL can draw: it goes back
    // within the largest surface, and the surface never exceeds it. The
    // resize back comes as a resize event of its own, which does the rest.
    const QSize largest = m_surface->LargestSurface();
    if (width() > largest.width() || height() > largest.height()) {
        resize(size().boundedTo(largest));
        return;
    }
    // Qt stops showing a GL widget once it has been given an empty size, so
    // the surface keeps one pixel at least.
    m_surface->ResizeTo(size().expandedTo(QSize(1, 1)).boundedTo(largest));
    // As a handler shows them: the resize's own reports, once it is done.
    m_reporter.ShowPendingReports();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The unload handler runs once, and never refuses the close.
    if (Enter(State::Unloaded))
        m_reporter.Handle([this] { Unload(); });
    event->accept();
}
