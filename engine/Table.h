#pragma once

#include "TableSchema.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// The desktop table engine. Nothing in this interface names the storage behind it: the
// dataset here drives a backend (TableBackend.h), chosen per folder by its drive: SQLite
// (one database file per table file) by default, a PostgreSQL schema where the drive maps
// to a server.

namespace platform {

class Table;

namespace Internal {
class FolderConnection;
} // namespace Internal

// How a transaction's commit ended.
enum class CommitOutcome {
    None,         // no commit since the transaction began
    Committed,    // the server said so
    Confirmed,    // its reply was lost; asked again on a new connection, it had committed
    NotCommitted, // it failed (or its reply was lost and it had not committed): rolled back
    Unknown,      // its reply was lost and no new connection could tell
};

// A database connection (alias) whose one parameter is "path=" + folder (Windows form).
class Database final
{
public:
    explicit Database(QString componentName = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &name() const { return m_name; }
    // The alias tables name in setDatabaseName(); registered while the object lives.
    void setDatabaseName(const QString &alias);
    const QString &databaseName() const { return m_alias; }

    QStringList &params() { return m_params; }
    const QStringList &params() const { return m_params; }
    // The folder of the "path=" parameter, in its Windows form.
    QString folder() const;

    // Connects to the folder (raises EngineError when it does not exist).
    void open();
    // Closes every table open on this connection, then the connection itself.
    void close();
    bool connected() const;

    // A local transaction: the writes of all tables of this connection commit or roll back
    // together.
    void startTransaction();
    // Returns once the transaction is committed, also when its reply was lost and a new
    // connection found it committed (lastCommit() then says Confirmed); raises EngineError
    // when it is not, or when that cannot be told (lastCommit() says which).
    void commit();
    void rollback();
    bool inTransaction() const;
    CommitOutcome lastCommit() const { return m_lastCommit; }

    // How long a write waits for another program's commit before it reports the table file
    // in use (5 s unless set).
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeout; }

    static Database *findByAlias(const QString &alias);

private:
    friend class Table;
    Internal::FolderConnection &connection();

    QString m_name;
    QString m_alias;
    QStringList m_params;
    int m_busyTimeout = 5000;
    CommitOutcome m_lastCommit = CommitOutcome::None;
    std::unique_ptr<Internal::FolderConnection> m_connection;
    QList<Table *> m_tables;
};

class Field final
{
public:
    const FieldDef &def() const { return m_def; }
    const QString &name() const { return m_def.name; }
    // The field object's component name (table object name + field name).
    QString componentName() const;
    bool isCalculated() const { return m_calculated; }

    bool isNull() const;
    QVariant value() const;
    QString asString() const; // empty for null
    qint32 asInteger() const; // 0 for null; raises ConversionError on non-numbers
    double asFloat() const;   // 0 for null
    bool asBoolean() const;   // false for null
    QDate asDate() const;
    QByteArray asBytes() const;

    // Only in edit or insert state (or in the calc handler for calculated fields).
    // Text is cut to the declared size; an Int16 outside its range raises EngineError.
    void setValue(const QVariant &value);
    void clear();

private:
    friend class Table;
    Field(Table *table, FieldDef def, bool calculated);

    Table *m_table;
    FieldDef m_def;
    bool m_calculated;
    int m_column = -1; // position in the table's row buffer
};

// The component that links a table to what watches it (master/detail, state changes).
class DataSource final
{
public:
    explicit DataSource(QString componentName = {}) : m_name(std::move(componentName)) {}
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    const QString &name() const { return m_name; }
    void setDataSet(Table *table);
    Table *dataSet() const { return m_table; }
    std::function<void()> onStateChange;

    // What a data-aware control hears from the table behind this source.
    struct Listener
    {
        std::function<void()> activeChanged;        // the table opened or closed
        std::function<void()> layoutChanged;        // the order (index) changed
        std::function<void(Field *)> recordChanged; // null: another or a re-read row; else
                                                    // that field changed in the edit buffer
        std::function<void()> updateData;           // a post begins: write pending edits
    };
    int addListener(Listener listener);
    void removeListener(int id);

private:
    friend class Table;
    QString m_name;
    Table *m_table = nullptr;
    QList<Table *> m_details; // tables whose master source this is
    QList<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 0;
};

class Table final
{
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Table(QString componentName = {});
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    const QString &name() const { return m_name; }

    // An alias of a Database object, or a folder text (Windows form or native).
    void setDatabaseName(const QString &aliasOrFolder);
    const QString &databaseName() const { return m_databaseName; }
    void setTableName(const QString &fileName);
    const QString &tableName() const { return m_tableName; }
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    // Declared fields, bound by name when the table opens. Extra columns are ignored.
    Field &addField(const FieldDef &def);
    Field &addCalcField(const FieldDef &def);
    std::function<void(Table &)> onCalcFields;

    // The index that orders the cursor and that findKey() searches: empty for the primary index.
    void setIndexName(const QString &indexName);
    // The same by field list ("Tbdos_client;Tbdos_doss").
    void setIndexFieldNames(const QString &fields);

    // Master/detail: only rows whose detailFields equal the master's current masterFields.
    void setMasterSource(DataSource *master, const QString &masterFields,
                         const QString &detailFields);

    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    // The rows within the master's; the answer is kept until this or another program writes
    // the table file, so asking at every repaint costs a cheap check, not a count.
    int recordCount() const;
    // What a list sizes its scroll bar by: recordCount() while it holds, otherwise about
    // that many rows as the storage can tell without counting them (the rows within a
    // master's are counted). Exact only through recordCount().
    int estimatedRecordCount() const;
    // The same while nobody writes the table; empty when that cannot be told, so that a
    // caller keeping what it read knows to read again (see TableBackend.h).
    QByteArray changeStamp() const;
    // Moves to the row `offset` rows after the first in cursor order (before the last with
    // fromLast) without walking the rows in between; false (cursor unchanged) if none.
    bool seek(int offset, bool fromLast = false);

    // A column of rowsText(): the field's asString(), or its asInteger() in decimal.
    struct TextColumn
    {
        Field *field = nullptr;
        bool asInteger = false;
    };
    // Every row in cursor order (within the master's), written once into one text: the
    // columns joined by separator, each row followed by rowEnd. The cursor does not move.
    QString rowsText(const QList<TextColumn> &columns, QStringView separator, QStringView rowEnd);

    QList<Field *> fields() const;
    Field &fieldByName(const QString &name);
    Field *findField(const QString &name);
    Field &field(int index);

    // Positions on the row whose current index fields equal keyValues; false (cursor unchanged) if
    // none.
    bool findKey(const QVariantList &keyValues);
    // Positions on the first row whose current index fields are at or after keyValues (as
    // many leading fields as given) in cursor order; false (cursor unchanged) past the last.
    bool findNearest(const QVariantList &keyValues);
    // Type-to-search: positions on the first row in cursor order whose first index field
    // begins with prefix, without regard to case (codes are stored in capitals, names as
    // typed). False when none does: then on the first row after the capitalised prefix, or
    // unchanged when there is none either. Each try is a seek on the index, never a walk.
    bool findNearestText(const QString &prefix);
    bool locate(const QString &fieldName, const QVariant &value);

    // edit() takes a record lock that other processes see; a row held elsewhere raises
    // EngineError ("Record locked by another user."), after waiting lockWait() ms.
    void edit();
    void insert();
    void append();
    void post(); // beforePost may throw Abort to abandon the post silently
    void cancel();
    void deleteRecord();
    // In edit state: whether the record lock edit() took is still this program's. On a
    // server, a connection lost and taken up again may have found the row taken meanwhile;
    // raises EngineError when the server cannot be reached to tell.
    bool recordLockKept();
    // Appends rows without the edit buffer, the fastest way the storage has (on a server one
    // COPY, so the table's change stamp moves once, not per row), in the database's
    // transaction: next() fills a row, a value per field that is not calculated in fields()
    // order (missing ones null), and answers false after the last. Values are converted as
    // setValue() converts them and required fields checked; no event runs, master values are
    // not filled in, and the cursor does not move.
    void appendRows(const std::function<bool(QVariantList &row)> &next);
    void setLockWait(int milliseconds) { m_lockWait = milliseconds; }
    int lockWait() const { return m_lockWait; }

    // Re-reads the rows from the file, staying on the current row when it still exists.
    void refresh();

    // Adds a column for `field` to the open table's file, inside its database's transaction
    // when one is open (the upgrade of a table to a later version). The table declares the
    // field once it is closed and opened again.
    void addStoredField(const FieldDef &field);

    // Every open cursor of the process lets go of its read lock now rather than when the
    // event loop next idles: before code of this thread writes the same table files.
    static void releaseCursors();

    std::function<void(Table &)> beforePost;
    std::function<void(Table &)> afterPost;
    std::function<void(Table &)> afterCancel;
    std::function<void(Table &)> afterScroll;

    // Creates the table file in the folder (Windows form or native): one table file named
    // exactly schema.fileName holding one table named after its stem. Raises EngineError
    // when the file already exists, AccessError when the folder cannot be written.
    static void createTable(const QString &folder, const TableSchema &schema);
    // Whether the folder (Windows form or native) holds a table file of that name, under any
    // case of it, on whatever storage the folder lies.
    static bool exists(const QString &folder, const QString &fileName);
    // Removes a table file made by createTable (a missing one is no error): the undo of a
    // set-up that failed. No table of this process may have it open.
    static void dropTable(const QString &folder, const QString &fileName);
    // The table files the folder holds: on disk its *.db files, on a server its schema's
    // tables as "<table>.db". Empty when the folder does not exist.
    static QStringList tableFiles(const QString &folder);

private:
    friend class Field;
    friend class DataSource;
    friend class Database;
    struct Impl;
    QString m_name;
    QString m_databaseName;
    QString m_tableName;
    bool m_readOnly = false;
    int m_lockWait = 0;
    State m_state = State::Inactive;
    std::unique_ptr<Impl> d;
};

} // namespace platform
