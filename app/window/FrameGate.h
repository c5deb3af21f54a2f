#pragma once

#include <optional>

// The one place that decides whether the window draws a frame now, for
// every cause it has: a step, a tick, a press, a resize, a paint, an expose,
// a report opened and closed, the load and the unload. It guesses nothing
// of the window system: an expose draws only where the frame would differ
// from the last one tried (the state shown or the size changed since), and
// is otherwise Qt's recomposition of the frame on screen. Frames are drawn
// only while the window runs with its context held. A frame that falls due
// while a report is open is owed, and drawn once the reports close; so is
// the load's own frame, drawn as running starts. A size without pixels is
// never drawn, and a size at which the frame could not be drawn is not tried
// again until the size changes.
class FrameGate {
public:
    // A frame's size, in device pixels.
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size &) const = default;
    };

    // Takes the context that the load step has made current: it is held
    // until the unload.
    void TakeContext() { m_contextHeld = true; }
    // Gives the context up at the unload: no frame from now on. Whether a
    // context was held, and so is to be released now.
    [[nodiscard]] bool ReleaseContext();
    bool HoldsContext() const { return m_contextHeld; }
    // Owes the load's own frame once its steps have all run, until running
    // starts.
    void OweLoadFrame() { m_owed = true; }
    // Sets whether the window's life lets frames be drawn (from the end of
    // the load on); returns whether the frame owed is drawn now that it does.
    [[nodiscard]] bool SetRunning(bool running);
    // What the frames show has changed.
    void StateChanged() { ++m_state; }
    // Sets the size the frames are drawn at from now on.
    void Resized(Size size);
    const Size &FrameSize() const { return m_size; }
    // A report opens: no frame is drawn until the reports close.
    void Hold() { m_held = true; }
    // The reports have closed: whether the frame owed meanwhile is drawn now.
    [[nodiscard]] bool Resume();

    // Whether a frame asked for now (a step, a tick, a press, a resize, a
    // paint) is drawn; one asked for while a report is open is owed.
    [[nodiscard]] bool Ask();
    // Whether an expose draws a frame.
    [[nodiscard]] bool AskAtExpose();
    // Whether a tick of the cycle steps now: one that falls due while a
    // report is open is dropped, not owed.
    bool TakesTick() const { return !m_held; }
    // Records a frame tried at the state and size as they are; failedForSize
    // when no buffer of that size could be had for it.
    void RecordTried(bool failedForSize);

private:
    bool Open() const { return m_running && m_contextHeld && !m_held; }
    bool Drawable() const;

    bool m_contextHeld = false;
    bool m_running = false;
    bool m_held = false;
    bool m_owed = false;
    unsigned m_state = 0;
    Size m_size;
    // The state and size of the last frame tried, none before the first.
    std::optional<unsigned> m_triedState;
    Size m_triedSize;
    std::optional<Size> m_failedSize;
};
