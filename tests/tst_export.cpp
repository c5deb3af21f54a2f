// The scene file read back as other programs read it: its node tree against
// the calls a frame makes (the reference scene's, restated without the
// product), its boxes face by face, its animations tick by tick; then the
// Khronos validator, assimp, three.js in a real browser and f3d, each run
// as a user runs it.
#include "BuildSettings.h"
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMatrix4x4>
#include <QQuaternion>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace {

constexpr double Pi = 3.14159265358979323846;
const QString Modules = QStringLiteral(HANDVIEW_SOURCE_DIR "/tests/node_modules");

// The clients from npm, which only the functions that run them need: the
// others run without them.
bool NpmClientsInstalled()
{
    return QDir(Modules).exists(QStringLiteral("gltf-validator")) && QDir(Modules).exists(QStringLiteral("three"));
}
constexpr char NpmClientsMissing[] = "the scene's clients are installed by 'npm ci' in tests/, as scripts/test.sh "
                                     "runs it";
const QString Scripts = QStringLiteral(HANDVIEW_SOURCE_DIR "/tests/gltf");

// A GLB's JSON and binary chunks, read by their headers.
struct Glb {
    // The chunk's data without its 8-byte header; padding at its end stays in, which a JSON parser
    // skips as white space.
    QByteArray json;
    // Begins at the first data byte, so a buffer view's byteOffset can be added to it as it
    // stands.
    QByteArray bin;
};

// Reads four bytes in the host's order, which agrees with GLB's little-endian words on a
// little-endian machine. The copy keeps an odd address from mattering. Nothing is checked here:
// the caller must know that four bytes follow the offset.
quint32 Word(const QByteArray &bytes, qsizetype at)
{
    quint32 word = 0;
    std::memcpy(&word, bytes.constData() + at, sizeof word);
    return word;
}

// A GLB is a 12-byte header (magic, version, total length), then chunks that each start with their
// length and type. With a JSON chunk of 100 bytes, its text is at 20, the binary chunk's header at
// 120 and the binary data at 128. Input of another shape gives nullopt, which ReadScene takes as
// "try it as text".
std::optional<Glb> ReadGlb(const QByteArray &bytes)
{
    // 28 bytes are the header and two empty chunks' headers. The size is tested first because the
    // words at 4 and 8 are read without a check of their own. The length the file states must be
    // its real one, so a file cut short or with bytes after it is turned down.
    if (bytes.size() < 28 || !bytes.startsWith("glTF") || Word(bytes, 4) != 2 || Word(bytes, 8) != bytes.size())
        return std::nullopt;
    const quint32 jsonLength = Word(bytes, 12);
    // The first chunk has to be the JSON one, and chunk lengths are multiples of four so that the
    // next header is aligned.
    if (Word(bytes, 16) != 0x4E4F534A || jsonLength % 4 != 0)
        return std::nullopt;
    // 20 is where the JSON text begins: 12 bytes of file header and 8 of chunk header.
    const qsizetype binAt = 20 + qsizetype(jsonLength);
    // The binary chunk must end exactly where the file does, so a third chunk, or a length that is
    // off by a few bytes, is refused.
    if (Word(bytes, binAt + 4) != 0x004E4942 || binAt + 8 + Word(bytes, binAt) != bytes.size())
        return std::nullopt;
    return Glb{bytes.mid(20, jsonLength), bytes.mid(binAt + 8)};
}

// The scene as a reader sees it: the document and its buffer.
struct Scene3d {
    // The parsed JSON; nodes, meshes and accessors refer to one another by their index in its
    // top-level arrays.
    QJsonObject doc;
    // The single buffer that the accessors' views point into, whether it came from a binary chunk
    // or a data URI.
    QByteArray buffer;

    // A name the document lacks gives an empty array, so its size can be compared without asking
    // first whether it is there.
    QJsonArray Array(const char *name) const { return doc.value(QLatin1String(name)).toArray(); }
    QJsonObject Node(int i) const { return Array("nodes")[i].toObject(); }

    // An accessor's floats, in order.
    std::vector<float> Floats(int accessor) const
    {
        const QJsonObject a = Array("accessors")[accessor].toObject();
        const QJsonObject view = Array("bufferViews")[a.value(QLatin1String("bufferView")).toInt()].toObject();
        const QString type = a.value(QLatin1String("type")).toString();
        const int components = type == QLatin1String("MAT4")   ? 16
                               : type == QLatin1String("VEC4") ? 4
                               : type == QLatin1String("VEC3") ? 3
                                                               : 1;
        std::vector<float> values(std::size_t(a.value(QLatin1String("count")).toInt() * components));
        std::memcpy(values.data(), buffer.constData() + view.value(QLatin1String("byteOffset")).toInt(),
                    values.size() * sizeof(float));
        return values;
    }
    std::vector<int> Bytes(int accessor) const
    {
        const QJsonObject a = Array("accessors")[accessor].toObject();
        const QJsonObject view = Array("bufferViews")[a.value(QLatin1String("bufferView")).toInt()].toObject();
        const QByteArray bytes = buffer.mid(view.value(QLatin1String("byteOffset")).toInt(),
                                            a.value(QLatin1String("count")).toInt() * 4);
        return {reinterpret_cast<const quint8 *>(bytes.constData()),
                reinterpret_cast<const quint8 *>(bytes.constData()) + bytes.size()};
    }
    std::vector<int> Indices(int accessor) const
    {
        const QJsonObject a = Array("accessors")[accessor].toObject();
        const QJsonObject view = Array("bufferViews")[a.value(QLatin1String("bufferView")).toInt()].toObject();
        std::vector<quint16> shorts(std::size_t(a.value(QLatin1String("count")).toInt()));
        std::memcpy(shorts.data(), buffer.constData() + view.value(QLatin1String("byteOffset")).toInt(),
                    shorts.size() * sizeof(quint16));
        return {shorts.begin(), shorts.end()};
    }
};

std::optional<Scene3d> ReadScene(const QByteArray &bytes)
{
    Scene3d scene;
    // The GLB form is tried first since its magic settles the matter; text cannot pass ReadGlb.
    if (const std::optional<Glb> glb = ReadGlb(bytes)) {
        scene.doc = QJsonDocument::fromJson(glb->json).object();
        scene.buffer = glb->bin;
        return scene;
    }
    scene.doc = QJsonDocument::fromJson(bytes).object();
    const QString uri = scene.Array("buffers")[0].toObject().value(QLatin1String("uri")).toString();
    // The text form must carry its buffer inside itself. A URI that names a separate .bin file
    // does not start with this and gives nullopt.
    const QString prefix = QStringLiteral("data:application/octet-stream;base64,");
    if (scene.doc.isEmpty() || !uri.startsWith(prefix))
        return std::nullopt;
    // The prefix is cut off before decoding, since its letters would otherwise be decoded as data
    // too.
    scene.buffer = QByteArray::fromBase64(uri.mid(prefix.size()).toLatin1());
    return scene;
}

// glTF leaves out a property that has its default value, so the caller passes that default: zeros
// for a translation, ones for a scale.
QVector3D Vector(const QJsonValue &value, QVector3D otherwise)
{
    const QJsonArray a = value.toArray();
    return a.isEmpty() ? otherwise : QVector3D(float(a[0].toDouble()), float(a[1].toDouble()), float(a[2].toDouble()));
}

// Node rotations standing in for the file's own, by node.
using Rotations = std::map<int, QQuaternion>;

// Builds translation times rotation times scale, the order glTF prescribes for a node. A point is
// therefore scaled first, then turned, then moved.
QMatrix4x4 LocalMatrix(const Scene3d &scene, int node, const Rotations &rotations)
{
    const QJsonObject n = scene.Node(node);
    // No rotation until one is found. An entry in the map replaces the node's own rotation and is
    // not multiplied with it, as an animation's value does in a viewer. The file stores x, y, z, w
    // while QQuaternion takes w first, hence element 3 before 0, 1 and 2.
    QQuaternion rotation;
    if (const auto it = rotations.find(node); it != rotations.end())
        rotation = it->second;
    else if (const QJsonArray r = n.value(QLatin1String("rotation")).toArray(); !r.isEmpty())
        rotation = QQuaternion(float(r[3].toDouble()), float(r[0].toDouble()), float(r[1].toDouble()),
                               float(r[2].toDouble()));
    // Each call multiplies on the right, so the calls stand in the reverse of the order in which a
    // point meets them; swapping rotate and scale would shear boxes that are scaled unevenly.
    QMatrix4x4 m;
    m.translate(Vector(n.value(QLatin1String("translation")), {}));
    m.rotate(rotation);
    m.scale(Vector(n.value(QLatin1String("scale")), {1, 1, 1}));
    return m;
}

// What a viewer places where, walking the tree from the scene's roots:
// each mesh drawn, the light, the camera, with their world matrices.
struct Placed {
    // Misplaced sorts by this text, so the spelling here and in the two functions that fill it
    // must agree.
    QString what; // "mesh N", "light", "camera"
    // Since the camera stands at the origin, this is also the model-view matrix that the frame
    // would use.
    QMatrix4x4 world;
};

// Depth first, with a node added before its children and siblings in the file's order. Misplaced
// compares boxes by position in the list, so this order is part of what is tested. A node that
// carries several things adds them all under the same matrix.
void Walk(const Scene3d &scene, int node, const QMatrix4x4 &parent, const Rotations &rotations,
          std::vector<Placed> &placed)
{
    // The parent's matrix comes first: a finger's joint turns in the space of the joint before it,
    // so bending one carries along what hangs from it.
    const QMatrix4x4 world = parent * LocalMatrix(scene, node, rotations);
    const QJsonObject n = scene.Node(node);
    if (n.contains(QLatin1String("mesh")))
        placed.push_back({QStringLiteral("mesh %1").arg(n.value(QLatin1String("mesh")).toInt()), world});
    if (n.contains(QLatin1String("camera")))
        placed.push_back({QStringLiteral("camera"), world});
    // Having the extension is enough; which light it refers to is not read.
    if (n.value(QLatin1String("extensions")).toObject().contains(QLatin1String("KHR_lights_punctual")))
        placed.push_back({QStringLiteral("light"), world});
    for (const QJsonValue child : n.value(QLatin1String("children")).toArray())
        Walk(scene, child.toInt(), world, rotations, placed);
}

// With no rotations given, the tree is placed in its rest pose, as a tool that ignores animations
// shows it.
std::vector<Placed> PlacedIn(const Scene3d &scene, const Rotations &rotations = {})
{
    std::vector<Placed> placed;
    // A document without a "scene" entry gives index 0, its first scene.
    const QJsonObject root = scene.Array("scenes")[scene.doc.value(QLatin1String("scene")).toInt()].toObject();
    for (const QJsonValue node : root.value(QLatin1String("nodes")).toArray())
        Walk(scene, node.toInt(), QMatrix4x4(), rotations, placed);
    return placed;
}

// The same, from the calls a frame makes: each list called and the sphere
// drawn under the model-view matrix of the moment, the light where it is
// put, and each glRotatef ("turn") under the matrix it turns. Boxes are
// named by their list, the sphere "sphere".
std::vector<Placed> PlacedByCalls(const std::vector<CallLine> &calls)
{
    std::vector<Placed> placed;
    std::vector<QMatrix4x4> stack{QMatrix4x4()};
    for (const CallLine &line : calls) {
        std::istringstream in(line);
        std::string name;
        in >> name;
        std::vector<float> args;
        for (std::string word; in >> word;)
            args.push_back(std::isdigit(static_cast<unsigned char>(word.back())) ? std::stof(word) : 0.0f);
        QMatrix4x4 &top = stack.back();
        if (name == "glPushMatrix")
            stack.push_back(top);
        else if (name == "glPopMatrix")
            stack.pop_back();
        else if (name == "glTranslatef" || name == "glTranslated")
            top.translate(args[0], args[1], args[2]);
        else if (name == "glRotatef" || name == "glRotated") {
            if (name == "glRotatef")
                placed.push_back({QStringLiteral("turn"), top});
            top.rotate(args[0], args[1], args[2], args[3]);
        } else if (name == "glScalef")
            top.scale(args[0], args[1], args[2]);
        else if (name == "glCallList")
            placed.push_back({QString::fromStdString(line.substr(11)), top});
        else if (name == "gluSphere")
            placed.push_back({QStringLiteral("sphere"), top});
        else if (name == "glLightfv") {
            QMatrix4x4 at = top;
            at.translate(args[2], args[3], args[4]);
            placed.push_back({QStringLiteral("light"), at});
        }
    }
    return placed;
}

std::vector<Placed> PlacedByTheFrame(const SceneState &state)
{
    return PlacedByCalls(ExpectedFrameCalls(state));
}

// Sixteen elements, each within 0.0001. The two sides multiply floats in different ways, through
// quaternions on one and angles on the other, so exact equality cannot be asked for.
bool Near(const QMatrix4x4 &a, const QMatrix4x4 &b)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.constData()[i] - b.constData()[i]) > 1e-4f)
            return false;
    return true;
}

// Written row by row for a reader, though the elements lie in memory column by column.
QString Text(const QMatrix4x4 &m)
{
    QString text;
    for (int row = 0; row < 4; ++row)
        text += QStringLiteral("[%1 %2 %3 %4]").arg(m(row, 0)).arg(m(row, 1)).arg(m(row, 2)).arg(m(row, 3));
    return text;
}

// The file's meshes (the palm's box, the segment's, the marker) and light
// stand where the frame draws them, in the frame's order; the camera is
// the eye. Empty when they do; else what differs.
QString Misplaced(const Scene3d &scene, const SceneState &state, const Rotations &rotations = {})
{
    // With rotations from KeyOf, the same comparison serves for one key of an animation.
    const std::vector<Placed> file = PlacedIn(scene, rotations);
    const std::vector<Placed> frame = PlacedByTheFrame(state);
    std::vector<Placed> boxes, marker, light, camera;
    // What is none of the first four names falls to the camera's list. A mesh the test does not
    // know of thus makes two cameras and is reported by the count below.
    for (const Placed &p : file)
        (p.what == QLatin1String("mesh 0") || p.what == QLatin1String("mesh 1") ? boxes
         : p.what == QLatin1String("mesh 2")                                   ? marker
         : p.what == QLatin1String("light")                                    ? light
                                                                               : camera)
            .push_back(p);
    // The frame's boxes keep their order of drawing; other things it places are left out here.
    std::vector<Placed> frameBoxes;
    for (const Placed &p : frame)
        if (p.what == QLatin1String("palm") || p.what == QLatin1String("segment"))
            frameBoxes.push_back(p);
    // Counts come first, because the comparisons below index both lists and take the first marker,
    // light and camera without asking.
    if (boxes.size() != frameBoxes.size() || marker.size() != 1 || light.size() != 1 || camera.size() != 1)
        return QStringLiteral("%1 boxes, %2 markers, %3 lights, %4 cameras")
            .arg(boxes.size()).arg(marker.size()).arg(light.size()).arg(camera.size());
    // Box i of the file is held against box i of the frame. The same boxes in another order would
    // fail, as the mesh or the place would differ.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QString mesh = frameBoxes[i].what == QLatin1String("palm") ? QStringLiteral("mesh 0")
                                                                          : QStringLiteral("mesh 1");
        if (boxes[i].what != mesh || !Near(boxes[i].world, frameBoxes[i].world))
            return QStringLiteral("box %1 (%2): %3, drawn %4 at %5")
                .arg(i).arg(boxes[i].what, Text(boxes[i].world), frameBoxes[i].what, Text(frameBoxes[i].world));
    }
    // The frame's marker is taken by position, not by name: the light must be the first thing
    // ExpectedFrameCalls places and the sphere the second. Whole matrices are compared, so the
    // sphere's turn and scale count as well as its place.
    if (!Near(marker[0].world, frame[1].world))
        return QStringLiteral("the marker at %1, drawn at %2").arg(Text(marker[0].world), Text(frame[1].world));
    // Here too the node's rotation has to agree, not just the point where the light stands.
    if (!Near(light[0].world, frame[0].world))
        return QStringLiteral("the light at %1, put at %2").arg(Text(light[0].world), Text(frame[0].world));
    // A glTF camera looks along its own negative z axis with y up, as OpenGL's eye does. At the
    // identity it makes world space the same as eye space, which is why the other matrices can be
    // compared with model-view matrices directly.
    if (!camera[0].world.isIdentity())
        return QStringLiteral("the camera at %1").arg(Text(camera[0].world));
    // An empty string means that all agreed; callers print a non-empty one as the failure.
    return {};
}

// The animation by its name.
QJsonObject Animation(const Scene3d &scene, const char *name)
{
    // The first animation of that name; an empty object if there is none, which the caller has to
    // check before reading keys.
    for (const QJsonValue animation : scene.Array("animations"))
        if (animation.toObject().value(QLatin1String("name")).toString() == QLatin1String(name))
            return animation.toObject();
    return {};
}

// The rotations of one key of an animation, by node.
Rotations KeyOf(const Scene3d &scene, const QJsonObject &animation, int key)
{
    // A channel ties a node to a sampler, and the sampler's output holds one quaternion a key.
    // Nodes without a channel are absent from the result, so LocalMatrix uses the file's rotation
    // for them.
    Rotations rotations;
    const QJsonArray samplers = animation.value(QLatin1String("samplers")).toArray();
    for (const QJsonValue value : animation.value(QLatin1String("channels")).toArray()) {
        const QJsonObject channel = value.toObject();
        const QJsonObject target = channel.value(QLatin1String("target")).toObject();
        const QJsonObject sampler = samplers[channel.value(QLatin1String("sampler")).toInt()].toObject();
        const std::vector<float> q = scene.Floats(sampler.value(QLatin1String("output")).toInt());
        // Four floats a key: key 3 begins at float 12. The key must be below the sampler's count,
        // which animationsStepAndClose checks before it asks.
        const auto at = std::size_t(4 * key);
        // The file's order is x, y, z, w, the constructor's w, x, y, z.
        rotations[target.value(QLatin1String("node")).toInt()] = QQuaternion(q[at + 3], q[at], q[at + 1], q[at + 2]);
    }
    return rotations;
}

// The pixels something is drawn on: not transparent.
QImage Silhouette(const QImage &image)
{
    // White where something is drawn, black elsewhere. Half-transparent pixels at smoothed edges
    // count as drawn.
    QImage mask(image.size(), QImage::Format_Grayscale8);
    // An image without an alpha channel becomes opaque all over and so would be white throughout;
    // the pictures compared need a transparent background.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            mask.setPixel(x, y, qAlpha(argb.pixel(x, y)) > 0 ? 0xffffffff : 0xff000000);
    return mask;
}

// The share of the pixels drawn on in either picture that are drawn on in both: 980 of 1000 gives
// 0.98. A shift and a difference in size both lower it. Both images must have the same size, as
// the loops run over the first one's.
double IntersectionOverUnion(const QImage &a, const QImage &b)
{
    const QImage sa = Silhouette(a), sb = Silhouette(b);
    qint64 both = 0, either = 0;
    for (int y = 0; y < sa.height(); ++y)
        for (int x = 0; x < sa.width(); ++x) {
            // The booleans are added as 0 or 1 below.
            const bool inA = qGray(sa.pixel(x, y)) > 0, inB = qGray(sb.pixel(x, y)) > 0;
            both += inA && inB;
            either += inA || inB;
        }
    // Two empty pictures agree fully, and the division by zero is avoided.
    return either ? double(both) / double(either) : 1.0;
}

// The centre of the marker's yellow, where any shows.
std::optional<QPointF> MarkerCentre(const QImage &image)
{
    // The mean position of the pixels that count: two of them at (10, 20) and (12, 20) give (11,
    // 20).
    double sumX = 0, sumY = 0;
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            // Pure yellow passes, the hand's white fails by its blue. Edge pixels blended with
            // what lies behind may fail too, which matters little for a mean over the whole disc.
            if (qAlpha(p) == 255 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    // No yellow at all, as when the hand hides the marker, is an answer of its own and not a point
    // at the origin.
    if (count == 0)
        return std::nullopt;
    return QPointF(sumX / count, sumY / count);
}


// The hand's joints by their anatomical names, in the order the frame draws
// their segments: each finger from the palm out, then the thumb.
const QStringList JointNames{"Index MCP",  "Index PIP",  "Index DIP",  "Middle MCP", "Middle PIP",
                             "Middle DIP", "Ring MCP",   "Ring PIP",   "Ring DIP",   "Little MCP",
                             "Little PIP", "Little DIP", "Thumb CMC",  "Thumb MCP",  "Thumb IP"};

// The corners of each segment's box where the frame draws it, in the order
// it draws them.
std::vector<std::vector<QVector3D>> SegmentCorners(const std::vector<Placed> &frame)
{
    std::vector<std::vector<QVector3D>> segments;
    for (const Placed &p : frame) {
        if (p.what != QLatin1String("segment"))
            continue;
        std::vector<QVector3D> corners;
        for (const float x : {-0.25f, 0.25f})
            for (const float y : {-0.25f, 0.25f})
                for (const float z : {-0.25f, 0.25f})
                    corners.push_back(p.world.map(QVector3D(x, y, z)));
        segments.push_back(corners);
    }
    return segments;
}

// Whether every point is near one of the corners and every corner near one
// of the points.
bool SameCorners(const std::vector<QVector3D> &points, const std::vector<QVector3D> &corners, float within)
{
    const auto near = [within](const QVector3D &p, const std::vector<QVector3D> &set) {
        return std::any_of(set.begin(), set.end(), [&](const QVector3D &q) { return (p - q).length() <= within; });
    };
    return !points.empty() && std::all_of(points.begin(), points.end(), [&](const QVector3D &p) { return near(p, corners); })
        && std::all_of(corners.begin(), corners.end(), [&](const QVector3D &c) { return near(c, points); });
}

// Every node's world matrix, walking the tree from the scene's roots.
void WorldOf(const Scene3d &scene, int node, const QMatrix4x4 &parent, const Rotations &rotations,
             std::map<int, QMatrix4x4> &world)
{
    world[node] = parent * LocalMatrix(scene, node, rotations);
    for (const QJsonValue child : scene.Node(node).value(QLatin1String("children")).toArray())
        WorldOf(scene, child.toInt(), world[node], rotations, world);
}

// The skinned mesh's vertices as a reader that skins places them (each
// joint's world matrix, then its inverse bind matrix, each vertex wholly
// one joint's), by the joint's node name; empty where the skin is not so.
std::map<QString, std::vector<QVector3D>> Skinned(const Scene3d &scene, const Rotations &rotations = {})
{
    std::map<int, QMatrix4x4> world;
    const QJsonObject root = scene.Array("scenes")[scene.doc.value(QLatin1String("scene")).toInt()].toObject();
    for (const QJsonValue node : root.value(QLatin1String("nodes")).toArray())
        WorldOf(scene, node.toInt(), QMatrix4x4(), rotations, world);
    std::map<QString, std::vector<QVector3D>> placed;
    for (int n = 0; n < scene.Array("nodes").size(); ++n) {
        const QJsonObject node = scene.Node(n);
        if (!node.contains(QLatin1String("skin")))
            continue;
        const QJsonObject skin = scene.Array("skins")[node.value(QLatin1String("skin")).toInt()].toObject();
        const QJsonArray joints = skin.value(QLatin1String("joints")).toArray();
        const std::vector<float> binds = scene.Floats(skin.value(QLatin1String("inverseBindMatrices")).toInt());
        const QJsonObject primitive = scene.Array("meshes")[node.value(QLatin1String("mesh")).toInt()]
                                          .toObject().value(QLatin1String("primitives")).toArray()[0].toObject();
        const QJsonObject attributes = primitive.value(QLatin1String("attributes")).toObject();
        const std::vector<float> positions = scene.Floats(attributes.value(QLatin1String("POSITION")).toInt());
        const std::vector<float> weights = scene.Floats(attributes.value(QLatin1String("WEIGHTS_0")).toInt());
        const std::vector<int> vertexJoints = scene.Bytes(attributes.value(QLatin1String("JOINTS_0")).toInt());
        for (std::size_t v = 0; v < positions.size() / 3; ++v) {
            if (weights[4 * v] != 1.0f || weights[4 * v + 1] != 0.0f || weights[4 * v + 2] != 0.0f
                || weights[4 * v + 3] != 0.0f)
                return {};
            const int joint = vertexJoints[4 * v];
            const QMatrix4x4 bind = QMatrix4x4(binds.data() + 16 * joint).transposed();
            const int jointNode = joints[joint].toInt();
            const QVector3D at(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
            placed[scene.Node(jointNode).value(QLatin1String("name")).toString()].push_back(
                world[jointNode].map(bind.map(at)));
        }
    }
    return placed;
}

// Empty when each joint's vertices are its segment's box where the frame of
// that state draws it; else the first joint that differs.
QString Unbent(const std::map<QString, std::vector<QVector3D>> &skinned, const SceneState &state)
{
    const std::vector<std::vector<QVector3D>> corners = SegmentCorners(PlacedByTheFrame(state));
    if (skinned.size() != std::size_t(JointNames.size()) || corners.size() != std::size_t(JointNames.size()))
        return QStringLiteral("%1 joints skinned, %2 segments drawn").arg(skinned.size()).arg(corners.size());
    for (int i = 0; i < JointNames.size(); ++i) {
        const auto found = skinned.find(JointNames[i]);
        if (found == skinned.end() || !SameCorners(found->second, corners[std::size_t(i)], 1e-4f))
            return JointNames[i] + QStringLiteral(" is not on its segment");
    }
    return {};
}

} // namespace

class tst_Export : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void nodesStandWhereTheFrameDrawsThem_data();
    void nodesStandWhereTheFrameDrawsThem();
    void cameraIsTheFramesEye_data();
    void cameraIsTheFramesEye();
    void boxesAsTheirListsDrawThem();
    void animationsStepAndClose_data();
    void animationsStepAndClose();
    void rigBendsEachSegmentAsTheFrameDoes_data();
    void rigBendsEachSegmentAsTheFrameDoes();
    void validatorFindsNothing_data();
    void validatorFindsNothing();
    void assimpReadsTheTree();
    void readmeTurnsItIntoObjAndStl();
    void browserDrawsWhatTheProgramDraws();
    void pictureOfTheReadme();
    void closeLoopsHoldingTheFist();
    void blenderLightsThePalm_data();
    void blenderLightsThePalm();
    void f3dDrawsTheHand();
    void assimpAndF3dShowTheRigAsTheTree();
    void blenderNeedsTheOneSetting();
    void blenderPosesTheRig_data();
    void blenderPosesTheRig();
    void blenderDrawsWhatTheProgramDraws_data();
    void blenderDrawsWhatTheProgramDraws();
    void refused_data();
    void refused();
    void loadsNoQtGuiAndMakesNoContext();

private:
    // The program with no display, its arguments after "$0".
    Run Program(const QStringList &arguments, const QString &script = QString::fromLatin1(ExecBinary));
    // The scene written by --export with those options, read back.
    std::optional<Scene3d> Exported(const QStringList &options, const QString &name = QStringLiteral("s.glb"));
    // Three.js's pictures, by name, of the jobs given as render.mjs takes them,
    // and what its skeleton helper shows of each.
    std::map<QString, QImage> Browser(const QStringList &jobs, std::map<QString, QJsonObject> *bones = nullptr);
    // Blender's report on the file (tests/gltf/blender.py), its other
    // arguments after the file's; nothing when Blender fails.
    std::optional<QJsonObject> Blender(const QString &file, const QStringList &arguments = {});

    // Given to NoDisplay for the program's environment; it lasts as long as the test object and is
    // removed with it.
    QTemporaryDir m_home;
    // Shared by the cases, several of which write s.glb here again. A case must export before it
    // reads and cannot count on what an earlier one left.
    QTemporaryDir m_files;
};

void tst_Export::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("HANDVIEW_BINARY")));
    QVERIFY(m_home.isValid() && m_files.isValid());
}

Run tst_Export::Program(const QStringList &arguments, const QString &script)
{
    // In the script "$0" is the program and "$1" onwards are the arguments. A script that needs a
    // folder takes it as its first argument.
    return RunShell(script, arguments, NoDisplay(m_home.path()));
}

std::optional<Scene3d> tst_Export::Exported(const QStringList &options, const QString &name)
{
    // The name's extension decides the form in which the program writes the scene.
    const QString file = m_files.filePath(name);
    const Run run = Program(QStringList{"--export", file} + options);
    if (run.status != 0) {
        // A failed run is reported with the program's own words, and the caller's check of the
        // optional then fails the case.
        qWarning("%s", qPrintable(run.err));
        return std::nullopt;
    }
    return ReadScene(Contents(file));
}

std::map<QString, QImage> tst_Export::Browser(const QStringList &jobs, std::map<QString, QJsonObject> *bones)
{
    const QTemporaryDir shots;
    const Run run = RunShell(QStringLiteral("exec node \"$@\""),
                             QStringList{Scripts + QStringLiteral("/render.mjs"), shots.path()} + jobs);
    if (run.status != 0)
        qWarning("%s", qPrintable(run.err));
    std::map<QString, QImage> pictures;
    for (const QString &job : jobs) {
        const QString name = job.section(QLatin1Char('='), 0, 0);
        pictures[name] = QImage(shots.filePath(name + QStringLiteral(".png")));
        if (bones)
            (*bones)[name] =
                QJsonDocument::fromJson(Contents(shots.filePath(name + QStringLiteral(".bones.json")))).object();
    }
    return pictures;
}

std::optional<QJsonObject> tst_Export::Blender(const QString &file, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    const Run run = RunShell(QStringLiteral("exec blender -b --factory-startup --python \"$@\""),
                             QStringList{Scripts + QStringLiteral("/blender.py"), QStringLiteral("--"), file} + arguments,
                             environment);
    const qsizetype at = run.out.lastIndexOf("\nRIG ");
    if (run.status != 0 || at < 0) {
        qWarning("blender: status %d\n%s\n%s", run.status, run.out.constData(), qPrintable(run.err));
        return std::nullopt;
    }
    return QJsonDocument::fromJson(run.out.mid(at + 5).split('\n').value(0)).object();
}

void tst_Export::nodesStandWhereTheFrameDrawsThem_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("keyFrame"); // from 0
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("light");

    QTest::newRow("the start, .gltf") << QStringList{} << 0 << 35 << 0 << 0;
    QTest::newRow("key frame 4, turned") << QStringList{"--key-frame", "4", "--yaw", "90", "--pitch", "30",
                                                        "--light", "60"}
                                         << 3 << 90 << 30 << 60;
    QTest::newRow("key frame 6, from below") << QStringList{"--key-frame", "6", "--pitch", "300", "--light", "180"}
                                             << 5 << 35 << 300 << 180;
    QTest::newRow("the fist") << QStringList{"--key-frame", "8", "--yaw", "359", "--pitch", "359", "--light", "340"}
                              << 7 << 359 << 359 << 340;
    // A light the window refuses: a scene file takes any angle, as a picture does.
    QTest::newRow("the light between two presses") << QStringList{"--light", "30"} << 0 << 35 << 0 << 30;
}

// A tool that shows no animation shows the pose given, turned as given,
// the light where the frame puts it.
void tst_Export::nodesStandWhereTheFrameDrawsThem()
{
    QFETCH(QStringList, options);
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(int, light);
    // Both forms are written from the same options, since they carry the buffer in different ways
    // and either could go wrong alone.
    for (const QString &name : {QStringLiteral("s.gltf"), QStringLiteral("s.glb")}) {
        const std::optional<Scene3d> scene = Exported(options, name);
        QVERIFY2(scene, qPrintable(name));
        // The state's values in order: key frame, yaw, pitch, light.
        const QString misplaced = Misplaced(*scene, {keyFrame, double(yaw), double(pitch), double(light)});
        QVERIFY2(misplaced.isEmpty(), qPrintable(name + QStringLiteral(": ") + misplaced));
    }
}

void tst_Export::cameraIsTheFramesEye_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("aspect");
    // The aspect is width over height, about 1.013 for the default size of 474 by 468.
    QTest::newRow("the window's first size") << QStringList{} << 474.0 / 468.0;
    QTest::newRow("800x600") << QStringList{"--size", "800x600"} << 800.0 / 600.0;
    QTest::newRow("tall") << QStringList{"--size", "100x1000"} << 0.1;
}

void tst_Export::cameraIsTheFramesEye()
{
    QFETCH(QStringList, options);
    QFETCH(double, aspect);
    const std::optional<Scene3d> scene = Exported(options);
    QVERIFY(scene);
    const QJsonArray cameras = scene->Array("cameras");
    QCOMPARE(cameras.size(), 1);
    QCOMPARE(cameras[0].toObject().value(QLatin1String("type")).toString(), QStringLiteral("perspective"));
    const QJsonObject perspective = cameras[0].toObject().value(QLatin1String("perspective")).toObject();
    // QCOMPARE allows doubles a relative difference of about one in 10^12. An angle rounded to a
    // float on its way into the file would not pass.
    QCOMPARE(perspective.value(QLatin1String("yfov")).toDouble(), 40 * Pi / 180);
    QCOMPARE(perspective.value(QLatin1String("aspectRatio")).toDouble(), aspect);
    // The clipping planes are distances in front of the eye; what lies nearer than 1 or farther
    // than 20 is cut off.
    QCOMPARE(perspective.value(QLatin1String("znear")).toDouble(), 1.0);
    QCOMPARE(perspective.value(QLatin1String("zfar")).toDouble(), 20.0);
    const QJsonObject asset = scene->doc.value(QLatin1String("asset")).toObject();
    QCOMPARE(asset.value(QLatin1String("generator")).toString(), QStringLiteral("handview " HANDVIEW_VERSION));
    // This is the version of glTF, while the generator above carries the program's own.
    QCOMPARE(asset.value(QLatin1String("version")).toString(), QStringLiteral("2.0"));
}

// Each box face flat, its normal into the box, wound as the lists wind it:
// only the faces x = -s and y = +s counter-clockwise seen from outside.
void tst_Export::boxesAsTheirListsDrawThem()
{
    const std::optional<Scene3d> scene = Exported({});
    QVERIFY(scene);
    const QJsonArray meshes = scene->Array("meshes");
    QCOMPARE(meshes.size(), 3);
    // Mesh 0 is the palm's box with sides of 1, mesh 1 the segment's with sides of 0.5; the number
    // beside each is half a side.
    for (const auto &[mesh, half] : {std::pair{0, 0.5f}, std::pair{1, 0.25f}}) {
        const QJsonObject primitive = meshes[mesh].toObject().value(QLatin1String("primitives")).toArray()[0].toObject();
        const QJsonObject attributes = primitive.value(QLatin1String("attributes")).toObject();
        const std::vector<float> positions = scene->Floats(attributes.value(QLatin1String("POSITION")).toInt());
        const std::vector<float> normals = scene->Floats(attributes.value(QLatin1String("NORMAL")).toInt());
        const std::vector<int> corners = scene->Indices(primitive.value(QLatin1String("indices")).toInt());
        // Six faces of two triangles with three corners each.
        QCOMPARE(corners.size(), std::size_t(36));
        // Vertex i takes three floats from 3 * i on, so vertex 5 is floats 15 to 17. It serves
        // positions and normals alike.
        const auto vertex = [&](const std::vector<float> &of, int i) {
            return QVector3D(of[std::size_t(3 * i)], of[std::size_t(3 * i + 1)], of[std::size_t(3 * i + 2)]);
        };
        int counterClockwise = 0;
        for (std::size_t t = 0; t < corners.size(); t += 3) {
            const QVector3D a = vertex(positions, corners[t]), b = vertex(positions, corners[t + 1]),
                            c = vertex(positions, corners[t + 2]);
            // Only for the message, to tell which triangle failed.
            const QVector3D centre = (a + b + c) / 3;
            // The face's outward direction: the axis the triangle lies across at the half-size.
            QVector3D outward;
            // The triangle's three corners share one coordinate at plus or minus the half-size.
            // Corners (0.5, 0.5, 0.5), (0.5, -0.5, 0.5) and (0.5, -0.5, -0.5) share only x, so
            // outward becomes (1, 0, 0).
            for (int axis = 0; axis < 3; ++axis)
                if (qFuzzyCompare(std::abs(a[axis]), half) && qFuzzyCompare(a[axis], b[axis]) && qFuzzyCompare(a[axis], c[axis]))
                    outward[axis] = a[axis] > 0 ? 1 : -1;
            // A length of 0 means a triangle that lies on no face; one of about 1.41 means corners
            // in a line along an edge, sharing two coordinates.
            QCOMPARE(outward.length(), 1.0f);
            // All three corners carry the face's normal, which makes the shading flat. A vertex
            // shared by two faces could not meet this, so each face needs corners of its own.
            for (const int corner : {corners[t], corners[t + 1], corners[t + 2]})
                QCOMPARE(vertex(normals, corner), -outward);
            // The cross product of two edges points towards the side from which the corners run
            // counter-clockwise. Edges (0, 1, 0) and (0, 0, 1) give (1, 0, 0), which is
            // counter-clockwise from outside on the face x = +s.
            const bool ccw = QVector3D::dotProduct(QVector3D::crossProduct(b - a, c - a), outward) > 0;
            const bool expected = (outward == QVector3D(-1, 0, 0)) || (outward == QVector3D(0, 1, 0));
            QVERIFY2(ccw == expected, qPrintable(QStringLiteral("mesh %1, a triangle at (%2, %3, %4)")
                                                     .arg(mesh).arg(centre.x()).arg(centre.y()).arg(centre.z())));
            counterClockwise += ccw;
        }
        // Two faces of two triangles. The check in the loop judges just the triangles that are
        // there; this one also notices when one of those faces is missing.
        QCOMPARE(counterClockwise, 4);
        const QJsonObject material =
            scene->Array("materials")[primitive.value(QLatin1String("material")).toInt()].toObject();
        // With mixed winding, a viewer that leaves out back faces would drop some of the box's
        // sides unless the material says that both are to be drawn.
        QVERIFY(material.value(QLatin1String("doubleSided")).toBool());
    }
    // The marker: unlit, yellow.
    const QJsonObject markerPrimitive = meshes[2].toObject().value(QLatin1String("primitives")).toArray()[0].toObject();
    // Unlit, so that light and shadow do not change its colour; MarkerCentre finds the marker by
    // that colour.
    const QJsonObject marker = scene->Array("materials")[markerPrimitive.value(QLatin1String("material")).toInt()].toObject();
    QVERIFY(marker.value(QLatin1String("extensions")).toObject().contains(QLatin1String("KHR_materials_unlit")));
    QCOMPARE(marker.value(QLatin1String("pbrMetallicRoughness")).toObject().value(QLatin1String("baseColorFactor")).toArray(),
             (QJsonArray{1, 1, 0, 1}));
}

void tst_Export::animationsStepAndClose_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    // Seventeen entries for sixteen ticks. The last repeats the first and gives the sixteenth tick
    // its length: it starts at 1.5 s and the loop ends at 1.6 s.
    QTest::addColumn<QList<int>>("cycle"); // key frames from 0, a tick each, and the loop's end
    QTest::newRow("from the open hand")
        << QStringList{} << 35.0 << 0.0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    // The same loop entered at another point: the fist is held for a second tick, then the hand
    // opens, and closes again at the end.
    QTest::newRow("from the fist, turned")
        << QStringList{"--key-frame", "8", "--yaw", "120", "--pitch", "40"} << 120.0 << 40.0
        << QList<int>{7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7};
    // Both turning points, 7 and 0, still appear twice in a row, wherever the loop starts.
    QTest::newRow("from key frame 4")
        << QStringList{"--key-frame", "4"} << 35.0 << 0.0
        << QList<int>{3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3};
}

// "Cycle" steps through the window's ticks, 100 ms each, from the key frame
// given; "Close" goes through the eight key frames a tenth of a second apart
// and holds the fist for one more tenth.
// Each key puts every box where the frame of that key frame draws it.
void tst_Export::animationsStepAndClose()
{
    QFETCH(QStringList, options);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(QList<int>, cycle);
    const std::optional<Scene3d> scene = Exported(options);
    QVERIFY(scene);
    QCOMPARE(scene->Array("animations").size(), 2);

    const struct {
        const char *name;
        const char *interpolation;
        QList<int> keyFrames;
    } expected[] = {{"Cycle", "STEP", cycle}, {"Close", "LINEAR", {0, 1, 2, 3, 4, 5, 6, 7, 7}}};
    for (const auto &animation : expected) {
        const QJsonObject found = Animation(*scene, animation.name);
        QVERIFY2(!found.isEmpty(), animation.name);
        // Every joint the pose bends: three a finger, two of the thumb.
        QCOMPARE(found.value(QLatin1String("channels")).toArray().size(), 14);
        for (const QJsonValue sampler : found.value(QLatin1String("samplers")).toArray()) {
            QCOMPARE(sampler.toObject().value(QLatin1String("interpolation")).toString(),
                     QLatin1String(animation.interpolation));
            const std::vector<float> times = scene->Floats(sampler.toObject().value(QLatin1String("input")).toInt());
            QCOMPARE(times.size(), std::size_t(animation.keyFrames.size()));
            for (std::size_t key = 0; key < times.size(); ++key)
                QCOMPARE(times[key], float(0.1 * double(key)));
        }
        for (int key = 0; key < animation.keyFrames.size(); ++key) {
            const QString misplaced = Misplaced(*scene, {animation.keyFrames[key], yaw, pitch, 0},
                                                KeyOf(*scene, found, key));
            QVERIFY2(misplaced.isEmpty(), qPrintable(QStringLiteral("%1, key %2: ").arg(QLatin1String(animation.name)).arg(key)
                                                     + misplaced));
        }
    }
}

void tst_Export::rigBendsEachSegmentAsTheFrameDoes_data()
{
    animationsStepAndClose_data();
}

// With --rig the joints are a skin's, named anatomically, and the segments
// one mesh it bends: skinned, in the pose given and at every key of both
// animations, each joint's vertices are its segment's box where the frame
// of that key frame draws it.
void tst_Export::rigBendsEachSegmentAsTheFrameDoes()
{
    QFETCH(QStringList, options);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(QList<int>, cycle);
    for (const QString &name : {QStringLiteral("rig.gltf"), QStringLiteral("rig.glb")}) {
        const std::optional<Scene3d> scene = Exported(options + QStringList{"--rig"}, name);
        QVERIFY(scene);
        QCOMPARE(scene->Array("skins").size(), 1);
        QStringList joints;
        for (const QJsonValue joint : scene->Array("skins")[0].toObject().value(QLatin1String("joints")).toArray())
            joints << scene->Node(joint.toInt()).value(QLatin1String("name")).toString();
        QCOMPARE(joints, JointNames);
        const QString unbent = Unbent(Skinned(*scene), {cycle[0], yaw, pitch, 0});
        QVERIFY2(unbent.isEmpty(), qPrintable(name + QStringLiteral(", the pose given: ") + unbent));
        const struct {
            const char *name;
            QList<int> keyFrames;
        } animations[] = {{"Cycle", cycle}, {"Close", {0, 1, 2, 3, 4, 5, 6, 7}}};
        for (const auto &animation : animations) {
            const QJsonObject found = Animation(*scene, animation.name);
            QCOMPARE(found.value(QLatin1String("channels")).toArray().size(), 14);
            for (int key = 0; key < animation.keyFrames.size(); ++key) {
                const QString moved =
                    Unbent(Skinned(*scene, KeyOf(*scene, found, key)), {animation.keyFrames[key], yaw, pitch, 0});
                QVERIFY2(moved.isEmpty(), qPrintable(QStringLiteral("%1, %2 key %3: ")
                                                         .arg(name, QLatin1String(animation.name))
                                                         .arg(key)
                                                     + moved));
            }
        }
    }
}

void tst_Export::validatorFindsNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::newRow(".gltf, the start") << "s.gltf" << QStringList{};
    QTest::newRow(".glb, the start") << "s.glb" << QStringList{};
    QTest::newRow(".gltf, key frame 5, turned") << "s.gltf" << QStringList{"--key-frame", "5", "--yaw", "12.5",
                                                                            "--pitch", "200", "--light", "100"};
    QTest::newRow(".glb, the fist, wide") << "s.glb" << QStringList{"--key-frame", "8", "--size", "1000x200"};
    QTest::newRow(".gltf, the camera fitted, tall") << "s.gltf" << QStringList{"--fit", "--size", "300x900"};
    QTest::newRow(".gltf, rigged, the start") << "s.gltf" << QStringList{"--rig"};
    QTest::newRow(".glb, rigged, key frame 6, turned") << "s.glb" << QStringList{"--rig", "--key-frame", "6", "--yaw",
                                                                                  "250", "--pitch", "80"};
}

// The Khronos validator, through its own JavaScript interface: no error, no
// warning, nothing to note, and the counts a reader finds.
void tst_Export::validatorFindsNothing()
{
    QVERIFY2(NpmClientsInstalled(), NpmClientsMissing);
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    const QString path = m_files.filePath(file);
    QCOMPARE(Program(QStringList{"--export", path} + options).status, 0);
    const Run run = RunShell(QStringLiteral("exec node \"$@\""),
                             {Scripts + QStringLiteral("/validate.mjs"), path});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    const QJsonObject issues = report.value(QLatin1String("issues")).toObject();
    for (const char *count : {"numErrors", "numWarnings", "numInfos", "numHints"})
        QVERIFY2(issues.value(QLatin1String(count)).toInt(-1) == 0, run.out.constData());
    const QJsonObject info = report.value(QLatin1String("info")).toObject();
    QCOMPARE(info.value(QLatin1String("animationCount")).toInt(), 2);
    QCOMPARE(info.value(QLatin1String("materialCount")).toInt(), 2);
    QCOMPARE(info.value(QLatin1String("generator")).toString(), QStringLiteral("handview " HANDVIEW_VERSION));
    QCOMPARE(info.value(QLatin1String("extensionsUsed")).toArray(),
             (QJsonArray{QStringLiteral("KHR_lights_punctual"), QStringLiteral("KHR_materials_unlit")}));
    // Counted by mesh: two boxes of twelve triangles (rigged, the palm's
    // and the fifteen segments' in one) and a sphere of 16 slices and
    // stacks, its poles' bands one triangle a slice.
    const bool rigged = options.contains(QStringLiteral("--rig"));
    QCOMPARE(info.value(QLatin1String("drawCallCount")).toInt(), 3);
    QCOMPARE(info.value(QLatin1String("totalTriangleCount")).toInt(),
             12 + 12 * (rigged ? 15 : 1) + 16 * 2 * 16 - 2 * 16);
    QCOMPARE(info.value(QLatin1String("hasSkins")).toBool(), rigged);
    const std::optional<Scene3d> scene = ReadScene(Contents(path));
    QVERIFY(scene);
    // The hand and the palm; per finger three joints and three segments;
    // the thumb's turn, three joints and three segments; the light's orbit,
    // the light, the marker; the camera. Rigged: the fifteen joints, the
    // thumb's turn carried into its first, and the segments' one node.
    QCOMPARE(scene->Array("nodes").size(), rigged ? 2 + 15 + 1 + 3 + 1 : 2 + 4 * 6 + 7 + 3 + 1);
    QCOMPARE(scene->Array("meshes").size(), 3);
}

// assimp, as a user runs it: the node tree by its names, two meshes of boxes
// and the marker's, two animations.
void tst_Export::assimpReadsTheTree()
{
    const QString path = m_files.filePath(QStringLiteral("s.glb"));
    QCOMPARE(Program({"--export", path}).status, 0);
    // The file is passed as an argument and not pasted into the script, so its path needs no
    // quoting.
    const Run run = RunShell(QStringLiteral("exec assimp info \"$1\""), {path});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QString out = QString::fromUtf8(run.out);
    // The line's end is part of each pattern, so that a count of 3 is not found in 30.
    static const QRegularExpression meshes(QStringLiteral("Meshes:\\s+3\\n"));
    static const QRegularExpression animations(QStringLiteral("Animations:\\s+2\\n"));
    static const QRegularExpression cameras(QStringLiteral("Cameras:\\s+1\\n"));
    static const QRegularExpression lights(QStringLiteral("Lights:\\s+1\\n"));
    for (const QRegularExpression *expected : {&meshes, &animations, &cameras, &lights})
        QVERIFY2(expected->match(out).hasMatch(), qPrintable(expected->pattern() + QStringLiteral(" in\n") + out));
    // The mesh numbers are assimp's own and differ from the file's: here the palm is mesh 1 and a
    // segment mesh 0, while in the file the palm's box comes first.
    for (const char *line : {"'Cycle'", "'Close'", "(Palm box)", "(Segment box)", "(Marker sphere)",
                             "Palm (mesh 1)", "Index finger 3 segment (mesh 0)", "Little finger 1", "Thumb turn",
                             "Thumb 3 segment (mesh 0)", "Light marker (mesh 2)", "Light orbit", "Camera"})
        QVERIFY2(out.contains(QLatin1String(line)), qPrintable(QLatin1String(line) + QStringLiteral(" in\n") + out));
}

// The README's lines, run as they are written there: every box a piece of
// its own in the OBJ, the palm's, fifteen segments' and the marker's, and
// every triangle of them in the STL.
void tst_Export::readmeTurnsItIntoObjAndStl()
{
    const QTemporaryDir folder;
    // Typed in the clone's folder, where the program is build/handview,
    // they write into the home folder.
    const Run run = Program({folder.path()}, QStringLiteral("export HOME=\"$1\" && cd \"$1\" && "
                                                            "ln -s \"$(dirname \"$0\")\" build && "
                                                            "build/handview --export ~/hand.gltf --key-frame 8 && "
                                                            "jq 'del(.nodes[].extensions)' ~/hand.gltf > ~/shape.gltf && "
                                                            "assimp export ~/shape.gltf ~/hand.obj && "
                                                            "assimp export ~/shape.gltf ~/hand.stl"));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QString readme = QString::fromUtf8(Contents(QStringLiteral(HANDVIEW_SOURCE_DIR "/README.md")));
    QVERIFY(readme.contains(QLatin1String("```sh\n"
                                          "build/handview --export ~/hand.gltf --key-frame 8\n"
                                          "jq 'del(.nodes[].extensions)' ~/hand.gltf > ~/shape.gltf\n"
                                          "assimp export ~/shape.gltf ~/hand.obj\n"
                                          "assimp export ~/shape.gltf ~/hand.stl\n"
                                          "```\n")));
    const QList<QByteArray> obj = Contents(folder.filePath(QStringLiteral("hand.obj"))).split('\n');
    const auto count = [&obj](const char *start) {
        return std::count_if(obj.begin(), obj.end(), [start](const QByteArray &line) { return line.startsWith(start); });
    };
    QCOMPARE(count("g Palm box"), 1);
    QCOMPARE(count("g Segment box"), 15);
    QCOMPARE(count("g Marker sphere"), 1);
    const int triangles = 16 * 12 + 16 * 2 * 16 - 2 * 16;
    QCOMPARE(count("f "), triangles);
    QCOMPARE(int(Contents(folder.filePath(QStringLiteral("hand.stl"))).count("facet normal")), triangles);
}

// Three.js draws each tick of "Cycle" with the file's camera as the program
// draws that key frame, and three other states as the program draws them:
// the same silhouette (intersection over union at least 0.98) and the
// marker's centre within 2 pixels; so too with the rig.
void tst_Export::browserDrawsWhatTheProgramDraws()
{
    QVERIFY2(NpmClientsInstalled(), NpmClientsMissing);
    struct Case {
        QString name;
        QStringList exportOptions;
        int tick; // -1: the rest pose
        QStringList shotOptions;
    };
    std::vector<Case> cases;
    const int cycle[16] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1};
    for (int tick = 0; tick < 16; ++tick)
        cases.push_back({QStringLiteral("tick%1").arg(tick), {}, tick,
                         {"--key-frame", QString::number(cycle[tick])}});
    cases.push_back({QStringLiteral("side"), {"--key-frame", "3", "--yaw", "90", "--pitch", "30", "--light", "60"}, -1,
                     {"--key-frame", "3", "--yaw", "90", "--pitch", "30", "--light", "60"}});
    cases.push_back({QStringLiteral("below"), {"--key-frame", "6", "--yaw", "200", "--pitch", "300", "--light", "160"}, -1,
                     {"--key-frame", "6", "--yaw", "200", "--pitch", "300", "--light", "160"}});
    cases.push_back({QStringLiteral("fist"), {"--key-frame", "8", "--yaw", "0", "--light", "300"}, -1,
                     {"--key-frame", "8", "--yaw", "0", "--light", "300"}});
    // The fitted camera, as the fitted picture places it.
    cases.push_back({QStringLiteral("fitted"), {"--key-frame", "5", "--yaw", "20", "--light", "180", "--fit"}, -1,
                     {"--key-frame", "5", "--yaw", "20", "--light", "180", "--fit"}});
    // Rigged, the skin bends the segments: the same pictures.
    const std::vector<Case> unrigged = cases;
    for (const Case &c : unrigged)
        cases.push_back({QStringLiteral("rigged-") + c.name, c.exportOptions + QStringList{"--rig"}, c.tick,
                         c.shotOptions});

    QStringList jobs;
    for (const Case &c : cases) {
        const QString file = m_files.filePath(c.name + QStringLiteral(".glb"));
        QCOMPARE(Program(QStringList{"--export", file} + c.exportOptions).status, 0);
        jobs << c.name + QLatin1Char('=') + file + (c.tick < 0 ? QString() : QStringLiteral("@%1").arg(c.tick));
    }
    std::map<QString, QJsonObject> bones;
    const std::map<QString, QImage> drawn = Browser(jobs, &bones);
    for (const Case &c : cases) {
        // Its skeleton helper finds every joint of a rig by its name, and
        // draws a line from each to the one before it in its digit.
        const bool rigged = c.exportOptions.contains(QStringLiteral("--rig"));
        QStringList names;
        for (const QJsonValue name : bones[c.name].value(QLatin1String("names")).toArray())
            names << name.toString();
        QCOMPARE(names, rigged ? JointNames : QStringList{});
        QCOMPARE(bones[c.name].value(QLatin1String("lines")).toInt(), rigged ? 10 : 0);
        const QImage browser = drawn.at(c.name);
        QVERIFY2(browser.size() == QSize(474, 468), qPrintable(c.name));
        const Run shot = Program(QStringList{"--screenshot", "-", "--background", "transparent"} + c.shotOptions);
        QCOMPARE(shot.status, 0);
        const QImage program = QImage::fromData(shot.out, "PNG");
        const double iou = IntersectionOverUnion(browser, program);
        const std::optional<QPointF> browserMarker = MarkerCentre(browser), programMarker = MarkerCentre(program);
        const bool markersAgree = browserMarker && programMarker
            ? QLineF(*browserMarker, *programMarker).length() <= 2
            : !browserMarker && !programMarker;
        if (iou < 0.98 || !markersAgree) {
            SaveForInspection(browser, QStringLiteral("export-%1-browser").arg(c.name));
            SaveForInspection(program, QStringLiteral("export-%1-program").arg(c.name));
        }
        QVERIFY2(iou >= 0.98, qPrintable(QStringLiteral("%1: intersection over union %2").arg(c.name).arg(iou)));
        QVERIFY2(markersAgree, qPrintable(c.name + QStringLiteral(": the marker does not stand where it is drawn")));
        qInfo("%s: intersection over union %.4f", qPrintable(c.name), iou);
    }
}

// The README shows what three.js draws of the file its command writes.
void tst_Export::pictureOfTheReadme()
{
    QVERIFY2(NpmClientsInstalled(), NpmClientsMissing);
    const QString file = m_files.filePath(QStringLiteral("hand.glb"));
    QCOMPARE(Program({"--export", file, "--key-frame", "5", "--yaw", "20"}).status, 0);
    const QImage drawn = Browser({QStringLiteral("readme=") + file}).at(QStringLiteral("readme"));
    const QImage shown(QStringLiteral(HANDVIEW_SOURCE_DIR "/docs/export.png"));
    QVERIFY(!shown.isNull() && !drawn.isNull());
    ExpectSamePicture(QStringLiteral("readme-export"), shown.convertToFormat(QImage::Format_ARGB32),
                      drawn.convertToFormat(QImage::Format_ARGB32));
}

namespace {

// How many pixels of two pictures of one size differ by more than a step
// or two in any channel.
int PixelsApart(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int apart = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                || std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2)
                ++apart;
        }
    return apart;
}

} // namespace

// "Close" played in a loop, as a player plays a clip over and over: three.js
// shows the fist through the last tenth of a second (in its middle, tick 7)
// as the still fist shows it, and the next tick is the loop's start again.
void tst_Export::closeLoopsHoldingTheFist()
{
    QVERIFY2(NpmClientsInstalled(), NpmClientsMissing);
    const QString file = m_files.filePath(QStringLiteral("loop.glb"));
    const QString fist = m_files.filePath(QStringLiteral("fist.glb"));
    QCOMPARE(Program({"--export", file, "--yaw", "0"}).status, 0);
    QCOMPARE(Program({"--export", fist, "--yaw", "0", "--key-frame", "8"}).status, 0);
    const std::map<QString, QImage> drawn =
        Browser({QStringLiteral("fist=") + fist, QStringLiteral("held=") + file + QStringLiteral("@7@Close"),
                 QStringLiteral("first=") + file + QStringLiteral("@0@Close"),
                 QStringLiteral("again=") + file + QStringLiteral("@8@Close")});
    for (const auto &[name, picture] : drawn)
        QVERIFY2(picture.size() == QSize(474, 468), qPrintable(name));
    QVERIFY2(PixelsApart(drawn.at("held"), drawn.at("fist")) < 50, "the last tick of Close is not the fist");
    QVERIFY2(PixelsApart(drawn.at("again"), drawn.at("first")) < 50, "Close does not loop to its start");
    QVERIFY2(PixelsApart(drawn.at("again"), drawn.at("fist")) > 5000, "the loop's start is the fist");
}

// Blender 3.4.1 (Debian's), headless, imports the file with its unitless
// lighting and renders it with the file's camera and light, through Eevee
// and Cycles: the palm's mean grey within 20% of the program's picture of
// the same state.
void tst_Export::blenderLightsThePalm_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("state");
    for (const char *engine : {"BLENDER_EEVEE", "CYCLES"}) {
        QTest::addRow("%s, the start", engine) << QString::fromLatin1(engine) << QStringList{};
        QTest::addRow("%s, face on", engine) << QString::fromLatin1(engine) << QStringList{"--yaw", "0"};
        QTest::addRow("%s, turned from the light", engine) << QString::fromLatin1(engine) << QStringList{"--yaw", "70"};
        QTest::addRow("%s, the light moved", engine)
            << QString::fromLatin1(engine) << QStringList{"--yaw", "300", "--light", "40"};
    }
}

void tst_Export::blenderLightsThePalm()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, state);
    const QString file = m_files.filePath(QStringLiteral("blender.glb"));
    const QString rendered = m_files.filePath(QStringLiteral("blender.png"));
    QFile::remove(rendered);
    QCOMPARE(Program(QStringList{"--export", file} + state).status, 0);
    const Run run = RunShell(QStringLiteral("exec blender -b --factory-startup --python \"$1\" -- \"$2\" \"$3\" \"$4\""),
                             {Scripts + QStringLiteral("/blender_render.py"), file, rendered, engine});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage blender = QImage(rendered).convertToFormat(QImage::Format_RGB32);
    const Run shot = Program(QStringList{"--screenshot", "-"} + state);
    QCOMPARE(shot.status, 0);
    const QImage program = QImage::fromData(shot.out, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(blender.size(), program.size());
    // The palm about its centre, which the window's eye sees at (237, 280)
    // at the first size whatever the turn: (0, -0.5, -7), 40 degrees high.
    const QRect palm(225, 268, 25, 25);
    const auto meanGrey = [&palm](const QImage &image) {
        double sum = 0;
        for (int y = palm.top(); y <= palm.bottom(); ++y)
            for (int x = palm.left(); x <= palm.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (palm.width() * palm.height());
    };
    const double ours = meanGrey(program), theirs = meanGrey(blender);
    qInfo("%s: the palm's grey %.1f in the program, %.1f in Blender", QTest::currentDataTag(), ours, theirs);
    if (std::abs(theirs - ours) > 0.2 * ours) {
        SaveForInspection(blender, QStringLiteral("blender-%1").arg(engine));
        QFAIL("Blender does not light the palm as the window does");
    }
}

// f3d, on the suite's X server, opens the file and draws the hand: a
// picture with the hand's white faces, and the marker's yellow, in the
// middle of its own background.
void tst_Export::f3dDrawsTheHand()
{
    const QString file = m_files.filePath(QStringLiteral("s.glb"));
    QCOMPARE(Program({"--export", file}).status, 0);
    const QString picture = m_files.filePath(QStringLiteral("f3d.png"));
    // "$1" is the scene and "$2" the picture. The resolution has the program's proportions, which
    // keeps the pixel counts below meaningful.
    const Run run = RunShell(QStringLiteral("exec f3d --output=\"$2\" --resolution=474,468 \"$1\""), {file, picture});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Without an alpha channel each pixel reads as opaque, which MarkerCentre asks for.
    const QImage drawn = QImage(picture).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), QSize(474, 468));
    // The corner is taken for the background, so the hand must not reach it; the last check of the
    // case compares it with the opposite corner.
    const QRgb background = drawn.pixel(0, 0);
    int hand = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            hand += qGray(drawn.pixel(x, y)) > qGray(background) + 100;
    // Kept before the checks below can end the case.
    if (hand < 5000 || !MarkerCentre(drawn))
        SaveForInspection(drawn, QStringLiteral("export-f3d"));
    // 5000 of the picture's 221832 pixels are a little over 2 percent: far less than a hand in
    // view covers, but more than a few bright specks.
    QVERIFY2(hand >= 5000, qPrintable(QStringLiteral("%1 pixels of the hand").arg(hand)));
    QVERIFY(MarkerCentre(drawn));
    // The same colour at both ends of the diagonal shows an even background with the hand inside
    // it.
    QVERIFY(drawn.pixel(0, 0) == drawn.pixel(473, 467));
}

// The rig changes nothing that assimp and f3d show: assimp finds the
// fifteen bones and the same meshes and, the light left out as the README
// does, turns it into an OBJ of the same corners as the file without it;
// f3d draws the same picture.
void tst_Export::assimpAndF3dShowTheRigAsTheTree()
{
    const QStringList state{"--key-frame", "7", "--yaw", "300", "--pitch", "20"};
    std::map<bool, std::vector<QVector3D>> corners;
    std::map<bool, QImage> drawn;
    for (const bool rigged : {false, true}) {
        const QTemporaryDir folder;
        const QStringList options = state + (rigged ? QStringList{"--rig"} : QStringList{});
        QCOMPARE(Program(QStringList{"--export", folder.filePath(QStringLiteral("hand.gltf"))} + options).status, 0);
        QCOMPARE(Program(QStringList{"--export", folder.filePath(QStringLiteral("hand.glb"))} + options).status, 0);
        const Run run = RunShell(QStringLiteral("cd \"$1\" && jq 'del(.nodes[].extensions)' hand.gltf > shape.gltf && "
                                                "assimp export shape.gltf hand.obj > /dev/null && "
                                                "f3d --output=f3d.png --resolution=474,468 hand.glb && "
                                                "exec assimp info hand.glb"),
                                 {folder.path()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString info = QString::fromUtf8(run.out);
        static const QRegularExpression meshes(QStringLiteral("Meshes:\\s+3\\n"));
        QVERIFY2(meshes.match(info).hasMatch(), qPrintable(info));
        QCOMPARE(QRegularExpression(QStringLiteral("Bones:\\s+15\\n")).match(info).hasMatch(), rigged);
        for (const QByteArray &line : Contents(folder.filePath(QStringLiteral("hand.obj"))).split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 4 && words[0] == "v")
                corners[rigged].push_back(QVector3D(words[1].toFloat(), words[2].toFloat(), words[3].toFloat()));
        }
        drawn[rigged] = QImage(folder.filePath(QStringLiteral("f3d.png"))).convertToFormat(QImage::Format_RGB32);
    }
    QVERIFY(SameCorners(corners[true], corners[false], 1e-3f));
    QCOMPARE(drawn[true].size(), QSize(474, 468));
    int differing = 0;
    for (int y = 0; y < 468; ++y)
        for (int x = 0; x < 474; ++x)
            differing += drawn[true].pixel(x, y) != drawn[false].pixel(x, y);
    if (differing > 50) {
        SaveForInspection(drawn[true], QStringLiteral("export-f3d-rigged"));
        SaveForInspection(drawn[false], QStringLiteral("export-f3d-unrigged"));
    }
    QVERIFY2(differing <= 50, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

// The README's reason for its one setting: with every default, Blender
// 3.4.1's importer stops on NumPy 1.24, rig or not; with it, it imports.
void tst_Export::blenderNeedsTheOneSetting()
{
    for (const bool rigged : {false, true}) {
        const QString file = m_files.filePath(QStringLiteral("defaults.glb"));
        QCOMPARE(Program(QStringList{"--export", file} + (rigged ? QStringList{"--rig"} : QStringList{})).status, 0);
        const std::optional<QJsonObject> defaults = Blender(file, {"--defaults"});
        QVERIFY(defaults);
        QVERIFY2(defaults->value(QLatin1String("failed")).toString().contains(
                     QLatin1String("module 'numpy' has no attribute 'bool'")),
                 QJsonDocument(*defaults).toJson().constData());
        const std::optional<QJsonObject> flat = Blender(file);
        QVERIFY(flat && !flat->contains(QLatin1String("failed")));
        QCOMPARE(flat->value(QLatin1String("armatures")).toArray().size(), rigged ? 1 : 0);
    }
}

void tst_Export::blenderPosesTheRig_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("keyFrame"); // from 0
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QString>("bone");
    QTest::newRow("the start, the index finger's middle joint") << QStringList{} << 0 << 35 << 0 << "Index PIP";
    QTest::newRow("key frame 5, the little finger's knuckle, turned")
        << QStringList{"--key-frame", "5", "--yaw", "200", "--pitch", "30"} << 4 << 200 << 30 << "Little MCP";
    QTest::newRow("key frame 3, the ring finger's tip") << QStringList{"--key-frame", "3"} << 2 << 35 << 0
                                                        << "Ring DIP";
    QTest::newRow("the fist, the thumb's base") << QStringList{"--key-frame", "8", "--yaw", "80"} << 7 << 80 << 0
                                                << "Thumb CMC";
    QTest::newRow("key frame 7, the thumb's middle joint") << QStringList{"--key-frame", "7", "--pitch", "300"} << 6
                                                           << 35 << 300 << "Thumb MCP";
    QTest::newRow("the start, the thumb's tip") << QStringList{} << 0 << 35 << 0 << "Thumb IP";
}

// Blender, with the one setting the README names: an armature with every
// joint a bone by its name; a bone turned 30 degrees in pose mode about its
// hinge moves its segment, and the segments beyond it, where the frame's
// calls would put them with that joint's turn 30 degrees further, and no
// other.
void tst_Export::blenderPosesTheRig()
{
    QFETCH(QStringList, options);
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(QString, bone);
    const QString file = m_files.filePath(QStringLiteral("blender.glb"));
    QCOMPARE(Program(QStringList{"--export", file, "--rig"} + options).status, 0);

    // The frame's calls with the joint's turn 30 degrees further: the
    // joints turn in the order their segments are drawn, after the hand's
    // yaw and pitch, the thumb's fixed turn before its first.
    const SceneState state{keyFrame, double(yaw), double(pitch), 0};
    const int joint = int(JointNames.indexOf(bone));
    const int turnCall = 2 + joint + (joint >= 12 ? 1 : 0);
    std::vector<CallLine> calls = ExpectedFrameCalls(state);
    QVector3D axis;
    for (int turns = 0; CallLine &line : calls) {
        if (line.rfind("glRotatef ", 0) != 0 || turns++ != turnCall)
            continue;
        std::istringstream in(line.substr(10));
        double degrees, x, y, z;
        in >> degrees >> x >> y >> z;
        axis = QVector3D(float(x), float(y), float(z));
        line = LineOf("glRotatef", {degrees + 30, x, y, z});
    }
    // The hinge's axis in the hand's frame (after its yaw and pitch, the
    // first two turns), as the frame turns about it.
    std::vector<QMatrix4x4> turnsAt;
    for (const Placed &p : PlacedByCalls(calls))
        if (p.what == QLatin1String("turn"))
            turnsAt.push_back(p.world);
    QVERIFY(int(turnsAt.size()) > turnCall);
    QMatrix4x4 hand = turnsAt[1];
    hand.rotate(float(pitch), 1, 0, 0);
    const QVector3D handAxis = (hand.inverted() * turnsAt[std::size_t(turnCall)]).mapVector(axis).normalized();

    const std::optional<QJsonObject> report =
        Blender(file, {"--turn", bone, QString::number(handAxis.x()), QString::number(handAxis.y()),
                       QString::number(handAxis.z()), "30"});
    QVERIFY(report);
    const QJsonArray armatures = report->value(QLatin1String("armatures")).toArray();
    QCOMPARE(armatures.size(), 1);
    QStringList bones;
    for (const QJsonValue name : armatures[0].toObject().value(QLatin1String("bones")).toArray())
        bones << name.toString();
    QCOMPARE(bones, JointNames);
    // As the README says: a finger's joints and the thumb's first turn
    // about the bone's own X axis, the thumb's other two about its Z, a
    // positive turn closing the hand.
    const QJsonArray boneAxis = armatures[0].toObject().value(QLatin1String("axes")).toObject().value(bone).toArray()
                                    [bone == QLatin1String("Thumb MCP") || bone == QLatin1String("Thumb IP") ? 2 : 0]
                                    .toArray();
    const QVector3D own(float(boneAxis[0].toDouble()), float(boneAxis[1].toDouble()), float(boneAxis[2].toDouble()));
    QVERIFY2(QVector3D::dotProduct(own, handAxis) > 0.9999f,
             qPrintable(QStringLiteral("the bone's axis (%1 %2 %3), the hinge's (%4 %5 %6)")
                            .arg(own.x()).arg(own.y()).arg(own.z())
                            .arg(handAxis.x()).arg(handAxis.y()).arg(handAxis.z())));

    const std::vector<std::vector<QVector3D>> expected = SegmentCorners(PlacedByCalls(calls));
    const std::vector<std::vector<QVector3D>> unturned = SegmentCorners(PlacedByTheFrame(state));
    QCOMPARE(expected.size(), std::size_t(JointNames.size()));
    const QJsonObject vertices = report->value(QLatin1String("vertices")).toObject();
    int moved = 0;
    for (int i = 0; i < JointNames.size(); ++i) {
        std::vector<QVector3D> points;
        for (const QJsonValue point : vertices.value(JointNames[i]).toArray()) {
            const QJsonArray p = point.toArray();
            points.push_back(QVector3D(float(p[0].toDouble()), float(p[1].toDouble()), float(p[2].toDouble())));
        }
        QVERIFY2(SameCorners(points, expected[std::size_t(i)], 1e-3f),
                 qPrintable(JointNames[i] + QStringLiteral(" is not where the turned frame draws it")));
        moved += !SameCorners(points, unturned[std::size_t(i)], 1e-3f);
    }
    // The segment and those beyond it in its digit moved, none other.
    const int beyond = joint >= 12 ? 15 - joint : 3 - joint % 3;
    QCOMPARE(moved, beyond);
}

void tst_Export::blenderDrawsWhatTheProgramDraws_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("the start") << QStringList{};
    QTest::newRow("key frame 5, turned, the light behind") << QStringList{"--key-frame", "5", "--yaw", "200",
                                                                           "--pitch", "330", "--light", "160"};
    QTest::newRow("the fist, wide") << QStringList{"--key-frame", "8", "--yaw", "0", "--size", "800x400"};
}

// Workbench, through the file's camera at the picture's size, draws the
// rigged file's silhouette as the program draws that state (intersection
// over union at least 0.98).
void tst_Export::blenderDrawsWhatTheProgramDraws()
{
    QFETCH(QStringList, options);
    const QString file = m_files.filePath(QStringLiteral("drawn.glb"));
    QCOMPARE(Program(QStringList{"--export", file, "--rig"} + options).status, 0);
    const int size = int(options.indexOf(QStringLiteral("--size")));
    const QStringList sides = size < 0 ? QStringList{"474", "468"} : options[size + 1].split(QLatin1Char('x'));
    const QString picture = m_files.filePath(QStringLiteral("workbench.png"));
    QFile::remove(picture);
    QVERIFY(Blender(file, {"--render", picture, sides[0], sides[1]}));
    const QImage blender(picture);
    const Run shot = Program(QStringList{"--screenshot", "-", "--background", "transparent"} + options);
    QCOMPARE(shot.status, 0);
    const QImage program = QImage::fromData(shot.out, "PNG");
    QCOMPARE(blender.size(), program.size());
    const double iou = IntersectionOverUnion(blender, program);
    if (iou < 0.98) {
        SaveForInspection(blender, QStringLiteral("export-blender"));
        SaveForInspection(program, QStringLiteral("export-blender-program"));
    }
    QVERIFY2(iou >= 0.98, qPrintable(QStringLiteral("intersection over union %1").arg(iou)));
    qInfo("intersection over union %.4f", iou);
}

void tst_Export::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    const auto notWith = [](const char *option) {
        return QStringLiteral("handview: '%1' does not go with '--export'").arg(QLatin1String(option));
    };
    QTest::newRow("an unknown extension") << QStringList{"--export", "hand.obj"}
                                          << "handview: cannot write 'hand.obj': a scene is written as .gltf or .glb, a pose as .json, the motion as .bvh";
    QTest::newRow("no extension") << QStringList{"--export", "hand"}
                                  << "handview: cannot write 'hand': a scene is written as .gltf or .glb, a pose as .json, the motion as .bvh";
    QTest::newRow("a picture's extension") << QStringList{"--export", "hand.png"}
                                           << "handview: cannot write 'hand.png': a scene is written as .gltf or .glb, a pose as .json, the motion as .bvh";
    QTest::newRow("--cycle") << QStringList{"--export", "s.glb", "--cycle"} << notWith("--cycle");
    QTest::newRow("key frames") << QStringList{"--export", "s.glb", "--key-frame", "1-8"} << notWith("--key-frame");
    QTest::newRow("a turntable") << QStringList{"--export", "s.gltf", "--yaw", "0:360:10"} << notWith("--yaw");
    QTest::newRow("the light's orbit") << QStringList{"--export", "s.glb", "--light", "0:360:20"} << notWith("--light");
    QTest::newRow("--delay") << QStringList{"--export", "s.glb", "--delay", "200"} << notWith("--delay");
    QTest::newRow("--samples") << QStringList{"--export", "s.glb", "--samples", "4"} << notWith("--samples");
    QTest::newRow("--screenshot") << QStringList{"--screenshot", "p.png", "--export", "s.glb"} << notWith("--screenshot");
    QTest::newRow("transparent") << QStringList{"--export", "s.glb", "--background", "transparent"}
                                 << notWith("--background");
    QTest::newRow("none") << QStringList{"--export", "s.gltf", "--background", "none"} << notWith("--background");
    QTest::newRow("--rig with a picture") << QStringList{"--screenshot", "p.png", "--rig"}
                                          << "handview: '--rig' only goes with '--export'\n";
    QTest::newRow("--rig for the window") << QStringList{"--rig", "--yaw", "20"}
                                          << "handview: '--rig' only goes with '--export'\n";
    QTest::newRow("a bad key frame") << QStringList{"--export", "s.glb", "--key-frame", "9"}
                                     << "handview: --key-frame: '9' is not a key frame within 1 to 8, nor FIRST-LAST of them\n"
                                        "Try 'handview --help' for more information.\n";
}

// Status 2, one line that says why, and nothing written.
void tst_Export::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    // The names in the rows are relative, so the script moves into an empty folder, and "shift"
    // drops that folder from the arguments the program gets.
    const QTemporaryDir folder;
    const Run run = Program(QStringList{folder.path()} + arguments,
                            QStringLiteral("cd \"$1\" && shift && exec \"$0\" \"$@\""));
    QCOMPARE(run.status, 2);
    // Only the beginning is compared, so rows can give the first line alone.
    QVERIFY2(run.err.startsWith(line), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // Would also catch a file left empty or half written by a run that refused too late.
    QVERIFY(QDir(folder.path()).isEmpty());
}

// The export loads no library of Qt Gui and no GL driver: it makes no
// context, so Mesa's drivers are never opened.
void tst_Export::loadsNoQtGuiAndMakesNoContext()
{
    const QTemporaryDir folder;
    const auto [run, libraries] = RunListingLibraries(QStringLiteral("cd \"$1\" && exec \"$0\" --export s.glb"),
                                                      {folder.path()}, NoDisplay(m_home.path()));
    QCOMPARE(run.status, 0);
    QVERIFY2(libraries.contains(QLatin1String("libQt6Core.so.6")), qPrintable(libraries.join(QLatin1Char(' '))));
    for (const QString &library : libraries)
        QVERIFY2(!library.contains(QLatin1String("libQt6Gui")) && !library.contains(QLatin1String("_dri.so"))
                     && !library.contains(QLatin1String("libgallium")) && !library.contains(QLatin1String("libEGL_mesa"))
                     && !library.contains(QLatin1String("libGLX_mesa")),
                 qPrintable(library));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("s.glb"))));
}

// The class is declared in a .cpp file, so the code that moc makes for its slots has to be
// included after it.
HANDVIEW_GUI_TEST_MAIN(tst_Export)
#include "tst_export.moc"
