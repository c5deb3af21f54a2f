#pragma once

#include <QPushButton>

// A push button that a focused Return or Enter presses, as Space does: what
// a command button does on the desktops the viewer was first written for.
// It is no default button: the keys act only while it has the focus.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
