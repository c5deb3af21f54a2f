#include "LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

bool LabelBox::Overlaps(const LabelBox &other) const
{
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height
        && other.y < y + height;
}

namespace {

constexpr int RingDirections = 16;

class Layout {
public:
    Layout(const std::vector<LabelWish> &wishes, int width, int height, int clearance, int spacing)
        : m_wishes(wishes), m_width(width), m_height(height), m_clearance(clearance), m_spacing(std::max(1, spacing))
    {
    }

    std::vector<PlacedLabel> Place()
    {
        std::vector<PlacedLabel> placed(m_wishes.size());
        for (std::size_t i = 0; i < m_wishes.size(); ++i) {
            // Clear of the other points if it can be, then over them.
            for (const bool clearOfPoints : {true, false}) {
                if (std::optional<PlacedLabel> label = Find(i, clearOfPoints)) {
                    placed[i] = *label;
                    m_taken.push_back(label->box);
                    break;
                }
            }
        }
        return placed;
    }

private:
    std::optional<PlacedLabel> Find(std::size_t i, bool clearOfPoints) const
    {
        const LabelWish &wish = m_wishes[i];
        const int w = wish.width, h = wish.height, gap = m_clearance;
        const int x = int(std::lround(wish.x)), y = int(std::lround(wish.y));
        const LabelBox beside[] = {
            {x + gap, y - h / 2, w, h},     {x - gap - w, y - h / 2, w, h}, {x - w / 2, y - gap - h, w, h},
            {x - w / 2, y + gap, w, h},     {x + gap, y - gap - h, w, h},   {x - gap - w, y - gap - h, w, h},
            {x + gap, y + gap, w, h},       {x - gap - w, y + gap, w, h},
        };
        for (const LabelBox &box : beside)
            if (Free(box, clearOfPoints))
                return PlacedLabel{box, false, true};
        // Rings a label's height apart, out to the picture's far corner.
        const int step = std::max(h, 1);
        const int farthest = int(std::hypot(m_width, m_height));
        for (int radius = gap + step; radius <= farthest; radius += step)
            for (int direction = 0; direction < RingDirections; ++direction) {
                const double angle = 2.0 * std::numbers::pi * direction / RingDirections;
                const LabelBox box{int(std::lround(wish.x + radius * std::cos(angle))) - w / 2,
                                   int(std::lround(wish.y + radius * std::sin(angle))) - h / 2, w, h};
                if (Free(box, clearOfPoints))
                    return PlacedLabel{box, true, true};
            }
        return std::nullopt;
    }

    // Inside the picture, clear of every label placed by the spacing, and, if
    // asked, of every point (its own too) by the clearance.
    bool Free(const LabelBox &box, bool clearOfPoints) const
    {
        if (box.x < 0 || box.y < 0 || box.x + box.width > m_width || box.y + box.height > m_height)
            return false;
        const LabelBox grown{box.x - m_spacing, box.y - m_spacing, box.width + 2 * m_spacing,
                             box.height + 2 * m_spacing};
        for (const LabelBox &taken : m_taken)
            if (grown.Overlaps(taken))
                return false;
        if (!clearOfPoints)
            return true;
        for (std::size_t j = 0; j < m_wishes.size(); ++j) {
            const LabelBox point{int(std::lround(m_wishes[j].x)) - m_clearance,
                                 int(std::lround(m_wishes[j].y)) - m_clearance, 2 * m_clearance, 2 * m_clearance};
            if (box.Overlaps(point))
                return false;
        }
        return true;
    }

    const std::vector<LabelWish> &m_wishes;
    int m_width;
    int m_height;
    int m_clearance;
    int m_spacing;
    std::vector<LabelBox> m_taken;
};

} // namespace

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelWish> &wishes, int width, int height, int clearance,
                                     int spacing)
{
    return Layout(wishes, width, height, clearance, spacing).Place();
}
