/*
 * Remembers the name and stamp of just the table last asked about, so two tables checked in turn
 * both count as changed every time.
 */
#include "TableChangeCheck.h"

#include "engine/Table.h"

namespace launcher {

bool TableChangeCheck::mayHaveChanged(const platform::Table &table)
{
    const QString name = table.databaseName() + u'\n' + table.tableName();
    QByteArray stamp = table.changeStamp();
    const bool unchanged = name == m_table && !stamp.isEmpty() && stamp == m_stamp;
    m_table = name;
    m_stamp = std::move(stamp);
    return !unchanged;
}

} // namespace launcher
