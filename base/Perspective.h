#pragma once

#include <numbers>

// The projection of the frames the window shows once it is on screen, and
// the camera of the exported file: a vertical field in degrees, and the
// depth range in front of the eye.
struct Perspective {
    double fieldOfView;
    double nearPlane;
    double farPlane;
};

inline constexpr Perspective FrameView{40.0, 1.0, 20.0};

// Angles are kept in degrees, as GL's calls take them; trigonometry takes
// them in radians.
constexpr double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}
