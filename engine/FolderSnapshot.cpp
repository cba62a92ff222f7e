/*
 * Passes a snapshot request to the backend that serves the folder. The base class version raises
 * EngineError, so only a backend with a snapshot() of its own can copy tables.
 */
#include "FolderSnapshot.h"

#include "TableBackend.h"

#include "platform/Error.h"

namespace platform {

void snapshotTables(const QString &folder, const QStringList &fileNames, const QString &targetDir)
{
    Internal::backendFor(folder).snapshot(folder, fileNames, targetDir);
}

namespace Internal {

void Backend::snapshot(const QString &folderText, const QStringList &, const QString &)
{
    throw EngineError(engineText("The storage of %1 cannot copy its tables into files.")
                          .arg(folderLabel(folderText)));
}

} // namespace Internal

} // namespace platform
