#pragma once

#include <GL/gl.h>

namespace model {

// The model-view pushes of one frame, counted as they are made: a frame that
// fails part way drops the ones it left, without asking GL how deep its
// stack is, so that failures can neither shift nor overflow the stack.
class ModelView {
public:
    ModelView() = default;
    ModelView(const ModelView &) = delete;
    ModelView &operator=(const ModelView &) = delete;

    void Push()
    {
        glPushMatrix();
        ++m_pushed;
    }
    void Pop()
    {
        glPopMatrix();
        --m_pushed;
    }
    // Pops every push not yet popped.
    void DropPushed()
    {
        for (; m_pushed > 0; --m_pushed)
            glPopMatrix();
    }

private:
    int m_pushed = 0;
};

} // namespace model
