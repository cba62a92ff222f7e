#include "RecordLock.h"

#include "SqliteConnection.h"

#include "engine/TableBackend.h"
#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::Internal {

namespace {

// The lock file's byte ranges. Rows take [0, 2^62); above them lie the waiters' tickets (a
// bucket of rows each, a ticket a byte, counted round the bucket), the ticket dispenser and
// the holders' slots. Only the ticket counter and the holders' records are written as data.
constexpr off_t RowMask = 0x3fffffffffffffffLL;
constexpr off_t QueueBase = off_t(1) << 62;
constexpr qint64 Buckets = 1 << 16;
constexpr qint64 Tickets = 1 << 16;
constexpr off_t Dispenser = QueueBase + (off_t(1) << 40);
constexpr off_t HolderBase = Dispenser + 1;
constexpr int HolderSlots = 1024;
constexpr off_t CounterData = 0;
constexpr off_t HolderData = 64;
constexpr int HolderRecord = 128;

// Row keys map onto lock-file offsets; the mask keeps start + length inside off_t.
off_t lockOffset(qint64 row)
{
    return off_t(row & RowMask);
}

off_t bucketOf(qint64 row)
{
    return QueueBase + off_t(row & (Buckets - 1)) * Tickets;
}

// Who this process is, as a holder's record names it: the login and the machine.
const QByteArray &holderName()
{
    static const QByteArray name = [] {
        QByteArray user;
        if (const struct passwd *entry = ::getpwuid(::geteuid()))
            user = entry->pw_name;
        if (user.isEmpty())
            user = qgetenv("USER");
        return user + '\n' + QSysInfo::machineHostName().toUtf8();
    }();
    return name;
}

} // namespace

RecordLock::RecordLock(QString lockPath, QString displayPath)
    : m_lockPath(std::move(lockPath)), m_displayPath(std::move(displayPath))
{
}

RecordLock::~RecordLock()
{
    close();
}

void RecordLock::openFile()
{
    if (m_fd >= 0)
        return;
    m_fd = openSideFile(m_lockPath);
    if (m_fd < 0) {
        const int error = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        // A folder or file we may not write is the installation's fault, not another user's.
        if (error == EACCES || error == EPERM || error == EROFS) {
            const QString folder = QFileInfo(m_displayPath).path();
            const int slash = int(m_displayPath.lastIndexOf(u'\\'));
            const QString folderText = slash >= 0 ? m_displayPath.left(slash) : folder;
            throw AccessError(engineText("The data folder %1 cannot be written: the lock file "
                                         "%2 cannot be created (%3).")
                                  .arg(folderLabel(folderText), m_lockPath, reason) +
                              tableLine(m_displayPath));
        }
        throw EngineError(engineText("Cannot open the lock file %1 (%2).").arg(m_lockPath, reason) +
                          tableLine(m_displayPath));
    }
}

bool RecordLock::tryLock(off_t start, off_t length)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    int rc = 0;
    while ((rc = ::fcntl(m_fd, F_OFD_SETLK, &lock)) != 0 && errno == EINTR) {
    }
    if (rc == 0)
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw EngineError(
        engineText("Cannot lock a record (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))) +
        tableLine(m_displayPath));
}

void RecordLock::unlock(off_t start, off_t length)
{
    struct flock lock = {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    ::fcntl(m_fd, F_OFD_SETLK, &lock);
}

off_t RecordLock::lockedAt(off_t start, off_t length)
{
    if (length <= 0)
        return -1;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    if (::fcntl(m_fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK)
        return -1;
    return qMax(lock.l_start, start);
}

// The kernel names one conflicting lock at a time: the range is split around each one found.
int RecordLock::countLocked(off_t start, off_t length)
{
    const off_t at = lockedAt(start, length);
    if (at < 0)
        return 0;
    return 1 + countLocked(start, at - start) + countLocked(at + 1, start + length - at - 1);
}

qint64 RecordLock::takeTicket(off_t bucket)
{
    // The dispenser is held for a read and a write of the counter: a waiter blocks on it for
    // microseconds, and a holder that dies lets go of it with everything else.
    struct flock dispenser = {};
    dispenser.l_type = F_WRLCK;
    dispenser.l_whence = SEEK_SET;
    dispenser.l_start = Dispenser;
    dispenser.l_len = 1;
    while (::fcntl(m_fd, F_OFD_SETLKW, &dispenser) != 0 && errno == EINTR) {
    }
    qint64 counter = 0;
    if (::pread(m_fd, &counter, sizeof counter, CounterData) != qint64(sizeof counter))
        counter = 0;
    qint64 ticket = counter;
    try {
        // A ticket still marked from a full round of the bucket ago is passed over.
        while (!tryLock(bucket + off_t(ticket & (Tickets - 1))))
            ++ticket;
    } catch (...) {
        unlock(Dispenser);
        throw;
    }
    counter = ticket + 1;
    // Were the counter not written, the next waiter would pass over the ticket marked here.
    [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, &counter, sizeof counter, CounterData);
    unlock(Dispenser);
    return ticket;
}

// The marked tickets of the half round of the bucket before this one.
int RecordLock::waitingBefore(off_t bucket, qint64 ticket)
{
    const qint64 own = ticket & (Tickets - 1);
    const qint64 first = (ticket - Tickets / 2 + 1) & (Tickets - 1);
    if (first < own)
        return countLocked(bucket + off_t(first), off_t(own - first));
    return countLocked(bucket + off_t(first), off_t(Tickets - first)) +
           countLocked(bucket, off_t(own));
}

bool RecordLock::acquire(qint64 row, int waitMs)
{
    openFile();
    const off_t bucket = bucketOf(row);
    // A free row nobody waits for is taken at once; otherwise it is waited for in turn.
    if (m_holderSlots.contains(row))
        return true;
    if (lockedAt(bucket, off_t(Tickets)) < 0 && tryLock(lockOffset(row))) {
        markHolder(row);
        return true;
    }
    if (waitMs <= 0)
        return false;
    const qint64 ticket = takeTicket(bucket);
    const off_t mark = bucket + off_t(ticket & (Tickets - 1));
    QElapsedTimer sinceMoved;
    sinceMoved.start();
    int ahead = waitingBefore(bucket, ticket);
    for (;;) {
        if (ahead == 0 && tryLock(lockOffset(row))) {
            unlock(mark);
            markHolder(row);
            return true;
        }
        if (sinceMoved.elapsed() >= waitMs) {
            unlock(mark);
            return false;
        }
        QThread::usleep(1000);
        const int now = waitingBefore(bucket, ticket);
        if (now < ahead)
            sinceMoved.restart();
        ahead = now;
    }
}

void RecordLock::markHolder(qint64 row)
{
    // Slots are tried from one that depends on the process, so that holders seldom meet.
    const int first = int(quint32(::getpid()) * 2654435761u % HolderSlots);
    for (int i = 0; i < HolderSlots; ++i) {
        const int slot = (first + i) % HolderSlots;
        if (!tryLock(HolderBase + slot))
            continue;
        char record[HolderRecord] = {};
        std::memcpy(record, &row, sizeof row);
        const QByteArray &name = holderName();
        std::memcpy(record + sizeof row, name.constData(),
                    size_t(qMin(name.size(), qsizetype(HolderRecord - sizeof row - 1))));
        if (::pwrite(m_fd, record, sizeof record, HolderData + off_t(slot) * HolderRecord) !=
            qint64(sizeof record)) {
            unlock(HolderBase + slot);
            return;
        }
        m_holderSlots.insert(row, slot);
        return;
    }
}

QString RecordLock::holder(qint64 row)
{
    if (m_fd < 0)
        return {};
    // Each marked slot in turn, found as the kernel names them.
    QList<std::pair<off_t, off_t>> ranges{{HolderBase, HolderSlots}};
    while (!ranges.isEmpty()) {
        const auto [start, length] = ranges.takeLast();
        const off_t at = lockedAt(start, length);
        if (at < 0)
            continue;
        ranges.append({start, at - start});
        ranges.append({at + 1, start + length - at - 1});
        char record[HolderRecord] = {};
        const off_t slot = at - HolderBase;
        if (::pread(m_fd, record, sizeof record, HolderData + slot * HolderRecord) !=
            qint64(sizeof record))
            continue;
        qint64 held = 0;
        std::memcpy(&held, record, sizeof held);
        if (held != row)
            continue;
        const QStringList parts =
            QString::fromUtf8(record + sizeof held,
                              qsizetype(qstrnlen(record + sizeof held, HolderRecord - sizeof held)))
                .split(u'\n');
        if (parts.size() != 2 || parts[0].isEmpty())
            return {};
        return parts[1].isEmpty() ? parts[0] : engineText("%1 on %2").arg(parts[0], parts[1]);
    }
    return {};
}

void RecordLock::release(qint64 row)
{
    if (m_fd < 0)
        return;
    const auto slot = m_holderSlots.constFind(row);
    if (slot != m_holderSlots.cend()) {
        unlock(HolderBase + *slot);
        m_holderSlots.erase(slot);
    }
    unlock(lockOffset(row));
}

void RecordLock::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_holderSlots.clear();
}

} // namespace platform::Internal
