#include "FingerWords.h"

#include "DrawingWords.h"
#include "FingerTexts.h"
#include "scene/HandFacing.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

static_assert(std::size(Text::DigitNames) == DigitCount, "a name for every digit");
static_assert(std::size(Text::FacingWords) == int(Facing::Wrist) + 1, "words for every side");
// Every digit has a name for each of its joints that has one.
static_assert([] {
    for (int digit = 0; digit < DigitCount; ++digit) {
        int named = 0;
        for (const Joint &joint : Joints)
            named += joint.digit == digit && joint.label;
        if (named != int(std::size(Text::FingerJointNames)) || named != int(std::size(Text::ThumbJointNames)))
            return false;
    }
    return true;
}());

// Straight, bent alike at each joint, or joint by joint: a run of bends
// names its unit once, at its first.
QString DigitWords(const JointAngles &angles, int digit)
{
    const char *const *names = digit == ThumbDigit ? Text::ThumbJointNames : Text::FingerJointNames;
    std::vector<std::pair<float, QString>> bends;
    for (int i = 0; i < JointCount; ++i)
        if (Joints[i].digit == digit && Joints[i].label)
            bends.emplace_back(angles[std::size_t(i)], QString::fromLatin1(names[bends.size()]));
    const auto alike = [&bends](float degrees) {
        return std::all_of(bends.begin(), bends.end(), [degrees](const auto &bend) { return bend.first == degrees; });
    };
    if (alike(0.0f))
        return QString::fromLatin1(Text::Straight);
    if (alike(bends.front().first))
        return QString::fromLatin1(Text::BentAtEachJoint).arg(InDegrees(double(bends.front().first)));
    QStringList words;
    bool bending = false;
    for (const auto &[degrees, joint] : bends) {
        if (degrees == 0.0f)
            words << QString::fromLatin1(Text::StraightAt).arg(joint);
        else if (!bending)
            words << QString::fromLatin1(Text::BentAt).arg(InDegrees(double(degrees)), joint);
        else
            words << QString::fromLatin1(Text::FurtherAt).arg(QString::number(degrees), joint);
        bending = degrees != 0.0f;
    }
    return words.join(QLatin1String(Text::JointsApart));
}

} // namespace

QString DescribeDigits(const JointAngles &angles)
{
    QStringList digits;
    for (int digit = 0; digit < DigitCount; ++digit)
        digits << QString::fromLatin1(Text::DigitBend).arg(QLatin1String(Text::DigitNames[digit]), DigitWords(angles, digit));
    return digits.join(QLatin1String(Text::DigitsApart));
}

QString DescribeFingers(const FrameInput &shown)
{
    return QString::fromLatin1(Text::FingerDescription)
        .arg(QLatin1String(Text::HandNames[int(HandednessOfScene())]),
             QLatin1String(Text::FacingWords[int(FacingOf(shown))]), DescribeDigits(AnglesOf(shown)));
}
