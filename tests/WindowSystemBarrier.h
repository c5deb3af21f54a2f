#pragma once

class QWidget;

// Waits until the window system has delivered every event it sent before
// now. Qt's X connection reads events on a thread of its own, so a round
// trip alone does not say that they have reached the event loop: an expose
// sent as a box closed may still be on its way after it. On X a message
// that the program sends to its own window comes back after all of them;
// elsewhere a round trip and one pass of the event loop is all there is.
// User input waits until later.
void PassWindowSystemBarrier(const QWidget &window);
