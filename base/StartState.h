#pragma once

// What the viewer shows first: the window's first frame, and a picture asked
// for with no settings of its own. One definition, read by each layer that
// puts a part of it in place.
struct StartState {
    int keyFrame = 0;
    int yaw = 35;       // the yaw slider's start, in degrees
    int pitch = 0;      // the pitch slider's, its default
    int lightAngle = 0; // degrees along the light's orbit
    // The client area at the window's creation, in logical pixels.
    int width = 474;
    int height = 468;
    // The window's grey, that frames are cleared to.
    float background[4] = {0.5f, 0.5f, 0.5f, 1.0f};
};

inline constexpr StartState Start{};

// Both sliders run from 0 to this, in whole degrees: a full turn.
inline constexpr int SliderMaximum = 360;
