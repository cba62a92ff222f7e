/*
 * Serves folders whose text resolves to a PostgreSQL connection: a folder becomes a schema and a
 * table file becomes a table in it. connect() opens a session of its own, while shared() hands out
 * one session per server and schema. The table operations start from the shared session. Creating
 * and dropping run in a transaction of their own, so they move to a separate session when the
 * shared one is already inside a transaction.
 */
#include "PgConnection.h"

#include "PgSessionLoss.h"
#include "PgTable.h"

#include "engine/SqlText.h"
#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QFileInfo>

#include <libpq-fe.h>

namespace platform::Internal {

namespace {

class PgBackend final : public Backend
{
public:
    bool serves(const QString &folderText) const override
    {
        return !driveConnection(folderText).isEmpty();
    }

    std::unique_ptr<FolderConnection> connect(const QString &folderText, const QString &) override
    {
        QString folder;
        const QString conninfo = driveConnection(folderText, &folder);
        return std::make_unique<PgConnection>(folderText, conninfo, schemaFor(folder));
    }

    std::shared_ptr<FolderConnection> shared(const QString &folderText) override
    {
        // Weak pointers let a session close once its last user lets go; an expired entry fails to
        // lock and is replaced below.
        static QHash<QString, std::weak_ptr<PgConnection>> connections;
        QString folder;
        const QString conninfo = driveConnection(folderText, &folder);
        // The key is what the folder text resolves to, so two spellings with the same connection
        // and schema share one session, which keeps the folder text it was first opened with.
        const QString key = conninfo + u'\n' + schemaFor(folder);
        if (auto existing = connections.value(key).lock())
            return existing;
        auto connection = std::make_shared<PgConnection>(folderText, conninfo, schemaFor(folder));
        connections.insert(key, connection);
        return connection;
    }

    void createTable(const QString &folderText, const TableSchema &schema,
                     const QString &displayPath) override
    {
        // Only the last extension goes and the case is folded: "Cli.DB" becomes "cli".
        const QString table = QFileInfo(schema.fileName).completeBaseName().toLower();
        const QList<QByteArray> statements = createSql(pgDialect(), schema, table, displayPath);
        // The raw pointer below owns nothing: held, or own when a second session is needed, must
        // live until the work is done.
        std::shared_ptr<FolderConnection> held = shared(folderText);
        std::unique_ptr<FolderConnection> own;
        auto *connection = static_cast<PgConnection *>(held.get());
        // A transaction of this process's own is not made to carry the new table.
        if (connection->inTransaction()) {
            own = connect(folderText, QString());
            connection = static_cast<PgConnection *>(own.get());
        }
        const QByteArray schemaName = quoted(connection->schema());
        // Sent at once, where begin() would hold it back until the first statement.
        connection->exec("BEGIN", displayPath);
        try {
            // Created inside the transaction, so a refusal or failure further down takes a newly
            // made schema back with it.
            connection->exec("CREATE SCHEMA IF NOT EXISTS " + schemaName, displayPath);
            // Exclusive creation: an existing table, under any case of its name, stays.
            if (!connection->findTable(table, displayPath).isEmpty()) {
                throw EngineError(
                    engineText("The table file already exists or cannot be created.") +
                    tableLine(displayPath));
            }
            // LOCAL ends with the transaction, so the shared session's own search path is
            // unchanged for its other users.
            connection->exec("SET LOCAL search_path TO " + schemaName, displayPath);
            for (const QByteArray &statement : statements)
                connection->exec(statement, displayPath);
            for (const PgConnection::Statement &counter :
                 changeCounterSql(connection->schema(), table)) {
                // Statements with values need run(), which binds them as parameters; the others go
                // out as plain text.
                if (counter.values.isEmpty())
                    connection->exec(counter.sql, displayPath);
                else
                    connection->run(counter.sql, counter.values, displayPath);
            }
            connection->exec("COMMIT", displayPath);
        } catch (...) {
            // A failed COMMIT may have ended the transaction already, and then there is nothing to
            // roll back. For one marked as lost, inTransaction() is still true and rollback()
            // clears the mark.
            if (connection->inTransaction())
                connection->rollback();
            throw;
        }
    }

    QStringList tableFiles(const QString &folderText, const QString &displayPath) override
    {
        std::shared_ptr<FolderConnection> held = shared(folderText);
        auto *connection = static_cast<PgConnection *>(held.get());
        // Ordinary and partitioned tables count as files; the change number table does not.
        const PgResult found =
            connection->run("SELECT c.relname FROM pg_catalog.pg_class c JOIN "
                            "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                            "n.nspname = $1 AND c.relkind IN ('r', 'p') AND c.relname <> "
                            "'tess_changes' ORDER BY c.relname",
                            {connection->schema()}, displayPath);
        QStringList files;
        // Stored names have no extension, so "cli" is listed as "cli.db" whatever extension it was
        // created with.
        for (int row = 0; row < found.rows(); ++row)
            files << found.value(row, 0).toString() + QStringLiteral(".db");
        return files;
    }

    bool tableExists(const QString &folderText, const QString &fileName,
                     const QString &displayPath) override
    {
        const std::shared_ptr<FolderConnection> held = shared(folderText);
        auto *connection = static_cast<PgConnection *>(held.get());
        // findTable() ignores case, so "CLI.DB" finds the table "cli".
        return !connection->findTable(QFileInfo(fileName).completeBaseName(), displayPath)
                    .isEmpty();
    }

    void dropTable(const QString &folderText, const QString &fileName,
                   const QString &displayPath) override
    {
        std::shared_ptr<FolderConnection> held = shared(folderText);
        std::unique_ptr<FolderConnection> own;
        auto *connection = static_cast<PgConnection *>(held.get());
        if (connection->inTransaction()) {
            own = connect(folderText, QString());
            connection = static_cast<PgConnection *>(own.get());
        }
        const QString schema = connection->schema();
        connection->exec("BEGIN", displayPath);
        try {
            // The stored spelling is needed because a quoted name is case-sensitive. A table that
            // is not there is no error: the drop is skipped and the schema check still runs.
            const QString table =
                connection->findTable(QFileInfo(fileName).completeBaseName(), displayPath);
            if (!table.isEmpty())
                connection->exec("DROP TABLE " + quoted(schema) + '.' + quoted(table), displayPath);
            // The schema came with the folder's first table and goes with its last; the
            // tables' change numbers (tess_changes and its trigger function) go with it.
            const PgResult left = connection->run(
                "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                "ON n.oid = c.relnamespace WHERE n.nspname = $1 "
                "AND c.relname NOT IN ('tess_changes', 'tess_changes_pkey')",
                {schema}, displayPath);
            // The count takes in indexes and sequences as well as tables, so anything beyond the
            // change number table and its key keeps the schema. With "cli" and "user" present,
            // dropping "cli" still leaves "user" counted.
            if (left.value(0, 0).toLongLong() == 0)
                connection->exec("DROP SCHEMA IF EXISTS " + quoted(schema) + " CASCADE",
                                 displayPath);
            connection->exec("COMMIT", displayPath);
        } catch (...) {
            if (connection->inTransaction())
                connection->rollback();
            throw;
        }
    }
};

} // namespace

Backend &postgresBackend()
{
    static PgBackend backend;
    return backend;
}

} // namespace platform::Internal
