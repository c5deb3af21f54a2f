#include "ReferenceScene.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QRegularExpression>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <stdexcept>

namespace {

using namespace Scene;

// These values are what the recorded glCallList calls carry and also the indexes into Gl::lists;
// they are not GL's own list names, which Render looks up as it replays.
enum List { Palm, Segment };

// Arguments are held as doubles whatever type the GL call takes, enums and bit masks included;
// Render casts them back. Their order is that of the real call, with the array of glLightfv laid
// out flat after its two enums.
struct Call {
    std::string name;
    std::vector<double> args;
};

class Frame {
public:
    std::vector<Call> calls;

    void Add(const char *name, std::vector<double> args = {}) { calls.push_back({name, std::move(args)}); }
    void Push() { Add("glPushMatrix"); }
    void Pop() { Add("glPopMatrix"); }
    void Translate(double x, double y, double z) { Add("glTranslatef", {x, y, z}); }
    void Rotate(double angle, double x, double y, double z) { Add("glRotatef", {angle, x, y, z}); }
    void Scale(double x, double y, double z) { Add("glScalef", {x, y, z}); }
    void Segment() { Add("glCallList", {double(List::Segment)}); }
    // Not GL's: where a joint's hinge is (the frame's origin), and where a
    // chain's last segment ends.
    void Joint() { Add("joint"); }
    void Tip(double x, double y, double z) { Add("tip", {x, y, z}); }
};

bool OfGl(const Call &call)
{
    return call.name != "joint" && call.name != "tip";
}

// Each joint hinges on the lower face of its segment, 0.25 below its centre;
// the next segment stands 0.5 further along y.
void Finger(Frame &f, int pose)
{
    for (int joint = 0; joint < 3; ++joint) {
        if (joint > 0)
            f.Translate(0, 0.5, 0);
        f.Push();
        f.Translate(0, -0.25, 0);
        f.Rotate(FingerBend[pose][joint], 1, 0, 0);
        f.Joint();
        f.Translate(0, 0.25, 0);
        f.Segment();
    }
    f.Tip(0, 0.25, 0);
    for (int joint = 0; joint < 3; ++joint)
        f.Pop();
}

void Thumb(Frame &f, int pose)
{
    const float *bend = ThumbBend[pose];
    f.Push();
    f.Translate(0, -0.5, 0);
    f.Rotate(30, 1, 0, 0);
    f.Joint();
    f.Translate(0, 0.5, 0);
    f.Push();
    f.Scale(1, 3.5, 1);
    f.Segment();
    f.Pop();
    f.Translate(0, 1.1, 0);
    f.Push();
    f.Translate(-0.25, 0, 0);
    f.Translate(0, -0.25, 0);
    f.Rotate(bend[0], 0, 0, 1);
    f.Joint();
    f.Translate(0.25, 0, 0);
    f.Translate(0, 0.25, 0);
    f.Segment();
    f.Translate(0, 0.75, 0);
    f.Push();
    f.Translate(-0.25, 0, 0);
    f.Translate(0, -0.5, 0);
    f.Rotate(bend[1], 0, 0, 1);
    f.Joint();
    f.Translate(0, 0.5, 0);
    f.Translate(0.25, 0, 0);
    f.Push();
    f.Scale(1, 2, 1);
    f.Segment();
    f.Pop();
    f.Tip(0, 0.5, 0);
    f.Pop();
    f.Pop();
    f.Pop();
}

std::vector<Call> FrameCalls(const SceneState &s)
{
    constexpr double FingerX[4] = {1.0, 0.25, -0.5, -1.25};
    Frame f;
    f.Add("glClear", {double(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)});
    f.Push();
    f.Translate(0, 0, -5);
    f.Push();
    f.Add("glRotated", {double(s.lightAngle), 1, 0, 0});
    // GL transforms a light's position by the modelview matrix in force at this call, so it must
    // come after the rotation. At angle 0 the light is at z = -5 + 1.5 = -3.5 before the eye, and
    // its marker at -2.5 on the same axis.
    f.Add("glLightfv", {double(GL_LIGHT0), double(GL_POSITION), 0, 0, 1.5, 1});
    f.Add("glTranslated", {0, 0, 2.5});
    // Without lighting the marker shows as plain yellow; lighting has to be back on before the
    // hand is drawn.
    f.Add("glDisable", {double(GL_LIGHTING)});
    f.Add("glColor3f", {1, 1, 0});
    f.Add("gluSphere", {0.05, 16, 16});
    f.Add("glEnable", {double(GL_LIGHTING)});
    f.Pop();
    f.Pop();
    f.Push();
    f.Translate(0, -0.5, -7);
    f.Rotate(s.yaw, 0, 1, 0);
    f.Rotate(s.pitch, 1, 0, 0);
    f.Push();
    // The unit box becomes a palm 3 by 2 by 0.5 with its top at y = 1, which is where a finger
    // centred at 1.25 has its lower face.
    f.Scale(3, 2, 0.5);
    f.Add("glCallList", {double(List::Palm)});
    f.Pop();
    for (int digit = 0; digit < 4; ++digit) {
        f.Push();
        f.Translate(FingerX[digit], 1.25, 0);
        // At key frame 4 the fingers have poses 3, 3, 2 and 1, and the thumb, digit 4, is still at
        // 0.
        Finger(f, PoseOf(s.keyFrame, digit));
        f.Pop();
    }
    f.Push();
    f.Translate(0.85, -0.25, 0.2);
    f.Push();
    f.Rotate(-50, 0, 0, 1);
    Thumb(f, PoseOf(s.keyFrame, 4));
    f.Pop();
    f.Pop();
    f.Pop();
    return f.calls;
}

CallLine LineOf(const Call &call)
{
    if (call.name == "glCallList")
        return int(call.args[0]) == Palm ? "glCallList palm" : "glCallList segment";
    // Qualified because the overload in this unnamed namespace hides the global one.
    return ::LineOf(call.name, call.args);
}

// One face of a box of half-size 1: its normal, then its corners in order.
struct Face {
    double normal[3];
    double corner[4][3];
};

// Normals point into the box; faces x = -s and y = +s are the only ones
// wound counter-clockwise seen from outside.
constexpr Face BoxFaces[6] = {
    {{0, 0, -1}, {{1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}}},
    {{0, 0, 1}, {{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}}},
    {{-1, 0, 0}, {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}},
    {{1, 0, 0}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{0, 1, 0}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}},
    {{0, -1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
};

// s is half the side: 0.5 gives a box of side 1, 0.25 one of side 0.5. The white material is
// recorded in the list, so it is set again at each call of the list.
GLuint CompileBox(double s)
{
    static const GLfloat white[4] = {1, 1, 1, 1};
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    for (const Face &face : BoxFaces) {
        glBegin(GL_POLYGON);
        glNormal3d(face.normal[0], face.normal[1], face.normal[2]);
        for (const auto &c : face.corner)
            glVertex3d(s * c[0], s * c[1], s * c[2]);
        glEnd();
    }
    glEndList();
    return list;
}

// Depth test, mid-grey clear, smooth two-sided lighting from light 0 under a
// bright ambient, counter-clockwise fronts, filled polygons, front shininess 50.
void SetFixedState()
{
    static const GLfloat ambient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearDepth(1.0);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CCW);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMateriali(GL_FRONT, GL_SHININESS, 50);
}

} // namespace

// %g keeps six significant digits and drops trailing zeros: -0.25 prints as -0.25, 5.0 as 5.
// Arguments that differ only beyond those digits give the same line.
CallLine LineOf(const std::string &name, const std::vector<double> &args)
{
    std::string line = name;
    for (const double arg : args) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", arg);
        line += ' ';
        line += number;
    }
    return line;
}

std::vector<CallLine> ExpectedFrameCalls(const SceneState &state)
{
    std::vector<CallLine> lines;
    for (const Call &call : FrameCalls(state))
        if (OfGl(call))
            lines.push_back(LineOf(call));
    return lines;
}

// A joint's hinge or a chain's tip, in the eye's frame, as it was reached.
struct ReferenceRenderer::Seen {
    bool tip;
    double eye[3];
};

struct ReferenceRenderer::Gl {
    QOpenGLContext context;
    QOffscreenSurface surface;
    GLuint lists[2] = {};
    // Also tells Render whether the context has been set up: while it is null, the fixed state and
    // the lists are made.
    GLUquadric *quadric = nullptr;
    GLuint frameBuffer = 0, color = 0, depth = 0;
    // The size the buffers were made for. It starts invalid, so the first render with a real size
    // builds them.
    QSize size;
};

ReferenceRenderer::ReferenceRenderer() : m_gl(std::make_unique<Gl>())
{
    // Display lists, glBegin and the matrix stack do not exist in a core profile.
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    m_gl->context.setFormat(format);
    m_gl->surface.setFormat(format);
    m_gl->surface.create();
    if (!m_gl->context.create())
        throw std::runtime_error("no GL context for the reference picture");
}

ReferenceRenderer::~ReferenceRenderer()
{
    QOpenGLContext *previous = QOpenGLContext::currentContext();
    QSurface *previousSurface = previous ? previous->surface() : nullptr;
    // GL objects can only be deleted with their context current, so it is borrowed here and the
    // caller's context put back afterwards. Names still 0, when nothing was rendered, are ignored
    // by GL.
    if (m_gl->context.makeCurrent(&m_gl->surface)) {
        QOpenGLExtraFunctions *f = m_gl->context.extraFunctions();
        if (m_gl->quadric)
            gluDeleteQuadric(m_gl->quadric);
        f->glDeleteFramebuffers(1, &m_gl->frameBuffer);
        f->glDeleteRenderbuffers(1, &m_gl->color);
        f->glDeleteRenderbuffers(1, &m_gl->depth);
        m_gl->context.doneCurrent();
    }
    if (previous)
        previous->makeCurrent(previousSurface);
}

QImage ReferenceRenderer::Render(const SceneState &state, QSize size, Projection projection)
{
    return Draw(state, size, projection, nullptr);
}

QImage ReferenceRenderer::Draw(const SceneState &state, QSize size, Projection projection, std::vector<Seen> *seen)
{
    QOpenGLContext *previous = QOpenGLContext::currentContext();
    QSurface *previousSurface = previous ? previous->surface() : nullptr;
    Gl &gl = *m_gl;
    if (!gl.context.makeCurrent(&gl.surface))
        return {};
    QOpenGLExtraFunctions *f = gl.context.extraFunctions();
    if (!gl.quadric) {
        SetFixedState();
        gl.lists[Palm] = CompileBox(0.5);
        gl.lists[Segment] = CompileBox(0.25);
        gl.quadric = gluNewQuadric();
        gluQuadricDrawStyle(gl.quadric, GLU_FILL);
        gluQuadricNormals(gl.quadric, GLU_SMOOTH);
    }
    // Colour as 8 bits a channel and a 16-bit depth buffer, as the window asks.
    if (gl.size != size) {
        f->glDeleteFramebuffers(1, &gl.frameBuffer);
        f->glDeleteRenderbuffers(1, &gl.color);
        f->glDeleteRenderbuffers(1, &gl.depth);
        f->glGenRenderbuffers(1, &gl.color);
        f->glBindRenderbuffer(GL_RENDERBUFFER, gl.color);
        f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width(), size.height());
        f->glGenRenderbuffers(1, &gl.depth);
        f->glBindRenderbuffer(GL_RENDERBUFFER, gl.depth);
        f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size.width(), size.height());
        f->glGenFramebuffers(1, &gl.frameBuffer);
        f->glBindFramebuffer(GL_FRAMEBUFFER, gl.frameBuffer);
        f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl.color);
        f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
        gl.size = size;
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, gl.frameBuffer);

    glViewport(0, 0, size.width(), size.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (projection == Projection::StartUp)
        gluPerspective(60.0, double(float(size.width()) / float(size.height())), 1.0, 2000.0);
    else
        gluPerspective(40.0, double(size.width()) / double(size.height()), 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    for (const Call &call : FrameCalls(state)) {
        const std::vector<double> &a = call.args;
        const auto fa = [&a](std::size_t i) { return GLfloat(a[i]); };
        if (call.name == "glClear") {
            glClear(GLbitfield(a[0]));
        } else if (call.name == "glPushMatrix") {
            glPushMatrix();
        } else if (call.name == "glPopMatrix") {
            glPopMatrix();
        } else if (call.name == "glTranslatef") {
            glTranslatef(fa(0), fa(1), fa(2));
        } else if (call.name == "glTranslated") {
            glTranslated(a[0], a[1], a[2]);
        } else if (call.name == "glRotatef") {
            glRotatef(fa(0), fa(1), fa(2), fa(3));
        } else if (call.name == "glRotated") {
            glRotated(a[0], a[1], a[2], a[3]);
        } else if (call.name == "glScalef") {
            glScalef(fa(0), fa(1), fa(2));
        } else if (call.name == "glLightfv") {
            const GLfloat position[4] = {fa(2), fa(3), fa(4), fa(5)};
            glLightfv(GLenum(a[0]), GLenum(a[1]), position);
        } else if (call.name == "glDisable") {
            glDisable(GLenum(a[0]));
        } else if (call.name == "glEnable") {
            glEnable(GLenum(a[0]));
        } else if (call.name == "glColor3f") {
            glColor3f(fa(0), fa(1), fa(2));
        } else if (call.name == "gluSphere") {
            gluSphere(gl.quadric, a[0], GLint(a[1]), GLint(a[2]));
        } else if (call.name == "glCallList") {
            glCallList(gl.lists[int(a[0])]);
        } else if (!OfGl(call)) {
            if (seen) {
                GLdouble m[16];
                glGetDoublev(GL_MODELVIEW_MATRIX, m);
                const double p[3] = {a.empty() ? 0.0 : a[0], a.empty() ? 0.0 : a[1], a.empty() ? 0.0 : a[2]};
                Seen point{call.name == "tip", {}};
                for (int row = 0; row < 3; ++row)
                    point.eye[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
                seen->push_back(point);
            }
        } else {
            std::abort(); // a call the list above does not know
        }
    }

    QImage picture(size, QImage::Format_RGBA8888);
    glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
    if (seen) {
        // The depth of every pixel, kept as the image's rows from the bottom.
        m_depth.resize(std::size_t(size.width()) * std::size_t(size.height()));
        glReadPixels(0, 0, size.width(), size.height(), GL_DEPTH_COMPONENT, GL_FLOAT, m_depth.data());
    }
    if (previous)
        previous->makeCurrent(previousSurface);
    else
        gl.context.doneCurrent();
    return picture.mirrored().convertToFormat(QImage::Format_RGB32);
}

std::vector<ReferenceJoint> ReferenceRenderer::Joints(const SceneState &state, QSize size)
{
    std::vector<Seen> seen;
    Draw(state, size, Projection::Resize, &seen);
    // The frames' projection: 40 degrees up and down, near 1, far 20.
    const double n = 1.0, f = 20.0;
    const double t = std::tan(40.0 / 2.0 * M_PI / 180.0);
    const double aspect = double(size.width()) / double(size.height());
    const auto project = [&](const double *eye) {
        const double x = eye[0] / (-eye[2] * t * aspect), y = eye[1] / (-eye[2] * t);
        return QPointF((x + 1.0) / 2.0 * size.width(), (1.0 - y) / 2.0 * size.height());
    };
    const char *digits[5] = {"Index", "Middle", "Ring", "Little", "Thumb"};
    const char *fingerJoints[3] = {"MCP", "PIP", "DIP"};
    const char *thumbJoints[3] = {"CMC", "MCP", "IP"};
    std::vector<ReferenceJoint> joints;
    int digit = 0, joint = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].tip) {
            ++digit;
            joint = 0;
            continue;
        }
        const int pose = PoseOf(state.keyFrame, digit);
        ReferenceJoint seenJoint;
        seenJoint.name = QStringLiteral("%1 %2").arg(QLatin1String(digits[digit]),
                                                     QLatin1String(digit == Scene::Thumb ? thumbJoints[joint] : fingerJoints[joint]));
        seenJoint.bend = digit < Scene::Thumb ? FingerBend[pose][joint] : joint == 0 ? 30.0 : ThumbBend[pose][joint - 1];
        seenJoint.at = project(seen[i].eye);
        double middle[3];
        for (int axis = 0; axis < 3; ++axis)
            middle[axis] = (seen[i].eye[axis] + seen[i + 1].eye[axis]) / 2.0;
        seenJoint.boneMiddle = project(middle);
        seenJoint.distance = -seen[i].eye[2];
        const int px = int(std::floor(seenJoint.at.x())), py = int(std::floor(seenJoint.at.y()));
        seenJoint.handNearest = std::numeric_limits<double>::infinity();
        seenJoint.handFarthest = 0.0;
        for (int y = py - 1; y <= py + 1; ++y)
            for (int x = px - 1; x <= px + 1; ++x) {
                double distance = std::numeric_limits<double>::infinity();
                if (x >= 0 && y >= 0 && x < size.width() && y < size.height()) {
                    const double depth =
                        m_depth[std::size_t(size.height() - 1 - y) * std::size_t(size.width()) + std::size_t(x)];
                    if (depth < 1.0)
                        distance = 2.0 * f * n / ((f + n) - (2.0 * depth - 1.0) * (f - n));
                }
                seenJoint.handNearest = std::min(seenJoint.handNearest, distance);
                seenJoint.handFarthest = std::max(seenJoint.handFarthest, distance);
            }
        joints.push_back(seenJoint);
        ++joint;
    }
    return joints;
}

namespace {

// Each channel is judged by itself and alpha is ignored: 128 against 130 is near, 128 against 131
// is not.
bool Near(QRgb a, QRgb b)
{
    constexpr int Tolerance = 2;
    return std::abs(qRed(a) - qRed(b)) <= Tolerance && std::abs(qGreen(a) - qGreen(b)) <= Tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= Tolerance;
}

// Whether some pixel of image within one pixel of (x, y) is near colour.
bool NearbyHas(const QImage &image, int x, int y, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height()
                && Near(image.pixel(nx, ny), colour))
                return true;
        }
    return false;
}

} // namespace

PictureMatch ComparePictures(const QImage &shown, const QImage &expected, const std::vector<QRect> &mask)
{
    PictureMatch match;
    match.difference = QImage(expected.size(), QImage::Format_RGB32);
    // Pictures of different sizes are not compared at all: the whole expected area counts as
    // mismatched and compared stays 0.
    if (shown.size() != expected.size()) {
        match.mismatched = expected.width() * expected.height();
        match.difference.fill(Qt::red);
        return match;
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = shown.pixel(x, y);
            // Dimmed to a quarter so that red and blue marks stand out; masked and matching pixels
            // keep this colour.
            QRgb mark = qRgb(qRed(want) / 4, qGreen(want) / 4, qBlue(want) / 4);
            const bool masked = std::any_of(mask.begin(), mask.end(),
                                            [x, y](const QRect &r) { return r.contains(x, y); });
            if (!masked) {
                ++match.compared;
                if (!Near(got, want)) {
                    // An edge moved by one pixel shows each side's colour next door.
                    if (NearbyHas(expected, x, y, got) && NearbyHas(shown, x, y, want)) {
                        mark = qRgb(0, 0, 255);
                    } else {
                        mark = qRgb(255, 0, 0);
                        // Counting goes on past five; only the examples stop there.
                        if (++match.mismatched <= 5)
                            match.examples += QStringLiteral(" (%1,%2: %3 for %4)")
                                                  .arg(x).arg(y).arg(got & 0xffffff, 6, 16, QLatin1Char('0'))
                                                  .arg(want & 0xffffff, 6, 16, QLatin1Char('0'));
                    }
                }
            }
            match.difference.setPixel(x, y, mark);
        }
    }
    return match;
}

QString PictureMatch::Describe() const
{
    return QStringLiteral("%1 of %2 pixels differ from the reference%3").arg(mismatched).arg(compared).arg(examples);
}

QString SavePictures(const QString &name, const QImage &shown, const QImage &expected,
                     const PictureMatch &match)
{
    // Each run of other characters becomes one underscore, so "yaw 35/pitch 0" gives
    // "yaw_35_pitch_0". Names that come out alike overwrite each other's pictures.
    QString safe = name;
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    const QString base = QDir::current().filePath(safe);
    shown.save(base + QStringLiteral("-shown.png"));
    expected.save(base + QStringLiteral("-expected.png"));
    match.difference.save(base + QStringLiteral("-difference.png"));
    return QStringLiteral("%1: see %2-{shown,expected,difference}.png").arg(match.Describe(), base);
}
