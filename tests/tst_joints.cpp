// The joints shown over the hand, their labels and the fitted camera: the
// real binary's pictures against the reference scene's joints and depth,
// the labels as tesseract reads them, the fitted hand's silhouette, and the
// window's keys and actions against the pictures of the same state.
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The marks' colours, as the README gives them: the dots red, the bones
// orange, at 40 % where the hand hides them.
constexpr QRgb DotInView = qRgb(255, 51, 0);
constexpr QRgb DotHidden = qRgb(102, 20, 0);
constexpr QRgb BoneInView = qRgb(255, 153, 0);
constexpr QRgb BoneHidden = qRgb(102, 61, 0);

// A joint counts as hidden where the hand's surface in front of it is
// nearer than a segment's thickness (0.5) would bring it, at the hand's
// depth (7 in front of the eye), in proportion to its own.
constexpr double Thickness = 0.5;
constexpr double HandDepth = 7.0;
// Nearer than this to the line between hidden and in view, either may be drawn.
constexpr double Undecided = 0.03;

// The margin a fitted picture keeps at each side, of its width and height.
constexpr double FitMargin = 0.05;

QImage Png(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRgb Opaque(QRgb pixel)
{
    return pixel | 0xff000000u;
}

bool IsDot(QRgb pixel)
{
    return Opaque(pixel) == DotInView || Opaque(pixel) == DotHidden;
}

// The middle of the dot-coloured pixels within reach of a point.
QPointF DotCentre(const QImage &image, QPointF at, int reach)
{
    double x = 0, y = 0;
    int count = 0;
    for (int py = int(at.y()) - reach; py <= int(at.y()) + reach; ++py)
        for (int px = int(at.x()) - reach; px <= int(at.x()) + reach; ++px)
            if (image.valid(px, py) && IsDot(image.pixel(px, py))) {
                x += px + 0.5;
                y += py + 0.5;
                ++count;
            }
    return count ? QPointF(x / count, y / count) : QPointF(-1e9, -1e9);
}

bool NearbyIs(const QImage &image, QPointF at, std::initializer_list<QRgb> colours)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = int(std::floor(at.x())) + dx, y = int(std::floor(at.y())) + dy;
            if (image.valid(x, y))
                for (const QRgb colour : colours)
                    if (Opaque(image.pixel(x, y)) == colour)
                        return true;
        }
    return false;
}

// The labels' plates, as the README gives their colour: each box of
// connected pixels of it, large enough to hold a line of text.
constexpr QRgb PlateColour = qRgb(26, 26, 26);

std::vector<QRect> Plates(const QImage &image)
{
    std::vector<QRect> plates;
    std::vector<char> seen(std::size_t(image.width()) * std::size_t(image.height()), 0);
    const auto index = [&image](int x, int y) { return std::size_t(y) * std::size_t(image.width()) + std::size_t(x); };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (seen[index(x, y)] || Opaque(image.pixel(x, y)) != PlateColour)
                continue;
            QRect box(x, y, 1, 1);
            int count = 0;
            std::vector<QPoint> todo{{x, y}};
            seen[index(x, y)] = 1;
            while (!todo.empty()) {
                const QPoint at = todo.back();
                todo.pop_back();
                ++count;
                box = box.united(QRect(at, QSize(1, 1)));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = at + step;
                    if (image.valid(next) && !seen[index(next.x(), next.y())]
                        && Opaque(image.pixel(next)) == PlateColour) {
                        seen[index(next.x(), next.y())] = 1;
                        todo.push_back(next);
                    }
                }
            }
            if (count >= 400)
                plates.push_back(box);
        }
    return plates;
}

// What tesseract reads on a plate, as one line of text.
QString ReadPlate(const QImage &image, const QRect &plate, const QString &file)
{
    image.copy(plate.adjusted(-4, -4, 4, 4)).save(file);
    const Run run = RunShell(QStringLiteral("exec tesseract \"$1\" - --psm 7 2>/dev/null"), {file});
    return QString::fromUtf8(run.out).simplified();
}

struct Silhouette {
    QRect box;
    bool any = false;
};

// The hand's pixels in a transparent picture: opaque, and not the light's marker.
Silhouette HandSilhouette(const QImage &image)
{
    Silhouette s;
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0 || IsMarkerYellow(pixel))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    s.any = right >= 0;
    s.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return s;
}

} // namespace

class tst_Joints : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void dotsWhereTheReferencePutsThem_data();
    void dotsWhereTheReferencePutsThem();
    void labelsReadByTesseract_data();
    void labelsReadByTesseract();
    void fitFillsThePicture_data();
    void fitFillsThePicture();
    void windowShowsWhatThePictureShows();
    void drawingActionsToggleAndTell();

private:
    Run Shot(const QStringList &arguments);
    QImage Picture(const QStringList &options);

    QTemporaryDir m_home;
    ReferenceRenderer m_reference;
};

void tst_Joints::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("HANDVIEW_BINARY")));
    QVERIFY(m_home.isValid());
}

Run tst_Joints::Shot(const QStringList &arguments)
{
    return RunShell(QString::fromLatin1(ExecBinary), arguments, NoDisplay(m_home.path()));
}

QImage tst_Joints::Picture(const QStringList &options)
{
    const Run run = Shot(QStringList{"--screenshot", "-"} + options);
    if (run.status != 0)
        qWarning("%s", qPrintable(run.err));
    return Png(run.out);
}

void tst_Joints::dotsWhereTheReferencePutsThem_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<int>("yaw");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<QSize>("size");
    QTest::newRow("the open hand") << 0 << 35 << 0 << QSize(800, 600);
    QTest::newRow("half closed, side on") << 4 << 90 << 0 << QSize(800, 600);
    QTest::newRow("the fist from above") << 7 << 35 << 60 << QSize(800, 600);
    QTest::newRow("from behind") << 2 << 200 << 10 << QSize(640, 640);
    QTest::newRow("turned and tilted") << 5 << 300 << 330 << QSize(900, 500);
    QTest::newRow("the window's size") << 3 << 20 << 15 << QSize(474, 468);
}

// Every dot where the reference's own walk of the chains puts its joint,
// within a pixel, dim exactly where the reference's depth says the hand is
// in front of it; every bone's middle on the line to the next joint.
void tst_Joints::dotsWhereTheReferencePutsThem()
{
    QFETCH(int, keyFrame);
    QFETCH(int, yaw);
    QFETCH(int, pitch);
    QFETCH(QSize, size);
    const QImage shown = Picture({"--joints", "--key-frame", QString::number(keyFrame + 1), "--yaw",
                                  QString::number(yaw), "--pitch", QString::number(pitch), "--size",
                                  QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
    QCOMPARE(shown.size(), size);
    const std::vector<ReferenceJoint> joints = m_reference.Joints({keyFrame, double(yaw), double(pitch), 0}, size);
    QCOMPARE(joints.size(), std::size_t(15));
    const int reach = std::max(7, size.height() / 70);
    int checked = 0, hidden = 0;
    for (const ReferenceJoint &joint : joints) {
        // A dot that another one's covers in part has no centre of its own.
        const bool crowded = std::any_of(joints.begin(), joints.end(), [&](const ReferenceJoint &other) {
            return &other != &joint && QLineF(other.at, joint.at).length() < 2.5 * reach;
        });
        if (!QRect(QPoint(0, 0), size).contains(joint.at.toPoint()))
            continue;
        const QString where = QStringLiteral("%1 at (%2, %3)").arg(joint.name).arg(joint.at.x()).arg(joint.at.y());
        if (!crowded) {
            const QPointF centre = DotCentre(shown, joint.at, reach);
            if (QLineF(centre, joint.at).length() > 1.0)
                SaveForInspection(shown, QStringLiteral("joints-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
            QVERIFY2(QLineF(centre, joint.at).length() <= 1.0,
                     qPrintable(where + QStringLiteral(": the dot is centred at (%1, %2)").arg(centre.x()).arg(centre.y())));
        }
        QVERIFY2(NearbyIs(shown, joint.boneMiddle, {BoneInView, BoneHidden, DotInView, DotHidden}),
                 qPrintable(joint.name + QStringLiteral(": no bone through its middle (%1, %2)")
                                             .arg(joint.boneMiddle.x()).arg(joint.boneMiddle.y())));
        const double brought = joint.distance * (1.0 - Thickness / HandDepth);
        // Decided where the hand at the pixel and around it lies clearly on one side.
        const bool behindTheHand = joint.handFarthest < brought - Undecided;
        if (crowded || !(behindTheHand || joint.handNearest > brought + Undecided))
            continue;
        hidden += behindTheHand;
        const QRgb pixel = Opaque(shown.pixel(int(std::floor(joint.at.x())), int(std::floor(joint.at.y()))));
        QVERIFY2(pixel == (behindTheHand ? DotHidden : DotInView),
                 qPrintable(where + QStringLiteral(": %1 where the hand %2 it").arg(pixel & 0xffffff, 6, 16)
                                        .arg(QLatin1String(behindTheHand ? "hides" : "does not hide"))));
        ++checked;
    }
    qInfo("%d dots checked for depth, %d of them hidden", checked, hidden);
    QVERIFY(checked >= 6);
}

void tst_Joints::labelsReadByTesseract_data()
{
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("half closed") << 4 << QStringList{};
    QTest::newRow("the fist, turned and tilted") << 7 << QStringList{"--yaw", "300", "--pitch", "340"};
    QTest::newRow("beginning to close, fitted") << 1 << QStringList{"--yaw", "20", "--pitch", "20", "--fit"};
}

// Each label names its joint and its bend in the key frame, as the
// reference's tables have them, read by tesseract from its plate; no two
// plates overlap (overlapping, they would be one, read as neither) and
// none reaches the picture's edge.
void tst_Joints::labelsReadByTesseract()
{
    QFETCH(int, keyFrame);
    QFETCH(QStringList, options);
    const QString file = m_home.filePath(QStringLiteral("labels.png"));
    const Run run = Shot(QStringList{"--screenshot", file, "--labels", "--size", "1600x1600", "--key-frame",
                                     QString::number(keyFrame + 1)} + options);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage picture = Png(Contents(file));
    QCOMPARE(picture.size(), QSize(1600, 1600));
    static const QRegularExpression label(
        QStringLiteral("(Index|Middle|Ring|Little|Thumb) (MCP|PIP|DIP|CMC|IP) ([0-9O]+)\\S*"));
    std::map<QString, std::pair<int, QRect>> found;
    QStringList read;
    for (const QRect &plate : Plates(picture)) {
        const QString text = ReadPlate(picture, plate, m_home.filePath(QStringLiteral("plate.png")));
        read << text;
        const QRegularExpressionMatch match = label.match(text);
        if (!match.hasMatch())
            continue;
        // Tesseract reads the font's zero as a capital O at times.
        QString number = match.captured(3);
        number.replace(QLatin1Char('O'), QLatin1Char('0'));
        found[match.captured(1) + QLatin1Char(' ') + match.captured(2)] = {number.toInt(), plate};
    }
    const std::vector<ReferenceJoint> joints = m_reference.Joints({keyFrame, 35, 0, 0}, QSize(1600, 1600));
    for (const ReferenceJoint &joint : joints) {
        const auto at = found.find(joint.name);
        if (at == found.end())
            SaveForInspection(picture, QStringLiteral("labels-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY2(at != found.end(), qPrintable(joint.name + QStringLiteral(" not read; read: ") + read.join(" | ")));
        QCOMPARE(at->second.first, int(std::lround(joint.bend)));
    }
    QCOMPARE(found.size(), joints.size());
    const QRect inside(1, 1, 1598, 1598);
    for (auto a = found.begin(); a != found.end(); ++a) {
        QVERIFY2(inside.contains(a->second.second), qPrintable(a->first + QStringLiteral(" reaches the edge")));
        for (auto b = std::next(a); b != found.end(); ++b)
            QVERIFY2(!a->second.second.intersects(b->second.second),
                     qPrintable(a->first + QStringLiteral(" overlaps ") + b->first));
    }
}

void tst_Joints::fitFillsThePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("options");
    const QSize sizes[] = {{474, 468}, {1600, 1600}, {1920, 1080}, {300, 900}};
    const QStringList states[] = {{}, {"--key-frame", "8", "--yaw", "300", "--pitch", "30"},
                                  {"--key-frame", "5", "--yaw", "90"}};
    const char *names[] = {"the start", "the fist, turned", "half closed, side on"};
    for (const QSize &size : sizes)
        for (int state = 0; state < 3; ++state)
            QTest::addRow("%s, %dx%d", names[state], size.width(), size.height()) << size << states[state];
}

// The hand's silhouette (the light behind it) touches no edge, keeps the
// margin at every side and reaches it at two opposite ones.
void tst_Joints::fitFillsThePicture()
{
    QFETCH(QSize, size);
    QFETCH(QStringList, options);
    const QImage shown = Picture(QStringList{"--fit", "--background", "transparent", "--light", "180", "--size",
                                             QStringLiteral("%1x%2").arg(size.width()).arg(size.height())}
                                 + options);
    QCOMPARE(shown.size(), size);
    const Silhouette hand = HandSilhouette(shown);
    QVERIFY(hand.any);
    const double marginX = FitMargin * size.width(), marginY = FitMargin * size.height();
    const double left = hand.box.left(), right = size.width() - 1 - hand.box.right();
    const double top = hand.box.top(), bottom = size.height() - 1 - hand.box.bottom();
    const QString sides = QStringLiteral("free at the sides: left %1, right %2, top %3, bottom %4; margins %5 and %6")
                              .arg(left).arg(right).arg(top).arg(bottom).arg(marginX).arg(marginY);
    if (std::min({left - marginX, right - marginX, top - marginY, bottom - marginY}) < -1.5)
        SaveForInspection(shown, QStringLiteral("fit-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY2(std::min({left, right, top, bottom}) > 0, qPrintable(sides));
    QVERIFY2(std::min({left - marginX, right - marginX, top - marginY, bottom - marginY}) >= -1.5, qPrintable(sides));
    const bool across = std::abs(left - marginX) <= 1.5 && std::abs(right - marginX) <= 1.5;
    const bool upDown = std::abs(top - marginY) <= 1.5 && std::abs(bottom - marginY) <= 1.5;
    QVERIFY2(across || upDown, qPrintable(sides));
}

// J shows the joints and Shift+J labels them: the window shows, copies and
// tells what --joints and --labels draw for the same state, around the
// controls; J again hides both.
void tst_Joints::windowShowsWhatThePictureShows()
{
    QVERIFY(StartShown());
    m_viewer.Draw(4, 120, 15, 60);
    const QStringList state{"--key-frame", "5", "--yaw", "120", "--pitch", "15", "--light", "60"};
    const std::vector<QRect> controls = ControlAreas(*m_viewer.window);
    const QImage plain = m_viewer.Screen();
    struct Step {
        Qt::KeyboardModifiers modifiers;
        const char *option; // nullptr: none, the plain frame
    };
    const Step steps[] = {{Qt::NoModifier, "--joints"}, {Qt::ShiftModifier, "--labels"}, {Qt::NoModifier, nullptr}};
    for (const Step &step : steps) {
        QTest::keyClick(m_viewer.window.get(), Qt::Key_J, step.modifiers);
        m_viewer.Settle();
        const QImage screen = m_viewer.Screen();
        if (!step.option) {
            ExpectSamePicture(QStringLiteral("joints-window-hidden"), screen, plain);
            continue;
        }
        const QImage picture = Picture(state + QStringList{QString::fromLatin1(step.option)}).convertToFormat(QImage::Format_RGB32);
        ExpectSamePicture(QStringLiteral("joints-window%1").arg(QString::fromLatin1(step.option)), screen.copy(QRect(QPoint(0, 0), picture.size())),
                          picture, controls);
        // The copied view is the picture itself.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(m_viewer.window.get(), Qt::Key_C, Qt::ControlModifier);
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
        const QImage copied = Png(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")));
        QVERIFY2(copied.convertToFormat(QImage::Format_RGB32) == picture, step.option);
    }
}

// The drawing offers "Show the joints" (J) and "Label the joints" (Shift+J)
// to assistive technology; each toggles and is told once, and labels asked
// for with the joints hidden are refused in words.
void tst_Joints::drawingActionsToggleAndTell()
{
    QVERIFY(StartShown());
    QAccessibleInterface *drawing = QAccessible::queryAccessibleInterface(&m_viewer.window->Surface());
    QVERIFY(drawing && drawing->actionInterface());
    QAccessibleActionInterface *actions = drawing->actionInterface();
    QVERIFY(actions->actionNames().contains(QStringLiteral("Show the joints")));
    QVERIFY(actions->actionNames().contains(QStringLiteral("Label the joints")));
    QCOMPARE(actions->keyBindingsForAction(QStringLiteral("Show the joints")), QStringList{"J"});
    QCOMPARE(actions->keyBindingsForAction(QStringLiteral("Label the joints")), QStringList{"Shift+J"});
    auto *announcer = m_viewer.window->findChild<QWidget *>(QStringLiteral("announcer"));
    QVERIFY(announcer);
    const struct {
        const char *action;
        const char *told;
    } steps[] = {
        {"Label the joints", "Joints hidden: no labels shown"},
        {"Show the joints", "Joints shown"},
        {"Label the joints", "Joints labelled"},
        {"Label the joints", "Labels hidden"},
        {"Label the joints", "Joints labelled"},
        {"Show the joints", "Joints hidden"},
    };
    for (const auto &step : steps) {
        actions->doAction(QString::fromLatin1(step.action));
        QTRY_COMPARE(announcer->accessibleName(), QString::fromLatin1(step.told));
    }
}

HANDVIEW_GUI_TEST_MAIN(tst_Joints)
#include "tst_joints.moc"
