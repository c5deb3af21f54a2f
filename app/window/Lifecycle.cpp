/*
 * Changes the window's state unless a rule refuses the move.
 */
#include "Lifecycle.h"

bool Lifecycle::Enter(State state)
{
    // Re-entering Ending is refused; Loading straight to Running passes.
    if (m_state == State::Unloaded || (m_state == State::Ending && state != State::Unloaded)
        || (state == State::Starting && m_state != State::AwaitingContext))
        return false;
    m_state = state;
    return true;
}
