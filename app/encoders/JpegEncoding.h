#pragma once

#include "RgbaFrame.h"
#include "base/Failure.h"

#include <QByteArray>

// The frame as a JPEG, through libjpeg, as the program has always written
// them: quality 75, colour halved each way, baseline and not progressive,
// the alpha left out. Says why (libjpeg's words) when it cannot; throws
// std::bad_alloc where memory runs out.
Failure EncodeJpeg(const RgbaFrame &frame, QByteArray &bytes);
