// The floor program: the viewer's window drawn the plain Qt way (see
// FloorWidget), with the viewer's surface format, size and place.
#include "ControlLayout.h"
#include "FloorWidget.h"
#include "SurfaceFormat.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    SetWindowFormatAsDefault();
    QApplication app(argc, argv);
    FloorWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    QRect client(QPoint(0, 0), ControlLayout::ClientAreaAtCreation);
    client.moveCenter(app.primaryScreen()->availableGeometry().center());
    window.setGeometry(client);
    window.show();
    return QApplication::exec();
}
