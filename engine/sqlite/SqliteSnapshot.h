#pragma once

#include <QString>
#include <QStringList>

namespace platform::Internal {

// The SQLite backend's snapshot: SQLite's online backup of each table file, all inside one
// read transaction of a connection on the folder.
void snapshotFolder(const QString &folderText, const QStringList &fileNames,
                    const QString &targetDir);

} // namespace platform::Internal
