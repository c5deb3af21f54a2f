#pragma once

// The window's life from creation to unload, every change through Enter.
class Lifecycle {
public:
    enum class State {
        Loading,         // created, through the load event, before the GL context exists
        AwaitingContext, // the pixel format is set; Qt has yet to make the context
        Starting,        // the load steps that need the context, inside Qt's GL callback
        Running,
        Ending,          // the program is ending by an error
        Unloaded,        // the unload handler has run
    };

    State Now() const { return m_state; }

    // False, changing nothing, where the window's life cannot go there.
    // Nothing comes after the unload (entered once), an end stays an end,
    // and the steps that need the context start only from AwaitingContext.
    bool Enter(State state);

private:
    State m_state = State::Loading;
};
