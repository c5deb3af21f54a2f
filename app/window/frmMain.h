#pragma once

#include "ErrorReporter.h"
#include "GlSurface.h"
#include "Lifecycle.h"
#include "ViewExport.h"
#include "anim/Animation.h"
#include "base/StartState.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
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
    // The window shows and changes animation, which outlives it. It starts
    // in the start state given (the start pose's own by default): made with
    // its pitch, its load puts the light in place first, then the key frame
    // and the yaw in the start pose's step. A pose of its own given (bends)
    // is shown once the load is whole, in place of the start's key frame,
    // until a step or the cycle shows a key frame.
    explicit frmMain(AnimationState &animation, const StartState &start = Start,
                     const std::optional<DigitBends> &bends = std::nullopt);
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
    // Moves the light a step: a press on the drawing, the drawing's accessible
    // action and the light's key.
    void MoveLight();
    // Tells the drawing's description, by its key or its accessible action.
    void TellDrawing();
    // Tells each finger of the frame on screen, by its key or its accessible action.
    void TellFingers();
    // The joints shown over the drawing, or their labels with them, as the
    // drawing's checkable actions have it; each change drawn and told.
    void CreateJointActions();
    void ShowJoints(bool shown);
    void LabelJoints(bool labelled);
    // Puts the pose on screen on the clipboard as its file holds it, and tells it.
    void CopyPose();
    void CreateControls();
    QPushButton *CreateButton(const char *name, const char *caption, const QRect &geometry);
    QSlider *CreateSlider(const char *name, const char *spokenName, Qt::Orientation orientation,
                          const QRect &geometry);
    void WireEvents();
    // Makes the window's own actions, beside the controls: each with its
    // keys, from anywhere in the window, and offered to assistive technology.
    void CreateWindowActions();
    // Pushes what the drawing shows now into the surface, whenever it
    // changes; draws nothing.
    void PushState();
    // Whether the labels' font is read; starts reading it, and looking for
    // its end, where it is not.
    bool LabelsCanBeSet();
    void LabelsWhenFontRead();
    // Steps the key frame, then draws and tells it; a step refused at either
    // end is told in refused's words and draws nothing.
    void StepKeyFrame(bool (*step)(AnimationState &), const char *refused);
    // Tells a screen reader the key frame shown, in text's words.
    void AnnounceKeyFrame(const char *text);

    bool Enter(Lifecycle::State state);
    void LoadWithContext();
    void Unload();
    // End the program; FatalError first shows a message box that says why.
    void FatalError(const std::string &message);
    void EndProgram(int status);

    AnimationState &m_animation;
    std::unique_ptr<ViewExport> m_export; // of the surface, once it is made
    StartState m_start;
    std::optional<DigitBends> m_startBends;
    std::optional<DigitBends> m_bends; // shown in place of the key frame's, until a step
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
    QAction *m_showJoints = nullptr;
    QAction *m_labelJoints = nullptr;
    QTimer m_fontWait; // while the labels' font is read
    IntervalTimer *Timer1 = nullptr;
};
