// The real binary as a screen reader sees it: through the desktop's
// accessibility bus (AT-SPI), with a client of its own library. Run on a
// session bus of its own by accessibility_test.sh, which says that a screen
// reader is on.
#include "BuildSettings.h"
#include <atspi/atspi.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a unique_ptr give back the one reference the caller owns on an accessible.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Object = std::unique_ptr<AtspiAccessible, Unref>;

// Takes over the string and frees it. A null, as from a call that failed, becomes an empty string,
// so it shows up as a failed comparison and not as a crash.
QString Take(gchar *text)
{
    const QString value = QString::fromUtf8(text ? text : "");
    g_free(text);
    return value;
}

QString Name(AtspiAccessible *object)
{
    return Take(atspi_accessible_get_name(object, nullptr));
}

QString Description(AtspiAccessible *object)
{
    // What the bus says now, not what the client kept.
    atspi_accessible_clear_cache(object);
    return Take(atspi_accessible_get_description(object, nullptr));
}

AtspiRole Role(AtspiAccessible *object)
{
    return atspi_accessible_get_role(object, nullptr);
}

// Runs the client's events until done says so, or 10 s have passed.
bool Await(const std::function<bool()> &done)
{
    // The condition is tested before the clock, so it gets at least one try, and a slow condition
    // can run past the limit.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        // Dispatches all that is pending without blocking; the listener's callback runs from here.
        // The wait after it keeps the loop from spinning.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        QTest::qWait(20);
    }
    return true;
}

// Walks the whole tree below object, which is itself left out. A child that can't be fetched is
// skipped, as the tree belongs to another process and may change during the walk.
void Descendants(AtspiAccessible *object, std::vector<Object> &found)
{
    const gint count = atspi_accessible_get_child_count(object, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible *child = atspi_accessible_get_child_at_index(object, i, nullptr);
        if (!child)
            continue;
        Descendants(child, found);
        // The vector owns the reference from here on. A child comes after its own descendants, so
        // the order of found is not that of the screen.
        found.emplace_back(child);
    }
}

// Names stand in the order of the action indexes, one for each action, which KeyBinding relies on.
// An object without actions gives an empty list.
QStringList ActionNames(AtspiAccessible *object)
{
    QStringList names;
    AtspiAction *action = atspi_accessible_get_action_iface(object);
    if (!action)
        return names;
    const gint count = atspi_action_get_n_actions(action, nullptr);
    for (gint i = 0; i < count; ++i)
        names << Take(atspi_action_get_action_name(action, i, nullptr));
    g_object_unref(action);
    return names;
}

QString KeyBinding(AtspiAccessible *object, const char *wanted)
{
    // The position in the list serves as the action's index on the bus; -1 means there is no
    // action of that name.
    const int index = int(ActionNames(object).indexOf(QLatin1String(wanted)));
    AtspiAction *action = atspi_accessible_get_action_iface(object);
    if (!action || index < 0)
        return {};
    const QString binding = Take(atspi_action_get_key_binding(action, index, nullptr));
    g_object_unref(action);
    return binding;
}

// An object that gives no state set counts as not having the state.
bool Has(AtspiAccessible *object, AtspiStateType state)
{
    AtspiStateSet *states = atspi_accessible_get_state_set(object);
    const bool has = states && atspi_state_set_contains(states, state);
    if (states)
        g_object_unref(states);
    return has;
}

// False when the object has no actions, none has this name, or the action was refused. The name is
// matched exactly, as the bus gives it.
bool DoAction(AtspiAccessible *object, const char *wanted)
{
    AtspiAction *action = atspi_accessible_get_action_iface(object);
    if (!action)
        return false;
    bool done = false;
    const gint count = atspi_action_get_n_actions(action, nullptr);
    for (gint i = 0; i < count && !done; ++i)
        if (Take(atspi_action_get_action_name(action, i, nullptr)) == QLatin1String(wanted))
            done = atspi_action_do_action(action, i, nullptr);
    g_object_unref(action);
    return done;
}

// What the drawing says of a frame at pitch 0, written out from its parts.
QString Drawn(int keyFrame, const char *closed, int yaw, const char *turn, int light, const char *lit)
{
    // keyFrame counts from 1 here. All six values go in by a single arg call, so text put in for
    // one marker is not searched for further markers.
    return QStringLiteral("Key frame %1 of 8, %2; turned %3 degrees, %4; tilted 0 degrees, upright; light at %5 "
                          "degrees, %6")
        .arg(QString::number(keyFrame), QLatin1String(closed), QString::number(yaw), QLatin1String(turn),
             QString::number(light), QLatin1String(lit));
}

// Only goes up. A test notes the value first and then looks for a higher one, or for the same one
// when nothing should be said.
int g_descriptionEvents = 0;

// The listener hears the whole bus, so events from anything but a canvas are passed over. The
// event belongs to this callback, which must free it in either case.
void CountDescriptionEvent(AtspiEvent *event, void *)
{
    if (event->source && Role(event->source) == ATSPI_ROLE_CANVAS)
        ++g_descriptionEvents;
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

} // namespace

// All tests share one running viewer and one copy of its tree, and Qt Test runs them in the order
// declared. The first expects the viewer as it starts, with key frame 1, yaw 35 and the light at
// 0; the last changes all three, so a test placed after it would find another state.
class tst_Accessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void controlsAndDrawingAsAScreenReaderSeesThem();
    void theFrameHoldsTheDrawingAndTheControls();
    void theDrawingToldAtEveryFrame();

private:
    // The pointer is borrowed from m_all and holds until that is cleared; null when nothing has
    // both the name and the role.
    AtspiAccessible *Find(const QString &name, AtspiRole role) const;
    // Needs the drawing to be in m_all already.
    QString DrawingSays() const { return Description(Find(QStringLiteral("Drawing of the hand"), ATSPI_ROLE_CANVAS)); }
    // Does the action, then waits for the drawing's description to be said,
    // and to arrive as an event.
    bool Hears(const std::function<bool()> &action, const QString &expected);

    QProcess m_viewer;
    Object m_window;
    // Filled while the viewer starts and then kept, so objects the viewer adds later are not found
    // here.
    std::vector<Object> m_all;
    AtspiEventListener *m_listener = nullptr;
};

void tst_Accessibility::initTestCase()
{
    QVERIFY(atspi_init() >= 0);
    // Listening starts before the viewer does, so that its first changes are not missed.
    m_listener = atspi_event_listener_new(CountDescriptionEvent, nullptr, nullptr);
    QVERIFY(atspi_event_listener_register(m_listener, "object:property-change:accessible-description", nullptr));

    // The viewer's error output goes to the test's own, where it can be read beside a failure.
    m_viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_viewer.start(qEnvironmentVariable("HANDVIEW_BINARY"), {});
    QVERIFY(m_viewer.waitForStarted());
    const Object desktop(atspi_get_desktop(0));
    // The application is known by its process id, since others may be on the bus. It can be listed
    // before it has a window, so the search repeats until it has a first child.
    QVERIFY(Await([&] {
        const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
        for (gint i = 0; i < count && !m_window; ++i) {
            const Object application(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
            if (!application || atspi_accessible_get_process_id(application.get(), nullptr) != guint(m_viewer.processId()))
                continue;
            if (atspi_accessible_get_child_count(application.get(), nullptr) > 0)
                m_window.reset(atspi_accessible_get_child_at_index(application.get(), 0, nullptr));
        }
        return bool(m_window);
    }));
    QVERIFY(Await([&] {
        // The tree is read afresh on each try, as the viewer may still be building it. The drawing
        // is looked for before its description is asked, and the wait ends only once a frame has
        // been described.
        m_all.clear();
        Descendants(m_window.get(), m_all);
        return Find(QStringLiteral("Drawing of the hand"), ATSPI_ROLE_CANVAS) != nullptr
            && DrawingSays().startsWith(QLatin1String("Key frame"));
    }));
}

// Qt Test runs this even after a failed start, hence the check on the listener. The references are
// given up while the library is still running, before atspi_exit.
void tst_Accessibility::cleanupTestCase()
{
    m_all.clear();
    m_window.reset();
    if (m_listener) {
        atspi_event_listener_deregister(m_listener, "object:property-change:accessible-description", nullptr);
        g_object_unref(m_listener);
    }
    m_viewer.kill();
    m_viewer.waitForFinished();
    atspi_exit();
}

AtspiAccessible *tst_Accessibility::Find(const QString &name, AtspiRole role) const
{
    for (const Object &object : m_all)
        if (Role(object.get()) == role && Name(object.get()) == name)
            return object.get();
    return nullptr;
}

bool tst_Accessibility::Hears(const std::function<bool()> &action, const QString &expected)
{
    // Counted from before the action: its event can be dispatched while the
    // action's own call still waits for its reply.
    const int events = g_descriptionEvents;
    // An action that could not be done fails at once, without the ten seconds' wait.
    if (!action()) {
        qWarning("the action was not done");
        return false;
    }
    // Text and event are both needed: the text alone could be right with no announcement, and an
    // event alone could announce something else.
    const bool said = Await([&] { return DrawingSays() == expected && g_descriptionEvents > events; });
    if (!said)
        qWarning("the drawing says \"%s\" after %d events", qPrintable(DrawingSays()), g_descriptionEvents - events);
    return said;
}

void tst_Accessibility::controlsAndDrawingAsAScreenReaderSeesThem()
{
    QCOMPARE(Role(m_window.get()), ATSPI_ROLE_FRAME);
    QCOMPARE(Name(m_window.get()), QStringLiteral(HANDVIEW_CAPTION));

    for (const char *caption : {"Advance one Key Frame", "Goto Back One Key Frame"}) {
        AtspiAccessible *button = Find(QString::fromLatin1(caption), ATSPI_ROLE_PUSH_BUTTON);
        QVERIFY2(button, caption);
        QCOMPARE(ActionNames(button).value(0), QStringLiteral("Press"));
    }
    // Cycle is on or off, and says which: not cycling at the start.
    AtspiAccessible *cycle = Find(QStringLiteral("Cycle"), ATSPI_ROLE_CHECK_BOX);
    QVERIFY(cycle);
    QCOMPARE(ActionNames(cycle).value(0), QStringLiteral("Toggle"));
    QVERIFY(!Has(cycle, ATSPI_STATE_CHECKED));
    // The drawing offers the light's step, with the key that does it.
    AtspiAccessible *drawing = Find(QStringLiteral("Drawing of the hand"), ATSPI_ROLE_CANVAS);
    QVERIFY(drawing);
    QVERIFY2(ActionNames(drawing).contains(QStringLiteral("Move the light")), qPrintable(ActionNames(drawing).join(u',')));
    QCOMPARE(KeyBinding(drawing, "Move the light"), QStringLiteral("L"));
    QVERIFY2(ActionNames(drawing).contains(QStringLiteral("Describe the drawing")),
             qPrintable(ActionNames(drawing).join(u',')));
    QCOMPARE(KeyBinding(drawing, "Describe the drawing"), QStringLiteral("D"));
    QVERIFY2(ActionNames(drawing).contains(QStringLiteral("Describe each finger")),
             qPrintable(ActionNames(drawing).join(u',')));
    QCOMPARE(KeyBinding(drawing, "Describe each finger"), QStringLiteral("Shift+D"));
    // The window's own: closed from the keyboard as by its close box.
    QCOMPARE(KeyBinding(m_window.get(), "Close the window"), QStringLiteral("Ctrl+Q;Ctrl+W"));
    QCOMPARE(KeyBinding(m_window.get(), "Save the view"), QStringLiteral("Ctrl+S"));
    QCOMPARE(KeyBinding(m_window.get(), "Copy the view"), QStringLiteral("Ctrl+C"));
    const std::map<QString, double> sliders{{QStringLiteral("Yaw"), 35}, {QStringLiteral("Pitch"), 0}};
    for (const auto &[name, value] : sliders) {
        AtspiAccessible *slider = Find(name, ATSPI_ROLE_SLIDER);
        QVERIFY2(slider, qPrintable(name));
        AtspiValue *range = atspi_accessible_get_value_iface(slider);
        QVERIFY(range);
        QCOMPARE(atspi_value_get_minimum_value(range, nullptr), 0.0);
        QCOMPARE(atspi_value_get_maximum_value(range, nullptr), 360.0);
        QCOMPARE(atspi_value_get_current_value(range, nullptr), value);
        g_object_unref(range);
    }
    QCOMPARE(DrawingSays(), Drawn(1, "open hand", 35, "half way to side on, facing right", 0, "in front of the hand"));
}

// The frame holds the drawing and the five controls side by side, in the
// order the focus moves through them: none is a child of the drawing.
void tst_Accessibility::theFrameHoldsTheDrawingAndTheControls()
{
    // The order counts: the names are compared as a list with the window's children.
    const std::pair<const char *, AtspiRole> expected[] = {
        {"Drawing of the hand", ATSPI_ROLE_CANVAS},     {"Advance one Key Frame", ATSPI_ROLE_PUSH_BUTTON},
        {"Goto Back One Key Frame", ATSPI_ROLE_PUSH_BUTTON}, {"Cycle", ATSPI_ROLE_CHECK_BOX},
        {"Yaw", ATSPI_ROLE_SLIDER},                     {"Pitch", ATSPI_ROLE_SLIDER},
    };
    QStringList children;
    const gint count = atspi_accessible_get_child_count(m_window.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
        const Object child(atspi_accessible_get_child_at_index(m_window.get(), i, nullptr));
        QVERIFY(child);
        children << Name(child.get());
    }
    QStringList names;
    for (const auto &[name, role] : expected) {
        names << QString::fromLatin1(name);
        AtspiAccessible *object = Find(QString::fromLatin1(name), role);
        QVERIFY2(object, name);
        // The link is checked from the child's side too: the parent it names must be the window's
        // frame.
        const Object parent(atspi_accessible_get_parent(object, nullptr));
        QVERIFY2(parent && Role(parent.get()) == ATSPI_ROLE_FRAME && Name(parent.get()) == QStringLiteral(HANDVIEW_CAPTION),
                 name);
    }
    // Comparing whole lists also catches a child too many, which looking each name up would miss.
    QCOMPARE(children, names);
}

// Advance, a slider and then a frame, a press and a tick: each frame drawn
// is told, and announced as a change.
void tst_Accessibility::theDrawingToldAtEveryFrame()
{
    AtspiAccessible *advance = Find(QStringLiteral("Advance one Key Frame"), ATSPI_ROLE_PUSH_BUTTON);
    AtspiAccessible *cycle = Find(QStringLiteral("Cycle"), ATSPI_ROLE_CHECK_BOX);
    AtspiAccessible *drawing = Find(QStringLiteral("Drawing of the hand"), ATSPI_ROLE_CANVAS);
    QVERIFY(advance && cycle && drawing);

    QVERIFY(Hears([&] { return DoAction(advance, "Press"); },
                  Drawn(2, "beginning to close", 35, "half way to side on, facing right", 0, "in front of the hand")));

    // A slider draws nothing: its angle is told with the next frame.
    AtspiValue *yaw = atspi_accessible_get_value_iface(Find(QStringLiteral("Yaw"), ATSPI_ROLE_SLIDER));
    QVERIFY(yaw && atspi_value_set_current_value(yaw, 100, nullptr));
    g_object_unref(yaw);
    QTest::qWait(200);
    QCOMPARE(DrawingSays(),
             Drawn(2, "beginning to close", 35, "half way to side on, facing right", 0, "in front of the hand"));
    QVERIFY(Hears([&] { return DoAction(advance, "Press"); },
                  Drawn(3, "a quarter closed", 100, "side on, facing right", 0, "in front of the hand")));

    // A press on the drawing, where no control lies, as the user's mouse.
    AtspiComponent *component = atspi_accessible_get_component_iface(drawing);
    QVERIFY(component);
    AtspiRect *extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    g_object_unref(component);
    QVERIFY(extents);
    const QStringList click{"mousemove", QString::number(extents->x + 20), QString::number(extents->y + 20),
                            "click", "1"};
    g_free(extents);
    QVERIFY(Hears([&] { return QProcess::execute(QStringLiteral("xdotool"), click) == 0; },
                  Drawn(3, "a quarter closed", 100, "side on, facing right", 20, "in front of the hand, below it")));

    // A resize draws the same frame again: nothing new is said.
    const int heard = g_descriptionEvents;
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {"search", "--sync", "--pid", QString::number(m_viewer.processId()), "--name",
                                "^Hand$", "windowsize", "%1", "500", "480"}),
             0);
    QVERIFY(Await([&] {
        AtspiComponent *resized = atspi_accessible_get_component_iface(drawing);
        AtspiRect *now = atspi_component_get_extents(resized, ATSPI_COORD_TYPE_SCREEN, nullptr);
        g_object_unref(resized);
        const bool done = now && now->width == 500;
        g_free(now);
        return done;
    }));
    QTest::qWait(300);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    QCOMPARE(g_descriptionEvents, heard);
    QCOMPARE(DrawingSays(), Drawn(3, "a quarter closed", 100, "side on, facing right", 20, "in front of the hand, below it"));

    // The drawing's own action steps the light as a press does.
    QVERIFY(Hears([&] { return DoAction(drawing, "Move the light"); },
                  Drawn(3, "a quarter closed", 100, "side on, facing right", 40,
                        "in front of the hand, below it, its marker out of the picture")));

    // Ticks come every 100 ms: any later key frame will do. Cycle says it
    // is on while it cycles, and off again once stopped.
    const int events = g_descriptionEvents;
    QVERIFY(DoAction(cycle, "Toggle"));
    const QRegularExpression cycled(QStringLiteral(
        "^Key frame [4-8] of 8, [a-z ]+; turned 100 degrees, side on, facing right; tilted 0 degrees, upright; "
        "light at 40 degrees, in front of the hand, below it, its marker out of the picture$"));
    QVERIFY2(Await([&] { return cycled.match(DrawingSays()).hasMatch() && g_descriptionEvents > events; }),
             qPrintable(DrawingSays()));
    QVERIFY(Has(cycle, ATSPI_STATE_CHECKED));
    QVERIFY(DoAction(cycle, "Toggle"));
    QVERIFY(Await([&] { return !Has(cycle, ATSPI_STATE_CHECKED); }));
}

// The test is only a client of the bus and opens no window, so it needs no GUI application.
QTEST_GUILESS_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
