#pragma once

// While pictures are written, the signals that end a program from outside
// (an interrupt, a hang-up, a termination, a broken pipe, a timer, a limit
// reached, ...) are caught and only noted: the file being written is then
// abandoned, its temporary file removed, and the program ends by the same
// signal, as cp ends. Files already finished stay whole.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    // Whether one of those signals has come.
    static bool Caught();
    // Ends the program by the signal caught, as it would have ended.
    [[noreturn]] void EndByIt();
};
