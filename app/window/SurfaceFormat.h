#pragma once

#include <QSurfaceFormat>

namespace gl {
struct PixelFormatRequest;
}

// The request as Qt's format: a compatibility profile, so that the
// fixed-function pipeline is there.
QSurfaceFormat ToSurfaceFormat(const gl::PixelFormatRequest &request);

// Makes the window's format Qt's default; must run before the application exists.
void SetWindowFormatAsDefault();

// The step that chooses the window's pixel format: 1 when a context of the
// format can be made current and can present frames, else 0.
int ChooseSurfaceFormat(const QSurfaceFormat &format);
