#pragma once

#include <QSurfaceFormat>

#include <future>
#include <memory>

class QOpenGLContext;

// The step that chooses the window's pixel format, begun as soon as the
// window is: a window whose GL cannot be made current must never be shown,
// since Qt would crash composing it. Making the probe's context loads the
// GL driver, the longest part of the start; where the platform makes
// contexts on any thread, that runs on a thread of its own while the window
// builds its controls, and elsewhere when the result is asked for.
class FormatProbe {
public:
    explicit FormatProbe(const QSurfaceFormat &format);

    // 1 when a context of the format can be made current and can present
    // frames, else 0. Asked once.
    int Choose();
    const QSurfaceFormat &Format() const { return m_format; }

private:
    QSurfaceFormat m_format;
    std::future<std::unique_ptr<QOpenGLContext>> m_made;
};
