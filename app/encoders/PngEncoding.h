#pragma once

#include "RgbaFrame.h"
#include "base/Failure.h"

#include <QByteArray>

// The frame as a PNG, through libpng: 8 bits a channel, RGB, or RGBA where
// the picture keeps alpha. Says why (libpng's words) when it cannot;
// throws std::bad_alloc where memory runs out.
Failure EncodePng(const RgbaFrame &frame, bool keepsAlpha, QByteArray &bytes);
