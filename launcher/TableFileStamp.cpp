/*
 * Compares a table file's stat record with the one kept from the previous call to tell whether the
 * file may have changed. Any doubt counts as a change: a folder with a drive connection, a failed
 * stat, or a record taken too soon after a write.
 */
#include "TableFileStamp.h"

#include "platform/NativePath.h"
#include "platform/Table.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace launcher {

namespace {

// Well beyond the step of any file system's times.
constexpr time_t settled = 2;

bool same(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool TableFileStamp::mayHaveChanged(const platform::Table &table)
{
    QString folder = table.databaseName();
    if (const platform::Database *alias = platform::Database::findByAlias(folder))
        folder = alias->folder();
    if (!platform::driveConnection(folder).isEmpty())
        return true;
    const QString path = platform::nativePath(platform::joinFolder(folder, table.tableName()));
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        m_known = false;
        return true;
    }
    // Device and inode reveal a file replaced by another of the same size, and the status-change
    // time reveals one whose modification time was set back.
    const bool unchanged = m_known && path == m_path && st.st_dev == m_device &&
                           st.st_ino == m_inode && st.st_size == m_size &&
                           same(st.st_mtim, m_modified) && same(st.st_ctim, m_changed);
    // A file written at second 100 and looked at in second 102 is not yet settled, so the next
    // look reports a change; from second 103 the record counts.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A file written in the last moments may be written again with the same times.
    m_known = now.tv_sec - std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) > settled;
    m_path = path;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_size = st.st_size;
    m_modified = st.st_mtim;
    m_changed = st.st_ctim;
    return !unchanged;
}

} // namespace launcher
