#include "FrameGate.h"

#include <utility>

void FrameGate::Resized(Size size)
{
    if (size != m_size)
        m_failedSize.reset();
    m_size = size;
}

bool FrameGate::Resume()
{
    m_held = false;
    return std::exchange(m_owed, false) && Drawable();
}

bool FrameGate::Ask()
{
    if (!m_running)
        return false;
    if (m_held) {
        m_owed = true;
        return false;
    }
    return Drawable();
}

bool FrameGate::Exposed()
{
    const bool differs = m_triedState != m_state || m_triedSize != m_size;
    return differs && Ask();
}

void FrameGate::Tried(bool failedForSize)
{
    m_triedState = m_state;
    m_triedSize = m_size;
    if (failedForSize)
        m_failedSize = m_size;
}

bool FrameGate::Drawable() const
{
    // A surface with no pixels has nothing to draw: asked to, Qt would only
    // compose the window again.
    return m_size.width > 0 && m_size.height > 0 && m_failedSize != m_size;
}
