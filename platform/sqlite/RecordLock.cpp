/*
 * Locks table rows by locking single bytes of a side file with non-blocking fcntl calls. The file
 * is opened at the first acquire, which then polls until the byte is free or the wait runs out.
 * All rows share one descriptor, so closing it gives up every row still held.
 */
#include "RecordLock.h"

#include "platform/Error.h"
#include "platform/NativePath.h"
#include "platform/TableBackend.h"

#include <QFileInfo>

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::Internal {

namespace {

// Row keys map onto lock-file offsets; the mask keeps start + length inside off_t.
off_t lockOffset(qint64 row)
{
    // Clearing the top two bits also makes negative keys valid offsets: -1 becomes
    // 0x3fffffffffffffff.
    return off_t(row & 0x3fffffffffffffffLL);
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
    const QByteArray path = m_lockPath.toLocal8Bit();
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        // Saved first, since later calls may overwrite errno.
        const int error = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        // A folder or file we may not write is the installation's fault, not another user's.
        if (error == EACCES || error == EPERM || error == EROFS) {
            const QString folder = QFileInfo(m_displayPath).path();
            // Display paths may use backslashes, which QFileInfo does not split on here:
            // D:\data\a.db gives D:\data.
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

bool RecordLock::tryLock(qint64 row)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = lockOffset(row);
    lock.l_len = 1;
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0)
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw EngineError(
        engineText("Cannot lock a record (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))) +
        tableLine(m_displayPath));
}

// Locks are not counted: a row already held through this object is granted again, and one release
// frees it.
bool RecordLock::acquire(qint64 row, int waitMs)
{
    openFile();
    QElapsedTimer waited;
    waited.start();
    while (!tryLock(row)) {
        // Checked after a try, so a waitMs of 0 still makes one attempt.
        if (waited.elapsed() >= waitMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

void RecordLock::release(qint64 row)
{
    if (m_fd < 0)
        return;
    struct flock lock = {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = lockOffset(row);
    // A length of 0 would reach to the end of the file and free other rows too.
    lock.l_len = 1;
    ::fcntl(m_fd, F_OFD_SETLK, &lock);
}

void RecordLock::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Lets a repeated close do nothing and a later acquire reopen the file.
    m_fd = -1;
}

} // namespace platform::Internal
