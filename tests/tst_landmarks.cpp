// Poses from hand landmarks, run as a user runs the program: the landmarks
// that three.js takes from the scene file of a known pose, in world and in
// picture coordinates, fit back to that pose, a left hand's mirrored too;
// points with noise fit near it and tell their error; and every file that
// gives no hand is one line, status 2 and nothing written.
#include "PoseFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace {

// The poses the scene files are written in: by key frame, or by a pose file
// that gives every joint a bend no key frame gives it (the thumb's CMC off
// its 30, joints straightened past the open hand, each bend outside the
// range of the joint beside it in the table), with the turn and the other
// options the file is exported with.
struct KnownPose {
    const char *name;
    std::vector<double> bends; // in the order of Named
    QStringList options;
    bool posed; // written with --pose of a file of its bends
};

const std::vector<KnownPose> &KnownPoses()
{
    static const std::vector<KnownPose> poses{
        {"key frame 1", KeyFrameBends(1), {"--key-frame", "1"}, false},
        {"key frame 4", KeyFrameBends(4), {"--key-frame", "4"}, false},
        {"key frame 8, turned", KeyFrameBends(8), {"--key-frame", "8", "--yaw", "250", "--pitch", "320"}, false},
        {"reaching", {-20, 95, -5, 12, 33, 7, 25, 50, 15, 35, 70, 45, 65, 58, -15}, {"--yaw", "0"}, true},
        {"hooked, turned",
         {55, 10, 80, -25, 5, 85, 75, 98, -8, 88, 45, 30, 10, 35, 75},
         {"--yaw", "120", "--pitch", "25"},
         true},
        {"pinching", {30, 60, 25, 45, 75, 50, 5, 85, 55, -10, 35, 22, 50, 45, 35}, {"--key-frame", "8"}, true},
    };
    return poses;
}

const KnownPose &Known(const QString &name)
{
    const std::vector<KnownPose> &poses = KnownPoses();
    return *std::find_if(poses.begin(), poses.end(),
                         [&name](const KnownPose &pose) { return name == QLatin1String(pose.name); });
}

using Point = std::array<double, 3>;

std::vector<Point> PointsOf(const QJsonObject &file)
{
    std::vector<Point> points;
    for (const QJsonValue point : file.value(QLatin1String("landmarks")).toArray()) {
        const QJsonArray xyz = point.toArray();
        points.push_back({xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()});
    }
    return points;
}

QJsonArray PointsArray(const std::vector<Point> &points)
{
    QJsonArray array;
    for (const Point &point : points)
        array.append(QJsonArray{point[0], point[1], point[2]});
    return array;
}

QJsonObject WithPoints(QJsonObject file, const std::vector<Point> &points)
{
    file.insert(QLatin1String("landmarks"), PointsArray(points));
    return file;
}

// The forms a file of landmarks takes: as three.js computed them, in world
// or picture coordinates; the world's in metres (the palm about 6 cm wide)
// somewhere else; the picture's points as objects, as trackers write them.
enum class Form { World, Picture, WorldInMetres, PictureObjects };

QJsonObject InForm(const QJsonObject &computed, Form form)
{
    QJsonObject world = computed.value(QLatin1String("world")).toObject();
    QJsonObject picture = computed.value(QLatin1String("picture")).toObject();
    switch (form) {
    case Form::World:
        return world;
    case Form::Picture:
        return picture;
    case Form::WorldInMetres: {
        std::vector<Point> points = PointsOf(world);
        for (Point &point : points)
            point = {point[0] * 0.019 + 0.3, point[1] * 0.019 - 1.2, point[2] * 0.019 + 2.5};
        return WithPoints(world, points);
    }
    case Form::PictureObjects: {
        QJsonArray objects;
        for (const Point &point : PointsOf(picture))
            objects.append(QJsonObject{{"x", point[0]}, {"y", point[1]}, {"z", point[2]},
                                       {"visibility", 0.93}, {"presence", 0.97}});
        picture.insert(QLatin1String("landmarks"), objects);
        return picture;
    }
    }
    return {};
}

// The points mirrored, as a left hand's are of a right hand's.
QJsonObject Mirrored(const QJsonObject &file, const char *hand)
{
    std::vector<Point> points = PointsOf(file);
    const bool picture = file.value(QLatin1String("coordinates")).toString() == QLatin1String("picture");
    for (Point &point : points)
        point[0] = picture ? 1 - point[0] : -point[0];
    QJsonObject mirrored = WithPoints(file, points);
    mirrored.insert(QLatin1String("hand"), QLatin1String(hand));
    return mirrored;
}

Point Minus(const Point &a, const Point &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Point &a, const Point &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point Cross(const Point &a, const Point &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Point Unit(const Point &a)
{
    const double length = std::sqrt(Dot(a, a));
    return {a[0] / length, a[1] / length, a[2] / length};
}

// A digit's tip (landmark tip) turned back through its last joint: mirrored
// in the plane that holds the bone before that joint and the joint's hinge,
// so that the joint bends as far the other way.
std::vector<Point> TipBentBack(std::vector<Point> points, int tip)
{
    const Point &before = points[std::size_t(tip - 2)];
    const Point &joint = points[std::size_t(tip - 1)];
    const Point bone = Minus(joint, before);
    const Point hinge = Cross(bone, Minus(points[std::size_t(tip)], joint));
    const Point normal = Unit(Cross(hinge, bone));
    Point &moved = points[std::size_t(tip)];
    const double off = 2 * Dot(Minus(moved, joint), normal);
    moved = {moved[0] - off * normal[0], moved[1] - off * normal[1], moved[2] - off * normal[2]};
    return points;
}

// Where a pose read differs from the bends by more than the tolerance, joint
// by joint; empty where it is the pose.
QString Differences(const QJsonObject &pose, const std::vector<double> &bends, double tolerance)
{
    QStringList differ;
    if (pose.size() != qsizetype(std::size(Named)))
        differ << QStringLiteral("%1 joints").arg(pose.size());
    for (std::size_t i = 0; i < std::size(Named); ++i) {
        const QJsonValue bend = pose.value(QLatin1String(Named[i].name));
        if (!bend.isDouble() || std::abs(bend.toDouble() - bends[i]) > tolerance)
            differ << QStringLiteral("%1 %2, not %3").arg(QLatin1String(Named[i].name)).arg(bend.toDouble()).arg(bends[i]);
    }
    return differ.join(QStringLiteral("; "));
}

// Each digit's error, thumb first, as the fit's one line tells it of the file
// shown as given; nothing where the line is not that.
std::optional<std::array<double, 5>> ToldErrors(const QString &err, const QString &shown)
{
    static const QRegularExpression line(
        QStringLiteral("^handview: (.+): fitted, each digit's bones off by \\(degrees, root mean square\\): "
                       "thumb (\\d+\\.\\d\\d), index (\\d+\\.\\d\\d), middle (\\d+\\.\\d\\d), ring (\\d+\\.\\d\\d), "
                       "little (\\d+\\.\\d\\d)\\n$"));
    const QRegularExpressionMatch match = line.match(err);
    if (!match.hasMatch() || match.captured(1) != shown)
        return std::nullopt;
    std::array<double, 5> errors{};
    for (int digit = 0; digit < 5; ++digit)
        errors[std::size_t(digit)] = match.captured(digit + 2).toDouble();
    return errors;
}

// "@" at the place (line 1, its column) of the n-th occurrence of what, in text.
QString At(const QByteArray &text, const QByteArray &what, int n = 1)
{
    qsizetype at = -1;
    for (int i = 0; i < n; ++i)
        at = text.indexOf(what, at + 1);
    return QStringLiteral("@:1:%1: ").arg(at + 1);
}

} // namespace

class tst_Landmarks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fitsThePoseBack_data();
    void fitsThePoseBack();
    void leftHand_data();
    void leftHand();
    void noisyPoints_data();
    void noisyPoints();
    void errorToldOfItsDigit();
    void drawsThePoseItFits();
    void standardInput();
    void refusals_data();
    void refusals();
    void endlessInputReadNoFurther();
    void refusedWith_data();
    void refusedWith();

private:
    Run Program(const QStringList &arguments, const QString &script = QString::fromLatin1(ExecBinary))
    {
        return RunShell(script, arguments, NoDisplay(m_home.path()));
    }
    QString File(const QString &name) const { return m_home.filePath(name); }
    // The file written as given, fitted, with the pose it wrote.
    struct Fit {
        Run run;
        QJsonObject pose;
        QString file; // the landmarks, as the line shows them
    };
    Fit Fitted(const QJsonObject &landmarks);

    QTemporaryDir m_home;
    // By the known pose's name: the landmarks three.js computed from its
    // scene file, {"world": ..., "picture": ...}.
    std::map<QString, QJsonObject> m_computed;
};

void tst_Landmarks::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("HANDVIEW_BINARY")));
    QVERIFY(m_home.isValid());
    QVERIFY2(QDir(QStringLiteral(HANDVIEW_SOURCE_DIR "/tests/node_modules/three")).exists(),
             "three.js is installed by 'npm ci' in tests/, as scripts/test.sh runs it");
    QStringList jobs;
    for (std::size_t i = 0; i < KnownPoses().size(); ++i) {
        const KnownPose &known = KnownPoses()[i];
        const QString scene = File(QStringLiteral("known%1.glb").arg(i));
        QStringList options = known.options;
        if (known.posed) {
            const QString pose = File(QStringLiteral("known%1.json").arg(i));
            Write(pose, AllJoints(known.bends));
            options << "--pose" << pose;
        }
        const Run run = Program(QStringList{"--export", scene} + options);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        jobs << QStringLiteral("known%1=%2#landmarks").arg(i).arg(scene);
    }
    const QTemporaryDir shots;
    const Run run = RunShell(QStringLiteral("exec node \"$@\""),
                             QStringList{QStringLiteral(HANDVIEW_SOURCE_DIR "/tests/gltf/render.mjs"), shots.path()}
                                 + jobs);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    for (std::size_t i = 0; i < KnownPoses().size(); ++i) {
        const QJsonObject computed =
            QJsonDocument::fromJson(Contents(shots.filePath(QStringLiteral("known%1.landmarks.json").arg(i)))).object();
        QCOMPARE(PointsOf(computed.value(QLatin1String("world")).toObject()).size(), std::size_t(21));
        QCOMPARE(PointsOf(computed.value(QLatin1String("picture")).toObject()).size(), std::size_t(21));
        m_computed[QLatin1String(KnownPoses()[i].name)] = computed;
    }
}

tst_Landmarks::Fit tst_Landmarks::Fitted(const QJsonObject &landmarks)
{
    const QString file = File(QStringLiteral("landmarks.json"));
    const QString pose = File(QStringLiteral("fitted.json"));
    Write(file, QJsonDocument(landmarks).toJson());
    QFile::remove(pose);
    Fit fit{Program({"--landmarks", file, "--export", pose}), {},
            QLatin1Char('\'') + file + QLatin1Char('\'')};
    fit.pose = QJsonDocument::fromJson(Contents(pose)).object();
    return fit;
}

// Every known pose, from each form of its landmarks: every joint within a
// degree, and the fit's line telling each digit's error near none.
void tst_Landmarks::fitsThePoseBack_data()
{
    QTest::addColumn<QString>("pose");
    QTest::addColumn<int>("form");
    for (const KnownPose &known : KnownPoses()) {
        QTest::addRow("%s, world", known.name) << QString::fromLatin1(known.name) << int(Form::World);
        QTest::addRow("%s, picture", known.name) << QString::fromLatin1(known.name) << int(Form::Picture);
        QTest::addRow("%s, world in metres", known.name) << QString::fromLatin1(known.name) << int(Form::WorldInMetres);
        QTest::addRow("%s, picture as objects", known.name) << QString::fromLatin1(known.name) << int(Form::PictureObjects);
    }
}

void tst_Landmarks::fitsThePoseBack()
{
    QFETCH(QString, pose);
    QFETCH(int, form);
    const Fit fit = Fitted(InForm(m_computed.at(pose), Form(form)));
    QVERIFY2(fit.run.status == 0, qPrintable(fit.run.err));
    const QString differ = Differences(fit.pose, Known(pose).bends, 1);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
    const std::optional<std::array<double, 5>> told = ToldErrors(fit.run.err, fit.file);
    QVERIFY2(told, qPrintable(fit.run.err));
    for (const double error : *told)
        QVERIFY2(error < 0.1, qPrintable(fit.run.err));
}

// A left hand, the mirror image of a right one, fits the right one's pose
// when the file says so. Taken for a right hand its digits bend away from
// the palm, further than any joint bends back: refused, naming the joint
// and its bend the wrong way.
void tst_Landmarks::leftHand_data()
{
    QTest::addColumn<QString>("pose");
    QTest::addColumn<int>("form");
    QTest::newRow("the open hand, world: the thumb alone tells the hands apart")
        << QStringLiteral("key frame 1") << int(Form::World);
    QTest::newRow("reaching, world") << QStringLiteral("reaching") << int(Form::World);
    QTest::newRow("key frame 8, picture") << QStringLiteral("key frame 8, turned") << int(Form::Picture);
    QTest::newRow("hooked, picture") << QStringLiteral("hooked, turned") << int(Form::Picture);
}

void tst_Landmarks::leftHand()
{
    QFETCH(QString, pose);
    QFETCH(int, form);
    const QJsonObject right = InForm(m_computed.at(pose), Form(form));
    const Fit left = Fitted(Mirrored(right, "left"));
    QVERIFY2(left.run.status == 0, qPrintable(left.run.err));
    const QString differ = Differences(left.pose, Known(pose).bends, 1);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
    QVERIFY2(ToldErrors(left.run.err, left.file), qPrintable(left.run.err));

    const Fit wrong = Fitted(Mirrored(right, "right"));
    QCOMPARE(wrong.run.status, 2);
    static const QRegularExpression outOfRange(
        QStringLiteral("^handview: '[^\\n]+': [^\\n]*\\b(Index|Middle|Ring|Little|Thumb) (MCP|PIP|DIP|CMC|IP)\\b[^\\n]* "
                       "-\\d+(\\.\\d+)?\\b[^\\n]* within -?\\d+ to \\d+\\n$"));
    QVERIFY2(outOfRange.match(wrong.run.err).hasMatch(), qPrintable(wrong.run.err));
    QVERIFY(!QFile::exists(File(QStringLiteral("fitted.json"))));
}

// Points a little off the model's, as a tracker gives them: the pose comes
// back within a few degrees, and the line tells each digit's error. The
// open hand's joints lie at the ends of their ranges, where noise takes
// them a little past: still that pose.
void tst_Landmarks::noisyPoints_data()
{
    QTest::addColumn<QString>("pose");
    QTest::newRow("pinching") << QStringLiteral("pinching");
    QTest::newRow("the open hand") << QStringLiteral("key frame 1");
}

void tst_Landmarks::noisyPoints()
{
    QFETCH(QString, pose);
    const QJsonObject world = InForm(m_computed.at(pose), Form::World);
    std::vector<Point> points = PointsOf(world);
    // Up to 0.005 of the model's units on each coordinate, a hundredth of a segment.
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t axis = 0; axis < 3; ++axis)
            points[i][axis] += 0.0025 * double(int((i * 7 + axis * 3) % 5) - 2);
    const Fit fit = Fitted(WithPoints(world, points));
    QVERIFY2(fit.run.status == 0, qPrintable(fit.run.err));
    const QString differ = Differences(fit.pose, Known(pose).bends, 3);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
    const std::optional<std::array<double, 5>> told = ToldErrors(fit.run.err, fit.file);
    QVERIFY2(told, qPrintable(fit.run.err));
    for (const double error : *told)
        QVERIFY2(error > 0 && error < 3, qPrintable(fit.run.err));
}

// Each digit's error is its own: a tip moved aside, of one digit at a time,
// is told of that digit alone.
void tst_Landmarks::errorToldOfItsDigit()
{
    const QJsonObject world = InForm(m_computed.at(QStringLiteral("pinching")), Form::World);
    const char *digits[] = {"thumb", "index", "middle", "ring", "little"};
    for (std::size_t digit = 0; digit < 5; ++digit) {
        std::vector<Point> points = PointsOf(world);
        // Along the palm's width: out of every digit's plane of bending.
        const Point across = Unit(Minus(points[5], points[17]));
        Point &tip = points[4 + 4 * digit];
        for (std::size_t axis = 0; axis < 3; ++axis)
            tip[axis] += 0.05 * across[axis];
        const Fit fit = Fitted(WithPoints(world, points));
        QVERIFY2(fit.run.status == 0, qPrintable(fit.run.err));
        const std::optional<std::array<double, 5>> told = ToldErrors(fit.run.err, fit.file);
        QVERIFY2(told, qPrintable(fit.run.err));
        for (std::size_t other = 0; other < 5; ++other)
            QVERIFY2(((*told)[other] > 0) == (other == digit),
                     qPrintable(QLatin1String(digits[digit]) + QStringLiteral(": ") + fit.run.err));
    }
}

// The pose fitted is the one drawn and written: a picture and a scene file
// of the landmarks, turned, are those of the pose file the fit wrote.
void tst_Landmarks::drawsThePoseItFits()
{
    const Fit fit = Fitted(InForm(m_computed.at(QStringLiteral("hooked, turned")), Form::Picture));
    QVERIFY2(fit.run.status == 0, qPrintable(fit.run.err));
    const QString landmarks = File(QStringLiteral("landmarks.json"));
    const QString pose = File(QStringLiteral("fitted.json"));
    for (const char *output : {"--screenshot", "--export"}) {
        const QString name = QLatin1String(output) == QLatin1String("--export") ? QStringLiteral("drawn.glb")
                                                                                : QStringLiteral("drawn.png");
        const QStringList turn{"--yaw", "310", "--pitch", "15", "--light", "80"};
        const Run fitted = Program(QStringList{output, File(QStringLiteral("fitted-") + name), "--landmarks",
                                               landmarks} + turn);
        QVERIFY2(fitted.status == 0, qPrintable(fitted.err));
        QVERIFY2(ToldErrors(fitted.err, fit.file), qPrintable(fitted.err));
        const Run posed = Program(QStringList{output, File(QStringLiteral("posed-") + name), "--pose", pose} + turn);
        QVERIFY2(posed.status == 0, qPrintable(posed.err));
        const QByteArray drawn = Contents(File(QStringLiteral("fitted-") + name));
        QVERIFY(!drawn.isEmpty());
        QVERIFY2(drawn == Contents(File(QStringLiteral("posed-") + name)), output);
    }
}

// "-" reads the landmarks from standard input, told as such; the pose is the
// file's whatever key frame is given.
void tst_Landmarks::standardInput()
{
    const Fit fromFile = Fitted(InForm(m_computed.at(QStringLiteral("hooked, turned")), Form::Picture));
    QVERIFY2(fromFile.run.status == 0, qPrintable(fromFile.run.err));
    const QByteArray written = Contents(File(QStringLiteral("fitted.json")));
    QVERIFY(!written.isEmpty());
    const QString piped = File(QStringLiteral("piped.json"));
    const Run run = Program({"--landmarks", "-", "--export", piped},
                            QStringLiteral("exec \"$0\" \"$@\" < ") + File(QStringLiteral("landmarks.json")));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(ToldErrors(run.err, QStringLiteral("standard input")), qPrintable(run.err));
    QCOMPARE(Contents(piped), written);
    const Run keyFrame = Program({"--landmarks", File(QStringLiteral("landmarks.json")), "--export", piped,
                                  "--key-frame", "6"});
    QVERIFY2(keyFrame.status == 0, qPrintable(keyFrame.err));
    QCOMPARE(Contents(piped), written);
}

// Every file that gives no hand: one line that says what and where, status
// 2 and nothing written, for a file and for a picture alike. "@" stands for
// the file's name as the line quotes it.
void tst_Landmarks::refusals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("said");
    const QJsonObject world = InForm(m_computed.at(QStringLiteral("key frame 4")), Form::World);
    const std::vector<Point> points = PointsOf(world);
    const auto pointsText = [](const std::vector<Point> &some) {
        return QJsonDocument(PointsArray(some)).toJson(QJsonDocument::Compact);
    };
    const QByteArray valid = "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(points) + "}";

    QTest::newRow("a missing file") << QByteArray("MISSING") << QStringList{"@"};
    QTest::newRow("a byte over 65536") << valid + QByteArray(65537 - valid.size(), ' ') << QStringList{"@", "65536"};
    QTest::newRow("a gigabyte") << QByteArray("1G") << QStringList{"@", "65536"};
    QTest::newRow("arrays nested 100000 deep") << QByteArray(100000, '[') + QByteArray(100000, ']')
                                               << QStringList{"@", "65536"};
    QTest::newRow("a comma before the end")
        << QByteArray("{\"coordinates\": \"world\",\n \"landmarks\": [[0, 0, 0], [1, 2,]]}")
        << QStringList{"@:2:33: not JSON: ", " expected"};
    QTest::newRow("no end") << QByteArray("{\"coordinates\": \"world\"") << QStringList{"@:1:24: not JSON: "};
    QTest::newRow("arrays nested 60000 deep, the whole file") << QByteArray(60000, '[')
                                                              << QStringList{"@:1:1: not JSON: "};
    QTest::newRow("points in arrays nested 32000 deep")
        << "{\"coordinates\": \"world\", \"landmarks\": " + QByteArray(32000, '[') + QByteArray(32000, ']') + "}"
        << QStringList{"@:1:41: not JSON: "};
    QTest::newRow("NaN") << QByteArray("{\"coordinates\": \"world\", \"landmarks\": [[NaN, 0, 0]]}")
                         << QStringList{"@:1:41: not JSON: "};
    QTest::newRow("Infinity") << QByteArray("{\"coordinates\": \"world\", \"landmarks\": [[0, -Infinity, 0]]}")
                              << QStringList{"@:1:44: not JSON: "};
    std::vector<Point> marked = points;
    marked[3][2] = 12345.5;
    const QByteArray huge =
        "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(marked).replace("12345.5", "1e999") + "}";
    QTest::newRow("too large to hold") << huge << QStringList{At(huge, "1e999"), "1e999"};
    QTest::newRow("an unknown name with control bytes")
        << "{\"coordinates\": \"world\", \"land\\u001bmarks\\n\": " + pointsText(points) + "}"
        << QStringList{"@:1:26: ", "'land'$'\\033''marks'$'\\n'"};
    QTest::newRow("a member twice") << "{\"coordinates\": \"world\",\n \"coordinates\": \"world\", \"landmarks\": "
                                           + pointsText(points) + "}"
                                    << QStringList{"@:2:2: ", "coordinates"};
    QTest::newRow("no coordinates") << "{\"landmarks\": " + pointsText(points) + "}" << QStringList{"@", "coordinates"};
    QTest::newRow("coordinates in pixels") << "{\"coordinates\": \"pixels\", \"landmarks\": " + pointsText(points) + "}"
                                           << QStringList{"@:1:17: ", "coordinates"};
    QTest::newRow("no landmarks") << QByteArray("{\"coordinates\": \"world\"}") << QStringList{"@", "landmarks"};
    std::vector<Point> fewer(points.begin(), points.end() - 1);
    QTest::newRow("20 points") << "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(fewer) + "}"
                               << QStringList{"@", "21", "20"};
    std::vector<Point> more = points;
    more.push_back({1, 2, 3});
    const QByteArray tooMany = "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(more) + "}";
    QTest::newRow("22 points") << tooMany << QStringList{At(tooMany, "[1,2,3]"), "21"};
    std::vector<Point> before(points.begin(), points.begin() + 7);
    std::vector<Point> after(points.begin() + 8, points.end());
    QTest::newRow("a point of two numbers")
        << "{\"coordinates\": \"world\", \"landmarks\": [" + pointsText(before).chopped(1).mid(1) + ",\n  [1, 2], "
               + pointsText(after).mid(1) + "}"
        << QStringList{"@:2:3: "};
    QTest::newRow("every point the same") << "{\"coordinates\": \"world\", \"landmarks\": "
                                                 + pointsText(std::vector<Point>(21, Point{1, 2, 3})) + "}"
                                          << QStringList{"@", "no hand"};
    std::vector<Point> stub = points;
    stub[8] = stub[7];
    QTest::newRow("a bone of no length") << "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(stub) + "}"
                                         << QStringList{"@", "Index", "8"};
    const QByteArray sized = "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(points)
        + ", \"picture\": [640, 480]}";
    QTest::newRow("a picture's size in the world") << sized << QStringList{At(sized, "[640, 480]"), "picture"};
    const QByteArray noSize = "{\"coordinates\": \"picture\", \"picture\": [0, 480], \"landmarks\": "
        + pointsText(points) + "}";
    QTest::newRow("a picture of no width") << noSize << QStringList{At(noSize, "[0, 480]"), "picture"};
    QTest::newRow("a hand neither right nor left")
        << "{\"coordinates\": \"world\", \"hand\": \"both\", \"landmarks\": " + pointsText(points) + "}"
        << QStringList{"@:1:34: ", "hand"};
    QJsonArray objects;
    for (const Point &point : points)
        objects.append(QJsonObject{{"x", point[0]}, {"y", point[1]}, {"z", point[2]}});
    QJsonObject noZ = objects[3].toObject();
    noZ.remove(QLatin1String("z"));
    QJsonArray missing = objects;
    missing[3] = noZ;
    const QByteArray noDepth = "{\"coordinates\": \"world\", \"landmarks\": "
        + QJsonDocument(missing).toJson(QJsonDocument::Compact) + "}";
    QTest::newRow("a point without z") << noDepth << QStringList{At(noDepth, "{\"x\"", 4)};
    QJsonObject coloured = objects[3].toObject();
    coloured.insert(QLatin1String("colour"), 1);
    QJsonArray unknown = objects;
    unknown[3] = coloured;
    QTest::newRow("a point with a member of no landmark")
        << "{\"coordinates\": \"world\", \"landmarks\": " + QJsonDocument(unknown).toJson(QJsonDocument::Compact) + "}"
        << QStringList{"@:1:", "'colour'"};
    QTest::newRow("the index finger bent backwards")
        << "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(TipBentBack(points, 8)) + "}"
        << QStringList{"@", "Index DIP", "-65", "within -10 to 90"};
    const std::vector<Point> fist =
        PointsOf(InForm(m_computed.at(QStringLiteral("key frame 8, turned")), Form::World));
    QTest::newRow("the ring finger bent backwards")
        << "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(TipBentBack(fist, 16)) + "}"
        << QStringList{"@", "Ring DIP", "-65", "within -10 to 90"};
    QTest::newRow("the thumb bent backwards")
        << "{\"coordinates\": \"world\", \"landmarks\": " + pointsText(TipBentBack(fist, 4)) + "}"
        << QStringList{"@", "Thumb IP", "within -20 to 80"};
}

void tst_Landmarks::refusals()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, said);
    // A name that holds what a message's words are filled in at.
    const QString file = File(QStringLiteral("bad %1 %2.json"));
    QFile::remove(file);
    if (text == "1G")
        QCOMPARE(Program({file}, QStringLiteral("truncate -s 1G \"$1\"")).status, 0);
    else if (text != "MISSING")
        Write(file, text);
    for (const QString &target : {File(QStringLiteral("out.json")), File(QStringLiteral("out.png"))}) {
        QFile::remove(target);
        const bool picture = target.endsWith(QLatin1String(".png"));
        const Run run = Program({"--landmarks", file, picture ? "--screenshot" : "--export", target});
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(target));
        static const QRegularExpression oneLine(QStringLiteral("^handview: [^\\x00-\\x1f\\x7f]+\\n$"));
        QVERIFY2(oneLine.match(run.err).hasMatch(), qPrintable(run.err));
        const QString quoted = QLatin1Char('\'') + file + QLatin1Char('\'');
        QVERIFY2(run.err.contains(quoted), qPrintable(run.err));
        for (QString fragment : said)
            QVERIFY2(run.err.contains(fragment.replace(QLatin1Char('@'), quoted)),
                     qPrintable(fragment + QStringLiteral(" in ") + run.err));
    }
    QFile::remove(file);
}

// A gigabyte on standard input is refused at the limit, read no further:
// what writes it finds the pipe closed.
void tst_Landmarks::endlessInputReadNoFurther()
{
    const QString writer = File(QStringLiteral("writer-status"));
    const QString target = File(QStringLiteral("out.json"));
    QFile::remove(target);
    const Run run = Program({writer, target}, QStringLiteral("(head -c 1073741824 /dev/zero; echo $? > \"$1\") | "
                                                             "\"$0\" --landmarks - --export \"$2\""));
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith(QLatin1String("handview: standard input")) && run.err.contains(QLatin1String("65536")),
             qPrintable(run.err));
    QVERIFY2(Contents(writer).trimmed() != "0", "the whole gigabyte was read");
    QVERIFY(!QFile::exists(target));
}

// The options that give a pose of their own, or many, do not go with it.
void tst_Landmarks::refusedWith_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("a pose file") << QStringList{"--pose", "@pose.json", "--export", "@out.json"};
    QTest::newRow("the cycle") << QStringList{"--cycle", "--screenshot", "@out.gif"};
    QTest::newRow("a series of key frames") << QStringList{"--key-frame", "1-8", "--screenshot", "@out.gif"};
    QTest::newRow("the motion") << QStringList{"--export", "@out.bvh"};
}

void tst_Landmarks::refusedWith()
{
    QFETCH(QStringList, options);
    const QString landmarks = File(QStringLiteral("good.json"));
    Write(landmarks, QJsonDocument(InForm(m_computed.at(QStringLiteral("key frame 4")), Form::World)).toJson());
    Write(File(QStringLiteral("pose.json")), "{}");
    for (QString &option : options)
        if (option.startsWith(QLatin1Char('@')))
            QFile::remove(option = File(option.mid(1)));
    const Run run = Program(QStringList{"--landmarks", landmarks} + options);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith(QLatin1String("handview: ")) && run.err.contains(QLatin1String("--landmarks"))
                 && run.err.endsWith(QLatin1String("\nTry 'handview --help' for more information.\n")),
             qPrintable(run.err));
    for (const QString &option : options)
        if (option.startsWith(m_home.path()) && !option.endsWith(QLatin1String("pose.json")))
            QVERIFY2(!QFile::exists(option), qPrintable(option));
}

QTEST_GUILESS_MAIN(tst_Landmarks)
#include "tst_landmarks.moc"
