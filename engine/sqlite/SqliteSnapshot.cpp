#include "SqliteSnapshot.h"

#include "SqliteConnection.h"

#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace platform::Internal {

namespace {

// Copies one attached table file into a new file with SQLite's backup, inside the source
// connection's read transaction (the backup then reads that transaction's state).
void backupFile(Connection &source, const QString &schema, const QString &target,
                const QString &displayPath)
{
    if (QFileInfo::exists(target))
        throw EngineError(engineText("The table file already exists or cannot be created.") +
                          tableLine(target));
    sqlite3 *destination = nullptr;
    const QByteArray path = QFile::encodeName(target);
    int rc =
        sqlite3_open_v2(path.constData(), &destination,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = schema.toUtf8();
        sqlite3_backup *backup =
            sqlite3_backup_init(destination, "main", source.handle(), name.constData());
        if (!backup) {
            rc = sqlite3_errcode(destination);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE)
                rc = finished;
        }
    }
    if (rc != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(destination));
        sqlite3_close(destination);
        QFile::remove(target);
        throw EngineError(engineMessage(rc, detail, displayPath));
    }
    sqlite3_close(destination);
}

} // namespace

void snapshotFolder(const QString &folderText, const QStringList &fileNames,
                    const QString &targetDir)
{
    Connection connection(folderText, nativePath(folderText), true);
    // The folder's turn: no writer of ours is between the files of a commit while the read
    // transaction takes its lock on each of them, and none commits until it ends.
    connection.begin();
    QStringList schemas;
    try {
        for (const QString &fileName : fileNames) {
            const QString displayPath = joinFolder(folderText, fileName);
            const QString schema = connection.attach(nativePath(displayPath), displayPath);
            schemas << schema;
            connection.exec(QByteArrayLiteral("SELECT count(*) FROM \"") + schema.toUtf8() +
                                QByteArrayLiteral("\".sqlite_schema"),
                            displayPath);
        }
        for (qsizetype i = 0; i < fileNames.size(); ++i)
            backupFile(connection, schemas[i], QDir(targetDir).filePath(fileNames[i]),
                       joinFolder(folderText, fileNames[i]));
    } catch (...) {
        connection.rollback();
        for (const QString &schema : std::as_const(schemas))
            connection.detach(schema);
        throw;
    }
    connection.rollback();
    for (const QString &schema : std::as_const(schemas))
        connection.detach(schema);
}

} // namespace platform::Internal
