#pragma once

#include "anim/Animation.h"
#include "anim/ProgramError.h"
#include "app/GlSurface.h"
#include "gl/RenderPlatform.h"
#include "gl/ViewSetup.h"
#include "model/BoxList.h"
#include "model/LightMarker.h"

#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class IntervalTimer;
class QPushButton;
class QSlider;

// Thrown by FatalError to end the program from wherever it was called.
struct ProgramEnd {
    int status;
};

// The viewer's one window: the hand's drawing surface with the step and
// cycle buttons, the yaw and pitch sliders and the cycling timer on it.
class frmMain : public QWidget, private SurfaceEvents, private ErrorSink {
    Q_OBJECT

public:
    // Lets a caller stand between the window and its platform.
    using PlatformWrapper =
        std::function<std::unique_ptr<gl::RenderPlatform>(gl::RenderPlatform &real)>;

    // Both seams are for tests: the platform's calls and GLU's quadric.
    explicit frmMain(const PlatformWrapper &wrap = {},
                     model::LightMarker::QuadricFactory newQuadric = nullptr);
    ~frmMain() override;

    // The load event: runs before the window is first shown; the steps that
    // need the GL context run as soon as it exists, before the first frame.
    // Throws ProgramEnd when the program cannot run.
    void Load();

    AnimationState &Animation() { return m_animation; }
    gl::ContextHandle RenderContext() const { return m_renderContext; }
    // The status the program ends with; 0 unless it was ended by an error.
    int ExitStatus() const { return m_exitStatus; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    QSlider *CreateSlider(const char *name, const char *spokenName, Qt::Orientation orientation,
                          const QRect &geometry);
    void WireEvents();

    // The routines of the window's events.
    void LoadRenderContext();
    void ResizeView();
    void RenderFrame();
    void DrawFrame();
    void Unload();

    [[noreturn]] void FatalError(const std::string &message);
    template <typename Handler>
    void Handle(Handler handler) noexcept;
    void UnhandledError(const ErrorRecord &error);
    void EndProgram(int status);

    bool CanDraw() const;
    gl::RenderPlatform &Platform() { return *m_platform; }
    gl::ClientSize ClientSize() const;
    // In logical pixels; unbounded until the GL context tells.
    QSize LargestSurface() const;

    void Report(const ErrorRecord &error, std::string_view phase) override;
    void ShowPendingReports();

    void SurfaceInitialized() override;
    void SurfaceResized() override;
    void SurfacePainted() override;
    void SurfacePressed() override;

    GlSurface *m_surface = nullptr;
    QPushButton *cmdAdvance = nullptr;
    QPushButton *cmdRetreat = nullptr;
    QPushButton *cmdCycle = nullptr;
    QSlider *sliderYaw = nullptr;
    QSlider *sliderPitch = nullptr;
    IntervalTimer *Timer1 = nullptr;

    std::unique_ptr<gl::RenderPlatform> m_qtPlatform;
    std::unique_ptr<gl::RenderPlatform> m_wrappedPlatform;
    gl::RenderPlatform *m_platform = nullptr;

    AnimationState m_animation;
    gl::ContextHandle m_renderContext = 0;
    model::HandLists m_lists;
    model::LightMarker m_marker;

    bool m_loadEnded = false;
    bool m_inSurfaceCallback = false;
    int m_exitStatus = 0;
    bool m_unloaded = false;
    bool m_reporting = false;
    bool m_reportQueued = false;
    bool m_frameDue = false; // Qt asked for a frame while a report waited
    std::deque<std::string> m_pendingReports;
};
