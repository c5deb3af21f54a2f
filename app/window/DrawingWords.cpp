#include "DrawingWords.h"

#include "WindowTexts.h"
#include "anim/KeyFrames.h"
#include "scene/MarkerPlace.h"

#include <cmath>
#include <iterator>

namespace {

static_assert(std::size(Text::HowClosed) == KeyFrameCount, "words for every key frame");

// The words of the eighth of a turn nearest the angle.
template <std::size_t Count>
const char *Nearest(const char *const (&words)[Count], double degrees)
{
    // With eight words a step is 45 degrees: 350 rounds to step 8, which wraps to word 0. For -50
    // the step is -1, and as % keeps the sign, Count is added to reach word 7.
    const long eighth = std::lround(degrees / (360.0 / Count));
    return words[std::size_t(((eighth % long(Count)) + long(Count)) % long(Count))];
}

QString WhereTheLightIs(const FrameInput &shown)
{
    using Place = MarkerPlace;
    const Place place = PlaceOfMarker(shown);
    QString words = QString::fromLatin1(place.depth == Place::Depth::InFront ? Text::InFrontOfTheHand
                                        : place.depth == Place::Depth::Level ? Text::BesideTheHand
                                                                              : Text::BehindTheHand);
    if (place.height == Place::Height::Above)
        words += QString::fromLatin1(Text::AboveIt);
    else if (place.height == Place::Height::Below)
        words += QString::fromLatin1(Text::BelowIt);
    if (!place.inPicture)
        words += QString::fromLatin1(Text::MarkerOutOfPicture);
    else if (place.hiddenByHand)
        words += QString::fromLatin1(Text::MarkerHidden);
    else if (place.depth == Place::Depth::Behind)
        words += QString::fromLatin1(Text::MarkerInSight);
    return words;
}

} // namespace

QString DescribeDrawing(const FrameInput &shown)
{
    if (shown.Bends)
        return QString::fromLatin1(Text::PoseDescription)
            .arg(InDegrees(shown.Yaw), QString::fromLatin1(Nearest(Text::YawWords, shown.Yaw)), InDegrees(shown.Pitch),
                 QString::fromLatin1(Nearest(Text::PitchWords, shown.Pitch)), InDegrees(shown.LightAngle),
                 WhereTheLightIs(shown));
    const QString closed = QString::fromLatin1(Text::HowClosed[std::size_t(shown.CurrentKeyFrame)]);
    return QString::fromLatin1(Text::FrameDescription)
        .arg(QString::number(shown.CurrentKeyFrame + 1), QString::number(KeyFrameCount), closed,
             InDegrees(shown.Yaw), QString::fromLatin1(Nearest(Text::YawWords, shown.Yaw)),
             InDegrees(shown.Pitch), QString::fromLatin1(Nearest(Text::PitchWords, shown.Pitch)),
             InDegrees(shown.LightAngle), WhereTheLightIs(shown));
}

QString InDegrees(double degrees)
{
    return QString::fromLatin1(degrees == 1 ? Text::OneDegree : Text::Degrees).arg(QString::number(degrees));
}
