#include "JointLabels.h"

#include "LabelFont.h"
#include "scene/HandPose.h"
#include "scene/LabelLayout.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace model {

namespace {

constexpr GLfloat Plate[3] = {0.1f, 0.1f, 0.1f};
// A leader line is black, edged in light grey.
constexpr GLfloat Leader[3] = {0.0f, 0.0f, 0.0f};
constexpr GLfloat Edge[3] = {0.85f, 0.85f, 0.85f};
// The bend a label can show at most, for the room the widest one takes.
constexpr int WidestBend = 180;

// Each thread loads the font once, when it first draws a label.
LabelFont &Font()
{
    thread_local std::unique_ptr<LabelFont> font;
    if (!font)
        font = std::make_unique<LabelFont>();
    return *font;
}

// Legible at the smallest picture, growing with the shorter side.
int PixelSize(int width, int height)
{
    return std::max(13, std::min(width, height) / 40);
}

// Within the plate, about the text: wider at the sides than above and
// below, where the line's own room is.
int Padding(int pixelSize)
{
    return std::max(3, pixelSize / 3);
}

float LeaderEdge(int pixelSize)
{
    return float(std::max(1, pixelSize / 20));
}

std::string LabelText(int joint, float degrees)
{
    return std::string(Joints[joint].label) + ' ' + std::to_string(std::lround(degrees)) + "\u00b0";
}

// The joint's dot, in pixels from the picture's top left, by the frame's
// own projection and viewport.
struct Pixel {
    double x;
    double y;
};

Pixel Projected(const Point &eye, const GLdouble projection[16], const GLint viewport[4])
{
    double clip[4] = {};
    for (int row = 0; row < 4; ++row)
        clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2]
            + projection[12 + row];
    const double x = viewport[0] + (clip[0] / clip[3] + 1.0) / 2.0 * viewport[2];
    const double y = viewport[1] + (clip[1] / clip[3] + 1.0) / 2.0 * viewport[3];
    return {x, viewport[3] - y};
}

// The point of the box nearest to a pixel, where the leader line meets it.
Pixel Nearest(const LabelBox &box, const Pixel &to)
{
    return {std::clamp(to.x, double(box.x), double(box.x + box.width)),
            std::clamp(to.y, double(box.y), double(box.y + box.height))};
}

struct Label {
    Pixel point;
    TextImage text;
};

// The leader lines, with an edge that stands out from the hand's dark faces
// and its white ones alike, then the plates over their ends.
void DrawPlates(const std::vector<Label> &labels, const std::vector<PlacedLabel> &placed, float lineWidth,
                float edge)
{
    for (const auto &[colour, width] : {std::pair{Edge, lineWidth + 2.0f * edge}, std::pair{Leader, lineWidth}}) {
        glColor3fv(colour);
        glLineWidth(width);
        glBegin(GL_LINES);
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (placed[i].shown && placed[i].leader) {
                const Pixel end = Nearest(placed[i].box, labels[i].point);
                glVertex2d(labels[i].point.x, labels[i].point.y);
                glVertex2d(end.x, end.y);
            }
        glEnd();
    }
    for (const PlacedLabel &label : placed)
        if (label.shown) {
            const LabelBox &box = label.box;
            glColor3fv(Plate);
            glRecti(box.x, box.y, box.x + box.width, box.y + box.height);
        }
}

// White, its coverage as alpha, blended over the plate; the picture's own
// alpha is kept.
void DrawText(const TextImage &text, int x, int y)
{
    std::vector<std::uint8_t> pixels(text.coverage.size() * 4, 255);
    for (std::size_t i = 0; i < text.coverage.size(); ++i)
        pixels[4 * i + 3] = text.coverage[i];
    glRasterPos2i(x, y);
    glDrawPixels(text.width, text.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

} // namespace

void DrawJointLabels(const FrameInput &input, const JointAngles &angles, float dotSize)
{
    GLint viewport[4] = {};
    GLdouble projection[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const int width = viewport[2], height = viewport[3];
    const int size = PixelSize(width, height), padding = Padding(size);

    const HandPose pose = PoseOf(input);
    std::vector<Label> labels;
    std::vector<LabelWish> wishes;
    for (int i = 0; i < JointCount; ++i) {
        if (!Joints[i].label)
            continue;
        Label label{Projected(JointPoint(pose, i), projection, viewport),
                    Font().Set(LabelText(i, angles[std::size_t(i)]), size)};
        wishes.push_back({label.point.x, label.point.y, label.text.width + 2 * padding,
                          label.text.height + padding / 2 * 2});
        labels.push_back(std::move(label));
    }
    const std::vector<PlacedLabel> placed = PlaceLabels(wishes, width, height, int(dotSize) + 2, padding);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    DrawPlates(labels, placed, std::max(2.0f, dotSize / 4.0f), LeaderEdge(size));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // Rows from the top, as the text is set.
    glPixelZoom(1.0f, -1.0f);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (placed[i].shown)
            DrawText(labels[i].text, placed[i].box.x + padding, placed[i].box.y + padding / 2);
    glPixelZoom(1.0f, 1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glLineWidth(1.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

LabelRoom RoomForLabels(int width, int height)
{
    const int size = PixelSize(width, height), padding = Padding(size);
    int widest = 0;
    for (int i = 0; i < JointCount; ++i)
        if (Joints[i].label)
            widest = std::max(widest, Font().Width(LabelText(i, float(WidestBend)), size));
    const TextImage line = Font().Set("", size);
    return {widest + 2 * padding + size, line.height + padding + size};
}

} // namespace model
