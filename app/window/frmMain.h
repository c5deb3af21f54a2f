#pragma once

#include "ErrorReporter.h"
#include "GlSurface.h"
#include "Lifecycle.h"
#include "ViewExport.h"
#include "anim/Animation.h"
#include "base/StartState.h"

#include <QWidget>

#include <memory>
#include <string>

class Announcer;
class IntervalTimer;
class QPushButton;
class QSlider;

// The viewer's one window: the hand's drawing surface with the step and
// cycle buttons, the yaw and pitch sliders and the cycling timer on it.
class frmMain : public QWidget {
    Q_OBJECT

public:
    // The window shows and changes animation, which outlives it; its load
    // puts in place the start state given (the key frame, the sliders and
    // the light; the start pose's own by default).
    explicit frmMain(AnimationState &animation, const StartState &start = Start);
    ~frmMain() override;

    // The load event: runs before the window is first shown; the steps that
    // need the GL context run as soon as it exists (LoadWithContext), before
    // the first frame. False when the program has ended.
    bool Load();

    GlSurface &Surface() { return *m_surface; }
    // The status the program ends with; 0 unless it was ended by an error.
    int ExitStatus() const { return m_exitStatus; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // A press on the drawing, the drawing's accessible action and the light's key.
    void MoveLight();
    // The drawing's description told, by its key or its accessible action.
    void TellDrawing();
    void TellFingers();
    // The view on screen saved or copied, as keep does it.
    void ExportView(void (ViewExport::*keep)(const FrameInput &shown, QSize size));
    void CreateControls();
    QPushButton *CreateButton(const char *name, const char *caption, const QRect &geometry);
    QSlider *CreateSlider(const char *name, const char *spokenName, Qt::Orientation orientation,
                          const QRect &geometry);
    void WireEvents();
    // Actions of the window's own, beside the controls: each with its keys,
    // from anywhere in the window, and offered to assistive technology.
    void CreateWindowActions();
    // What the drawing shows now, given to the surface whenever it changes.
    void ShowState();
    // A step of the key frame, drawn and told; one refused at either end is
    // told in refused's words and draws nothing.
    void StepKeyFrame(bool (*step)(AnimationState &), const char *refused);
    // Tells a screen reader the key frame shown, in text's words.
    void AnnounceKeyFrame(const char *text);

    bool Enter(Lifecycle::State state);
    void LoadWithContext();
    void Unload();
    // The ends of the program: a message box that says why, then the end.
    void FatalError(const std::string &message);
    void EndProgram(int status);

    AnimationState &m_animation;
    std::unique_ptr<ViewExport> m_export; // of the surface, once it is made
    StartState m_start;
    Lifecycle m_life;
    int m_exitStatus = 0;
    ErrorReporter m_reporter;
    GlSurface *m_surface = nullptr;
    Announcer *m_announcer = nullptr;
    QPushButton *cmdAdvance = nullptr;
    QPushButton *cmdRetreat = nullptr;
    QPushButton *cmdCycle = nullptr;
    QSlider *sliderYaw = nullptr;
    QSlider *sliderPitch = nullptr;
    IntervalTimer *Timer1 = nullptr;
};
