#include "Series.h"

#include "anim/Animation.h"
#include "anim/KeyFrames.h"

#include <cmath>

namespace {

// A step whose last frame falls within this of `to` (decimals typed are
// not exact in binary) does not reach it.
constexpr double Tolerance = 1e-9;

std::vector<FrameInput> KeyFrameRange(FrameInput frame, int first, int last)
{
    std::vector<FrameInput> frames;
    const int direction = last >= first ? 1 : -1;
    for (int keyFrame = first;; keyFrame += direction) {
        frame.CurrentKeyFrame = keyFrame;
        frames.push_back(frame);
        if (keyFrame == last)
            return frames;
    }
}

// The ticks of one round of the cycle, as the window's timer steps it.
std::vector<FrameInput> Cycle(FrameInput frame)
{
    AnimationState walk;
    walk.CurrentKeyFrame = frame.CurrentKeyFrame;
    std::vector<FrameInput> frames;
    // Up and back, each end shown for two ticks: the tick that turns the
    // direction leaves the frame as it was.
    for (int tick = 0; tick < 2 * KeyFrameCount; ++tick) {
        frame.CurrentKeyFrame = walk.CurrentKeyFrame;
        frames.push_back(frame);
        CyclingStep(walk);
    }
    return frames;
}

std::vector<FrameInput> DegreeRange(FrameInput frame, const Series &series, double FrameInput::*turned)
{
    std::vector<FrameInput> frames;
    const long long count = DegreeFrameCount(series.from, series.to, series.step);
    frames.reserve(std::size_t(count));
    for (long long i = 0; i < count; ++i) {
        frame.*turned = series.from + double(i) * series.step;
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

long long DegreeFrameCount(double from, double to, double step)
{
    if (!(step > 0) || !(to > from))
        return 0;
    return static_cast<long long>(std::ceil((to - from) / step - Tolerance));
}

std::vector<FrameInput> SeriesFrames(const FrameInput &start, const Series &series)
{
    switch (series.kind) {
    case Series::Kind::None:
        break;
    case Series::Kind::KeyFrames:
        return KeyFrameRange(start, series.firstKeyFrame, series.lastKeyFrame);
    case Series::Kind::Cycle:
        return Cycle(start);
    case Series::Kind::Yaw:
        return DegreeRange(start, series, &FrameInput::Yaw);
    case Series::Kind::Pitch:
        return DegreeRange(start, series, &FrameInput::Pitch);
    case Series::Kind::Light:
        return DegreeRange(start, series, &FrameInput::LightAngle);
    }
    return {start};
}
