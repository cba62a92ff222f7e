#pragma once

#include "Table.h"
#include "TableCursor.h"
#include "TableSchema.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// The seam between the dataset (Table) and the storage behind it. The dataset keeps the
// states, the edit buffer and the cursor's position; a backend reads and writes rows in the
// order the dataset asks for. Only the engine and the backends include this header.

namespace platform::Internal {

// A row's identity. The dataset only hands it back: ordering and comparing it is the
// backend's business (SQLite gives its rowid, a backend without one its primary key values).
using RowKey = QVariant;

struct ColumnInfo
{
    QString name; // as the storage spells it
    QString type; // as the storage declares it
    int primaryOrder = 0;
};

// The names a table is read with once the dataset has bound its fields.
struct TableShape
{
    QString table;          // as the storage spells it
    QStringList columns;    // per data field
    QList<FieldType> types; // per data field
    QStringList keys;       // columns that order the cursor
    QStringList filter;     // columns that must equal the master's values
};

// The rows of one segment of a chain, in cursor order: (keys..., row key).
class RowCursor
{
public:
    virtual ~RowCursor() = default;
    // Steps to the next row; false once the segment is used up.
    virtual bool next() = 0;
    virtual RowKey key() const = 0;
    virtual QVariant keyValue(int index) const = 0;
    // The index-th field of the projection the cursor was opened with, in its value form.
    virtual QVariant column(int index) const = 0;
    // That field as its text (what valueAsString makes of column(index)), for a reader that
    // asks for nothing else: a scan reads it without a value on the way.
    virtual QString text(int index) const;
    // That field as valueAsFloat makes of column(index): a scan reads amounts without a
    // value on the way.
    virtual double number(int index) const;
    // Appends that field as its text (what valueAsString makes of column(index)), for a bulk
    // read that writes many rows into one text without a value per field on the way.
    virtual void appendText(int index, QString &text) const;
};

// One open table of a backend. Every call raises EngineError on a storage failure.
class StoredTable
{
public:
    virtual ~StoredTable() = default;

    // Introspection. The table's own name for the file's stem ("holds no table" if none).
    virtual QString tableName(const QString &stem) = 0;
    virtual QList<ColumnInfo> columns(const QString &table) = 0;
    virtual QStringList indexColumns(const QString &table, const QString &index) = 0;
    // Whether a column declared `declared` can hold a field of `type`.
    virtual bool fits(FieldType type, const QString &declared) const = 0;
    virtual QString typeName(FieldType type) const = 0;

    // The names every later call reads and writes with; cursors of an earlier shape go.
    virtual void bind(const TableShape &shape) = 0;
    // The dataset's projection started again: cursors of the old one are not asked for again.
    virtual void dropCursors() = 0;

    // A running read of one segment. filter holds the master's values, projection the data
    // fields the cursor reads besides the keys.
    virtual std::unique_ptr<RowCursor> cursor(const Segment &segment, const QVariantList &filter,
                                              const QList<int> &projection) = 0;
    // One row by key; false when it no longer exists.
    virtual bool readRow(const RowKey &key, QVariantList *keys, QVariantList *values) = 0;
    // The first row in cursor order whose data field equals value.
    virtual std::optional<RowKey> locate(const QVariantList &filter, int field,
                                         const QVariant &value) = 0;
    virtual int count(const QVariantList &filter) = 0;
    // About as many rows as count() would give, found without reading them: the count
    // itself while it holds, otherwise what the storage knows of the table's size. Nothing
    // when it knows nothing cheaper than counting (then the caller counts).
    virtual std::optional<int> estimatedCount(const QVariantList &filter);
    // A token that stays the same while nobody writes the table, this connection or
    // another; empty when the storage cannot tell (then the table may always have changed).
    virtual QByteArray changeStamp();
    // The row `offset` rows from the first (forward) or the last in cursor order, without
    // stepping through the rows before it where the storage can; false when there is none.
    virtual std::optional<RowKey> rowAt(const QVariantList &filter, bool forward, int offset);

    struct Assignment
    {
        QString column; // as the storage spells it
        QVariant value;
        bool autoIncrement = false; // take the next number instead of value
    };
    virtual RowKey insert(const QList<Assignment> &values) = 0;
    // The row's key after the update (a key made of the row's values may change with them);
    // nothing when the row no longer exists.
    virtual std::optional<RowKey> update(const RowKey &key, const QList<Assignment> &values) = 0;
    virtual void remove(const RowKey &key) = 0;
    // Appends rows in bulk, in the connection's transaction (the dataset makes sure of one):
    // next() sets each value of the row (which holds the last row's), one per column of
    // `columns` (of `types`; invalid for null, and an AutoInc one then takes the next
    // number), and answers false after the last. A storage that can writes them in one
    // statement, so the change stamp moves once, not per row; by default one insert() per
    // row (TableBulk.cpp). next() must not use this connection.
    virtual void insertRows(const QStringList &columns, const QList<FieldType> &types,
                            const std::function<bool(QVariantList &row)> &next);

    // Record locks other processes see; false if someone else keeps the row for waitMs.
    // Adds a column for `field` to the stored table `table` (as tableName() found it), in the
    // connection's transaction when one is open. Raises EngineError where the storage cannot.
    virtual void addColumn(const QString &table, const FieldDef &field);

    virtual bool lock(const RowKey &key, int waitMs) = 0;
    virtual void unlock(const RowKey &key) = 0;
    // Whether the lock taken on the row is still held (a storage whose locks can go with a
    // lost connection tells).
    virtual bool lockKept(const RowKey &) { return true; }
    // Who keeps a row that lock() could not take, as "user on workstation"; empty when the
    // storage does not know.
    virtual QString lockHolder(const RowKey &key);
};

// One connection to a folder: the tables opened through it share its transaction.
class FolderConnection
{
public:
    explicit FolderConnection(QString folderText) : m_folderText(std::move(folderText)) {}
    virtual ~FolderConnection() = default;
    FolderConnection(const FolderConnection &) = delete;
    FolderConnection &operator=(const FolderConnection &) = delete;

    const QString &folderText() const { return m_folderText; }

    // fileName is the table's file name (user.db), displayPath how messages name it.
    virtual std::unique_ptr<StoredTable> openTable(const QString &fileName,
                                                   const QString &displayPath) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // The transaction ended with a connection the server lost, and that was reported: a
    // rollback of it is quiet, a commit of it fails, and a new one may begin.
    virtual bool transactionLost() const { return false; }
    // How the last commit since begin() ended, where the backend can tell more than that
    // commit() returned or raised; None otherwise.
    virtual CommitOutcome lastCommit() const { return CommitOutcome::None; }

    // How long a write waits for another process's commit before it reports "in use".
    virtual void setBusyTimeout(int milliseconds) = 0;

    // Record locks of rows written inside the transaction are let go only when it ends, so
    // no other process reads a row that was changed here but not yet committed.
    void releaseAtEnd(const void *owner, std::function<void()> release);
    // The owner is closing (its locks go with it).
    void forgetReleases(const void *owner);

protected:
    void runReleases();

private:
    QString m_folderText;
    QList<QPair<const void *, std::function<void()>>> m_releases;
};

// A kind of storage: it claims the folder texts it serves.
class Backend
{
public:
    virtual ~Backend() = default;
    virtual bool serves(const QString &folderText) const = 0;
    // A connection of its own for a Database component (label names it in messages).
    virtual std::unique_ptr<FolderConnection> connect(const QString &folderText,
                                                      const QString &label) = 0;
    // The connection shared by every table opened by folder text on this folder.
    virtual std::shared_ptr<FolderConnection> shared(const QString &folderText) = 0;
    virtual void createTable(const QString &folderText, const TableSchema &schema,
                             const QString &displayPath) = 0;
    // Whether the folder holds the table file; by default, whether it opens.
    virtual bool tableExists(const QString &folderText, const QString &fileName,
                             const QString &displayPath);
    // Removes a table file, and a folder that createTable made and that holds nothing else
    // any more; nothing of this process may have it open.
    virtual void dropTable(const QString &folderText, const QString &fileName,
                           const QString &displayPath);
    // The table files of the folder (see Table::tableFiles).
    virtual QStringList tableFiles(const QString &folderText, const QString &displayPath);
    // Copies the table files into SQLite files in the native folder targetDir, as one
    // committed state of the folder (see snapshotTables); by default it cannot.
    virtual void snapshot(const QString &folderText, const QStringList &fileNames,
                          const QString &targetDir);
};

// Backends registered here are asked first, the latest first; then PostgreSQL for a folder
// whose drive maps to a server; SQLite serves the rest.
void registerBackend(Backend *backend);
void unregisterBackend(Backend *backend);
Backend &backendFor(const QString &folderText);

// Something that holds a read open and can let go of it on request, so that other processes
// may write (a rollback journal lets no writer in while we read).
class StatementHolder
{
public:
    virtual void releaseStatement() = 0;

protected:
    ~StatementHolder() = default;
};

// Every cursor of the process, whatever its connection: before a write or a transaction
// boundary all of them let go, since a reader on one connection would keep another
// connection of this same thread from ever committing.
void addHolder(StatementHolder *holder);
void removeHolder(StatementHolder *holder);
void releaseStatements(StatementHolder *except = nullptr);

// The folder text as messages name it: its Windows form, then the native path.
QString folderLabel(const QString &folderText);

} // namespace platform::Internal

namespace platform::Internal {

// An engine message in the current language (English when no French is known).
QString engineText(const char *english);
// The line a message ends with to name the table file.
QString tableLine(const QString &displayPath);

} // namespace platform::Internal
