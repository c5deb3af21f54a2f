#include "Announcer.h"

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::Announce(const QString &text)
{
    // Hidden and shown again, so that the same words said twice are heard
    // twice: each showing is one announcement.
    hide();
    setAccessibleName(text);
    show();
}
