#pragma once

#include <string>

class QWidget;
struct ErrorRecord;

// The modal report of a failure, titled with the application title; OK only.
void ShowErrorReport(QWidget *parent, const std::string &text);

// The critical box of a failure that ends the program, its text also a
// line on stderr.
void ShowFatalError(const std::string &message);

// The critical box of an error no routine handled.
void ShowUnhandledError(const ErrorRecord &error);
