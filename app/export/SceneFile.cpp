#include "SceneFile.h"

#include "BuildSettings.h"
#include "GltfBuffer.h"
#include "anim/Series.h"
#include "base/Camera.h"
#include "base/Texts.h"
#include "scene/Scene.h"
#include "Placement.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// A joint without a name is carried into the joint after it in a rig: only
// a fixed turn without a segment, followed in its chain by a named joint
// that is fixed too, so that no animation turns a node that carries one.
static_assert([] {
    for (int i = 0; i < JointCount; ++i)
        if (!Joints[i].label
            && (Joints[i].bend != Bend::Fixed || Joints[i].segment || i + 1 == JointCount || Joints[i + 1].chainStart
                || !Joints[i + 1].label || Joints[i + 1].bend != Bend::Fixed))
            return false;
    return true;
}());

QJsonArray Json(const Vec3 &v)
{
    return {double(v.x), double(v.y), double(v.z)};
}

QJsonArray Json(const Quaternion &q)
{
    return {double(q[0]), double(q[1]), double(q[2]), double(q[3])};
}

struct Mesh {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint16_t> indices;
    // A skinned mesh's: each vertex's four joints of the skin and their weights.
    std::vector<std::uint8_t> joints;
    std::vector<float> weights;
};

// The box as its display list draws it: each face flat, its normal as the
// face table has it (inward), its corners in the table's winding.
Mesh Box(float halfSize)
{
    Mesh box;
    for (const BoxFace &face : BoxFaces) {
        const auto first = std::uint16_t(box.positions.size() / 3);
        for (const auto &corner : face.corner)
            for (int axis = 0; axis < 3; ++axis) {
                box.positions.push_back(float(halfSize * corner[axis]));
                box.normals.push_back(float(face.normal[axis]));
            }
        for (const int corner : {0, 1, 2, 0, 2, 3})
            box.indices.push_back(std::uint16_t(first + corner));
    }
    return box;
}

// A sphere of slices about z and stacks from pole to pole, as GLU makes
// the marker's; each pole's band is one triangle a slice.
Mesh Sphere(double radius, int slices, int stacks)
{
    Mesh sphere;
    for (int stack = 0; stack <= stacks; ++stack) {
        const double down = std::numbers::pi * stack / stacks;
        for (int slice = 0; slice <= slices; ++slice) {
            const double around = 2 * std::numbers::pi * slice / slices;
            const double normal[3] = {std::sin(down) * std::cos(around), std::sin(down) * std::sin(around),
                                      std::cos(down)};
            for (const double n : normal) {
                sphere.positions.push_back(float(radius * n));
                sphere.normals.push_back(float(n));
            }
        }
    }
    const auto at = [slices](int stack, int slice) { return std::uint16_t(stack * (slices + 1) + slice); };
    for (int stack = 0; stack < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice) {
            if (stack > 0)
                sphere.indices.insert(sphere.indices.end(),
                                      {at(stack, slice), at(stack + 1, slice), at(stack, slice + 1)});
            if (stack < stacks - 1)
                sphere.indices.insert(sphere.indices.end(),
                                      {at(stack, slice + 1), at(stack + 1, slice), at(stack + 1, slice + 1)});
        }
    return sphere;
}

// GL's light does not fade with distance and gives a face it meets square
// on its whole diffuse colour; a glTF point light of I candela fades with
// the square of the distance d, and a white face square on to it shows
// I / (pi d^2), as three.js and Blender's unitless lighting draw it. As
// bright as GL's where the palm's centre is at the start.
double LightIntensity()
{
    const double dy = double(OrbitCentre.y + LightPosition[1] - HandCentre.y);
    const double dz = double(OrbitCentre.z + LightPosition[2] - HandCentre.z);
    return std::numbers::pi * (dy * dy + dz * dz);
}

class SceneWriter {
public:
    SceneWriter(const FrameInput &state, double aspect, SceneRig rig, const Eye &eye)
        : m_state(state), m_aspect(aspect), m_rig(rig), m_eye(eye)
    {
    }

    QJsonObject Document();
    const QByteArray &Bytes() const { return m_buffer.Bytes(); }

private:
    int AddMesh(const char *name, const Mesh &mesh, int material);
    int AddNode(QJsonObject node);
    void AddChild(int parent, int child);
    int AddHand();
    void AddSegment(Mesh &segments, const Placement &jointPlace, const Joint &joint, int skinJoint);
    int AddSkinned(const Mesh &segments, const std::array<Placement, JointCount> &placed);
    int AddLight();
    QJsonObject Animation(const char *name, const std::vector<int> &keyFrames, const char *interpolation);

    FrameInput m_state;
    double m_aspect;
    SceneRig m_rig;
    Eye m_eye;
    GltfBuffer m_buffer;
    QJsonArray m_meshes;
    std::vector<QJsonObject> m_nodes;
    std::array<int, JointCount> m_jointNodes{};
    // Rigged: the joints of the skin in order, the skin, and the node of the
    // mesh it bends.
    std::vector<int> m_skinJoints;
    QJsonArray m_skins;
    int m_skinned = -1;
};

int SceneWriter::AddMesh(const char *name, const Mesh &mesh, int material)
{
    QJsonObject attributes{
        {QStringLiteral("POSITION"), m_buffer.AddFloats(mesh.positions, 3, GltfBuffer::Target::Vertices)},
        {QStringLiteral("NORMAL"), m_buffer.AddFloats(mesh.normals, 3, GltfBuffer::Target::Vertices)}};
    if (!mesh.joints.empty()) {
        attributes.insert(QStringLiteral("JOINTS_0"), m_buffer.AddJoints(mesh.joints));
        attributes.insert(QStringLiteral("WEIGHTS_0"), m_buffer.AddFloats(mesh.weights, 4, GltfBuffer::Target::Vertices));
    }
    const QJsonObject primitive{{QStringLiteral("attributes"), attributes},
                                {QStringLiteral("indices"), m_buffer.AddIndices(mesh.indices)},
                                {QStringLiteral("material"), material}};
    m_meshes.append(QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                                {QStringLiteral("primitives"), QJsonArray{primitive}}});
    return int(m_meshes.size()) - 1;
}

int SceneWriter::AddNode(QJsonObject node)
{
    m_nodes.push_back(std::move(node));
    return int(m_nodes.size()) - 1;
}

void SceneWriter::AddChild(int parent, int child)
{
    QJsonArray children = m_nodes[std::size_t(parent)].value(QStringLiteral("children")).toArray();
    children.append(child);
    m_nodes[std::size_t(parent)].insert(QStringLiteral("children"), children);
}

// The hand frame, the palm in it, and each joint as a node turned about
// its hinge line, with its segment as a child moved back from the hinge
// and the next joint of its chain as another. Rigged, the joints are named
// anatomically and are the skin's, the segments are one mesh that the skin
// bends, and a fixed turn that no joint makes alone is carried into the
// joint after it, so that every bone of the skeleton is a joint of the hand.
int SceneWriter::AddHand()
{
    const bool rigged = m_rig == SceneRig::Skin;
    const int palmBox = AddMesh("Palm box", Box(PalmHalfSize), 0);
    const int segmentBox = rigged ? -1 : AddMesh("Segment box", Box(SegmentHalfSize), 0);
    const Placement handPlace{Then(Turn(m_state.Yaw, YAxis), Turn(m_state.Pitch, XAxis)), HandCentre};
    const int hand = AddNode({{QStringLiteral("name"), QStringLiteral("Hand")},
                              {QStringLiteral("translation"), Json(handPlace.move)},
                              {QStringLiteral("rotation"), Json(handPlace.turn)}});
    AddChild(hand, AddNode({{QStringLiteral("name"), QStringLiteral("Palm")},
                            {QStringLiteral("scale"), Json(PalmScale)},
                            {QStringLiteral("mesh"), palmBox}}));
    const JointAngles angles = AnglesOf(m_state);
    std::array<Placement, JointCount> placed; // each joint's frame in the eye's
    Placement carried;
    bool carrying = false;
    Mesh segments;
    for (int i = 0; i < JointCount; ++i) {
        const Joint &joint = Joints[i];
        const Vec3 hinge = HingePoint(joint);
        const Vec3 fromParent = joint.chainStart ? joint.placement : -HingePoint(Joints[i - 1]) + joint.placement;
        const Placement local{Turn(angles[i], joint.axis), fromParent + hinge};
        placed[std::size_t(i)] = (joint.chainStart ? handPlace : placed[std::size_t(i - 1)]).Then(local);
        const int parent = joint.chainStart ? hand : m_jointNodes[std::size_t(i - 1)];
        if (rigged && !joint.label) {
            carried = local;
            carrying = true;
            m_jointNodes[std::size_t(i)] = parent;
            continue;
        }
        const Placement node = carrying ? carried.Then(local) : local;
        carrying = false;
        m_jointNodes[std::size_t(i)] =
            AddNode({{QStringLiteral("name"), QLatin1String(rigged ? joint.label : joint.name)},
                     {QStringLiteral("translation"), Json(node.move)},
                     {QStringLiteral("rotation"), Json(node.turn)}});
        AddChild(parent, m_jointNodes[std::size_t(i)]);
        if (rigged) {
            m_skinJoints.push_back(i);
            if (joint.segment)
                AddSegment(segments, placed[std::size_t(i)], joint, int(m_skinJoints.size()) - 1);
        } else if (joint.segment) {
            AddChild(m_jointNodes[std::size_t(i)],
                     AddNode({{QStringLiteral("name"), QLatin1String(joint.name) + QStringLiteral(" segment")},
                              {QStringLiteral("translation"), Json(-hinge)},
                              {QStringLiteral("scale"), Json(joint.segmentScale)},
                              {QStringLiteral("mesh"), segmentBox}}));
        }
    }
    if (rigged)
        m_skinned = AddSkinned(segments, placed);
    return hand;
}

// The segment's box where the pose puts it, its vertices the joint's alone.
void SceneWriter::AddSegment(Mesh &segments, const Placement &jointPlace, const Joint &joint, int skinJoint)
{
    const Mesh box = Box(SegmentHalfSize);
    const auto first = std::uint16_t(segments.positions.size() / 3);
    for (std::size_t v = 0; v < box.positions.size(); v += 3) {
        const Vec3 corner{box.positions[v] * joint.segmentScale.x, box.positions[v + 1] * joint.segmentScale.y,
                          box.positions[v + 2] * joint.segmentScale.z};
        const Vec3 at = jointPlace.Of(-HingePoint(joint) + corner);
        const Vec3 normal = Turned(jointPlace.turn, {box.normals[v], box.normals[v + 1], box.normals[v + 2]});
        segments.positions.insert(segments.positions.end(), {at.x, at.y, at.z});
        segments.normals.insert(segments.normals.end(), {normal.x, normal.y, normal.z});
        segments.joints.insert(segments.joints.end(), {std::uint8_t(skinJoint), 0, 0, 0});
        segments.weights.insert(segments.weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
    }
    for (const std::uint16_t index : box.indices)
        segments.indices.push_back(std::uint16_t(first + index));
}

// The segments as one mesh at the scene's root, bound to the joints as the
// pose given places them: a reader that does not skin shows that pose too.
int SceneWriter::AddSkinned(const Mesh &segments, const std::array<Placement, JointCount> &placed)
{
    std::vector<float> inverseBinds;
    QJsonArray joints;
    for (const int joint : m_skinJoints) {
        const std::array<float, 16> m = placed[std::size_t(joint)].Inverse().Matrix();
        inverseBinds.insert(inverseBinds.end(), m.begin(), m.end());
        joints.append(m_jointNodes[std::size_t(joint)]);
    }
    m_skins.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Hand skeleton")},
                               {QStringLiteral("joints"), joints},
                               {QStringLiteral("inverseBindMatrices"),
                                m_buffer.AddFloats(inverseBinds, 16, GltfBuffer::Target::None)}});
    return AddNode({{QStringLiteral("name"), QStringLiteral("Fingers and thumb")},
                    {QStringLiteral("mesh"), AddMesh("Segment boxes", segments, 0)},
                    {QStringLiteral("skin"), 0}});
}

// The orbit frame, the light in it and the marker further out.
int SceneWriter::AddLight()
{
    const int marker = AddMesh("Marker sphere", Sphere(MarkerRadius, MarkerSlices, MarkerStacks), 1);
    const int orbit = AddNode({{QStringLiteral("name"), QStringLiteral("Light orbit")},
                               {QStringLiteral("translation"), Json(OrbitCentre)},
                               {QStringLiteral("rotation"), Json(Turn(m_state.LightAngle, XAxis))}});
    const QJsonObject lightRef{{QStringLiteral("KHR_lights_punctual"), QJsonObject{{QStringLiteral("light"), 0}}}};
    AddChild(orbit, AddNode({{QStringLiteral("name"), QStringLiteral("Light")},
                             {QStringLiteral("translation"),
                              Json(Vec3{LightPosition[0], LightPosition[1], LightPosition[2]})},
                             {QStringLiteral("extensions"), lightRef}}));
    AddChild(orbit, AddNode({{QStringLiteral("name"), QStringLiteral("Light marker")},
                             {QStringLiteral("translation"), Json(Vec3{0.0f, 0.0f, float(MarkerOffset)})},
                             {QStringLiteral("mesh"), marker}}));
    return orbit;
}

// The key frames a tick apart, every joint that the pose bends turned to
// each; the last key repeats the first, so that a player that loops shows
// each for a whole tick.
QJsonObject SceneWriter::Animation(const char *name, const std::vector<int> &keyFrames, const char *interpolation)
{
    std::vector<float> times;
    for (std::size_t i = 0; i < keyFrames.size(); ++i)
        times.push_back(float(double(i) * CycleInterval / 1000.0));
    const int input = m_buffer.AddFloats(times, 1, GltfBuffer::Target::None);
    QJsonArray samplers, channels;
    for (int joint = 0; joint < JointCount; ++joint) {
        if (Joints[joint].bend == Bend::Fixed)
            continue;
        std::vector<float> turns;
        for (const int keyFrame : keyFrames) {
            const Quaternion q = Turn(AnglesOf(keyFrame)[std::size_t(joint)], Joints[joint].axis);
            turns.insert(turns.end(), q.begin(), q.end());
        }
        channels.append(QJsonObject{
            {QStringLiteral("sampler"), samplers.size()},
            {QStringLiteral("target"), QJsonObject{{QStringLiteral("node"), m_jointNodes[std::size_t(joint)]},
                                                   {QStringLiteral("path"), QStringLiteral("rotation")}}}});
        samplers.append(QJsonObject{{QStringLiteral("input"), input},
                                    {QStringLiteral("output"),
                                     m_buffer.AddFloats(turns, 4, GltfBuffer::Target::None)},
                                    {QStringLiteral("interpolation"), QLatin1String(interpolation)}});
    }
    return {{QStringLiteral("name"), QLatin1String(name)},
            {QStringLiteral("samplers"), samplers},
            {QStringLiteral("channels"), channels}};
}

QJsonObject SceneWriter::Document()
{
    const int hand = AddHand();
    const int orbit = AddLight();
    QJsonObject cameraNode{{QStringLiteral("name"), QStringLiteral("Camera")}, {QStringLiteral("camera"), 0}};
    if (!(m_eye == Eye{}))
        cameraNode.insert(QStringLiteral("translation"), QJsonArray{m_eye.x, m_eye.y, m_eye.z});
    const int camera = AddNode(cameraNode);

    Series cycle;
    cycle.kind = Series::Kind::Cycle;
    std::vector<int> cycleKeys;
    for (const FrameInput &tick : SeriesFrames(m_state, cycle))
        cycleKeys.push_back(tick.CurrentKeyFrame);
    cycleKeys.push_back(cycleKeys.front());
    // The fist held for a tick at the end, as the cycle holds its ends, so
    // that a player that loops shows it before it opens again.
    std::vector<int> closing;
    for (int keyFrame = 0; keyFrame < KeyFrameCount; ++keyFrame)
        closing.push_back(keyFrame);
    closing.push_back(KeyFrameCount - 1);
    const QJsonArray animations{Animation("Cycle", cycleKeys, "STEP"), Animation("Close", closing, "LINEAR")};

    const QJsonObject handMaterial{{QStringLiteral("name"), QStringLiteral("Hand")},
                            {QStringLiteral("pbrMetallicRoughness"),
                             QJsonObject{{QStringLiteral("baseColorFactor"),
                                          QJsonArray{BoxDiffuse[0], BoxDiffuse[1], BoxDiffuse[2], BoxDiffuse[3]}},
                                         {QStringLiteral("metallicFactor"), 0},
                                         {QStringLiteral("roughnessFactor"), 1}}},
                            // GL lights both sides of every face.
                            {QStringLiteral("doubleSided"), true}};
    const QJsonObject markerMaterial{
        {QStringLiteral("name"), QStringLiteral("Marker")},
        {QStringLiteral("pbrMetallicRoughness"),
         QJsonObject{{QStringLiteral("baseColorFactor"), QJsonArray{MarkerColour[0], MarkerColour[1], MarkerColour[2], 1}},
                     {QStringLiteral("metallicFactor"), 0}}},
        {QStringLiteral("extensions"), QJsonObject{{QStringLiteral("KHR_materials_unlit"), QJsonObject{}}}}};
    const QJsonObject perspective{{QStringLiteral("yfov"), Radians(FrameView.fieldOfView)},
                                  {QStringLiteral("aspectRatio"), m_aspect},
                                  {QStringLiteral("znear"), FrameView.nearPlane},
                                  {QStringLiteral("zfar"), m_eye.farPlane}};
    const QJsonObject light{{QStringLiteral("name"), QStringLiteral("Light")},
                            {QStringLiteral("type"), QStringLiteral("point")},
                            {QStringLiteral("intensity"), LightIntensity()}};

    QJsonArray nodes;
    for (const QJsonObject &node : m_nodes)
        nodes.append(node);
    QJsonArray roots{hand, orbit, camera};
    if (m_skinned >= 0)
        roots.append(m_skinned);
    QJsonObject document{
        {QStringLiteral("asset"),
         QJsonObject{{QStringLiteral("version"), QStringLiteral("2.0")},
                     {QStringLiteral("generator"), QLatin1String(Text::ProgramName) + QStringLiteral(" " HANDVIEW_VERSION)}}},
        {QStringLiteral("extensionsUsed"), QJsonArray{QStringLiteral("KHR_lights_punctual"), QStringLiteral("KHR_materials_unlit")}},
        {QStringLiteral("extensions"),
         QJsonObject{{QStringLiteral("KHR_lights_punctual"), QJsonObject{{QStringLiteral("lights"), QJsonArray{light}}}}}},
        {QStringLiteral("scene"), 0},
        {QStringLiteral("scenes"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Hand")},
                                                          {QStringLiteral("nodes"), roots}}}},
        {QStringLiteral("nodes"), nodes},
        {QStringLiteral("meshes"), m_meshes},
        {QStringLiteral("materials"), QJsonArray{handMaterial, markerMaterial}},
        {QStringLiteral("cameras"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("perspective")},
                                                           {QStringLiteral("perspective"), perspective}}}},
        {QStringLiteral("animations"), animations},
        {QStringLiteral("accessors"), m_buffer.Accessors()},
        {QStringLiteral("bufferViews"), m_buffer.Views()},
    };
    if (!m_skins.isEmpty())
        document.insert(QStringLiteral("skins"), m_skins);
    return document;
}

void AppendWord(QByteArray &bytes, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((word >> shift) & 0xff));
}

// A GLB: its header, then the JSON and the buffer each as a chunk padded to
// four bytes, the JSON with spaces.
QByteArray Glb(QByteArray json, QByteArray buffer)
{
    json.append((4 - json.size() % 4) % 4, ' ');
    buffer.append((4 - buffer.size() % 4) % 4, '\0');
    QByteArray glb;
    AppendWord(glb, 0x46546C67); // "glTF"
    AppendWord(glb, 2);
    AppendWord(glb, std::uint32_t(12 + 8 + json.size() + 8 + buffer.size()));
    AppendWord(glb, std::uint32_t(json.size()));
    AppendWord(glb, 0x4E4F534A); // "JSON"
    glb.append(json);
    AppendWord(glb, std::uint32_t(buffer.size()));
    AppendWord(glb, 0x004E4942); // "BIN"
    glb.append(buffer);
    return glb;
}

} // namespace

QByteArray SceneFile(const FrameInput &state, double aspect, SceneContainer container, SceneRig rig, const Eye &eye)
{
    SceneWriter writer(state, aspect, rig, eye);
    QJsonObject document = writer.Document();
    QJsonObject buffer{{QStringLiteral("byteLength"), writer.Bytes().size()}};
    if (container == SceneContainer::Embedded)
        buffer.insert(QStringLiteral("uri"),
                      QStringLiteral("data:application/octet-stream;base64,")
                          + QString::fromLatin1(writer.Bytes().toBase64()));
    document.insert(QStringLiteral("buffers"), QJsonArray{buffer});
    const QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Compact);
    return container == SceneContainer::Binary ? Glb(json, writer.Bytes()) : json;
}
