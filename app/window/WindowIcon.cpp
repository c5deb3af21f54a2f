#include "WindowIcon.h"

#include "WindowIconPixels.h"

#include <QImage>
#include <QPixmap>

QIcon WindowIcon()
{
    // Made from pixels compiled in: an icon read from a file would have Qt
    // search and load every image plug-in it has before the first frame.
    const QImage picture(reinterpret_cast<const uchar *>(IconPixels::Pixels), IconPixels::Width,
                         IconPixels::Height, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(picture));
}
