#pragma once

#include <QHash>
#include <QString>

#include <sys/types.h>

namespace platform::Internal {

// Record locks that other processes see: one byte per row of a lock file beside the table,
// held with an open-file-description lock. The kernel drops such a lock when its holder
// closes the file or dies, so a crashed program never leaves a row locked. The table file
// itself is never opened for this: a second descriptor on a SQLite file would make classic
// POSIX locks drop SQLite's own.
//
// Waiters for a row queue up first come, first served: each takes a ticket and marks it with
// a lock of its own, and tries for the row only once nobody who came before it still waits.
// A holder also marks a slot with the row and its user and workstation, for the message of
// whoever finds the row taken.
class RecordLock final
{
public:
    RecordLock(QString lockPath, QString displayPath);
    ~RecordLock();
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

    // Takes the lock on `row` in its turn; false if someone keeps it for waitMs while the
    // queue ahead does not move (a queue that moves is waited for, however long). With no
    // wait, a row that others already wait for is not taken either.
    // Raises EngineError when the lock file cannot be opened.
    bool acquire(qint64 row, int waitMs);
    void release(qint64 row);
    void close();

    // "user on workstation" of the holder of `row`; empty when nobody says.
    QString holder(qint64 row);

private:
    void openFile();
    bool tryLock(off_t start, off_t length = 1);
    void unlock(off_t start, off_t length = 1);
    // A lock of another description somewhere in [start, start + length), or -1.
    off_t lockedAt(off_t start, off_t length);
    int countLocked(off_t start, off_t length);
    qint64 takeTicket(off_t bucket);
    int waitingBefore(off_t bucket, qint64 ticket);
    void markHolder(qint64 row);

    QString m_lockPath;
    QString m_displayPath;
    int m_fd = -1;
    QHash<qint64, int> m_holderSlots; // row -> slot this description marks
};

} // namespace platform::Internal
