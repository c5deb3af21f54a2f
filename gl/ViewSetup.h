#pragma once

#include "base/Camera.h"

namespace gl {

// The window's client area in device pixels.
struct ClientSize {
    float ScaleWidth = 0.0f;
    float ScaleHeight = 0.0f;
};

// The viewport the view set-up left, in device pixels.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The fixed GL state every frame relies on, with the start-up projection
// and viewport, which it returns. Needs the rendering context current.
Viewport InitViewState(ClientSize size);

// The viewport and the projection of the visible frames, seen from the eye
// (the window's own unless moved); returns the viewport. At a height of 0
// the projection keeps its last value; the model-view matrix mode is
// current afterwards in every case.
Viewport ResizeView(ClientSize size, const Eye &eye = {});

// Sets the viewport again, where something else has set its own.
void SetViewport(const Viewport &viewport);

// The colour frames are cleared to from now on, in place of the window's
// grey: each part from 0 to 1, alpha 0 for none at all.
void SetBackground(float red, float green, float blue, float alpha);

} // namespace gl
