#pragma once

#include "anim/DigitBends.h"

#include <QByteArrayView>
#include <QString>

#include <variant>

// A hand given by the 21 landmarks that hand trackers give, as a file: one
// JSON object of the points (world coordinates, or a picture's normalised
// ones), the hand they are of, and the picture's size.

// The pose fitted to the points, and the line that says how well.
struct FittedLandmarks {
    DigitBends bends;
    QString report;
};

// The pose the text's landmarks fit; or, where the text is no such file or
// its points no pose of this hand, the line that says why and where (named
// as the file is).
std::variant<FittedLandmarks, QString> LandmarksFromText(QByteArrayView text, const QString &file);

// The same, read from the file ("-" for standard input).
std::variant<FittedLandmarks, QString> ReadLandmarksFile(const QString &file);
