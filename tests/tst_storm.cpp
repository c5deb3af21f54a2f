// A seeded storm of random events on the real window. After every event the
// shared state, the GL matrix state and the error state must be as the
// viewer promises. HANDVIEW_STORM_SEED replays a storm; HANDVIEW_STORM_EVENTS
// sets its length.
#include "GlSurface.h"
#include "IntervalTimer.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTest>

#include <random>

class tst_Storm : public QObject {
    Q_OBJECT

private slots:
    void randomEvents();
};

void tst_Storm::randomEvents()
{
    const quint32 seed = qEnvironmentVariableIsSet("HANDVIEW_STORM_SEED")
        ? quint32(qEnvironmentVariableIntValue("HANDVIEW_STORM_SEED"))
        : QRandomGenerator::global()->generate();
    const int events = qEnvironmentVariableIsSet("HANDVIEW_STORM_EVENTS")
        ? qEnvironmentVariableIntValue("HANDVIEW_STORM_EVENTS")
        : 20000;
    qInfo("storm of %d events, seed %u", events, seed);

    ModalCloser closer;
    Viewer viewer = Viewer::Create();
    QVERIFY(viewer.Show());
    frmMain &window = *viewer.window;
    auto *timer = window.findChild<IntervalTimer *>(QStringLiteral("Timer1"));
    auto *surface = window.findChild<GlSurface *>();
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    const QList<QSlider *> sliders = window.findChildren<QSlider *>();
    const Qt::Key sliderKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    const Qt::MouseButton mouseButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                               Qt::AltModifier};

    std::mt19937 random(seed);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    // Relative weights of the kinds of event, in the order of the switch below.
    std::discrete_distribution<int> kind({15, 15, 4, 15, 15, 8, 10, 2, 16});
    for (int event = 0; event < events; ++event) {
        const int chosen = kind(random);
        switch (chosen) {
        case 0:
            viewer.Click("cmdAdvance");
            break;
        case 1:
            viewer.Click("cmdRetreat");
            break;
        case 2:
            viewer.Click("cmdCycle");
            break;
        case 3:
            emit timer->Timer();
            break;
        case 4: { // the free client area, clear of the controls
            const QPoint at(pick(350), pick(400));
            if (window.rect().contains(at))
                viewer.Press(at, mouseButtons[pick(3)], modifiers[pick(4)]);
            break;
        }
        case 5: {
            QWidget *control = pick(2) ? static_cast<QWidget *>(buttons[pick(int(buttons.size()))])
                                       : sliders[pick(int(sliders.size()))];
            const QPoint centre = control->mapTo(&window, control->rect().center());
            if (window.rect().contains(centre))
                viewer.Press(centre, mouseButtons[pick(3)]);
            break;
        }
        case 6:
            QTest::keyClick(sliders[pick(int(sliders.size()))], sliderKeys[pick(8)]);
            break;
        case 7: {
            const QSize sizes[] = {QSize(474, 0), QSize(3840, 2160), QSize(474, 468),
                                   QSize(100 + pick(1100), 100 + pick(900))};
            const QSize size = sizes[pick(4)];
            window.resize(size);
            // A frame at the largest size costs some ten of the usual ones:
            // draw one there, then go back.
            if (size.width() > 2000) {
                QTRY_COMPARE(window.size(), size);
                viewer.Repaint();
                window.resize(474, 468);
            }
            break;
        }
        case 8:
            pick(2) ? viewer.Repaint() : surface->update();
            break;
        }
        QCoreApplication::processEvents();

        const AnimationState &state = window.Animation();
        const GlState gl = ReadGlState(viewer);
        const bool sound = state.CurrentKeyFrame >= 0 && state.CurrentKeyFrame <= 7 && state.LightAngle >= 0
            && state.LightAngle <= 340 && state.LightAngle % 20 == 0 && gl.modelViewDepth == 1
            && gl.matrixMode == GL_MODELVIEW && gl.error == GL_NO_ERROR && closer.boxes.empty();
        if (!sound)
            QFAIL(qPrintable(QStringLiteral("after event %1 (kind %2) of the storm with seed %3: key frame %4, "
                                            "light %5, stack depth %6, matrix mode %7, GL error %8, %9 reports")
                                 .arg(event).arg(chosen).arg(seed).arg(state.CurrentKeyFrame)
                                 .arg(state.LightAngle).arg(gl.modelViewDepth).arg(gl.matrixMode, 0, 16)
                                 .arg(gl.error, 0, 16).arg(closer.boxes.size())));
    }
    QCOMPARE(closer.mostOpenAtOnce, 0);
}

HANDVIEW_GUI_TEST_MAIN(tst_Storm)
#include "tst_storm.moc"
