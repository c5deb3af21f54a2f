#pragma once

#include <numbers>

// The camera the hand is seen through once the window has its size, which
// the exported file's camera copies: how far it sees from top to bottom, in
// degrees, and the nearest and farthest distance it draws.
struct Perspective {
    double fieldOfView;
    double nearPlane;
    double farPlane;
};

inline constexpr Perspective FrameView{40.0, 1.0, 20.0};

// Where the camera stands in the window's eye frame, looking as the
// window's does, and how far it sees: the window's own unless moved.
struct Eye {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double farPlane = FrameView.farPlane;

    bool operator==(const Eye &) const = default;
};

// Angles are kept in degrees, as GL's calls take them; trigonometry takes
// them in radians.
constexpr double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}
constexpr double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}
