#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Copies table files of a folder (Windows form or native) into SQLite files of the same
// names in the native folder targetDir, all of them as one committed state of the folder:
// the copy is taken inside one read transaction, so a transaction of another process over
// several of the files is in all of the copies or in none. Raises EngineError.
void snapshotTables(const QString &folder, const QStringList &fileNames, const QString &targetDir);

} // namespace platform
