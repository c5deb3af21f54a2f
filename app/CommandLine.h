#pragma once

#include <QStringList>

#include <optional>

// The conventional command line, answered before the application exists so
// that it needs no display: --help and --version print and end the program
// (status 1 when what they print cannot be written); anything it does not
// know, Qt's own options aside, prints the usage on stderr and ends it with
// status 2. Returns the status to end with, or nothing when the viewer is to
// run.
std::optional<int> AnswerCommandLine(const QStringList &arguments);
