#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite side of the table engine. Only the engine's own sources include this header.

namespace platform::Internal {

// Something that holds a read statement open and can let go of it on request, so that
// other processes may write the file (a rollback journal lets no writer in while we read).
class StatementHolder
{
public:
    virtual void releaseStatement() = 0;

protected:
    ~StatementHolder() = default;
};

// One SQLite connection for one folder; the folder's table files are attached to it, so that
// one transaction covers them all.
class Connection final
{
public:
    // With commitFile the main database is a small file in the folder: SQLite writes the
    // super-journal of a commit over several files beside it, and it has to lie on the same
    // disk as the table files for such a commit to roll back whole after a crash.
    Connection(QString folderText, QString nativeFolder, bool commitFile);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The connection shared by every table opened by folder text on this folder.
    static std::shared_ptr<Connection> forFolder(const QString &folderText);

    sqlite3 *handle() const { return m_db; }
    const QString &folderText() const { return m_folderText; }
    const QString &nativeFolder() const { return m_nativeFolder; }

    // Attaches a table file once; every attach() is matched by a detach().
    QString attach(const QString &nativeFile, const QString &displayPath);
    void detach(const QString &schema);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Record locks of rows written inside the transaction are let go only when it ends, so
    // no other process reads a row that was changed here but not yet committed.
    void releaseAtEnd(const void *owner, std::function<void()> release);
    // The owner is closing (its lock file, and every lock in it, goes with it).
    void forgetReleases(const void *owner);

    // Every cursor of the process, whatever its connection: before a write or a transaction
    // boundary all of them let go, since a reader on one connection would keep another
    // connection of this same thread from ever committing.
    static void addHolder(StatementHolder *holder);
    static void removeHolder(StatementHolder *holder);

private:
    void runReleases();
    QList<QPair<const void *, std::function<void()>>> m_releases;

public:
    static void releaseStatements(StatementHolder *except = nullptr);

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

    QString m_folderText;
    QString m_nativeFolder;
    sqlite3 *m_db = nullptr;
    QHash<QString, Attached> m_attached; // by native file path
    QStringList m_idle;                  // schemas to detach once no transaction is open
    int m_nextSchema = 0;
};

// A quoted SQL identifier: names come from declarations, never from row values.
QByteArray quoted(const QString &identifier);

// The user-facing text for a SQLite result code, with the table file on its own line.
QString engineMessage(int rc, const QString &detail, const QString &displayPath);

// Binds a value in the engine's value form (QString, integers, bool, double, QDate,
// QByteArray, null) to a statement parameter.
void bindValue(sqlite3_stmt *statement, int index, const QVariant &value);
// Reads a column in SQLite's own terms (qint64, double, QString, QByteArray, null).
QVariant columnValue(sqlite3_stmt *statement, int column);

} // namespace platform::Internal
