#pragma once

#include <QPushButton>

// A push button that a focused Return or Enter presses, as Space does: what
// a command button does on the desktops the viewer was first written for.
// It is no default button: the keys act only while it has the focus.
// Without a meta-object of its own it is a QPushButton to Qt: assistive
// technology gets the push button's interface at once, where a class name
// of its own would first be looked for among Qt's accessibility plug-ins.
class CommandButton : public QPushButton {
public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
