#include "FileWrite.h"

#include "FileTexts.h"
#include "Interruption.h"
#include "QuotedName.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// What a step of a write comes to: done (0), or the errno that says why.
using Outcome = int;
constexpr Outcome Done = 0;

Outcome Failed()
{
    return errno != 0 ? errno : EIO;
}

// A descriptor that does not block (a pipe set so from its other side) is
// waited on until it takes more.
bool Writable(int descriptor)
{
    pollfd wanted{descriptor, POLLOUT, 0};
    while (::poll(&wanted, 1, -1) < 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Every byte once and in order, in however many parts the kernel takes
// them.
Outcome WriteAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written > 0)
            done += written;
        else if (written == 0)
            return EIO;
        else if (errno == EINTR)
            continue;
        else if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Writable(descriptor))
            return Failed();
    }
    return Done;
}

// A failing close (a file system that writes back late) gives its own reason.
Outcome Close(int descriptor, Outcome written)
{
    errno = 0;
    if (::close(descriptor) != 0 && errno != EINTR && written == Done)
        return Failed();
    return written;
}

// Written where the descriptor stands, after what stdio holds for it.
Outcome WriteDescriptor(int descriptor, const QByteArray &bytes)
{
    errno = 0;
    if (std::fflush(stdout) != 0)
        return Failed();
    return WriteAll(descriptor, bytes);
}

// Into what the name reaches, through any link, as cp writes: the file
// keeps its inode, links, owner and mode. A regular file is on disk before
// it is done, as a replaced one is (in a series too: it is no rename that
// the series' pass would sync); a device or a FIFO is only written into.
Outcome WriteInPlace(const QByteArray &name, const QByteArray &bytes)
{
    const int descriptor = ::open(name.constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return Failed();
    Outcome written = WriteAll(descriptor, bytes);
    struct stat opened {};
    if (written == Done && ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode)
        && ::fdatasync(descriptor) != 0)
        written = Failed();
    return Close(descriptor, written);
}

QByteArray FolderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

// A name in the file's folder that nothing has, for the new file: short and
// of one width (13 bytes), so that the folder takes it however long the
// file's own name is (up to the 255 bytes a name has). Given to
// claim until it takes one (false from claim with EEXIST: taken already),
// in a step a signal does not split, so that a signal removes it.
template <typename Claim>
std::optional<QByteArray> FreeNameBeside(const QByteArray &name, Claim claim)
{
    constexpr char Letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    constexpr std::size_t Width = 12;
    for (int tries = 0; tries < 100; ++tries) {
        unsigned char random[Width];
        if (::getrandom(random, sizeof random, 0) != sizeof random)
            return std::nullopt;
        QByteArray free = FolderOf(name) + "/.";
        for (const unsigned char byte : random)
            free += Letters[byte % (sizeof Letters - 1)];
        Interruption::TemporaryStep step;
        if (claim(free)) {
            step.Stands(free);
            return free;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The new file, made beside the one it replaces: unnamed where the file
// system makes such files (nothing is left of it, whatever ends the
// program), else under a name of its own that is removed again unless it
// is renamed over the file. Made as any new file is, with the mode the
// umask leaves.
class NewFile {
public:
    explicit NewFile(const QByteArray &name) : m_name(name)
    {
        m_descriptor = ::open(FolderOf(name).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR))
            m_temporary = FreeNameBeside(name, [this](const QByteArray &free) {
                              m_descriptor = ::open(free.constData(),
                                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
                              return m_descriptor >= 0;
                          }).value_or(QByteArray());
        m_made = m_descriptor < 0 ? Failed() : Done;
    }
    ~NewFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_temporary.isEmpty()) {
            Interruption::TemporaryStep step;
            ::unlink(m_temporary.constData());
            step.Gone();
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    Outcome Made() const { return m_made; }
    int Descriptor() const { return m_descriptor; }

    // On disk, then in the file's place. A file of a series is synced with
    // the others once all are in place, unless its writer may not read it
    // (a mode kept from the old file): it could not be opened again then.
    Outcome Commit(SeriesSync *series)
    {
        const bool later = series && ReadableAgain();
        if ((!later && ::fdatasync(m_descriptor) != 0) || !Named())
            return Failed();
        if (const Outcome closed = Close(std::exchange(m_descriptor, -1), Done); closed != Done)
            return closed;
        if (!Renamed())
            return Failed();
        if (later)
            series->Note(m_name, FolderOf(m_name));
        return Done;
    }

private:
    bool ReadableAgain() const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_descriptor);
        return ::faccessat(AT_FDCWD, self.constData(), R_OK, AT_EACCESS) == 0;
    }

    // An unnamed file is given a name only now, to be renamed at once.
    bool Named()
    {
        if (!m_temporary.isEmpty())
            return true;
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_descriptor);
        m_temporary = FreeNameBeside(m_name, [&self](const QByteArray &free) {
                          return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, free.constData(), AT_SYMLINK_FOLLOW)
                              == 0;
                      }).value_or(QByteArray());
        return !m_temporary.isEmpty();
    }

    bool Renamed()
    {
        Interruption::TemporaryStep step;
        if (::rename(m_temporary.constData(), m_name.constData()) != 0)
            return false;
        step.Gone();
        m_temporary.clear();
        return true;
    }

    QByteArray m_name;
    QByteArray m_temporary;
    int m_descriptor = -1;
    Outcome m_made = Done;
};

// Whether the new file now has the old one's owner and group: a user keeps
// their own and a group they are in, root any.
bool KeepsOwner(int descriptor, const struct stat &old)
{
    struct stat made {};
    if (::fstat(descriptor, &made) != 0)
        return false;
    const bool sameUser = made.st_uid == old.st_uid;
    const bool sameGroup = made.st_gid == old.st_gid;
    return (sameUser && sameGroup)
        || ::fchown(descriptor, sameUser ? uid_t(-1) : old.st_uid, sameGroup ? gid_t(-1) : old.st_gid) == 0;
}

// What the system hands over in a buffer of the caller's, asked again while
// it grows meanwhile; nothing where it failed. A file system that keeps no
// attributes lists none.
template <typename Ask>
std::optional<QByteArray> Asked(Ask ask)
{
    for (;;) {
        ssize_t size = ask(nullptr, 0);
        QByteArray got(size > 0 ? size : 0, '\0');
        if (size > 0)
            size = ask(got.data(), std::size_t(got.size()));
        if (size >= 0) {
            got.truncate(size);
            return got;
        }
        if (errno == ENOTSUP)
            return QByteArray();
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// The names of a list of extended attributes, each ended by a zero byte.
QByteArrayList AttributeNames(const QByteArray &list)
{
    QByteArrayList names = list.split('\0');
    names.removeAll(QByteArray());
    return names;
}

// Whether the new file now has every extended attribute of the old one (its
// ACL among them: system.posix_acl_access), with the same values, and no
// other: an ACL a folder's default ACL gave it is taken off where the old
// file had none, as cp writing in place leaves none.
bool KeepsAttributes(int descriptor, const QByteArray &oldName)
{
    const std::optional<QByteArray> oldList = Asked([&oldName](char *names, std::size_t size) {
        return ::llistxattr(oldName.constData(), names, size);
    });
    const std::optional<QByteArray> newList = Asked([descriptor](char *names, std::size_t size) {
        return ::flistxattr(descriptor, names, size);
    });
    if (!oldList || !newList)
        return false;
    const QByteArrayList oldNames = AttributeNames(*oldList);
    for (const QByteArray &name : AttributeNames(*newList))
        if (!oldNames.contains(name) && ::fremovexattr(descriptor, name.constData()) != 0)
            return false;
    for (const QByteArray &name : oldNames) {
        const std::optional<QByteArray> value = Asked([&](char *bytes, std::size_t size) {
            return ::lgetxattr(oldName.constData(), name.constData(), bytes, size);
        });
        const std::optional<QByteArray> given = Asked([&](char *bytes, std::size_t size) {
            return ::fgetxattr(descriptor, name.constData(), bytes, size);
        });
        if (!value)
            return false;
        if (given != value
            && ::fsetxattr(descriptor, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

// Made beside the file (or the new name) and renamed over it, whole or not
// at all. The old file's owner and group are kept, then its attributes and
// ACL, then its mode (whose group bits are the old ACL's mask, which that
// ACL then keeps), before any byte: the write then clears a set-user-ID bit
// exactly where writing into the file would (for a writer who may not keep
// it). Nothing where the owner, the group or an attribute could not be
// kept or the folder may not be written: the file is written in place then.
std::optional<Outcome> Replace(const QByteArray &name, const QByteArray &bytes, const struct stat *old,
                               SeriesSync *series)
{
    NewFile file(name);
    if (file.Made() != Done) {
        if (old && (file.Made() == EACCES || file.Made() == EPERM))
            return std::nullopt;
        return file.Made();
    }
    if (old && (!KeepsOwner(file.Descriptor(), *old) || !KeepsAttributes(file.Descriptor(), name)))
        return std::nullopt;
    if (old && ::fchmod(file.Descriptor(), old->st_mode & 07777) != 0)
        return Failed();
    if (const Outcome written = WriteAll(file.Descriptor(), bytes); written != Done)
        return written;
    return file.Commit(series);
}

Failure Written(Outcome outcome, const QString &file)
{
    if (outcome == Done)
        return std::nullopt;
    return CannotWrite(file, outcome);
}

// A regular file, replaced where that keeps all it has. One its writer may
// not write is refused, as cp refuses it, unless its protection is removed:
// a new file of the writer's takes its place then, as cp -f makes one (a
// new file keeps nothing of an old one, so it is always made or failed).
Outcome WriteRegular(const QByteArray &name, const QByteArray &bytes, const struct stat &found, SeriesSync *series,
                     Protection protection)
{
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return protection == Protection::Removed ? *Replace(name, bytes, nullptr, series) : EACCES;
    if (found.st_nlink > 1)
        return WriteInPlace(name, bytes);
    const std::optional<Outcome> replaced = Replace(name, bytes, &found, series);
    return replaced ? *replaced : WriteInPlace(name, bytes);
}

Failure Write(const QByteArray &bytes, const QString &file, SeriesSync *series, Protection protection)
{
    if (const std::optional<int> descriptor = DescriptorNamed(file))
        return Written(WriteDescriptor(*descriptor, bytes), file);
    const QByteArray name = QFile::encodeName(file);
    struct stat found {};
    errno = 0;
    if (::lstat(name.constData(), &found) != 0)
        return Written(errno == ENOENT ? *Replace(name, bytes, nullptr, series) : Failed(), file);
    if (S_ISLNK(found.st_mode)) {
        // Followed by the kernel, never here, so that its guards for links
        // (in sticky folders) apply.
        if (::stat(name.constData(), &found) != 0)
            return errno == ENOENT ? CannotWrite(file, QString::fromLatin1(Text::DanglingLink))
                                   : Written(Failed(), file);
        return Written(WriteInPlace(name, bytes), file);
    }
    if (!S_ISREG(found.st_mode))
        return Written(WriteInPlace(name, bytes), file);
    return Written(WriteRegular(name, bytes, found, series, protection), file);
}

} // namespace

Failure WriteFile(const QByteArray &bytes, const QString &file, Protection protection)
{
    return Write(bytes, file, nullptr, protection);
}

Failure WriteFile(const QByteArray &bytes, const QString &file, SeriesSync &series, Protection protection)
{
    return Write(bytes, file, &series, protection);
}

std::optional<int> DescriptorNamed(const QString &file)
{
    constexpr struct {
        const char *name;
        int descriptor;
    } Streams[] = {{"-", STDOUT_FILENO}, {"/dev/stdin", STDIN_FILENO}, {"/dev/stdout", STDOUT_FILENO},
                   {"/dev/stderr", STDERR_FILENO}};
    for (const auto &stream : Streams)
        if (file == QLatin1String(stream.name))
            return stream.descriptor;
    for (const char *folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!file.startsWith(QLatin1String(folder)))
            continue;
        const QStringView number = QStringView(file).sliced(qsizetype(std::strlen(folder)));
        if (number.isEmpty() || number.size() > 9
            || !std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        return number.toInt();
    }
    return std::nullopt;
}

bool BinaryRefusedThere(const QString &file, bool forced)
{
    const std::optional<int> descriptor = DescriptorNamed(file);
    return descriptor && !forced && ::isatty(*descriptor);
}

std::string CannotWrite(const QString &file, const QString &why)
{
    return QString::fromLatin1(Text::CannotWrite).arg(QuotedName(file, Quotes::Always), why).toStdString();
}

std::string CannotWrite(const QString &file, int error)
{
    return CannotWrite(file, QString::fromLocal8Bit(std::strerror(error)));
}
