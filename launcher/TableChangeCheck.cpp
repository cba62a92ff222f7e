#include "TableChangeCheck.h"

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

bool TableChangeCheck::mayHaveChanged(const platform::Table &table)
{
    // Where a table's texts lead is worked out once: the drives do not move under a
    // running desktop.
    const QString name = table.databaseName() + u'\n' + table.tableName();
    if (name != m_table) {
        m_table = name;
        m_known = false;
        QString folder = table.databaseName();
        if (const platform::Database *alias = platform::Database::findByAlias(folder))
            folder = alias->folder();
        m_path = platform::driveConnection(folder).isEmpty()
                     ? QFile::encodeName(
                           platform::nativePath(platform::joinFolder(folder, table.tableName())))
                     : QByteArray();
    }
    if (m_path.isEmpty())
        return true;
    struct stat st = {};
    if (::stat(m_path.constData(), &st) != 0) {
        m_known = false;
        return true;
    }
    const bool unchanged = m_known && st.st_dev == m_device && st.st_ino == m_inode &&
                           st.st_size == m_size && same(st.st_mtim, m_modified) &&
                           same(st.st_ctim, m_changed);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A file written in the last moments may be written again with the same times.
    m_known = now.tv_sec - std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) > settled;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_size = st.st_size;
    m_modified = st.st_mtim;
    m_changed = st.st_ctim;
    return !unchanged;
}

} // namespace launcher
