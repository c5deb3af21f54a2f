#include "ExportThreads.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include <pthread.h>
#include <signal.h>

// What the window's thread and the jobs share; a job left by the close
// keeps it until it ends.
struct ExportThreads::Shared {
    std::mutex mutex;
    bool closed = false;
};

// Guarded by the shared mutex.
struct ExportThreads::JobState {
    bool waiting = false; // on another program: the close leaves it
    bool ended = false;
};

namespace {

// A reader that goes away fails the write (EPIPE) instead of ending the
// program: the signal raised for this thread stays blocked, and is dropped
// with it.
void BlockBrokenPipe()
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

} // namespace

ExportThreads::ExportThreads(QObject &receiver) : m_receiver(receiver), m_shared(std::make_shared<Shared>()) {}

ExportThreads::~ExportThreads()
{
    std::vector<Running> left;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->closed = true;
        for (Running &running : m_running)
            if (running.state->waiting && !running.state->ended)
                left.push_back(std::move(running));
    }
    for (Running &running : left)
        running.thread.detach();
    for (Running &running : m_running)
        if (running.thread.joinable())
            running.thread.join();
}

void ExportThreads::Start(Job job)
{
    JoinEnded();
    auto state = std::make_shared<JobState>();
    std::thread thread([shared = m_shared, state, receiver = &m_receiver, job = std::move(job)] {
        BlockBrokenPipe();
        Answer answer = job([&shared, &state] {
            const std::lock_guard lock(shared->mutex);
            state->waiting = !shared->closed;
            return state->waiting;
        });
        const std::lock_guard lock(shared->mutex);
        state->ended = true;
        // Under the lock: the receiver is not gone before the close has come.
        if (!shared->closed)
            QMetaObject::invokeMethod(receiver, std::move(answer), Qt::QueuedConnection);
    });
    m_running.push_back({std::move(thread), std::move(state)});
}

void ExportThreads::JoinEnded()
{
    std::vector<Running> ended;
    {
        const std::lock_guard lock(m_shared->mutex);
        const auto firstRunning = std::partition(m_running.begin(), m_running.end(),
                                                 [](const Running &running) { return !running.state->ended; });
        std::move(firstRunning, m_running.end(), std::back_inserter(ended));
        m_running.erase(firstRunning, m_running.end());
    }
    for (Running &running : ended)
        running.thread.join();
}
