#include "SurfaceFormat.h"
#include "frmMain.h"
#include "gl/PixelFormat.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(ToSurfaceFormat(gl::WindowPixelFormat()));
    QApplication app(argc, argv);
    frmMain window;
    try {
        window.Load();
    } catch (const ProgramEnd &end) {
        return end.status;
    }
    window.show();
    return QApplication::exec();
}
