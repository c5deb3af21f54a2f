#pragma once

#include <QByteArrayView>
#include <QString>

// How a name stands in a line the program prints: bare where the shell
// would take it as it is (a progress line), or always between quotes (an
// error, where the quotes set the name apart from the words).
enum class Quotes { WhereNeeded, Always };

// A file's name as GNU's ls and cp print it in their shell-escape style:
// plain names as they are, others quoted so that the shell reads them back
// as the same bytes, with every byte that is not a printable character
// (escape sequences, newlines, what is not UTF-8) written as $'\ooo'. A
// name printed so can neither move the cursor nor set the terminal's title.
QString QuotedName(QByteArrayView name, Quotes quotes);
QString QuotedName(const QString &name, Quotes quotes);
// An argument of the program's command line (or the value after "--option=")
// quoted as the bytes typed, read back from the kernel's copy: Qt reads a
// byte that is not UTF-8 as U+FFFD, which would show another text.
QString QuotedAsTyped(const QString &argument, Quotes quotes);
