#include "MotionFile.h"

#include "PoseFile.h"
#include "anim/Animation.h"
#include "anim/Series.h"
#include "scene/Scene.h"

#include <string>
#include <vector>

namespace {

std::string Number(double value)
{
    return FewestDigits(float(value));
}

std::string Triple(const Vec3 &v)
{
    return Number(double(v.x)) + ' ' + Number(double(v.y)) + ' ' + Number(double(v.z));
}

// BVH names are one word: the label's, or the node's for a joint with none.
std::string BvhName(const Joint &joint)
{
    std::string name = joint.label ? joint.label : joint.name;
    for (char &c : name)
        if (c == ' ')
            c = '_';
    return name;
}

// A joint turns about one axis; each has the same three channels, in the
// order written here.
constexpr const char *JointChannels = "CHANNELS 3 Zrotation Xrotation Yrotation";

class Hierarchy {
public:
    std::string Text()
    {
        m_text = "HIERARCHY\nROOT Palm\n{\n\tOFFSET 0 0 0\n"
                 "\tCHANNELS 6 Xposition Yposition Zposition Yrotation Xrotation Zrotation\n";
        for (int i = 0; i < JointCount; ++i)
            if (Joints[i].chainStart)
                Chain(i, 1);
        return m_text + "}\n";
    }

private:
    // The joint at depth, the rest of its chain within it, its tip's end
    // site after the last. Each offset is from the hinge of the joint before
    // (or the palm's centre) to this one's, as the chain places them.
    void Chain(int i, int depth)
    {
        const Joint &joint = Joints[i];
        const std::string indent(std::size_t(depth), '\t');
        const Vec3 offset = joint.chainStart ? joint.placement + HingePoint(joint)
                                             : -HingePoint(Joints[i - 1]) + joint.placement + HingePoint(joint);
        m_text += indent + "JOINT " + BvhName(joint) + '\n' + indent + "{\n";
        m_text += indent + "\tOFFSET " + Triple(offset) + '\n' + indent + '\t' + JointChannels + '\n';
        if (i + 1 < JointCount && !Joints[i + 1].chainStart) {
            Chain(i + 1, depth + 1);
        } else {
            const Vec3 tip = -HingePoint(joint) + Vec3{0.0f, SegmentHalfSize * joint.segmentScale.y, 0.0f};
            m_text += indent + "\tEnd Site\n" + indent + "\t{\n" + indent + "\t\tOFFSET " + Triple(tip) + '\n' + indent
                + "\t}\n";
        }
        m_text += indent + "}\n";
    }

    std::string m_text;
};

// One frame: the root at the origin, turned; each joint's turn in its slot.
std::string FrameLine(const FrameInput &state, int keyFrame)
{
    std::string line = "0 0 0 " + Number(state.Yaw) + ' ' + Number(state.Pitch) + " 0";
    const JointAngles angles = AnglesOf(keyFrame);
    for (int i = 0; i < JointCount; ++i) {
        const Vec3 &axis = Joints[i].axis;
        const double angle = double(angles[std::size_t(i)]);
        // Plus zero: a negative turn's zero parts are written 0, not -0.
        line += ' ' + Number(angle * double(axis.z) + 0.0) + ' ' + Number(angle * double(axis.x) + 0.0) + ' '
            + Number(angle * double(axis.y) + 0.0);
    }
    return line + '\n';
}

} // namespace

QByteArray MotionFile(const FrameInput &state, bool cycle)
{
    std::vector<int> keyFrames;
    if (cycle) {
        Series series;
        series.kind = Series::Kind::Cycle;
        for (const FrameInput &tick : SeriesFrames(state, series))
            keyFrames.push_back(tick.CurrentKeyFrame);
        keyFrames.push_back(keyFrames.front());
    } else {
        for (int keyFrame = 0; keyFrame < KeyFrameCount; ++keyFrame)
            keyFrames.push_back(keyFrame);
        keyFrames.push_back(KeyFrameCount - 1);
    }
    static_assert(CycleInterval == 100, "the frame time is a tick, written as its decimal");
    std::string text = Hierarchy().Text() + "MOTION\nFrames: " + std::to_string(keyFrames.size()) + "\nFrame Time: 0.1\n";
    for (const int keyFrame : keyFrames)
        text += FrameLine(state, keyFrame);
    return QByteArray::fromStdString(text);
}
