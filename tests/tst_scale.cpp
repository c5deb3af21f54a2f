// The window on a scaled screen (QT_SCALE_FACTOR, set by the suite for each
// run of this test): the drawing covers every device pixel of the client
// area, and the buttons' captions share one size that fits them all.
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

class tst_Scale : public WindowTest {
    Q_OBJECT

public:
    tst_Scale() : WindowTest(Start::Shown) {}

private slots:
    void drawingCoversEveryDevicePixel_data();
    void drawingCoversEveryDevicePixel();
    void captionsShareOneSizeThatFits();
};

void tst_Scale::drawingCoversEveryDevicePixel_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("474 x 468") << QSize(474, 468);
    QTest::newRow("475 x 333") << QSize(475, 333);
    QTest::newRow("601 x 447") << QSize(601, 447);
}

void tst_Scale::drawingCoversEveryDevicePixel()
{
    QFETCH(QSize, window);
    const qreal scale = m_viewer.window->devicePixelRatioF();
    // As a user resizes it: to whole device pixels, read back by Qt as a
    // logical size. (Qt 6.4 composes a window black that the program itself
    // resizes to a logical size whose device pixels read back otherwise.)
    window = (QSizeF((QSizeF(window) * scale).toSize()) / scale).toSize();
    qInfo("scale %g", scale);
    m_viewer.window->move(0, 0); // all of it on the screen, to be grabbed
    if (m_viewer.window->size() != window) {
        const int swaps = m_viewer.target->swaps;
        m_viewer.window->resize(window);
        QTRY_COMPARE(m_viewer.window->size(), window);
        QTRY_VERIFY(m_viewer.target->swaps > swaps);
    }
    m_viewer.Draw(2, 300, 20, 40);
    const QImage shown = m_viewer.Screen();
    QCOMPARE(shown.size(), (QSizeF(window) * scale).toSize());

    ReferenceRenderer reference;
    const QImage expected = reference.Render({2, 300, 20, 40}, shown.size());
    // Only the controls are left out; the last column and row are compared.
    ExpectSamePicture(QStringLiteral("scale-%1-%2").arg(scale).arg(QTest::currentDataTag()), shown, expected,
                      ControlAreas(*m_viewer.window));
}

void tst_Scale::captionsShareOneSizeThatFits()
{
    const QList<QPushButton *> buttons = m_viewer.window->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 3);
    const QFont font = buttons.front()->font();
    for (const QPushButton *button : buttons) {
        QCOMPARE(button->font(), font);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int advance = QFontMetrics(font, button).horizontalAdvance(button->text());
        QVERIFY2(advance <= contents.width(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 of %3 pixels")
                                .arg(button->text()).arg(advance).arg(contents.width())));
    }
    qInfo("captions at %g pt", font.pointSizeF());
    // The largest such size: a point more and the longest caption spills over.
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() + 1);
    const auto spills = [&larger](const QPushButton *button) {
        return QFontMetrics(larger, button).horizontalAdvance(button->text()) > button->width() - 4;
    };
    QVERIFY(std::any_of(buttons.begin(), buttons.end(), spills));
}

HANDVIEW_GUI_TEST_MAIN(tst_Scale)
#include "tst_scale.moc"
