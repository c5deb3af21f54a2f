#include "Progress.h"

#include "FileTexts.h"
#include "Interruption.h"
#include "QuotedName.h"
#include "base/Texts.h"

#include <unistd.h>

#include <cstdio>

namespace {

// Quiet for the first second: a short series needs no progress.
constexpr qint64 QuietFor = 1000;

} // namespace

Progress::Progress(int frames) : m_frames(frames), m_onTerminal(frames > 1 && ::isatty(STDERR_FILENO))
{
    m_clock.start();
}

Progress::~Progress()
{
    if (m_shown)
        std::fputc('\n', stderr);
    Interruption::LineOpen(false);
}

void Progress::Done(int index, const QString &file)
{
    if (!m_onTerminal || (!m_shown && m_clock.elapsed() < QuietFor))
        return;
    m_shown = true;
    // Back to the line's start, the line, and the rest of the old one cleared.
    const QString line = QString::fromLatin1(Text::SeriesProgress)
                             .arg(QString::number(index + 1), QString::number(m_frames),
                                  QuotedName(file, Quotes::WhereNeeded));
    std::fprintf(stderr, "\r%s: %s\033[K", Text::ProgramName, qPrintable(line));
    std::fflush(stderr);
    Interruption::LineOpen(true);
}
