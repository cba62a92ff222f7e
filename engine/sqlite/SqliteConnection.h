#pragma once

#include "engine/TableBackend.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite backend's connection. Only the files of this folder include sqlite3.h.

namespace platform::Internal {

class WriteQueue;

// One SQLite connection for one folder; the folder's table files are attached to it, so that
// one transaction covers them all.
class Connection final : public FolderConnection
{
public:
    // With commitFile the main database is a small file in the folder: SQLite writes the
    // super-journal of a commit over several files beside it, and it has to lie on the same
    // disk as the table files for such a commit to roll back whole after a crash.
    Connection(QString folderText, QString nativeFolder, bool commitFile);
    ~Connection() override;

    sqlite3 *handle() const { return m_db; }
    const QString &nativeFolder() const { return m_nativeFolder; }

    std::unique_ptr<StoredTable> openTable(const QString &fileName,
                                           const QString &displayPath) override;

    // Attaches a table file once; every attach() is matched by a detach().
    QString attach(const QString &nativeFile, const QString &displayPath);
    void detach(const QString &schema);

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void setBusyTimeout(int milliseconds) override;

    // Writers of one folder take turns: a write outside a transaction holds the folder's
    // queue for its one statement (a transaction holds it from begin to end).
    class WriteTurn
    {
    public:
        explicit WriteTurn(Connection &connection);
        ~WriteTurn();
        WriteTurn(const WriteTurn &) = delete;
        WriteTurn &operator=(const WriteTurn &) = delete;

    private:
        Connection *m_connection = nullptr;
    };

    sqlite3_stmt *prepare(const QByteArray &sql, const QString &displayPath, bool persistent);
    void exec(const QByteArray &sql, const QString &displayPath);

    // Raises the EngineError for a failed SQLite call on this connection.
    [[noreturn]] void fail(int rc, const QString &displayPath) const;

private:
    struct Attached
    {
        QString schema;
        int users = 0;
    };
    void detachIdle();
    // Runs a transaction's BEGIN, COMMIT or ROLLBACK, prepared at its first use.
    void control(sqlite3_stmt *&statement, const char *sql);
    void enterQueue();
    void leaveQueue();
    void checkCommitFile();
    void removeLostSuperJournals();

    QString m_nativeFolder;
    sqlite3 *m_db = nullptr;
    bool m_onCommitFile = false;
    QHash<QString, Attached> m_attached; // by native file path
    QStringList m_idle;                  // schemas to detach once no transaction is open
    int m_nextSchema = 0;
    std::shared_ptr<WriteQueue> m_queue;
    int m_queueDepth = 0;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_commit = nullptr;
    sqlite3_stmt *m_rollback = nullptr;
};

// Opens a file the engine keeps in a table folder, creating it with the access the folder
// gives its files (its read and write bits), whatever the umask; -1 and errno when it cannot
// be opened.
int openSideFile(const QString &path);
// Gives a file just made in a table folder that same access.
void giveFolderAccess(int fd, const QString &path);

// The user-facing text for a SQLite result code, with the table file on its own line.
QString engineMessage(int rc, const QString &detail, const QString &displayPath);

// Raises the error for a SQLite result code with its text: BusyError for a file kept busy.
[[noreturn]] void raiseEngineError(int rc, const QString &text);

// Binds a value in the engine's value form (QString, integers, bool, double, QDate,
// QByteArray, null) to a statement parameter.
void bindValue(sqlite3_stmt *statement, int index, const QVariant &value);
// Reads a column in SQLite's own terms (qint64, double, QString, QByteArray, null).
QVariant columnValue(sqlite3_stmt *statement, int column);
// A stored column in the value form of a field of type `type`.
QVariant readField(sqlite3_stmt *statement, int column, FieldType type);

// The SQLite dialect of the shared statements.
const struct SqlDialect &sqliteDialect();

} // namespace platform::Internal
