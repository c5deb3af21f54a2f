#pragma once

#include <QByteArray>

// While pictures are written, the signals that end a program from outside
// (an interrupt, a hang-up, a termination, a broken pipe, a timer, a limit
// reached, ...) end it at once, wherever it is, inside the GL driver too:
// the handler itself removes the temporary file being written and ends the
// program by the same signal, as cp ends. Files already finished stay
// whole.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    // Whether standard error holds a line not ended yet (the progress of a
    // series), which a signal ends before the program ends.
    static void LineOpen(bool open);

    // A step that makes a temporary file, renames it into place or removes
    // it, which a signal does not split: the signals wait for it on this
    // thread, and a handler on another thread waits for it too. The handler
    // then removes the name the file last stood under, if it still stands.
    // Does nothing where no Interruption is in force (the window).
    class TemporaryStep {
    public:
        TemporaryStep();
        ~TemporaryStep();
        TemporaryStep(const TemporaryStep &) = delete;
        TemporaryStep &operator=(const TemporaryStep &) = delete;

        // The file now stands under the name.
        void Stands(const QByteArray &name);
        // The file stands under its temporary name no more.
        void Gone();

    private:
        bool m_held = false;
        int m_after = 0;
    };
};
