#pragma once

// The roles assistive technology is told for the window and its drawing,
// which Qt would otherwise give as empty panels: a window with its caption,
// and a canvas, a picture that changes with the controls on it. Call before
// either is made; calls after the first change nothing.
void TellAccessibleRoles();
