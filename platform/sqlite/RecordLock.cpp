#include "RecordLock.h"

#include "Error.h"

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
        throw EngineError(
            QStringLiteral("Cannot open the lock file %1 (%2).\nTable: %3")
                .arg(m_lockPath, QString::fromLocal8Bit(std::strerror(errno)), m_displayPath));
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
    throw EngineError(QStringLiteral("Cannot lock a record (%1).\nTable: %2")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)), m_displayPath));
}

bool RecordLock::acquire(qint64 row, int waitMs)
{
    openFile();
    QElapsedTimer waited;
    waited.start();
    while (!tryLock(row)) {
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
    lock.l_len = 1;
    ::fcntl(m_fd, F_OFD_SETLK, &lock);
}

void RecordLock::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace platform::Internal
