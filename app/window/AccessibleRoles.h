#pragma once

// The roles assistive technology is told for the window, its drawing and
// its announcements, which Qt would otherwise give as empty panels: a
// window with its caption, a canvas (a picture that changes with the
// controls on it, whose action moves the light) and a notification. Call before
// either is made; calls after the first change nothing.
void TellAccessibleRoles();
