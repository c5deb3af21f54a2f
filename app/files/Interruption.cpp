#include "Interruption.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

// Every signal that ends the program by default and may be sent from outside
// (a fault's signals are the program's own): each would otherwise leave a
// temporary file beside the picture being written.
constexpr int Signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM, SIGUSR1,
                           SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL};

// What the handler finds of the temporary file: nothing, a step under way
// (to be waited for), or a name it stands under (to be removed). Lock-free,
// so that the handler may read it.
enum Temporary : int { NoTemporary, StepUnderWay, Standing };
std::atomic<int> temporary{NoTemporary};
static_assert(std::atomic<int>::is_always_lock_free);
// Kept ready for the handler, which may not copy or allocate.
char temporaryName[PATH_MAX];
std::atomic<bool> inForce{false};
std::atomic<bool> lineOpen{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction previous[std::size(Signals)];

sigset_t Ending()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : Signals)
        sigaddset(&ending, signal);
    return ending;
}

// Async-signal-safe throughout: a step under way on another thread takes
// microseconds, and this thread is in none (it holds the signals back in one).
void End(int signal)
{
    const timespec pause{0, 100'000};
    while (temporary.load() == StepUnderWay)
        ::nanosleep(&pause, nullptr);
    if (temporary.load() == Standing)
        ::unlink(temporaryName);
    // Nothing more to do where it fails: the program ends either way.
    [[maybe_unused]] const ssize_t ended = lineOpen.load() ? ::write(STDERR_FILENO, "\n", 1) : 0;
    // The default action only now, so that the same signal sent again
    // meanwhile waits (or runs this on another thread) instead of leaving
    // the temporary file: it ends the program here.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

} // namespace

Interruption::Interruption()
{
    struct sigaction ending {};
    ending.sa_handler = End;
    sigemptyset(&ending.sa_mask);
    inForce = true;
    for (std::size_t i = 0; i < std::size(Signals); ++i) {
        sigaction(Signals[i], nullptr, &previous[i]);
        // One ignored when the program started (nohup's hang-up) stays so.
        if (previous[i].sa_handler != SIG_IGN)
            sigaction(Signals[i], &ending, nullptr);
    }
}

Interruption::~Interruption()
{
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &previous[i], nullptr);
    inForce = false;
}

void Interruption::LineOpen(bool open)
{
    lineOpen = open;
}

Interruption::TemporaryStep::TemporaryStep()
{
    if (!inForce)
        return;
    const sigset_t ending = Ending();
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    m_held = true;
    m_after = temporary.exchange(StepUnderWay);
}

Interruption::TemporaryStep::~TemporaryStep()
{
    if (!m_held)
        return;
    temporary = m_after;
    // A signal that came meanwhile acts now.
    const sigset_t ending = Ending();
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
}

void Interruption::TemporaryStep::Stands(const QByteArray &name)
{
    if (!m_held || std::size_t(name.size()) >= sizeof temporaryName)
        return;
    std::memcpy(temporaryName, name.constData(), std::size_t(name.size()) + 1);
    m_after = Standing;
}

void Interruption::TemporaryStep::Gone()
{
    m_after = NoTemporary;
}
