#pragma once

#include <QString>

#include <optional>

// The name of a series' frame, as image and video tools number theirs: %d
// is the number, %0Nd the number in N digits at least (N from 1 to 9), and
// %% a percent sign. Nothing for a name with no place for the number, with
// more than one, or with a percent sign that is none of these.
std::optional<QString> NumberedName(const QString &pattern, int number);
