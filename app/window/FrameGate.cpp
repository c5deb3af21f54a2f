#include "FrameGate.h"

#include <utility>

bool FrameGate::ReleaseContext()
{
    return std::exchange(m_contextHeld, false);
}

bool FrameGate::SetRunning(bool running)
{
    m_running = running;
    // Held by a report, the load's frame stays owed until the reports close.
    return Open() && std::exchange(m_owed, false) && Drawable();
}

void FrameGate::Resized(Size size)
{
    if (size != m_size)
        m_failedSize.reset();
    m_size = size;
}

bool FrameGate::Resume()
{
    m_held = false;
    return std::exchange(m_owed, false) && Open() && Drawable();
}

bool FrameGate::Ask()
{
    if (!m_running || !m_contextHeld)
        return false;
    if (m_held) {
        m_owed = true;
        return false;
    }
    return Drawable();
}

bool FrameGate::AskAtExpose()
{
    const bool differs = m_triedState != m_state || m_triedSize != m_size;
    return differs && Ask();
}

void FrameGate::RecordTried(bool failedForSize)
{
    m_triedState = m_state;
    m_triedSize = m_size;
    if (failedForSize)
        m_failedSize = m_size;
}

bool FrameGate::Drawable() const
{
    // A surface with no pixels has nothing to draw: asked to, Qt would only
    // compose the window again. The back buffer is never made at such a size.
    return m_size.width > 0 && m_size.height > 0 && m_failedSize != m_size;
}
