// The baseline program: the least a Qt 6 program needs to open a GL window
// of the viewer's size, clear it to the viewer's grey and present it.
#include "ClearWidget.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ClearWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    QRect client(0, 0, 474, 468);
    client.moveCenter(app.primaryScreen()->availableGeometry().center());
    window.setGeometry(client);
    window.show();
    return QApplication::exec();
}
