#include "GlWidgetPlatform.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

bool PlatformShowsGlWidgets()
{
    // QOpenGLWidget composes its drawing with the window only where windows
    // are rendered through Qt's RHI and take raster and GL content together
    // (Vulkan's display has the first, not the second). Whether GL itself is
    // there is the probe's to tell, with a box that such a platform can show.
    // Qt 6.4 answers this only here: a GL context and offscreen surface are
    // made on offscreen too, and a widget's window asks for a GL surface on
    // every platform.
    const QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    return platform->hasCapability(QPlatformIntegration::RhiBasedRendering)
        && platform->hasCapability(QPlatformIntegration::RasterGLSurface);
}
