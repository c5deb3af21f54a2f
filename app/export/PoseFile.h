#pragma once

#include "anim/DigitBends.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>
#include <variant>

// A pose as a file: one JSON object, each member a joint by its name (the
// label's) and its bend in degrees, a number within the joint's range.

// The pose in the text, each joint it leaves out as in the key frame's;
// or, where the text is no such pose, the line that says why and where
// (named as the file is).
std::variant<DigitBends, QString> PoseFromText(QByteArrayView text, const QString &file, int keyFrame);

// The same, read from the file ("-" for standard input).
std::variant<DigitBends, QString> ReadPoseFile(const QString &file, int keyFrame);

// The pose as its file holds it, every named joint in the joints' order,
// each bend in the fewest digits that read back as the same.
QByteArray PoseText(const DigitBends &bends);

// A float in the fewest decimal digits that read back as the same float.
std::string FewestDigits(float value);
