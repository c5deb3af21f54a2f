#pragma once

#include <QElapsedTimer>
#include <QString>

// How far a long series has come, on standard error when that is a
// terminal: one line, rewritten for each frame once the series has run for
// a second, and ended when the series is.
class Progress {
public:
    explicit Progress(int frames);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // The frame of that index (from 0) is written, to that file.
    void Done(int index, const QString &file);

private:
    int m_frames;
    bool m_onTerminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
};
