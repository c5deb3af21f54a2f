// The viewer on Qt's Wayland platform, under a headless compositor started
// by wayland_test.sh. Wayland offers no screen grab, so the frame presented
// is read back from the surface's framebuffer.
#include "GlSurface.h"
#include "TestSupport.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QTest>
#include <QWindow>

class tst_Wayland : public QObject {
    Q_OBJECT

private slots:
    void framesOnWayland();
};

namespace {

QRgb PresentedPixel(GlSurface &surface, QPoint at)
{
    surface.makeCurrent();
    QOpenGLExtraFunctions *gl = QOpenGLContext::currentContext()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.defaultFramebufferObject());
    GLubyte rgba[4] = {};
    const int y = int(surface.height() * surface.devicePixelRatioF()) - 1 - at.y();
    gl->glReadPixels(at.x(), y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return qRgb(rgba[0], rgba[1], rgba[2]);
}

} // namespace

void tst_Wayland::framesOnWayland()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        QSKIP("needs Qt's Wayland platform: run through wayland_test.sh");
    ModalCloser closer;
    Viewer viewer = Viewer::Loaded();
    viewer.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.window.get()));
    QTRY_VERIFY(viewer.target->swaps >= 1);
    auto &surface = *viewer.window->findChild<GlSurface *>();
    QVERIFY(IsMarkerYellow(PresentedPixel(surface, QPoint(237, 234))));
    QVERIFY(IsBackground(PresentedPixel(surface, QPoint(3, 3))));

    // The window asks for no minimise or maximise button, but Qt 6.4 draws
    // the title bar itself here, and its decoration reads no window flags:
    // what it draws is recorded, to be seen again when Qt changes.
    QVERIFY(!(viewer.window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    const QMargins decoration = viewer.window->windowHandle()->frameMargins();
    qInfo("Qt's own title bar: margins %d, %d, %d, %d", decoration.left(), decoration.top(), decoration.right(),
          decoration.bottom());
    QVERIFY(decoration.top() > 0);

    const int swaps = viewer.target->swaps;
    viewer.Click("cmdAdvance");
    QCOMPARE(viewer.target->swaps, swaps + 1);
    QCOMPARE(viewer.state->CurrentKeyFrame, 1);
    viewer.window->close();
    QVERIFY(closer.boxes.empty());
}

HANDVIEW_GUI_TEST_MAIN(tst_Wayland)
#include "tst_wayland.moc"
