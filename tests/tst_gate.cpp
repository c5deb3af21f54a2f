// When the window draws a frame: the gate's rule over sequences of what the
// window tells it, as a small language of one string per case. Each word is
// an event; one that may draw a frame ends in + (drawn) or - (not), and
// draws nothing without either; a frame drawn is then tried at the state
// and size of the moment (+! where no buffer of that size could be had).
// release+ and tick+ draw nothing of their own: a context was released, a
// tick of the cycle was taken.
#include "FrameGate.h"

#include <QRegularExpression>
#include <QTest>

// Replays small scripts of window events against a gate that decides whether a frame is drawn.
// Each row is one string of words, run from left to right on a fresh gate, so no case sees
// another's state. The words run, stop, change, hold and size only tell the gate something, while
// ask, expose and resume get a yes or no that must match the mark on the word. After a yes the
// test reports through Tried that the frame was attempted, and the answers expected further along
// the row build on that report.
class tst_Gate : public QObject {
    Q_OBJECT

private slots:
    void framesDrawnAndOwed_data();
    void framesDrawnAndOwed();
};

void tst_Gate::framesDrawnAndOwed_data()
{
    QTest::addColumn<QString>("events");
    QTest::newRow("nothing before the load") << "context size=4x4 change ask- expose-";
    QTest::newRow("a step draws, changed or not") << "context run size=4x4 ask+ ask+ change ask+";
    QTest::newRow("an expose of the frame on screen draws nothing") << "context run size=4x4 ask+ expose- expose-";
    QTest::newRow("an expose after a change draws it once") << "context run size=4x4 ask+ change expose+ expose-";
    QTest::newRow("a slider's change shows at the next expose")
        << "context run size=4x4 ask+ change change expose+ expose-";
    QTest::newRow("a resize's exposes draw nothing more") << "context run size=4x4 ask+ size=8x6 ask+ expose- expose-";
    QTest::newRow("a size no frame was drawn at is drawn by an expose") << "context run size=4x4 ask+ size=8x6 expose+";
    QTest::newRow("a step while a report is open is owed")
        << "context run size=4x4 ask+ hold change ask- resume+ resume-";
    QTest::newRow("a resize while a report is open is owed") << "context run size=4x4 ask+ hold size=8x6 ask- resume+";
    QTest::newRow("an expose of a change while a report is open is owed")
        << "context run size=4x4 ask+ hold change expose- resume+ expose-";
    QTest::newRow("the box's own exposes owe nothing")
        << "context run size=4x4 ask+ hold expose- expose- resume- expose-";
    QTest::newRow("a queued action while a report is open, then the box's exposes")
        << "context run size=4x4 ask+ hold expose- change ask- expose- resume+ expose- expose-";
    QTest::newRow("nothing owed: the reports close and nothing is drawn") << "context run size=4x4 ask+ hold resume-";
    QTest::newRow("a frame that failed for its size is not tried again at it")
        << "context run size=9x9 ask+! ask- expose- change ask- expose- hold resume- size=4x4 ask+";
    QTest::newRow("a size that failed is tried again once it has changed in between")
        << "context run size=9x9 ask+! size=4x4 ask+ size=9x9 ask+";
    QTest::newRow("a size without pixels is never drawn")
        << "context run size=0x5 ask- expose- change expose- size=-474x-468 ask- expose- size=4x4 expose+";
    QTest::newRow("after the unload nothing") << "context run size=4x4 ask+ stop change ask- expose- hold resume-";
    QTest::newRow("before the load nothing is owed") << "context size=4x4 hold change ask- run resume-";
    QTest::newRow("the load's frame is drawn as running starts") << "context size=4x4 load run+ expose- ask+";
    QTest::newRow("the load's frame waits for the reports to close")
        << "context size=4x4 load hold run resume+ resume- expose-";
    QTest::newRow("a load ended early owes no frame") << "context size=4x4 run expose+";
    QTest::newRow("the load's frame at a size without pixels") << "context size=0x0 load run size=4x4 ask+";
    QTest::newRow("without a context nothing") << "size=4x4 load run ask- expose- hold change resume-";
    QTest::newRow("after the context's release nothing, and it is released once")
        << "context run size=4x4 ask+ release+ release- change ask- expose- hold resume-";
    QTest::newRow("a tick while a report is open is dropped, not owed")
        << "context run size=4x4 tick+ ask+ hold tick- resume- change tick+ ask+";
}

void tst_Gate::framesDrawnAndOwed()
{
    QFETCH(QString, events);
    FrameGate gate;
    for (const QString &event : events.split(QLatin1Char(' '))) {
        static const QRegularExpression outcome(QStringLiteral("[-+!]+$"));
        const QString name = event.section(QLatin1Char('='), 0, 0).remove(outcome);
        bool drawn = false;
        if (name == QLatin1String("context")) {
            gate.TakeContext();
            continue;
        }
        if (name == QLatin1String("load")) {
            gate.OweLoadFrame();
            continue;
        }
        if (name == QLatin1String("stop")) {
            QVERIFY(!gate.SetRunning(false));
            continue;
        }
        if (name == QLatin1String("change")) {
            gate.StateChanged();
            continue;
        }
        if (name == QLatin1String("hold")) {
            gate.Hold();
            continue;
        }
        if (name == QLatin1String("size")) {
            const QStringList sides = event.section(QLatin1Char('='), 1).split(QLatin1Char('x'));
            gate.Resized({sides[0].toInt(), sides[1].toInt()});
            continue;
        }
        const bool expected = event.contains(QLatin1Char('+'));
        if (name == QLatin1String("release")) {
            QVERIFY2(gate.ReleaseContext() == expected, qPrintable(QStringLiteral("at ") + event));
            continue;
        }
        if (name == QLatin1String("tick")) {
            QVERIFY2(gate.TakesTick() == expected, qPrintable(QStringLiteral("at ") + event));
            continue;
        }
        if (name == QLatin1String("run"))
            drawn = gate.SetRunning(true);
        else if (name == QLatin1String("ask"))
            drawn = gate.Ask();
        else if (name == QLatin1String("expose"))
            drawn = gate.AskAtExpose();
        else if (name == QLatin1String("resume"))
            drawn = gate.Resume();
        else
            QFAIL(qPrintable(QStringLiteral("no such event: ") + event));
        QVERIFY2(drawn == expected, qPrintable(QStringLiteral("at ") + event));
        if (drawn)
            gate.RecordTried(event.endsWith(QLatin1Char('!')));
    }
}

QTEST_APPLESS_MAIN(tst_Gate)
#include "tst_gate.moc"
