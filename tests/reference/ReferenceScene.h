#pragma once

// The viewer's scene written a second time, from its description alone: the
// fixed GL state, the two boxes, the calls of one frame and their tables,
// restated here and never taken from the product. It gives the calls a frame
// must make and, rendered by the same GL offscreen, the picture it must show.

#include <QImage>
#include <QPointF>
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

// A joint of the hand as the frame places it: its anatomical name, its bend
// in the key frame, where its hinge projects (pixels from the top left) and
// where the 3D middle of its bone (to the next joint, or to the segment's
// far end) projects, how far in front of the eye it lies, and how far the
// hand's nearest surface does at its pixel and the eight around it, the
// nearest and the farthest (infinity where there is none).
struct ReferenceJoint {
    QString name;
    double bend = 0;
    QPointF at;
    QPointF boneMiddle;
    double distance = 0;
    double handNearest = 0;
    double handFarthest = 0;
};

// The picture of a frame, drawn offscreen on its own context.
class ReferenceRenderer {
public:
    ReferenceRenderer();
    ~ReferenceRenderer();
    ReferenceRenderer(const ReferenceRenderer &) = delete;
    ReferenceRenderer &operator=(const ReferenceRenderer &) = delete;

    // size is in device pixels. The context current before is current after.
    QImage Render(const SceneState &state, QSize size, Projection projection = Projection::Resize);
    // The fifteen joints of the frame drawn at that size, fingers from the
    // index, each from the palm out, then the thumb's.
    std::vector<ReferenceJoint> Joints(const SceneState &state, QSize size);

private:
    struct Seen;
    QImage Draw(const SceneState &state, QSize size, Projection projection, std::vector<Seen> *seen);
    struct Gl;
    std::unique_ptr<Gl> m_gl;
    std::vector<float> m_depth; // of the last frame whose joints were asked for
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
