#include "AccessibleRoles.h"

#include "GlSurface.h"
#include "WindowTexts.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QWidget>

namespace {

// The drawing's actions, each bound to the key that does it from anywhere
// in the window, and asked of the surface by its signal.
struct DrawingAction {
    // Both the name offered to assistive technology and the key by which Own finds the entry, so
    // it must differ from the other entries' names.
    const char *name;
    const char *key;
    // A signal of the surface: invoking it emits it, and whatever is connected does the work.
    void (GlSurface::*asked)();
};
constexpr DrawingAction DrawingActions[] = {
    {Text::MoveLightAction, Text::MoveLightKey, &GlSurface::lightMoveAsked},
    {Text::DescribeAction, Text::DescribeKey, &GlSurface::describeAsked},
    {Text::DescribeFingersAction, Text::DescribeFingersKey, &GlSurface::fingersAsked},
    {Text::JointsAction, Text::JointsKey, &GlSurface::jointsAsked},
    {Text::LabelsAction, Text::LabelsKey, &GlSurface::labelsAsked},
};

class DrawingAccessible final : public QAccessibleWidget {
public:
    explicit DrawingAccessible(QWidget *drawing) : QAccessibleWidget(drawing, QAccessible::Canvas) {}

    QStringList actionNames() const override
    {
        // The base's actions stay in the list, ahead of the drawing's own.
        QStringList names = QAccessibleWidget::actionNames();
        for (const DrawingAction &action : DrawingActions)
            names << QString::fromLatin1(action.name);
        return names;
    }
    QString localizedActionDescription(const QString &name) const override
    {
        // The name is already worded for the user, so it serves as its own description.
        return Own(name) ? name : QAccessibleWidget::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (const DrawingAction *action = Own(name))
            return {QString::fromLatin1(action->key)};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
    void doAction(const QString &name) override
    {
        // Queued: the step may open a report, which must not block the
        // screen reader's call while it waits.
        if (const DrawingAction *action = Own(name))
            QMetaObject::invokeMethod(static_cast<GlSurface *>(widget()), action->asked, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The pointer stays valid, as it points into the constant table; null means the name is not
    // one of the drawing's own.
    static const DrawingAction *Own(const QString &name)
    {
        for (const DrawingAction &action : DrawingActions)
            if (name == QLatin1String(action.name))
                return &action;
        return nullptr;
    }
};

// The window, with the actions of its own that it carries (QWidget's
// actions), each bound to its keys.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Read afresh at each query, so an action added or renamed later appears without further
        // steps here.
        for (const QAction *action : widget()->actions())
            names << action->text();
        return names;
    }
    QString localizedActionDescription(const QString &name) const override
    {
        return Own(name) ? name : QAccessibleWidget::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        const QAction *action = Own(name);
        if (!action)
            return QAccessibleWidget::keyBindingsForAction(name);
        // One entry for each shortcut; an action without shortcuts gives an empty list, not the
        // base's answer.
        QStringList keys;
        for (const QKeySequence &key : action->shortcuts())
            keys << key.toString();
        return keys;
    }
    void doAction(const QString &name) override
    {
        // Queued, as the drawing's: the action may open a box.
        if (QAction *action = Own(name))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // Compares the whole text, just as actionNames gives it out. The first match wins, so two
    // actions with the same text would both lead to the first.
    QAction *Own(const QString &name) const
    {
        for (QAction *action : widget()->actions())
            if (action->text() == name)
                return action;
        return nullptr;
    }
};

// Qt calls this with the object's class name and, while it gets null, with the names of its base
// classes in turn. Qt owns the interface returned.
QAccessibleInterface *RoleOf(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("frmMain"))
        return new WindowAccessible(widget);
    // The class name also vouches for the static_cast to GlSurface in doAction: make this
    // interface for no other class.
    if (className == QLatin1String("GlSurface"))
        return new DrawingAccessible(widget);
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    // Null leaves the object to Qt's own interfaces.
    return nullptr;
}

} // namespace

void TellAccessibleRoles()
{
    // A function's static is initialised once, so later calls do not install the factory again.
    // The comma gives the variable a value, as installFactory returns none.
    static const bool told = (QAccessible::installFactory(RoleOf), true);
    Q_UNUSED(told);
}
