#include "frmMain.h"

#include "BuildSettings.h"
#include "ErrorReport.h"
#include "IntervalTimer.h"
#include "QtRenderPlatform.h"
#include "anim/KeyFrames.h"
#include "gl/PixelFormat.h"
#include "gl/RenderContext.h"
#include "model/Frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <initializer_list>

namespace {

constexpr QSize ClientAreaAtCreation(474, 468);
constexpr int UnhandledErrorStatus = 2;

// The buttons' sizes are fixed: one caption size for all of them, the
// largest at which every caption fits its button. Few sizes are measured,
// since every size measured is a font loaded.
void FitCaptions(std::initializer_list<QPushButton *> buttons)
{
    constexpr int Margin = 8;
    constexpr qreal Smallest = 6.0;
    QFont font = (*buttons.begin())->font();
    const auto fitsAll = [&buttons](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        return std::all_of(buttons.begin(), buttons.end(), [&metrics](const QPushButton *button) {
            return metrics.horizontalAdvance(button->text()) <= button->width() - Margin;
        });
    };
    if (fitsAll(font))
        return;
    const QFontMetrics metrics(font);
    qreal fitting = font.pointSizeF();
    for (const QPushButton *button : buttons)
        fitting = std::min(fitting, font.pointSizeF() * (button->width() - Margin)
                                        / metrics.horizontalAdvance(button->text()));
    font.setPointSizeF(std::max(Smallest, std::floor(2 * fitting) / 2));
    while (font.pointSizeF() > Smallest && !fitsAll(font))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (QPushButton *button : buttons)
        button->setFont(font);
}

} // namespace

frmMain::frmMain(const PlatformWrapper &wrap, model::LightMarker::QuadricFactory newQuadric)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_marker(newQuadric)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral(HANDVIEW_CAPTION));
    setWindowIcon(QIcon(QStringLiteral(":/icons/handview.png")));

    m_surface = new GlSurface(*this, this);
    m_surface->setGeometry(QRect(QPoint(0, 0), ClientAreaAtCreation));
    CreateControls();
    WireEvents();

    m_qtPlatform = std::make_unique<QtRenderPlatform>(*m_surface);
    m_platform = m_qtPlatform.get();
    if (wrap) {
        m_wrappedPlatform = wrap(*m_qtPlatform);
        m_platform = m_wrappedPlatform.get();
    }

    QRect client(QPoint(0, 0), ClientAreaAtCreation);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        client.moveCenter(screen->availableGeometry().center());
    setGeometry(client);
}

frmMain::~frmMain() = default;

void frmMain::CreateControls()
{
    // Children of the surface: they lie on the drawing, which fills the window.
    const auto button = [this](const char *name, const char *caption, const QRect &geometry) {
        auto *control = new QPushButton(QString::fromLatin1(caption), m_surface);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(geometry);
        control->setFocusPolicy(Qt::StrongFocus);
        control->setAutoDefault(false);
        return control;
    };
    cmdAdvance = button("cmdAdvance", "Advance one Key Frame", QRect(0, 408, 145, 41));
    cmdRetreat = button("cmdRetreat", "Goto Back One Key Frame", QRect(160, 408, 145, 41));
    cmdCycle = button("cmdCycle", "Cycle", QRect(320, 408, 81, 41));
    FitCaptions({cmdAdvance, cmdRetreat, cmdCycle});
    sliderYaw = CreateSlider("sliderYaw", "Yaw", Qt::Horizontal, QRect(360, 368, 105, 26));
    sliderPitch = CreateSlider("sliderPitch", "Pitch", Qt::Vertical, QRect(432, 272, 42, 73));
    Timer1 = new IntervalTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    setTabOrder(cmdAdvance, cmdRetreat);
    setTabOrder(cmdRetreat, cmdCycle);
    setTabOrder(cmdCycle, sliderYaw);
    setTabOrder(sliderYaw, sliderPitch);
    cmdAdvance->setFocus();
}

QSlider *frmMain::CreateSlider(const char *name, const char *spokenName, Qt::Orientation orientation,
                               const QRect &geometry)
{
    auto *slider = new QSlider(orientation, m_surface);
    slider->setObjectName(QString::fromLatin1(name));
    // A slider has no caption: this is what a screen reader calls it.
    slider->setAccessibleName(QString::fromLatin1(spokenName));
    slider->setGeometry(geometry);
    slider->setRange(0, 360);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setValue(0);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

void frmMain::WireEvents()
{
    connect(cmdAdvance, &QPushButton::clicked, this, [this] {
        Handle([this] {
            if (StepForward(m_animation))
                RenderFrame();
        });
    });
    connect(cmdRetreat, &QPushButton::clicked, this, [this] {
        Handle([this] {
            if (StepBack(m_animation))
                RenderFrame();
        });
    });
    connect(cmdCycle, &QPushButton::clicked, this, [this] {
        Handle([this] { Timer1->SetInterval(ToggleCycling(Timer1->Interval(), m_animation)); });
    });
    connect(Timer1, &IntervalTimer::Timer, this, [this] {
        Handle([this] {
            // Ticks that fall due while a report waits are dropped.
            if (m_reporting)
                return;
            CyclingStep(m_animation);
            RenderFrame();
        });
    });
}

void frmMain::Load()
{
    try {
        m_animation.LightAngle = 0;
        gl::SetupPixelFormat(Platform(), [this](const std::string &message) { FatalError(message); });
    } catch (const ProgramError &error) {
        m_loadEnded = true;
        Report(error.record(), PhaseInitialization);
        ShowPendingReports();
    }
}

// The rest of the load sequence, once Qt has made the surface's context.
void frmMain::LoadRenderContext()
{
    if (m_loadEnded)
        return;
    try {
        gl::CreateRenderContext(Platform(), m_renderContext,
                                [this](const std::string &message) { FatalError(message); });
        gl::InitViewState(ClientSize());
        m_surface->KeepViewport();
        InitKeyFrames([this](int yaw) { sliderYaw->setValue(yaw); }, m_animation.CurrentKeyFrame);
        m_lists.PalmList = model::BuildBoxList(0.5f);
        m_lists.SegmentList = model::BuildBoxList(0.25f);
        DrawFrame();
    } catch (const ProgramError &error) {
        Report(error.record(), PhaseInitialization);
    } catch (const ProgramEnd &) {
        // FatalError has seen to the end of the program.
    }
    m_loadEnded = true;
}

void frmMain::ResizeView()
{
    if (m_renderContext == 0)
        return;
    // Qt paints the surface right after every resize that leaves it an
    // area: that paint is this resize's frame.
    try {
        gl::ResizeView(ClientSize());
        m_surface->KeepViewport();
    } catch (const ProgramError &error) {
        Report(error.record(), PhaseResizing);
    }
}

// Draws and shows one frame before returning.
void frmMain::RenderFrame()
{
    if (!CanDraw())
        return;
    m_surface->update();
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    ShowPendingReports();
}

void frmMain::DrawFrame()
{
    const model::FrameInput input{m_animation.CurrentKeyFrame, m_animation.LightAngle,
                                  sliderYaw->value(), sliderPitch->value()};
    model::RenderFrame(input, m_lists, m_marker, Platform(), *this);
}

void frmMain::Unload()
{
    Timer1->SetInterval(0);
    gl::ReleaseRenderContext(Platform(), m_renderContext);
}

void frmMain::FatalError(const std::string &message)
{
    if (m_inSurfaceCallback) {
        // No box inside Qt's GL callbacks: end once the callback is over,
        // drawing nothing until then.
        m_exitStatus = EXIT_FAILURE;
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                ShowFatalError(message);
                EndProgram(EXIT_FAILURE);
            },
            Qt::QueuedConnection);
    } else {
        ShowFatalError(message);
        EndProgram(EXIT_FAILURE);
    }
    throw ProgramEnd{EXIT_FAILURE};
}

template <typename Handler>
void frmMain::Handle(Handler handler) noexcept
{
    // An error no routine handled ends the program; it must not cross Qt's
    // event loop.
    try {
        handler();
    } catch (const ProgramError &error) {
        UnhandledError(error.record());
    } catch (const std::exception &error) {
        UnhandledError({0, HANDVIEW_INTERNAL_NAME, error.what()});
    }
}

void frmMain::UnhandledError(const ErrorRecord &error)
{
    ShowUnhandledError(error);
    EndProgram(UnhandledErrorStatus);
}

void frmMain::EndProgram(int status)
{
    m_exitStatus = status;
    close();
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(status);
}

bool frmMain::CanDraw() const
{
    return m_renderContext != 0 && !m_reporting && !m_unloaded && m_exitStatus == 0;
}

gl::ClientSize frmMain::ClientSize() const
{
    // Whole device pixels, rounded as Qt rounds the surface it provides, so
    // that a fractional scale leaves no column or row of it undrawn.
    QSize device = size() * devicePixelRatioF();
    if (const QSize largest = m_surface->LargestDeviceSize(); !largest.isEmpty())
        device = device.boundedTo(largest);
    return {static_cast<float>(device.width()), static_cast<float>(device.height())};
}

QSize frmMain::LargestSurface() const
{
    const QSize device = m_surface->LargestDeviceSize();
    if (device.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const qreal ratio = devicePixelRatioF();
    return QSize(int(device.width() / ratio), int(device.height() / ratio));
}

void frmMain::Report(const ErrorRecord &error, std::string_view phase)
{
    m_pendingReports.push_back(ErrorReportText(error, phase));
    // A report never opens inside a paint: it waits for the event loop
    // unless the handler that drew shows it first.
    if (!m_reportQueued) {
        m_reportQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_reportQueued = false;
                ShowPendingReports();
            },
            Qt::QueuedConnection);
    }
}

void frmMain::ShowPendingReports()
{
    // One report at a time; no frame is drawn while one waits.
    if (m_reporting)
        return;
    m_reporting = true;
    while (!m_pendingReports.empty()) {
        const std::string text = m_pendingReports.front();
        m_pendingReports.pop_front();
        ShowErrorReport(isVisible() ? this : nullptr, text);
    }
    m_reporting = false;
    // A resize while a report waited left the surface without a picture.
    if (m_frameDue) {
        m_frameDue = false;
        RenderFrame();
    }
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Any client may ask X for a window larger than GL can draw: it goes
    // back within the largest surface, and the surface never exceeds it.
    const QSize largest = LargestSurface();
    if (width() > largest.width() || height() > largest.height())
        resize(size().boundedTo(largest));
    // Qt stops showing a GL widget once it has been given an empty size, so
    // the surface keeps one pixel at least; the view follows the client area.
    const QSize surface = size().expandedTo(QSize(1, 1)).boundedTo(largest);
    if (m_surface->size() != surface) {
        m_surface->resize(surface); // Qt's resizeGL runs ResizeView, then paints
    } else if (m_renderContext != 0) {
        // The surface keeps its size, so Qt neither resizes nor paints it.
        m_surface->makeCurrent();
        ResizeView();
        RenderFrame();
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The unload handler runs once, and never refuses the close.
    if (!m_unloaded) {
        m_unloaded = true;
        Handle([this] { Unload(); });
    }
    event->accept();
}

void frmMain::SurfaceInitialized()
{
    m_inSurfaceCallback = true;
    // The window manager is told, too, how large the window can be drawn.
    setMaximumSize(LargestSurface());
    LoadRenderContext();
    m_inSurfaceCallback = false;
}

void frmMain::SurfaceResized()
{
    ResizeView();
}

void frmMain::SurfacePainted()
{
    if (CanDraw())
        DrawFrame();
    else if (m_reporting)
        m_frameDue = true;
}

void frmMain::SurfacePressed()
{
    Handle([this] {
        AdvanceLight(m_animation);
        RenderFrame();
    });
}
