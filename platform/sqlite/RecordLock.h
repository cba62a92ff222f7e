#pragma once

#include <QString>

namespace platform::Internal {

// Record locks that other processes see: one byte per row of a lock file beside the table,
// held with an open-file-description lock. The kernel drops such a lock when its holder
// closes the file or dies, so a crashed program never leaves a row locked. The table file
// itself is never opened for this: a second descriptor on a SQLite file would make classic
// POSIX locks drop SQLite's own.
class RecordLock final
{
public:
    RecordLock(QString lockPath, QString displayPath);
    ~RecordLock();
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

    // Takes the lock on `row`, trying again for up to waitMs; false if someone else keeps it.
    // Raises EngineError when the lock file cannot be opened.
    bool acquire(qint64 row, int waitMs);
    void release(qint64 row);
    void close();

private:
    void openFile();
    bool tryLock(qint64 row);

    QString m_lockPath;
    QString m_displayPath;
    int m_fd = -1;
};

} // namespace platform::Internal
