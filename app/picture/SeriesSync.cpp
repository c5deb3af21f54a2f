#include "SeriesSync.h"

#include "FileWrite.h"
#include "Interruption.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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
        for (const QByteArray &file : folder.files) {
            if (Interruption::Caught())
                return std::nullopt;
            if (const int error = Synced(file, 0, ::fdatasync))
                return CannotWrite(QFile::decodeName(file), error);
        }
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
