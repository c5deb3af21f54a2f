#include "JointLabels.h"

#include "LabelFont.h"
#include "scene/HandPose.h"
#include "scene/LabelLayout.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace model {

namespace {

constexpr int PlateGrey = 26;
// A leader line is black, edged in light grey.
constexpr GLfloat Leader[3] = {0.0f, 0.0f, 0.0f};
constexpr GLfloat Edge[3] = {0.85f, 0.85f, 0.85f};
// The bend a label can show at most, for the room the widest one takes.
constexpr int WidestBend = 180;

// Each thread has the font loaded once: on a thread of its own when asked
// ahead, or when it first sets a label.
struct FontHold {
    std::future<std::unique_ptr<LabelFont>> loading;
    std::unique_ptr<LabelFont> font;
};

FontHold &Held()
{
    thread_local FontHold hold;
    return hold;
}

LabelFont &Font()
{
    FontHold &hold = Held();
    if (!hold.font)
        hold.font = hold.loading.valid() ? hold.loading.get() : std::make_unique<LabelFont>();
    return *hold.font;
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
// and its white ones alike.
void DrawLeaders(const std::vector<Label> &labels, const std::vector<PlacedLabel> &placed, float lineWidth,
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
}

// A grey of the text on the plate, by its coverage in sixteen steps, as
// many as the eye tells apart in a glyph's edge.
GLubyte Grey(int cover)
{
    const int step = (cover * 15 + 127) / 255 * 17;
    return GLubyte(PlateGrey + ((255 - PlateGrey) * step + 127) / 255);
}

// A run of pixels of one grey along a row of a label's text, carried down
// over the rows below that have the same run: one rectangle.
struct Run {
    int start;
    int end;
    GLubyte grey;
    int row;
    int rows = 1;
};

std::vector<Run> RunsOf(const TextImage &text, int rows, int columns)
{
    std::vector<std::vector<Run>> byRow(std::size_t(std::max(rows, 0)));
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t *coverage = &text.coverage[std::size_t(row) * std::size_t(text.width)];
        for (int start = 0; start < columns;) {
            const GLubyte grey = Grey(coverage[start]);
            int end = start + 1;
            while (end < columns && Grey(coverage[end]) == grey)
                ++end;
            if (grey != PlateGrey)
                byRow[std::size_t(row)].push_back({start, end, grey, row});
            start = end;
        }
    }
    std::vector<Run> runs;
    for (int row = 0; row < rows; ++row)
        for (const Run &first : byRow[std::size_t(row)]) {
            if (first.rows == 0)
                continue; // carried down from a row above
            Run run = first;
            for (int below = row + 1; below < rows; ++below) {
                std::vector<Run> &next = byRow[std::size_t(below)];
                const auto same = std::find_if(next.begin(), next.end(), [&run](const Run &other) {
                    return other.rows != 0 && other.start == run.start && other.end == run.end
                        && other.grey == run.grey;
                });
                if (same == next.end())
                    break;
                same->rows = 0;
                ++run.rows;
            }
            runs.push_back(run);
        }
    return runs;
}

// The plates, then their text over them, each run of one grey as one
// rectangle, a batch a grey, in a colour set outside the batch: untextured
// and as the rest of the frame's vertices are, so that a picture compiles
// no shader of its own for the text.
void DrawPlates(const std::vector<Label> &labels, const std::vector<PlacedLabel> &placed, int left, int top)
{
    glColor3ub(PlateGrey, PlateGrey, PlateGrey);
    for (const PlacedLabel &label : placed)
        if (label.shown)
            glRecti(label.box.x, label.box.y, label.box.x + label.box.width, label.box.y + label.box.height);
    std::map<GLubyte, std::vector<GLint>> corners; // by grey: x0, y0, x1, y1
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i].shown)
            continue;
        const TextImage &text = labels[i].text;
        const LabelBox &box = placed[i].box;
        const int rows = std::min(text.height, box.height - top), columns = std::min(text.width, box.width - left);
        for (const Run &run : RunsOf(text, rows, columns)) {
            const int x = box.x + left, y = box.y + top + run.row;
            corners[run.grey].insert(corners[run.grey].end(), {x + run.start, y, x + run.end, y + run.rows});
        }
    }
    for (const auto &[grey, rectangles] : corners) {
        glColor3ub(grey, grey, grey);
        glBegin(GL_QUADS);
        for (std::size_t i = 0; i + 3 < rectangles.size(); i += 4) {
            glVertex2i(rectangles[i], rectangles[i + 1]);
            glVertex2i(rectangles[i + 2], rectangles[i + 1]);
            glVertex2i(rectangles[i + 2], rectangles[i + 3]);
            glVertex2i(rectangles[i], rectangles[i + 3]);
        }
        glEnd();
    }
}

} // namespace

void DrawJointLabels(const HandPose &pose, const JointAngles &angles, float dotSize)
{
    GLint viewport[4] = {};
    GLdouble projection[16] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const int width = viewport[2], height = viewport[3];
    const int size = PixelSize(width, height), padding = Padding(size);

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
    // Everything at the near plane, depth 0: the joints' own depth test
    // (less or equal, the depth buffer kept) passes it everywhere, with no
    // state of its own for llvmpipe to compile.
    glOrtho(0.0, width, height, 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    DrawLeaders(labels, placed, std::max(2.0f, dotSize / 4.0f), LeaderEdge(size));
    DrawPlates(labels, placed, padding, padding / 2);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_LIGHTING);
    glLineWidth(1.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void LoadLabelFontAhead()
{
    FontHold &hold = Held();
    if (!hold.font && !hold.loading.valid())
        hold.loading = std::async(std::launch::async, [] { return std::make_unique<LabelFont>(); });
}

bool LabelFontReady()
{
    const FontHold &hold = Held();
    return hold.font || (hold.loading.valid() && hold.loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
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
