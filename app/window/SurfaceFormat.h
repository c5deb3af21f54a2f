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
