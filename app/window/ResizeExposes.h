#pragma once

// Once the window has a GL context, X exposes it after each resize of it,
// and the resize has drawn its own frame already: those exposes are the
// resize's, and draw nothing more. A window out of sight (at no height)
// comes back with two; one in sight, with one.
class ResizeExposes {
public:
    void Expect(bool inSight) { m_owed = inSight ? 1 : 2; }
    // Whether this expose is one that a resize has drawn already.
    bool Take()
    {
        if (m_owed == 0)
            return false;
        --m_owed;
        return true;
    }

private:
    int m_owed = 0;
};
