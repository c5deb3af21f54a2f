#pragma once

#include <optional>

// The one place that decides whether the window draws a frame now, for
// every cause it has: a step, a tick, a press, a resize, a paint, an expose,
// a report opened and closed, the load and the unload. It guesses nothing
// of the window system: an expose draws only where the frame would differ
// from the last one tried (the state shown or the size changed since), and
// is otherwise Qt's recomposition of the frame on screen. A frame that falls
// due while a report is open is owed, and drawn once the reports close. A
// size at which the frame could not be drawn is not tried again until the
// size changes.
class FrameGate {
public:
    // A frame's size, in device pixels.
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size &) const = default;
    };

    // Whether the window's life lets frames be drawn: from the end of the
    // load, while the context is held.
    void SetRunning(bool running) { m_running = running; }
    // What the frames show has changed.
    void StateChanged() { ++m_state; }
    // The size the frames are drawn at from now on.
    void Resized(Size size);
    // A report opens: no frame is drawn until the reports close.
    void Hold() { m_held = true; }
    // The reports have closed: whether the frame owed meanwhile is drawn now.
    [[nodiscard]] bool Resume();

    // Whether a frame asked for now (a step, a tick, a press, a resize, a
    // paint) is drawn; one asked for while a report is open is owed.
    [[nodiscard]] bool Ask();
    // Whether an expose draws a frame.
    [[nodiscard]] bool Exposed();
    // A frame was tried at the state and size as they are; failedForSize
    // when no buffer of that size could be had for it.
    void Tried(bool failedForSize);

private:
    bool Drawable() const;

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
