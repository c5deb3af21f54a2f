#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The threads that encode and write the view kept, so that the window's
// thread never waits on an encoder, a file or a disk: each job on a thread
// of its own, its answer run on the receiver's thread, unless the receiver
// has closed them meanwhile. The close (the destructor) waits for the jobs
// that end of themselves (an encoding, a file on disk, however slow the
// disk) and leaves those that wait on another program, which may never
// come (a FIFO whose reader does not read): the end of the program ends
// them, and nothing of theirs is on disk.
class ExportThreads {
public:
    // What the job gives back, run on the receiver's thread.
    using Answer = std::function<void()>;
    // Asked by a job before a step that may wait for ever on another
    // program; false once the close has come, and the job then ends.
    using MayWait = std::function<bool()>;
    using Job = std::function<Answer(const MayWait &mayWait)>;

    explicit ExportThreads(QObject &receiver);
    ~ExportThreads();
    ExportThreads(const ExportThreads &) = delete;
    ExportThreads &operator=(const ExportThreads &) = delete;

    void Start(Job job);

private:
    struct Shared;
    struct JobState;
    struct Running {
        std::thread thread;
        std::shared_ptr<JobState> state;
    };
    // The threads of the jobs already answered are joined.
    void JoinEnded();

    QObject &m_receiver;
    std::shared_ptr<Shared> m_shared;
    std::vector<Running> m_running;
};
