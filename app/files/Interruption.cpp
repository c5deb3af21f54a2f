#include "Interruption.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iterator>

namespace {

// Every signal that ends the program by default and may be sent from outside
// (a fault's signals are the program's own): each would otherwise leave a
// temporary file beside the picture being written.
constexpr int Signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM, SIGUSR1,
                           SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL};

// Read by the threads that sync a series too; lock-free, so that the
// handler may set it.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction previous[std::size(Signals)];

void Note(int signal)
{
    caught = signal;
}

} // namespace

Interruption::Interruption()
{
    // Without SA_RESTART, so that a write blocked on a pipe returns to be
    // abandoned.
    struct sigaction noting {};
    noting.sa_handler = Note;
    sigemptyset(&noting.sa_mask);
    for (std::size_t i = 0; i < std::size(Signals); ++i) {
        sigaction(Signals[i], nullptr, &previous[i]);
        // One ignored when the program started (nohup's hang-up) stays so.
        if (previous[i].sa_handler != SIG_IGN)
            sigaction(Signals[i], &noting, nullptr);
    }
}

Interruption::~Interruption()
{
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &previous[i], nullptr);
}

bool Interruption::Caught()
{
    return caught != 0;
}

void Interruption::EndByIt()
{
    const int signal = caught.load();
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &previous[i], nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}
