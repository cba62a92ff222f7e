#include "SqliteSnapshot.h"

#include "SqliteConnection.h"

#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>
#include <vector>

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
    // One connection holds at most ten files: a folder of more is read by several, each in
    // a read transaction of its own, all begun while the first holds the folder's turn, so
    // that no writer of ours commits between them and every copy is of the same state.
    constexpr qsizetype filesPerConnection = 8;
    struct Part
    {
        std::unique_ptr<Connection> connection;
        QStringList files;
        QStringList schemas;
    };
    std::vector<Part> parts;
    for (qsizetype i = 0; i < fileNames.size(); i += filesPerConnection) {
        Part part;
        // The first on the commit file, whose opening recovers what a killed writer left;
        // the others on no file of their own, made before the turn is taken.
        part.connection =
            std::make_unique<Connection>(folderText, nativePath(folderText), parts.empty());
        part.files = fileNames.mid(i, filesPerConnection);
        parts.push_back(std::move(part));
    }
    if (parts.empty())
        return;
    // The folder's turn: no writer of ours is between the files of a commit while the read
    // transactions take their lock on each of them, and none commits until they end.
    parts.front().connection->begin();
    bool begun = true;
    const auto end = [&] {
        for (Part &part : parts) {
            if (&part == &parts.front()) {
                if (begun)
                    part.connection->rollback();
                begun = false;
            } else {
                sqlite3_exec(part.connection->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            for (const QString &schema : std::as_const(part.schemas))
                part.connection->detach(schema);
        }
    };
    try {
        for (Part &part : parts) {
            if (&part != &parts.front())
                part.connection->exec(QByteArrayLiteral("BEGIN"), folderText);
            for (const QString &fileName : std::as_const(part.files)) {
                const QString displayPath = joinFolder(folderText, fileName);
                const QString schema =
                    part.connection->attach(nativePath(displayPath), displayPath);
                part.schemas << schema;
                part.connection->exec(QByteArrayLiteral("SELECT count(*) FROM \"") +
                                          schema.toUtf8() + QByteArrayLiteral("\".sqlite_schema"),
                                      displayPath);
            }
        }
        for (Part &part : parts)
            for (qsizetype i = 0; i < part.files.size(); ++i)
                backupFile(*part.connection, part.schemas[i],
                           QDir(targetDir).filePath(part.files[i]),
                           joinFolder(folderText, part.files[i]));
    } catch (...) {
        end();
        throw;
    }
    end();
}

} // namespace platform::Internal
