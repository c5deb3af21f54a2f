#pragma once

#include <QStringList>

#include <optional>

// The conventional command line: --help and --version print and end the
// program; anything else it does not know prints the usage on stderr and
// ends it with status 2. Returns the status to end with, or nothing when the
// viewer is to run.
std::optional<int> AnswerCommandLine(const QStringList &arguments);

// Before the application exists, Qt's own options are still among the
// arguments: only --help and --version are answered, so that they need no
// display.
std::optional<int> AnswerHelpOrVersion(const QStringList &arguments);
