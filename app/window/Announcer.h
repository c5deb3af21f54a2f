#pragma once

#include <QWidget>

// What an action changed, told to a screen reader as it happens: a
// notification that becomes showing, which screen readers speak at once
// wherever the focus is. It has no pixels, so showing it draws nothing.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void Announce(const QString &text);
};
