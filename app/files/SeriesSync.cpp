#include "SeriesSync.h"

#include "FileWrite.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

namespace {

// Done (0), or the errno that says why not: the file or folder opened again
// for the sync alone. The descriptor of the write was closed long ago:
// holding one a frame would run out of descriptors.
int Synced(const QByteArray &name, int flags, int (*sync)(int))
{
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | flags);
    if (descriptor < 0)
        return errno;
    const int synced = sync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return synced;
}

// How many files are synced side by side. Each sync waits mostly on the
// device's cache flush, and the flushes of syncs that wait together are
// merged: eight at once take about a tenth of the time of one after another.
constexpr std::size_t SideBySide = 8;

// Every file's sync, side by side; the errno of each (0 for done).
std::vector<int> SyncedSideBySide(const std::vector<QByteArray> &files)
{
    std::vector<int> errors(files.size(), 0);
    std::atomic<std::size_t> next{0};
    const auto syncing = [&] {
        for (std::size_t i; (i = next++) < files.size();)
            errors[i] = Synced(files[i], 0, ::fdatasync);
    };
    std::vector<std::thread> others;
    // Those that cannot start (no address space for their stacks) leave
    // their share to the ones that did.
    try {
        for (std::size_t i = 1; i < std::min(SideBySide, files.size()); ++i)
            others.emplace_back(syncing);
    } catch (const std::system_error &) {
    }
    syncing();
    for (std::thread &other : others)
        other.join();
    return errors;
}

} // namespace

void SeriesSync::Note(const QByteArray &name, const QByteArray &folder)
{
    // A series is numbered in one place: its files come folder by folder.
    if (m_folders.empty() || m_folders.back().name != folder)
        m_folders.push_back({folder, {}});
    m_folders.back().files.push_back(name);
}

Failure SeriesSync::Sync() const
{
    for (const Folder &folder : m_folders) {
        const std::vector<int> errors = SyncedSideBySide(folder.files);
        for (std::size_t i = 0; i < errors.size(); ++i)
            if (errors[i])
                return CannotWrite(QFile::decodeName(folder.files[i]), errors[i]);
        // A folder its writer may not read (one that others drop files
        // into) cannot be opened: its whole file system is synced instead.
        int error = Synced(folder.name, O_DIRECTORY, ::fsync);
        if (error == EACCES)
            error = Synced(folder.files.back(), 0, ::syncfs);
        if (error)
            return CannotWrite(QFile::decodeName(folder.files.front()), error);
    }
    return std::nullopt;
}
