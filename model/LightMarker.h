#pragma once

class ErrorSink;
struct GLUquadric;

namespace model {

// The small sphere that shows where the light is. Its quadric is made on
// first use and kept, so drawing it allocates nothing per frame.
class LightMarker {
public:
    LightMarker() = default;
    ~LightMarker();
    LightMarker(const LightMarker &) = delete;
    LightMarker &operator=(const LightMarker &) = delete;

    // A sphere of the radius about the current origin, in the current
    // colour and lighting. Reports its own failure and returns normally.
    void DrawLightMarker(double radius, ErrorSink &errors);

private:
    GLUquadric *Quadric();

    GLUquadric *m_quadric = nullptr;
};

} // namespace model
