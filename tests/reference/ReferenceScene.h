#pragma once

// The viewer's scene written a second time, from its description alone: the
// fixed GL state, the two boxes, the calls of one frame and their tables,
// restated here and never taken from the product. It gives the calls a frame
// must make and, rendered by the same GL offscreen, the picture it must show.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The scene's tables and rules, restated. A row of a bend table is a pose
// (0 open, 3 closed), a column a joint from the palm out, in degrees.
namespace Scene {
inline constexpr int KeyFrames = 8;
inline constexpr int Digits = 5; // four fingers, then the thumb
inline constexpr int Thumb = 4;
inline constexpr float FingerBend[4][3] = {{0, 0, 0}, {20, 20, 20}, {40, 40, 40}, {65, 65, 65}};
inline constexpr float ThumbBend[4][2] = {{10, 10}, {20, 20}, {40, 60}, {60, 70}};
// Digit d starts to close at key frame d and is closed three frames later.
constexpr int PoseOf(int keyFrame, int digit)
{
    return std::clamp(keyFrame - digit, 0, 3);
}
} // namespace Scene

// What one frame is drawn from.
struct SceneState {
    int keyFrame = 0;
    double yaw = 35;
    double pitch = 0;
    double lightAngle = 0;
};

// The projection a frame is drawn under: the one the start-up frame uses,
// or the one every visible frame uses after a resize.
enum class Projection { StartUp, Resize };

// One GL call as a line of text: its name and arguments, numbers printed
// shortest (glTranslatef 0 -0.25 0). Display lists are named palm and segment.
using CallLine = std::string;
CallLine LineOf(const std::string &name, const std::vector<double> &args);

// The drawing calls of one frame, in order, from the clear to the last pop.
std::vector<CallLine> ExpectedFrameCalls(const SceneState &state);

// The picture of a frame, drawn offscreen on its own context.
class ReferenceRenderer {
public:
    ReferenceRenderer();
    ~ReferenceRenderer();
    ReferenceRenderer(const ReferenceRenderer &) = delete;
    ReferenceRenderer &operator=(const ReferenceRenderer &) = delete;

    // size is in device pixels. The context current before is current after.
    QImage Render(const SceneState &state, QSize size, Projection projection = Projection::Resize);

private:
    struct Gl;
    std::unique_ptr<Gl> m_gl;
};

// How a picture on screen compares with its reference.
struct PictureMatch {
    int compared = 0;   // pixels outside the masked areas
    int mismatched = 0; // pixels wrong beyond an edge's shift of one pixel
    QImage difference;  // mismatched pixels red, edge shifts blue, the rest dimmed
    QString examples;   // the first few mismatched pixels, shown and expected
    QString Describe() const;
};

// A pixel matches when each channel is within 2 of the reference; a pixel
// that does not may still match a neighbour within one pixel (an edge that
// rasterised a pixel over). Pixels inside mask are not compared.
PictureMatch ComparePictures(const QImage &shown, const QImage &expected,
                             const std::vector<QRect> &mask = {});

// Saves shown, expected and difference beside the test output; says where.
QString SavePictures(const QString &name, const QImage &shown, const QImage &expected,
                     const PictureMatch &match);
