// The pose file, run as a user runs the program: a pose written by hand
// draws the picture of the key frame it restates, --export writes a pose
// that draws the same picture byte for byte and that jq and Python's json
// read as the README's schema says, every joint takes the whole of its
// range and no more, and every file that is no pose is one line, status 2
// and nothing written. And the motion as BVH, read by three.js's loader,
// assimp and Blender's importer.
#include "PoseFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <QQuaternion>
#include <QRegularExpression>

#include <cmath>

namespace {

// The BVH skeleton as the README tells it, restated: each joint's name,
// its parent, its offset from the parent's hinge and the axis it turns
// about; the end sites after the last joint of each digit.
struct BvhJoint {
    const char *name;
    const char *parent;
    QVector3D offset;
    QVector3D axis;
};
const BvhJoint BvhJoints[] = {
    {"Palm", nullptr, {0, 0, 0}, {}},
    {"Index_MCP", "Palm", {1, 1, 0}, {1, 0, 0}},
    {"Index_PIP", "Index_MCP", {0, 0.5f, 0}, {1, 0, 0}},
    {"Index_DIP", "Index_PIP", {0, 0.5f, 0}, {1, 0, 0}},
    {"ENDSITE", "Index_DIP", {0, 0.5f, 0}, {}},
    {"Middle_MCP", "Palm", {0.25f, 1, 0}, {1, 0, 0}},
    {"Middle_PIP", "Middle_MCP", {0, 0.5f, 0}, {1, 0, 0}},
    {"Middle_DIP", "Middle_PIP", {0, 0.5f, 0}, {1, 0, 0}},
    {"ENDSITE", "Middle_DIP", {0, 0.5f, 0}, {}},
    {"Ring_MCP", "Palm", {-0.5f, 1, 0}, {1, 0, 0}},
    {"Ring_PIP", "Ring_MCP", {0, 0.5f, 0}, {1, 0, 0}},
    {"Ring_DIP", "Ring_PIP", {0, 0.5f, 0}, {1, 0, 0}},
    {"ENDSITE", "Ring_DIP", {0, 0.5f, 0}, {}},
    {"Little_MCP", "Palm", {-1.25f, 1, 0}, {1, 0, 0}},
    {"Little_PIP", "Little_MCP", {0, 0.5f, 0}, {1, 0, 0}},
    {"Little_DIP", "Little_PIP", {0, 0.5f, 0}, {1, 0, 0}},
    {"ENDSITE", "Little_DIP", {0, 0.5f, 0}, {}},
    {"Thumb_turn", "Palm", {0.85f, -0.25f, 0.2f}, {0, 0, 1}},
    {"Thumb_CMC", "Thumb_turn", {0, -0.5f, 0}, {1, 0, 0}},
    {"Thumb_MCP", "Thumb_CMC", {-0.25f, 1.35f, 0}, {0, 0, 1}},
    {"Thumb_IP", "Thumb_MCP", {0, 0.5f, 0}, {0, 0, 1}},
    {"ENDSITE", "Thumb_IP", {0.25f, 1, 0}, {}},
};

// A joint's bend at a key frame (from 1): the named joints' as the README's
// table has them, the thumb's fixed turn -50 degrees.
double BvhBend(const char *name, int keyFrame)
{
    if (QLatin1String(name) == QLatin1String("Thumb_turn"))
        return -50;
    const std::vector<double> bends = KeyFrameBends(keyFrame);
    for (std::size_t i = 0; i < bends.size(); ++i)
        if (QString::fromLatin1(Named[i].name).replace(QLatin1Char(' '), QLatin1Char('_')) == QLatin1String(name))
            return bends[i];
    return std::nan("");
}

} // namespace

class tst_Pose : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void handWrittenPoseDrawsItsKeyFrame_data();
    void handWrittenPoseDrawsItsKeyFrame();
    void writtenPoseDrawsTheSame_data();
    void writtenPoseDrawsTheSame();
    void everyJointTakesItsRange();
    void sceneFileInThePose();
    void refusals_data();
    void refusals();
    void motionReadByThreeJs_data();
    void motionReadByThreeJs();
    void motionReadByAssimp();
    void motionReadByBlender();
    void motionRefusals_data();
    void motionRefusals();

private:
    Run Program(const QStringList &arguments, const QString &script = QString::fromLatin1(ExecBinary))
    {
        return RunShell(script, arguments, NoDisplay(m_home.path()));
    }
    QByteArray Picture(const QStringList &options);
    QString File(const char *name) const { return m_home.filePath(QLatin1String(name)); }

    QTemporaryDir m_home;
};

void tst_Pose::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("HANDVIEW_BINARY")));
    QVERIFY(m_home.isValid());
}

QByteArray tst_Pose::Picture(const QStringList &options)
{
    const QString file = File("picture.png");
    QFile::remove(file);
    const Run run = Program(QStringList{"--screenshot", file} + options);
    if (run.status != 0 || !run.err.isEmpty()) {
        qWarning("%s", qPrintable(run.err));
        return {};
    }
    return Contents(file);
}

// A pose given by hand, in degrees, from the open hand: the picture of the
// key frame whose bends it names, whole or only the joints that differ
// from the key frame given with it.
void tst_Pose::handWrittenPoseDrawsItsKeyFrame_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QStringList>("turn");
    for (int keyFrame = 1; keyFrame <= 8; ++keyFrame)
        QTest::addRow("key frame %d, every joint", keyFrame) << keyFrame << 1 << true << QStringList{};
    QTest::newRow("the fist, only what key frame 6 leaves") << 8 << 6 << false << QStringList{};
    QTest::newRow("half closed, only what the open hand leaves, side on")
        << 5 << 1 << false << QStringList{"--yaw", "90", "--light", "140"};
    QTest::newRow("key frame 2, from the fist, tilted") << 2 << 8 << false << QStringList{"--pitch", "30"};
}

void tst_Pose::handWrittenPoseDrawsItsKeyFrame()
{
    QFETCH(int, keyFrame);
    QFETCH(int, from);
    QFETCH(bool, whole);
    QFETCH(QStringList, turn);
    const std::vector<double> bends = KeyFrameBends(keyFrame);
    const std::vector<double> given = KeyFrameBends(from);
    std::vector<std::pair<QString, QString>> members;
    for (std::size_t i = 0; i < bends.size(); ++i)
        if (whole || bends[i] != given[i])
            members.emplace_back(QString::fromLatin1(Named[i].name), QString::number(bends[i]));
    const QString pose = File("hand.json");
    Write(pose, PoseJson(members));
    const QByteArray expected = Picture(QStringList{"--key-frame", QString::number(keyFrame)} + turn);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(Picture(QStringList{"--pose", pose, "--key-frame", QString::number(from)} + turn), expected);
    // Read from standard input as well.
    const Run piped = Program(QStringList{"--screenshot", "-", "--force", "--pose", "-", "--key-frame",
                                          QString::number(from)} + turn,
                              QStringLiteral("exec \"$0\" \"$@\" < ") + pose);
    QVERIFY2(piped.status == 0, qPrintable(piped.err));
    QCOMPARE(piped.out, expected);
}

// The pose that --export writes, of a key frame or of a pose read, draws
// the same picture byte for byte and holds every joint, by name, with its
// bend, as jq and Python read it.
void tst_Pose::writtenPoseDrawsTheSame_data()
{
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QByteArray>("pose");
    QTest::addColumn<std::vector<double>>("bends");
    for (int keyFrame = 1; keyFrame <= 8; ++keyFrame)
        QTest::addRow("key frame %d", keyFrame)
            << QStringList{"--key-frame", QString::number(keyFrame)} << QByteArray() << KeyFrameBends(keyFrame);
    std::vector<double> lowest, highest;
    for (const NamedJoint &joint : Named) {
        lowest.push_back(joint.lowest);
        highest.push_back(joint.highest);
    }
    QTest::newRow("every joint at its lowest") << QStringList{} << AllJoints(lowest) << lowest;
    QTest::newRow("every joint at its highest") << QStringList{"--yaw", "300"} << AllJoints(highest) << highest;
    const std::vector<double> odd{12.345, 0.1, -7.25, 89.999, 33.3333, 1e-3, -29.5, 100, 45.5,
                                  3.14159, 77.7, -0.5, 15.25, 59.875, -19.75};
    QTest::newRow("decimals everywhere") << QStringList{"--key-frame", "3", "--light", "200"} << AllJoints(odd) << odd;
}

void tst_Pose::writtenPoseDrawsTheSame()
{
    QFETCH(QStringList, state);
    QFETCH(QByteArray, pose);
    QFETCH(std::vector<double>, bends);
    QStringList asked = state;
    if (!pose.isEmpty()) {
        Write(File("given.json"), pose);
        asked << "--pose" << File("given.json");
    }
    const QString written = File("written.json");
    const Run run = Program(QStringList{"--export", written} + asked);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());

    // As JSON's own readers read it: one object, every joint once, in order.
    const Run jq = RunShell(QStringLiteral("jq -r 'to_entries[] | \"\\(.key)=\\(.value)\"' \"$1\""), {written});
    QCOMPARE(jq.status, 0);
    const QList<QByteArray> lines = jq.out.trimmed().split('\n');
    QCOMPARE(lines.size(), qsizetype(std::size(Named)));
    for (std::size_t i = 0; i < std::size(Named); ++i) {
        const QString line = QString::fromUtf8(lines[qsizetype(i)]);
        QCOMPARE(line.section(QLatin1Char('='), 0, 0), QString::fromLatin1(Named[i].name));
        QVERIFY2(std::abs(line.section(QLatin1Char('='), 1).toDouble() - bends[i]) < 1e-4, qPrintable(line));
    }
    const Run python = RunShell(
        QStringLiteral("python3 -c 'import json, sys\n"
                       "pose = json.load(open(sys.argv[1]), object_pairs_hook=lambda pairs: pairs)\n"
                       "assert all(type(v) in (int, float) for k, v in pose)\n"
                       "print(len(pose), len(dict(pose)), sum(v for k, v in pose))' \"$1\""),
        {written});
    QVERIFY2(python.status == 0, qPrintable(python.err));
    double sum = 0;
    for (const double bend : bends)
        sum += bend;
    const QList<QByteArray> counts = python.out.trimmed().split(' ');
    QCOMPARE(counts.value(0), QByteArray("15"));
    QCOMPARE(counts.value(1), QByteArray("15"));
    QVERIFY2(std::abs(counts.value(2).toDouble() - sum) < 1e-3, python.out.constData());

    // Read back, it draws the picture of what it was written from.
    const QByteArray expected = Picture(asked);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(Picture(QStringList{"--pose", written} + state), expected);
    // And written again from itself, the same file.
    const Run again = Program({"--export", File("again.json"), "--pose", written});
    QCOMPARE(again.status, 0);
    QCOMPARE(Contents(File("again.json")), Contents(written));
}

// Each joint takes its lowest and its highest bend, and refuses the least
// beyond either, naming itself and its range.
void tst_Pose::everyJointTakesItsRange()
{
    const QString pose = File("one.json");
    const QString written = File("one-written.json");
    for (const NamedJoint &joint : Named) {
        const QString name = QString::fromLatin1(joint.name);
        for (const double bend : {joint.lowest, joint.highest}) {
            Write(pose, PoseJson({{name, QString::number(bend)}}));
            const Run run = Program({"--export", written, "--pose", pose});
            QVERIFY2(run.status == 0, qPrintable(name + QLatin1Char(' ') + run.err));
            const QJsonObject read = QJsonDocument::fromJson(Contents(written)).object();
            QCOMPARE(read.value(name).toDouble(), bend);
        }
        for (const double bend : {joint.lowest - 0.01, joint.highest + 0.01}) {
            QFile::remove(written);
            const QString typed = QString::number(bend);
            Write(pose, PoseJson({{name, typed}}));
            const Run run = Program({"--export", written, "--pose", pose});
            QCOMPARE(run.status, 2);
            QCOMPARE(run.err, QStringLiteral("handview: '%1':1:%2: %3: %4 is not within %5 to %6\n")
                                  .arg(pose)
                                  .arg(name.size() + 6)
                                  .arg(name, typed, QString::number(joint.lowest), QString::number(joint.highest)));
            QVERIFY(!QFile::exists(written));
        }
    }
}

// The scene file of a pose: each named joint's node turned by its bend
// (about the hinge's own axis, which the file gives), and the whole file
// the key frame's when the pose is the key frame's.
void tst_Pose::sceneFileInThePose()
{
    const QString pose = File("scene.json");
    Write(pose, AllJoints(KeyFrameBends(6)));
    QVERIFY(Program({"--export", File("posed.gltf"), "--pose", pose, "--key-frame", "6"}).status == 0);
    QVERIFY(Program({"--export", File("key.gltf"), "--key-frame", "6"}).status == 0);
    QCOMPARE(Contents(File("posed.gltf")), Contents(File("key.gltf")));

    Write(pose, "{\"Ring PIP\": -0, \"Little DIP\": 55.5}");
    QVERIFY(Program({"--export", File("odd.gltf"), "--pose", pose}).status == 0);
    const QJsonArray nodes = QJsonDocument::fromJson(Contents(File("odd.gltf"))).object().value("nodes").toArray();
    const auto angleOf = [&nodes](const char *name) {
        for (const QJsonValue &node : nodes)
            if (node.toObject().value("name").toString() == QLatin1String(name)) {
                const QJsonArray r = node.toObject().value("rotation").toArray();
                return 2 * std::atan2(std::hypot(r[0].toDouble(), r[1].toDouble(), r[2].toDouble()), r[3].toDouble())
                    * 180 / 3.14159265358979323846;
            }
        return -1.0;
    };
    QVERIFY(std::abs(angleOf("Little finger 3") - 55.5) < 1e-4);
    QVERIFY(std::abs(angleOf("Ring finger 2")) < 1e-4);
    QVERIFY(std::abs(angleOf("Thumb 1") - 30) < 1e-4);
}

// Every file that is no pose: one line that says where and why, status 2,
// and nothing written, for a picture and for a file alike.
void tst_Pose::refusals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("said"); // after "handview: 'FILE'"
    QTest::newRow("an unknown name") << QByteArray("{\"Index MCP\": 1, \"Index PIPE\": 2}")
                                     << ":1:18: no joint is named 'Index PIPE'";
    QTest::newRow("the thumb's fixed turn") << QByteArray("{\"Thumb turn\": 1}")
                                            << ":1:2: no joint is named 'Thumb turn'";
    QTest::newRow("a name in another case") << QByteArray("{\"index mcp\": 1}")
                                            << ":1:2: no joint is named 'index mcp'";
    QTest::newRow("a name with control bytes") << QByteArray("{\"Index\\u001b[31mMCP\\n\": 1}")
                                               << ":1:2: no joint is named 'Index'$'\\033''[31mMCP'$'\\n'";
    QTest::newRow("a name twice") << QByteArray("{\"Ring DIP\": 1,\n  \"Ring DIP\": 1}")
                                  << ":2:3: Ring DIP is given twice";
    QTest::newRow("a name twice, escaped") << QByteArray("{\"Ring DIP\": 1, \"Ring \\u0044IP\": 1}")
                                           << ":1:17: Ring DIP is given twice";
    QTest::newRow("a string") << QByteArray("{\"Index MCP\": \"20\"}")
                              << ":1:15: Index MCP: the bend is not a number of degrees";
    QTest::newRow("NaN") << QByteArray("{\"Index MCP\": NaN}")
                         << ":1:15: Index MCP: the bend is not a number of degrees";
    QTest::newRow("Infinity") << QByteArray("{\"Index MCP\": -Infinity}")
                              << ":1:15: Index MCP: the bend is not a number of degrees";
    QTest::newRow("null") << QByteArray("{\"Index MCP\": null}")
                          << ":1:15: Index MCP: the bend is not a number of degrees";
    QTest::newRow("nested arrays") << QByteArray("{\"Index MCP\": " + QByteArray(30000, '[') + QByteArray(30000, ']') + "}")
                                   << ":1:15: Index MCP: the bend is not a number of degrees";
    QTest::newRow("nested arrays, the whole file") << QByteArray(60000, '[')
                                                   << ":1:1: not JSON: a pose, one object {...}, expected";
    QTest::newRow("an object for a bend") << QByteArray("{\"Index MCP\": {\"x\": 1}}")
                                          << ":1:15: Index MCP: the bend is not a number of degrees";
    QTest::newRow("a leading zero") << QByteArray("{\"Index MCP\": 020}")
                                    << ":1:15: Index MCP: the bend is not a number of degrees";
    QTest::newRow("too large to hold") << QByteArray("{\"Index MCP\": 1e999}")
                                       << ":1:15: Index MCP: 1e999 is too large or too small a number to hold";
    QTest::newRow("out of range, as an exponent") << QByteArray("{\"Thumb IP\": 8.1e1}")
                                                  << ":1:14: Thumb IP: 8.1e1 is not within -20 to 80";
    QTest::newRow("an empty file") << QByteArray() << ":1:1: not JSON: a pose, one object {...}, expected";
    QTest::newRow("an array of the pose") << QByteArray("[{\"Index MCP\": 1}]")
                                          << ":1:1: not JSON: a pose, one object {...}, expected";
    QTest::newRow("no colon") << QByteArray("{\"Index MCP\" 1}") << ":1:14: not JSON: ':' after the name expected";
    QTest::newRow("a comma at the end") << QByteArray("{\"Index MCP\": 1,\n}")
                                        << ":2:1: not JSON: a joint's name in double quotes expected";
    QTest::newRow("no end") << QByteArray("{\"Index MCP\": 1") << ":1:16: not JSON: ',' or '}' expected";
    QTest::newRow("more after the end") << QByteArray("{} {}")
                                        << ":1:4: not JSON: the end of the file after the pose expected";
    QTest::newRow("a single-quoted name") << QByteArray("{'Index MCP': 1}")
                                          << ":1:2: not JSON: a joint's name in double quotes expected";
    QTest::newRow("a raw tab in a name") << QByteArray("{\"Index\tMCP\": 1}")
                                         << ":1:8: not JSON: a name of UTF-8 characters, escapes and no control bytes expected";
    QTest::newRow("not UTF-8") << QByteArray("{\"Index \xe9\": 1}")
                               << ":1:11: not JSON: a name of UTF-8 characters, escapes and no control bytes expected";
    QTest::newRow("a lone surrogate") << QByteArray("{\"\\ud800\": 1}")
                                      << ":1:9: not JSON: a name of UTF-8 characters, escapes and no control bytes expected";
    QTest::newRow("a gigabyte") << QByteArray("1G") << ": a pose file is at most 65536 bytes";
}

void tst_Pose::refusals()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, said);
    const QString pose = File("bad.json");
    if (text == "1G") {
        QFile::remove(pose);
        QVERIFY(Program({pose}, QStringLiteral("truncate -s 1G \"$1\"")).status == 0);
    } else {
        Write(pose, text);
    }
    for (const char *left : {"out.png", "out.glb", "out.json"})
        QFile::remove(File(left));
    const QString expected = QStringLiteral("handview: '") + pose + QLatin1Char('\'') + said + QLatin1Char('\n');
    for (const char *output : {"--screenshot", "--export"}) {
        const QString file = File(output == QLatin1String("--export") ? "out.glb" : "out.png");
        const Run run = Program({output, file, "--pose", pose});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, expected);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(file));
    }
    const Run piped = Program({"--export", File("out.json"), "--pose", "-"},
                              QStringLiteral("exec \"$0\" \"$@\" < ") + pose);
    QCOMPARE(piped.status, 2);
    QCOMPARE(piped.err, QString(expected).replace(QStringLiteral("'") + pose + QLatin1Char('\''),
                                                  QStringLiteral("standard input")));
    QVERIFY(!QFile::exists(File("out.json")));
    QFile::remove(pose);
}

// three.js's BVHLoader, from the npm package the suite pins: every bone
// named, on its parent, at its offset; the clip as long as its ticks; and
// at every tick each bone turned as the frame of that tick's key frame
// turns its joint, the root by the yaw and then the pitch.
void tst_Pose::motionReadByThreeJs_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("keyFrames"); // from 1, a tick each
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::newRow("the closing") << QStringList{} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 8} << 35.0 << 0.0;
    QTest::newRow("the cycle from key frame 3, turned")
        << QStringList{"--cycle", "--key-frame", "3", "--yaw", "0", "--pitch", "20.5"}
        << QList<int>{3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1, 1, 2, 3} << 0.0 << 20.5;
}

void tst_Pose::motionReadByThreeJs()
{
    QFETCH(QStringList, options);
    QFETCH(QList<int>, keyFrames);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    const QString modules = QStringLiteral(HANDVIEW_SOURCE_DIR "/tests/node_modules/three");
    QVERIFY2(QDir(modules).exists(), "three.js is installed by 'npm ci' in tests/, as scripts/test.sh runs it");
    const QString file = File("hand.bvh");
    const Run run = Program(QStringList{"--export", file} + options);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(Contents(file).contains("\nFrame Time: 0.1\n"));
    const Run read = RunShell(QStringLiteral("exec node \"$@\""),
                              {QStringLiteral(HANDVIEW_SOURCE_DIR "/tests/bvh/read.mjs"), file});
    QVERIFY2(read.status == 0, qPrintable(read.err));
    const QJsonObject found = QJsonDocument::fromJson(read.out).object();

    const QJsonArray bones = found.value("bones").toArray();
    QCOMPARE(bones.size(), qsizetype(std::size(BvhJoints)));
    for (std::size_t i = 0; i < std::size(BvhJoints); ++i) {
        const QJsonObject bone = bones[qsizetype(i)].toObject();
        const BvhJoint &joint = BvhJoints[i];
        QCOMPARE(bone.value("name").toString(), QString::fromLatin1(joint.name));
        QCOMPARE(bone.value("parent").toString(), QString::fromLatin1(joint.parent ? joint.parent : ""));
        const QJsonArray offset = bone.value("offset").toArray();
        QVERIFY2(qFuzzyCompare(QVector3D(float(offset[0].toDouble()), float(offset[1].toDouble()),
                                         float(offset[2].toDouble())) + QVector3D(1, 1, 1),
                               joint.offset + QVector3D(1, 1, 1)),
                 joint.name);
    }
    QVERIFY2(std::abs(found.value("duration").toDouble() - 0.1 * double(keyFrames.size() - 1)) < 1e-6,
             qPrintable(QString::number(found.value("duration").toDouble(), 'g', 17)));

    const QJsonObject turns = found.value("turns").toObject();
    for (const BvhJoint &joint : BvhJoints) {
        if (QLatin1String(joint.name) == QLatin1String("ENDSITE"))
            continue;
        const QJsonArray frames = turns.value(QLatin1String(joint.name)).toArray();
        QCOMPARE(frames.size(), keyFrames.size());
        for (qsizetype tick = 0; tick < keyFrames.size(); ++tick) {
            const QJsonObject frame = frames[tick].toObject();
            QVERIFY(std::abs(frame.value("time").toDouble() - 0.1 * double(tick)) < 1e-6);
            const QJsonArray q = frame.value("q").toArray();
            const QQuaternion shown(float(q[3].toDouble()), float(q[0].toDouble()), float(q[1].toDouble()),
                                    float(q[2].toDouble()));
            const QQuaternion expected = joint.parent
                ? QQuaternion::fromAxisAndAngle(joint.axis, float(BvhBend(joint.name, keyFrames[tick])))
                : QQuaternion::fromAxisAndAngle(0, 1, 0, float(yaw)) * QQuaternion::fromAxisAndAngle(1, 0, 0, float(pitch));
            QVERIFY2(std::abs(std::abs(QQuaternion::dotProduct(shown, expected)) - 1) < 1e-5,
                     qPrintable(QStringLiteral("%1 at tick %2").arg(QLatin1String(joint.name)).arg(tick)));
        }
    }
}

// assimp's reader: the palm, sixteen joints and five end sites, one
// animation with a channel for the root and each joint, as long as its
// ticks at the frame rate the frame time gives.
void tst_Pose::motionReadByAssimp()
{
    const QString file = File("assimp.bvh");
    QCOMPARE(Program({"--export", file, "--cycle"}).status, 0);
    const Run info = RunShell(QStringLiteral("exec assimp info \"$1\""), {file});
    QCOMPARE(info.status, 0);
    for (const char *line : {"Nodes:              22", "Animations:         1", "Animation Channels: 17"})
        QVERIFY2(info.out.contains(line), line);
    const QString dumped = File("assimp.xml");
    QCOMPARE(RunShell(QStringLiteral("exec assimp dump \"$1\" \"$2\""), {file, dumped}).status, 0);
    const QString xml = QString::fromUtf8(Contents(dumped));
    static const QRegularExpression animation(QStringLiteral("<Animation name=\"[^\"]*\" duration=\"([^\"]+)\" "
                                                             "tick_cnt=\"([^\"]+)\""));
    const QRegularExpressionMatch match = animation.match(xml);
    QVERIFY2(match.hasMatch(), "no animation in assimp's dump");
    QCOMPARE(match.captured(1).toDouble() / match.captured(2).toDouble(), 1.6);
    QCOMPARE(xml.count(QStringLiteral("<RotationKeyList num=\"17\">")), 17);
}

// Blender 3.4.1's BVH importer, where it runs: an armature of every joint
// at ten frames a second, as many frames as ticks. On Debian 12 it does not
// run (it opens the file in mode 'rU', which Python 3.11 refuses), as the
// README says; the test then says so and is skipped.
void tst_Pose::motionReadByBlender()
{
    const QString file = File("blender.bvh");
    QCOMPARE(Program({"--export", file}).status, 0);
    const Run run = RunShell(
        QStringLiteral("exec blender -b --factory-startup --python-expr \"$1\" -- \"$2\""),
        {QStringLiteral("import bpy, sys\n"
                        "bpy.ops.wm.read_factory_settings(use_empty=True)\n"
                        "bpy.ops.import_anim.bvh(filepath=sys.argv[-1], update_scene_fps=True, "
                        "update_scene_duration=True)\n"
                        "arm = next(o for o in bpy.context.scene.objects if o.type == 'ARMATURE')\n"
                        "s = bpy.context.scene\n"
                        "print('IMPORTED', len(arm.data.bones), s.render.fps / s.render.fps_base, "
                        "s.frame_end - s.frame_start + 1)\n"),
         file});
    if (run.err.contains(QLatin1String("invalid mode: 'rU'")) || run.out.contains("invalid mode: 'rU'"))
        QSKIP("Blender 3.4.1's BVH importer opens the file in mode 'rU', which Python 3.11 refuses");
    QVERIFY2(run.out.contains("IMPORTED 22 10.0 9"), run.out.constData());
}

void tst_Pose::motionRefusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("said");
    QTest::newRow("a pose") << QStringList{"--pose", "-"}
                            << "handview: '--pose' does not go with a motion file: its frames are the key frames'\n";
    QTest::newRow("a turntable") << QStringList{"--yaw", "0:360:10"}
                                 << "handview: '--yaw' does not go with '--export': a scene file holds one pose, its "
                                    "animations and the camera, and no picture\n";
    QTest::newRow("the cycle in a scene file") << QStringList{"--cycle", "--export", "@.glb"}
                                               << "handview: '--cycle' does not go with '--export': a scene file "
                                                  "holds one pose, its animations and the camera, and no picture\n";
}

void tst_Pose::motionRefusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, said);
    const QString file = File("refused.bvh");
    for (QString &option : options)
        option.replace(QLatin1Char('@'), File("refused"));
    const Run run = Program(QStringList{"--export", file} + options);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, said + QStringLiteral("Try 'handview --help' for more information.\n"));
    QVERIFY(!QFile::exists(file) && !QFile::exists(File("refused.glb")));
}

QTEST_GUILESS_MAIN(tst_Pose)
#include "tst_pose.moc"
