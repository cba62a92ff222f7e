/*
 * Gives record-by-record access to tables kept in SQLite files, with a cursor in index order, an
 * edit buffer, record locks, master/detail links and change notices. An open table attaches its
 * file to a connection, found by database alias or by folder, and moves by stepping through a
 * chain of SELECT segments. Data fields are read from the edit buffer while editing, else from the
 * live statement or a parked copy of the row. A move first posts a pending edit, and read
 * statements are let go before a write and once the event loop runs. New table files are built
 * over a separate connection of their own.
 */
#include "Table.h"

#include "Error.h"
#include "FieldValue.h"
#include "NativePath.h"
#include "RecordLock.h"
#include "SqliteConnection.h"
#include "TableCursor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>

namespace platform {

using Internal::Chain;
using Internal::Connection;
using Internal::RecordLock;
using Internal::RowPosition;
using Internal::Segment;
using Internal::StatementHolder;

namespace {

// Keys are aliases in lower case, so look-up ignores case. The pointers are not owned: a Database
// takes its own entry out when it is renamed or destroyed.
QHash<QString, Database *> &aliasRegistry()
{
    static QHash<QString, Database *> registry;
    return registry;
}

QString &networkFolder()
{
    static QString folder;
    return folder;
}

// The leading newline puts the table on a line of its own below the message it is added to.
QString tableLine(const QString &displayPath)
{
    return QStringLiteral("\nTable: ") + displayPath;
}

// The file as messages name it: in the folder text's own form.
QString displayFile(const QString &folder, const QString &file)
{
    // A folder that starts with "/" and has no backslash is a native one: "/data" and "cli.DB"
    // give "/data/cli.DB". Other texts are joined in their Windows form.
    if (folder.startsWith(u'/') && !folder.contains(u'\\'))
        return folder.endsWith(u'/') ? folder + file : folder + u'/' + file;
    return joinFolder(folder, file);
}

// Blanks around names and empty parts are dropped, so "A; B;" gives "A" and "B", and an empty text
// gives no names at all.
QStringList splitFieldList(const QString &list)
{
    QStringList names;
    for (const QString &part : list.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

// Cursors still holding a read statement when control returns to the event loop let go of
// it there: a reader in a rollback journal keeps every other process from committing.
class IdleRelease
{
public:
    // One zero-length timer serves all holders queued before it fires. Without an application
    // object there is no event loop to wait for, so nothing is queued.
    static void schedule(StatementHolder *holder)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        pending().append(holder);
        if (timerPending())
            return;
        timerPending() = true;
        QTimer::singleShot(0, app, [] {
            timerPending() = false;
            // The queue is emptied and the flag cleared before the holders are called, so a holder
            // scheduled from here on goes into a fresh list with a timer of its own.
            const QList<StatementHolder *> holders = std::exchange(pending(), {});
            for (StatementHolder *h : holders)
                h->releaseStatement();
        });
    }
    // The queue holds bare pointers, so a holder has to be taken out before it goes away;
    // Impl::close() does this.
    static void forget(StatementHolder *holder) { pending().removeAll(holder); }

private:
    static QList<StatementHolder *> &pending()
    {
        static QList<StatementHolder *> list;
        return list;
    }
    static bool &timerPending()
    {
        static bool flag = false;
        return flag;
    }
};

// Finalizes a statement prepared for one use when it goes out of scope.
class OneShot
{
public:
    explicit OneShot(sqlite3_stmt *statement) : m_statement(statement) {}
    ~OneShot() { sqlite3_finalize(m_statement); }
    // A copy would finalize the same statement a second time.
    OneShot(const OneShot &) = delete;
    OneShot &operator=(const OneShot &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Table::Impl

struct Table::Impl final : StatementHolder
{
    // Where the current row is read from. None: there is no row. Live: `statement` stands on it.
    // Parked: its row id and keys are in `parked`, and its values come from the cache or are read
    // again by row id.
    enum class Source { None, Live, Parked };

    explicit Impl(Table *table) : q(table) {}

    Table *q;

    // Declarations
    std::vector<std::unique_ptr<Field>> owned;
    // Data and calculated fields together, in the order they were declared. The pointers in the
    // three lists point into `owned`.
    QList<Field *> all;
    // A data field's m_column is its index here, and equally in columnSql, buffer, modified, cache
    // and projectionIndex.
    QList<Field *> data;
    // A calculated field's m_column is its index here and in calcValues.
    QList<Field *> calc;
    // Setting either this or indexFieldNames clears the other; with both empty the primary key
    // gives the order.
    QString indexName;
    QString indexFieldNames;
    // Not owned. The DataSource destructor sets it to null, and this table takes itself out of the
    // master's detail list when it is destroyed.
    DataSource *master = nullptr;
    QStringList masterFields;
    QStringList detailFields;
    QList<DataSource *> sources;

    // Bound when open
    Database *database = nullptr;
    // Points either to the database's connection or to the one kept alive by folderConnection; set
    // only between connect() and disconnect().
    Connection *conn = nullptr;
    std::shared_ptr<Connection> folderConnection;
    QString displayPath;
    // The name under which the table's file is attached to the connection.
    QString schema;
    Internal::CursorShape shape;
    QList<QByteArray> columnSql; // per data field
    QList<int> keyField;         // data field of each key column, or -1
    QList<int> filterField;      // data field of each detail column, or -1
    // One value per column of shape.filter, in the same order; bindSegment() binds them ahead of
    // the key values.
    QVariantList filterValues;
    bool filterOpen = true; // false while the master has no row
    std::unique_ptr<RecordLock> lock;

    // Columns the cursor statements read, in the order they were first asked for; a field
    // joins when it is first read, so a scan reads only what its caller looks at.
    QList<int> projection;
    QList<int> projectionIndex; // per data field, or -1
    QList<QByteArray> projectionSql;

    // A statement is taken out of here while it runs, so the live one is never in the pool.
    QHash<quint64, sqlite3_stmt *> pool;  // idle cursor statements by shape
    sqlite3_stmt *rowStatement = nullptr; // one row by row id: rowid, keys, data fields
    // Prepared at the first recordCount() and dropped by reorder(), because its text names the
    // filter columns.
    sqlite3_stmt *countStatement = nullptr;

    // Cursor
    Source source = Source::None;
    sqlite3_stmt *statement = nullptr;
    // The pool key `statement` was acquired under, kept because the projection may have grown by
    // the time it is given back.
    quint64 statementKey = 0;
    int statementColumns = 0; // projection entries the live statement reads
    Chain chain;
    // Index of the segment to run once the live statement has no more rows.
    int chainNext = 0;
    bool chainForward = true;
    RowPosition parked;
    // Both flags are true for an empty table. Otherwise eof or bof can be true while a row is
    // still current: last() sets eof at once, and a next() that finds nothing leaves the last row
    // readable.
    bool eof = true;
    bool bof = true;
    // Goes up whenever the cursor reaches another row. A cache entry counts only while its
    // cacheGeneration equals this number, so one increment makes the whole cache stale.
    quint32 rowGeneration = 1;
    QVariantList cache;
    QList<quint32> cacheGeneration;
    QVariantList calcValues;
    // True only while onCalcFields runs, the one time calculated fields accept values.
    bool inCalc = false;
    bool releaseScheduled = false;

    // Edit buffer
    QVariantList buffer;
    // Marks the data fields set since the edit began; writeUpdate() writes these and no others.
    QList<bool> modified;
    // Row id of the row being edited, whose record lock is held while the state is Edit.
    qint64 editRow = 0;
    // Column and value for detail columns that have no declared data field. The buffer has no
    // place for them, yet a new record needs them to belong to its master.
    QList<std::pair<QByteArray, QVariant>> insertExtras;

    // -- helpers ------------------------------------------------------------------------

    [[noreturn]] void failWith(const QString &text) const
    {
        // Until open() has worked out the display path, the bare table name stands in for it.
        throw EngineError(text + tableLine(displayPath.isEmpty() ? q->m_tableName : displayPath));
    }

    void requireActive() const
    {
        if (q->m_state == State::Inactive)
            failWith(QStringLiteral("Cannot perform this operation on a closed table."));
    }

    void requireInactive() const
    {
        if (q->m_state != State::Inactive)
            failWith(QStringLiteral("Cannot perform this operation on an open table."));
    }

    void requireWritable() const
    {
        if (q->m_readOnly)
            failWith(QStringLiteral("Cannot modify a table opened read-only."));
    }

    bool editing() const { return q->m_state == State::Edit || q->m_state == State::Insert; }

    void setState(State state)
    {
        if (q->m_state == state)
            return;
        q->m_state = state;
        // A copy is walked, so that a handler may attach or detach data sources without upsetting
        // the loop.
        const QList<DataSource *> watching = sources;
        for (DataSource *source : watching) {
            if (source->onStateChange)
                source->onStateChange();
        }
    }

    [[noreturn]] void sqlFail() const
    {
        // The error code belongs to the connection and not to the statement, so this has to be
        // called before another SQLite call replaces it.
        conn->fail(sqlite3_extended_errcode(conn->handle()), displayPath);
    }

    // -- statements ---------------------------------------------------------------------

    sqlite3_stmt *acquire(const Segment &segment, quint64 &key)
    {
        // The segment's shape fills the low 32 bits and the number of columns read the high ones:
        // shape 5 with 3 columns gives 3 * 2^32 + 5. The number is enough to tell column lists
        // apart, because the projection only grows at its end until it is reset.
        key = quint64(segment.shape()) | quint64(projection.size()) << 32;
        // take() removes the statement from the pool, so that one in use cannot be handed out
        // twice.
        if (sqlite3_stmt *idle = pool.take(key))
            return idle;
        return conn->prepare(Internal::segmentSql(shape, projectionSql, segment), displayPath,
                             true);
    }

    void giveBack(sqlite3_stmt *stmt, quint64 key)
    {
        // The reset ends the read, and with it the statement's hold on the file. Old bindings stay
        // in place until bindSegment() overwrites them.
        sqlite3_reset(stmt);
        // Two statements of one key exist when findKey() probes while a live statement of the same
        // kind is running. The pool keeps the first one given back and the other is finalized.
        if (pool.contains(key))
            sqlite3_finalize(stmt);
        else
            pool.insert(key, stmt);
    }

    void bindSegment(sqlite3_stmt *stmt, const Segment &segment)
    {
        // Parameters are numbered from 1, filter values first and the segment's values after them:
        // with two detail columns and one key value the key is ?3. The SQL from segmentSql()
        // relies on this order.
        int index = 1;
        for (const QVariant &value : std::as_const(filterValues))
            Internal::bindValue(stmt, index++, value);
        for (const QVariant &value : segment.values)
            Internal::bindValue(stmt, index++, value);
    }

    // Does not touch `source`. A caller that leaves it Live must park the row, clear the source or
    // put another statement in place before a field is read.
    void dropStatement()
    {
        if (!statement)
            return;
        giveBack(statement, statementKey);
        statement = nullptr;
    }

    void clearPool()
    {
        for (sqlite3_stmt *stmt : std::as_const(pool))
            sqlite3_finalize(stmt);
        pool.clear();
    }

    void finalizeAll()
    {
        // The live statement goes back to the pool first, so that clearPool() finalizes it with
        // the others. Finalizing a null statement does nothing, which lets this run after a
        // half-finished open as well.
        dropStatement();
        clearPool();
        sqlite3_finalize(rowStatement);
        rowStatement = nullptr;
        sqlite3_finalize(countStatement);
        countStatement = nullptr;
    }

    // Lets go of the live statement, keeping the current row readable from a snapshot.
    void releaseStatement() override
    {
        releaseScheduled = false;
        if (!statement)
            return;
        // The row's columns are gone once the statement is reset, so its position and the values
        // it has read are copied out first.
        if (source == Source::Live) {
            parked = livePosition();
            for (int i = 0; i < statementColumns; ++i) {
                // Column 0 is the row id, then come the keys, then the projection: with two keys,
                // projection entry 0 is column 3.
                const int field = projection[i];
                cache[field] = Internal::readField(statement, 1 + int(shape.keys.size()) + i,
                                                   data[field]->def().type);
                // Marked as belonging to the current row, so reading these fields again needs no
                // query.
                cacheGeneration[field] = rowGeneration;
            }
            source = Source::Parked;
        }
        dropStatement();
        // The rest of the scan is given up. The next step() starts a new chain from the parked
        // key.
        chain.clear();
        chainNext = 0;
    }

    void scheduleRelease()
    {
        // One request is enough until it has been served, however many rows are visited in
        // between.
        if (releaseScheduled || !statement)
            return;
        releaseScheduled = true;
        IdleRelease::schedule(this);
    }

    // Valid only while `statement` stands on a row.
    RowPosition livePosition() const
    {
        RowPosition position;
        position.row = sqlite3_column_int64(statement, 0);
        for (int i = 0; i < shape.keys.size(); ++i)
            position.keys.append(Internal::columnValue(statement, 1 + i));
        return position;
    }

    RowPosition position() const { return source == Source::Live ? livePosition() : parked; }

    // Means something only when `source` is not None; callers check that first.
    qint64 currentRow() const
    {
        return source == Source::Live ? sqlite3_column_int64(statement, 0) : parked.row;
    }

    // Steps the chain to its next row; false when the chain is used up.
    bool stepChain()
    {
        // A detail table whose master has no row, or a null link field, shows no rows at all.
        if (!filterOpen)
            return false;
        // Moves on through the segments until one yields a row, so an empty segment in the middle
        // of a chain does not end the scan.
        for (;;) {
            if (!statement) {
                if (chainNext >= chain.size())
                    return false;
                const Segment &segment = chain[chainNext++];
                statement = acquire(segment, statementKey);
                // Fixed when the statement starts. Fields asked for later lengthen the projection
                // but are not among this statement's columns.
                statementColumns = int(projection.size());
                bindSegment(statement, segment);
            }
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                source = Source::Live;
                ++rowGeneration;
                return true;
            }
            // The code is read before dropStatement(), whose SQLite calls could replace it. On the
            // way out `source` may still be Live with no statement behind it, which step() repairs
            // with parkAt().
            const int error = sqlite3_extended_errcode(conn->handle());
            dropStatement();
            if (rc != SQLITE_DONE)
                conn->fail(error, displayPath);
        }
    }

    // Replaces the cursor by a new chain; the current row stays put if the chain is empty.
    bool startChain(Chain next, bool forward)
    {
        // Parks the current row, so when the new chain is empty that row stays readable and the
        // caller can leave the cursor where it was.
        releaseStatement();
        chain = std::move(next);
        chainNext = 0;
        chainForward = forward;
        return stepChain();
    }

    // Reads one row by row id; false if it no longer exists.
    bool readRow(qint64 row, RowPosition *position, QVariantList *values)
    {
        // An earlier read may have been cut short by an exception. A statement has to be reset
        // before it can be bound again.
        sqlite3_reset(rowStatement);
        sqlite3_bind_int64(rowStatement, 1, row);
        const int rc = sqlite3_step(rowStatement);
        if (rc != SQLITE_ROW) {
            sqlite3_reset(rowStatement);
            // SQLITE_DONE means that the row has been deleted, which is an ordinary answer; any
            // other code is an error and throws.
            if (rc != SQLITE_DONE)
                sqlFail();
            return false;
        }
        const int keyCount = int(shape.keys.size());
        if (position) {
            position->row = row;
            position->keys.clear();
            for (int i = 0; i < keyCount; ++i)
                position->keys.append(Internal::columnValue(rowStatement, 1 + i));
        }
        if (values) {
            values->clear();
            for (int i = 0; i < data.size(); ++i)
                values->append(
                    Internal::readField(rowStatement, 1 + keyCount + i, data[i]->def().type));
        }
        // Without this reset the row statement would stay a reader of the file and hold up
        // writers.
        sqlite3_reset(rowStatement);
        return true;
    }

    // Stays on `row` after its statement has moved past it.
    void parkAt(qint64 row)
    {
        QVariantList values;
        // The row may have been deleted by someone else since the scan passed it; the table is
        // then left without a current row.
        if (!readRow(row, &parked, &values)) {
            source = Source::None;
            return;
        }
        source = Source::Parked;
        for (int i = 0; i < data.size(); ++i) {
            cache[i] = values[i];
            cacheGeneration[i] = rowGeneration;
        }
    }

    void setEmpty()
    {
        // This still snapshots a live row, but the lines below discard that copy by clearing the
        // source and making the cache stale.
        releaseStatement();
        source = Source::None;
        ++rowGeneration;
        eof = bof = true;
    }

    // -- reading fields -----------------------------------------------------------------

    void want(int field)
    {
        if (projectionIndex[field] >= 0)
            return;
        // The field is added at the end, so the column numbers of a running statement stay right.
        // step() sees that the statement reads fewer columns than are now wanted and starts a new
        // one.
        projectionIndex[field] = int(projection.size());
        projection.append(field);
        projectionSql.append(columnSql[field]);
        // Statements of the old column list are not asked for again.
        clearPool();
    }

    QVariant cachedValue(int field)
    {
        // One read by row id fills every stale field, so reading ten uncached fields of a row
        // costs a single query. Entries that are already current keep the values the cursor saw.
        if (cacheGeneration[field] != rowGeneration) {
            QVariantList values;
            // A row deleted in the meantime reads as null in the fields not yet cached.
            if (!readRow(currentRow(), nullptr, &values))
                values = QVariantList(data.size());
            for (int i = 0; i < data.size(); ++i) {
                if (cacheGeneration[i] != rowGeneration) {
                    cache[i] = values[i];
                    cacheGeneration[i] = rowGeneration;
                }
            }
        }
        return cache[field];
    }

    QVariant value(const Field &field)
    {
        // Calculated fields come first, as they have no place in the buffer even while a record is
        // being edited.
        if (field.m_calculated)
            return calcValues.value(field.m_column);
        if (editing())
            return buffer[field.m_column];
        switch (source) {
        case Source::None:
            return QVariant();
        case Source::Live: {
            const int index = projectionIndex[field.m_column];
            // A field asked for after the statement started has an index at or beyond
            // statementColumns. With 2 columns running, a newly wanted third field gets index 2
            // and is read through the cache for this row.
            if (index >= 0 && index < statementColumns)
                return Internal::readField(statement, 1 + int(shape.keys.size()) + index,
                                           field.m_def.type);
            want(field.m_column);
            return cachedValue(field.m_column);
        }
        case Source::Parked:
            want(field.m_column);
            return cachedValue(field.m_column);
        }
        return QVariant();
    }

    // Calculated fields take a value only inside onCalcFields. Data fields need edit or insert
    // mode, and each value is converted to the field's type before it is stored, so one that
    // cannot be converted leaves the buffer as it was.
    void setValue(Field &field, const QVariant &newValue)
    {
        if (field.m_calculated) {
            if (!inCalc) {
                failWith(QStringLiteral("Field '%1' can only be set while fields are calculated.")
                             .arg(field.name()));
            }
            calcValues[field.m_column] = Internal::toFieldValue(field.m_def, newValue, displayPath);
            return;
        }
        requireActive();
        if (!editing())
            failWith(QStringLiteral("The table is not in edit or insert mode."));
        buffer[field.m_column] = Internal::toFieldValue(field.m_def, newValue, displayPath);
        // Set even when the new value equals the old one, so the column is written in either case.
        modified[field.m_column] = true;
        calculate();
        recordChanged(&field);
    }

    // -- events of a row ----------------------------------------------------------------

    void calculate()
    {
        if (calc.isEmpty())
            return;
        // Every run starts from nulls, so a calculated field the handler does not set never shows
        // the previous record's value.
        calcValues = QVariantList(calc.size());
        if (!q->onCalcFields || q->m_state == State::Inactive)
            return;
        // Without a record the calculated fields stay null and the handler is not called.
        if (!editing() && source == Source::None)
            return;
        inCalc = true;
        try {
            q->onCalcFields(*q);
        } catch (...) {
            // The flag has to go down on this path too, or calculated fields would stay writable
            // after a handler that throws.
            inCalc = false;
            throw;
        }
        inCalc = false;
    }

    template <typename Call> void tellListeners(Call call)
    {
        // Both lists are copied before they are walked, because a listener may add or remove
        // entries. One removed by another listener of the same source still gets the call under
        // way.
        const QList<DataSource *> watching = sources;
        for (DataSource *source : watching) {
            if (source->m_listeners.isEmpty())
                continue;
            const auto listeners = source->m_listeners;
            for (const auto &entry : listeners)
                call(entry.second);
        }
    }

    // A null `field` means that the whole record may have changed.
    void recordChanged(Field *field)
    {
        tellListeners([field](const DataSource::Listener &l) {
            if (l.recordChanged)
                l.recordChanged(field);
        });
    }

    void activeChanged()
    {
        tellListeners([](const DataSource::Listener &l) {
            if (l.activeChanged)
                l.activeChanged();
        });
    }

    // A detail that follows passes the call on through arrived(), so a chain of master, detail and
    // sub-detail is brought up to date from the top down.
    void notifyDetails()
    {
        const QList<DataSource *> watching = sources;
        for (DataSource *source : watching) {
            const QList<Table *> details = source->m_details;
            for (Table *detail : details)
                detail->d->followMaster();
        }
    }

    // The common end of a move. Calculated fields come first because listeners and details may
    // read them, and afterScroll runs once the details stand on their new rows. `scrolled` is
    // false when the table settles again after a post, delete or refresh.
    void arrived(bool scrolled)
    {
        calculate();
        recordChanged(nullptr);
        notifyDetails();
        if (scrolled && q->afterScroll)
            q->afterScroll(*q);
        scheduleRelease();
    }

    // -- master/detail ------------------------------------------------------------------

    void syncFilter()
    {
        filterValues.clear();
        filterOpen = true;
        if (!master)
            return;
        // A master that is being edited or inserted counts as having a row even if its file is
        // empty, because field reads then come from its buffer.
        Table *masterTable = master->dataSet();
        if (!masterTable || !masterTable->active() ||
            (!masterTable->d->editing() && masterTable->d->source == Source::None)) {
            filterOpen = false;
            return;
        }
        for (const QString &name : std::as_const(masterFields)) {
            Field *field = masterTable->findField(name);
            if (!field) {
                failWith(QStringLiteral("Master field '%1' not found in '%2'.")
                             .arg(name, masterTable->m_tableName));
            }
            const QVariant value = field->value();
            // A null link value closes the filter, since "= NULL" matches nothing in SQL. The
            // value is still appended to keep one entry per detail column.
            if (!value.isValid())
                filterOpen = false;
            filterValues.append(value);
        }
    }

    void followMaster()
    {
        // A detail that is itself being edited keeps its record and buffer when the master moves,
        // and a closed one has nothing to move.
        if (q->m_state != State::Browse)
            return;
        syncFilter();
        toFirst();
        arrived(true);
    }

    // -- positioning --------------------------------------------------------------------

    void toFirst()
    {
        // Standing on the first row already counts as bof. Callers report the move themselves
        // through arrived().
        if (startChain(Internal::wholeChain(true), true)) {
            bof = true;
            eof = false;
        } else {
            setEmpty();
        }
    }

    // Reads the order backwards and takes the first row found, so prior() can go on with the same
    // statement.
    void toLast()
    {
        if (startChain(Internal::wholeChain(false), false)) {
            eof = true;
            bof = false;
        } else {
            setEmpty();
        }
    }

    // Settles on the row at or after the position; the last row if none follows.
    void reposition(const RowPosition &at, bool inclusive)
    {
        // The master may have moved or changed since the last read, so the filter values are
        // fetched again before any segment is bound.
        syncFilter();
        // The key count differs when there was no earlier row to return to, as after an insert
        // into an empty table, or when the position belongs to another order. The first row is
        // taken then.
        if (at.keys.size() != shape.keys.size()) {
            toFirst();
        } else if (startChain(Internal::chainAfter(at, inclusive), true)) {
            eof = bof = false;
        } else {
            toLast();
            // toLast() has set eof, but settling here is no end of a scan. Both flags end up true
            // only if the table is empty; after deleting the last of five rows the fourth is
            // current and eof is false.
            eof = bof = source == Source::None;
        }
        arrived(false);
    }

    // The key is read afresh, because a post may have changed it and moved the row elsewhere in
    // the order. If the row is gone, the old position decides.
    void repositionOnRow(qint64 row, const RowPosition &fallback)
    {
        RowPosition at;
        if (readRow(row, &at, nullptr))
            reposition(at, true);
        else
            reposition(fallback, true);
    }

    // Posts or keeps the edit before the cursor moves; an abandoned post stops the move.
    void checkBrowseMode()
    {
        // The edit is posted with quietAbort false, so an Abort thrown by beforePost travels
        // through the caller and the cursor stays where it is.
        if (editing())
            post(false);
    }

    void next() { step(true); }
    void prior() { step(false); }

    // One row on in cursor order: the live statement goes on when it runs that way,
    // otherwise a new chain starts from the current row's key.
    void step(bool forward)
    {
        requireActive();
        checkBrowseMode();
        // The flag for the direction of travel; the opposite one is cleared once a row is reached.
        bool &end = forward ? eof : bof;
        if (source == Source::None) {
            end = true;
            return;
        }
        // Already at this end, as right after last() or a next() that found nothing, so no query
        // is made.
        if (end)
            return;
        bool moved = false;
        // The running statement is reused only if it goes the same way and reads every column
        // wanted so far. A parked row, a change of direction or a newly read field leads to a new
        // chain.
        if (source == Source::Live && chainForward == forward &&
            statementColumns == projection.size()) {
            // Noted beforehand, since stepping past the end resets the statement and its row id
            // can no longer be read.
            const qint64 row = sqlite3_column_int64(statement, 0);
            try {
                moved = stepChain();
            } catch (...) {
                parkAt(row);
                throw;
            }
            // The scan is used up: the last row becomes current again, so its fields stay readable
            // while eof or bof is true.
            if (!moved)
                parkAt(row);
        } else {
            // The position is taken before startChain() lets the statement go, and the current row
            // itself is left out of the new chain.
            moved = forward ? startChain(Internal::chainAfter(position(), false), true)
                            : startChain(Internal::chainBefore(position()), false);
        }
        // The current row has not changed, so no event is raised and only the flag tells the
        // caller. A loop that runs until eof ends here.
        if (!moved) {
            end = true;
            scheduleRelease();
            return;
        }
        (forward ? bof : eof) = false;
        arrived(true);
    }

    QVariant keyValue(int key, const QVariant &given) const
    {
        const int field = keyField[key];
        // A key column without a declared data field has no type to convert to, so the value is
        // bound as given.
        if (field < 0)
            return given;
        return Internal::toFieldValue(data[field]->def(), given, displayPath);
    }

    bool findKey(const QVariantList &values)
    {
        requireActive();
        checkBrowseMode();
        // Fewer values than key columns are allowed and match on the leading columns; more cannot
        // be matched.
        if (values.size() > shape.keys.size()) {
            failWith(QStringLiteral("findKey was given %1 values for an index of %2 fields.")
                         .arg(values.size())
                         .arg(shape.keys.size()));
        }
        QVariantList prefix;
        for (int i = 0; i < values.size(); ++i)
            prefix.append(keyValue(i, values[i]));
        if (!filterOpen)
            return false;
        Chain found = Internal::chainFromPrefix(prefix);
        quint64 key = 0;
        // The search runs in a statement of its own beside the live one, so a key that is not
        // found leaves the cursor on its row.
        sqlite3_stmt *probe = acquire(found.first(), key);
        bindSegment(probe, found.first());
        const int rc = sqlite3_step(probe);
        if (rc != SQLITE_ROW) {
            const int error = sqlite3_extended_errcode(conn->handle());
            giveBack(probe, key);
            if (rc != SQLITE_DONE)
                conn->fail(error, displayPath);
            return false;
        }
        // Only now is the old scan given up. The probe becomes the live statement, so the row
        // found is not read a second time.
        dropStatement();
        statement = probe;
        statementKey = key;
        statementColumns = int(projection.size());
        chain = std::move(found);
        // Segment 0 is the probe itself, already running; next() goes on from there and then
        // through the remaining segments.
        chainNext = 1;
        chainForward = true;
        source = Source::Live;
        ++rowGeneration;
        eof = bof = false;
        arrived(true);
        return true;
    }

    // Finds the first row in cursor order whose field equals the value, searching from the start
    // of the table and not from the current row. The current row is kept when nothing matches.
    bool locate(const QString &fieldName, const QVariant &wanted)
    {
        requireActive();
        checkBrowseMode();
        Field &field = q->fieldByName(fieldName);
        if (field.m_calculated)
            failWith(QStringLiteral("Cannot locate on calculated field '%1'.").arg(field.name()));
        if (!filterOpen)
            return false;
        const QVariant value = Internal::toFieldValue(field.m_def, wanted, displayPath);
        // "WHERE 1" is always true and lets each condition be added with a leading AND.
        QByteArray sql = "SELECT rowid FROM " + shape.from + " WHERE 1";
        int index = 1;
        for (const QByteArray &column : std::as_const(shape.filter))
            sql += " AND " + column + " = ?" + QByteArray::number(index++);
        // IS and not "=", so that a null value finds rows whose field is null.
        sql += " AND " + columnSql[field.m_column] + " IS ?" + QByteArray::number(index);
        sql += " ORDER BY ";
        for (const QByteArray &key : std::as_const(shape.keys))
            sql += key + ", ";
        // The row id settles ties between rows with equal keys, and the keys themselves come from
        // the index in use.
        sql += "rowid LIMIT 1";
        OneShot query(conn->prepare(sql, displayPath, false));
        index = 1;
        for (const QVariant &filterValue : std::as_const(filterValues))
            Internal::bindValue(query.get(), index++, filterValue);
        Internal::bindValue(query.get(), index, value);
        const int rc = sqlite3_step(query.get());
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            sqlFail();
        const qint64 row = sqlite3_column_int64(query.get(), 0);
        RowPosition at;
        // The row can vanish between the search and this read, which counts as not found.
        if (!readRow(row, &at, nullptr))
            return false;
        if (!startChain(Internal::chainAfter(at, true), true))
            return false;
        eof = bof = false;
        arrived(true);
        return true;
    }

    // -- editing ------------------------------------------------------------------------

    void lockRow(qint64 row)
    {
        if (!lock->acquire(row, q->m_lockWait))
            failWith(QStringLiteral("Record locked by another user."));
    }

    void edit()
    {
        requireActive();
        if (editing())
            return;
        requireWritable();
        // A table without rows has nothing to edit, so a new record is begun.
        if (source == Source::None) {
            insert();
            return;
        }
        const qint64 row = currentRow();
        // The lock comes before the read, so the buffer holds the record as it is once nobody else
        // can be editing it, and not what the cursor saw earlier.
        lockRow(row);
        QVariantList values;
        bool exists = false;
        try {
            exists = readRow(row, nullptr, &values);
        } catch (...) {
            // No edit has begun, so the lock must not stay behind.
            lock->release(row);
            throw;
        }
        if (!exists) {
            lock->release(row);
            failWith(QStringLiteral("The record has been deleted by another user."));
        }
        buffer = values;
        modified = QList<bool>(data.size(), false);
        editRow = row;
        // The state changes before calculate() and the listeners run, because value() reads the
        // buffer only while the state is Edit or Insert.
        setState(State::Edit);
        calculate();
        recordChanged(nullptr);
    }

    void insert()
    {
        requireActive();
        requireWritable();
        // A pending edit or insert is posted first, as the buffer is about to be replaced.
        checkBrowseMode();
        buffer = QVariantList(data.size());
        modified = QList<bool>(data.size(), false);
        insertExtras.clear();
        // The new record takes its link values from the master as it stands now, not from the last
        // scan.
        syncFilter();
        for (int i = 0; i < filterValues.size(); ++i) {
            const int field = filterField[i];
            if (field >= 0) {
                buffer[field] =
                    Internal::toFieldValue(data[field]->def(), filterValues[i], displayPath);
                modified[field] = true;
            } else {
                // The table declares no data field for this column, so the value skips the buffer
                // and goes straight to writeInsert().
                insertExtras.append({shape.filter[i], filterValues[i]});
            }
        }
        setState(State::Insert);
        calculate();
        recordChanged(nullptr);
        // Details now follow the new record's buffer. While its key is still null their filter is
        // closed and they show no rows.
        notifyDetails();
    }

    void checkRequired() const
    {
        for (const Field *field : data) {
            // Autoincrement fields are exempt, because writeInsert() numbers an empty one itself.
            if (field->def().required && field->def().type != FieldType::AutoInc &&
                !buffer[field->m_column].isValid()) {
                failWith(QStringLiteral("Field '%1' must have a value.").arg(field->name()));
            }
        }
    }

    qint64 writeInsert()
    {
        QByteArray columns;
        QByteArray values;
        QVariantList bound;
        const auto add = [&](const QByteArray &column, const QByteArray &value) {
            columns += (columns.isEmpty() ? "" : ", ") + column;
            values += (values.isEmpty() ? "" : ", ") + value;
        };
        // Null fields are left out of the statement, so the file's own column default applies to
        // them.
        for (const Field *field : std::as_const(data)) {
            const QVariant &value = buffer[field->m_column];
            const QByteArray &column = columnSql[field->m_column];
            if (value.isValid()) {
                bound.append(value);
                // The value has just been appended, so the size of the list is its parameter
                // number: the first one is ?1.
                add(column, "?" + QByteArray::number(bound.size()));
            } else if (field->def().type == FieldType::AutoInc) {
                // The number is worked out inside the INSERT itself: a largest value of 41 gives
                // 42, and an empty table gives 1 by way of coalesce().
                add(column,
                    "(SELECT coalesce(max(" + column + "), 0) + 1 FROM " + shape.from + ")");
            }
        }
        for (const auto &[column, value] : std::as_const(insertExtras)) {
            bound.append(value);
            add(column, "?" + QByteArray::number(bound.size()));
        }
        // SQL does not accept an empty column list, so a record with nothing set needs this form.
        const QByteArray sql = columns.isEmpty() ? "INSERT INTO " + shape.from + " DEFAULT VALUES"
                                                 : "INSERT INTO " + shape.from + " (" + columns +
                                                       ") VALUES (" + values + ")";
        OneShot statement(conn->prepare(sql, displayPath, false));
        for (int i = 0; i < bound.size(); ++i)
            Internal::bindValue(statement.get(), i + 1, bound[i]);
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            sqlFail();
        // Read right after the insert, since the next insert on this connection replaces it.
        return sqlite3_last_insert_rowid(conn->handle());
    }

    void writeUpdate()
    {
        QByteArray assignments;
        QVariantList bound;
        for (int i = 0; i < data.size(); ++i) {
            // Columns the user did not set are left out of the statement and keep what the file
            // holds.
            if (!modified[i])
                continue;
            bound.append(buffer[i]);
            assignments += (assignments.isEmpty() ? "" : ", ") + columnSql[i] + " = ?" +
                           QByteArray::number(bound.size());
        }
        if (bound.isEmpty())
            return;
        // The row id takes the parameter after the last value: with two changed fields it is ?3.
        const QByteArray sql = "UPDATE " + shape.from + " SET " + assignments + " WHERE rowid = ?" +
                               QByteArray::number(bound.size() + 1);
        OneShot statement(conn->prepare(sql, displayPath, false));
        for (int i = 0; i < bound.size(); ++i)
            Internal::bindValue(statement.get(), i + 1, bound[i]);
        sqlite3_bind_int64(statement.get(), int(bound.size()) + 1, editRow);
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            sqlFail();
        // The statement succeeds even if no row has this id, so the number of changed rows shows
        // whether the record still exists.
        if (sqlite3_changes(conn->handle()) == 0)
            failWith(QStringLiteral("The record has been deleted by another user."));
    }

    // Writes the buffer and settles on the written row. If a check or the write throws, the state,
    // the buffer and an edit's lock are kept, so the record can be corrected and posted again or
    // cancelled.
    void post(bool quietAbort)
    {
        requireActive();
        if (!editing())
            return;
        // Lets listeners hand over values they still hold, before beforePost and the
        // required-field check look at the buffer.
        tellListeners([](const DataSource::Listener &l) {
            if (l.updateData)
                l.updateData();
        });
        if (q->beforePost) {
            try {
                q->beforePost(*q);
            } catch (const Abort &) {
                // An Abort stops the post either way and the record stays in edit. Table::post()
                // asks for silence; a move that posts on the way needs the exception to stop
                // itself.
                if (quietAbort)
                    return;
                throw;
            }
        }
        checkRequired();
        // No reader of ours stays inside a statement across a write to its file.
        Connection::releaseStatements(this);
        releaseStatement();
        // The row is parked by now, so its position can still be read. It serves as the place to
        // return to if the written row cannot be found again.
        const RowPosition before = source == Source::None ? RowPosition{} : position();
        qint64 row = 0;
        if (q->m_state == State::Insert) {
            row = writeInsert();
        } else {
            writeUpdate();
            row = editRow;
            if (conn->inTransaction()) {
                RecordLock *held = lock.get();
                // Inside a transaction other users do not see the change until it ends, so the
                // record stays locked until then. The callback holds a bare pointer to the lock,
                // which is why close() calls forgetReleases() before destroying it.
                conn->releaseAtEnd(this, [held, row] { held->release(row); });
            } else {
                lock->release(editRow);
            }
        }
        buffer.clear();
        insertExtras.clear();
        // Back to Browse before repositioning, so that calculated fields, listeners and details
        // read the row from the file and not the emptied buffer.
        setState(State::Browse);
        // A new or re-keyed record appears at its place in the order, which may be far from where
        // the edit began.
        repositionOnRow(row, before);
        if (q->afterPost)
            q->afterPost(*q);
    }

    // The cursor did not move when the edit or insert began, so dropping the buffer is enough to
    // make the earlier row current again.
    void cancel()
    {
        requireActive();
        if (!editing())
            return;
        // A new record has no row yet and so no lock to release.
        if (q->m_state == State::Edit)
            lock->release(editRow);
        buffer.clear();
        insertExtras.clear();
        setState(State::Browse);
        if (source == Source::None) {
            eof = bof = true;
        }
        calculate();
        recordChanged(nullptr);
        // Details may have followed the buffer of a new record, so they are brought back to the
        // current row.
        notifyDetails();
        if (q->afterCancel)
            q->afterCancel(*q);
    }

    void deleteRecord()
    {
        requireActive();
        requireWritable();
        // A record that was never written is simply dropped.
        if (q->m_state == State::Insert) {
            cancel();
            return;
        }
        if (source == Source::None)
            failWith(QStringLiteral("Cannot delete from an empty table."));
        // An edit already holds the lock on its row; otherwise it is taken here for the length of
        // the delete.
        const bool held = q->m_state == State::Edit;
        const qint64 row = held ? editRow : currentRow();
        if (!held)
            lockRow(row);
        const RowPosition at = position();
        try {
            Connection::releaseStatements(this);
            releaseStatement();
            OneShot statement(conn->prepare("DELETE FROM " + shape.from + " WHERE rowid = ?1",
                                            displayPath, false));
            sqlite3_bind_int64(statement.get(), 1, row);
            if (sqlite3_step(statement.get()) != SQLITE_DONE)
                sqlFail();
        } catch (...) {
            // A lock that belongs to an edit is kept, because the record is still in edit after
            // the failure.
            if (!held)
                lock->release(row);
            throw;
        }
        lock->release(row);
        buffer.clear();
        setState(State::Browse);
        // The deleted row's key is the starting point and is not included: the next row becomes
        // current, or the last one if none follows.
        reposition(at, false);
    }

    void refresh()
    {
        requireActive();
        checkBrowseMode();
        // Rows may have been added by someone else since, so an empty table is read again from the
        // start.
        if (source == Source::None) {
            syncFilter();
            toFirst();
            arrived(false);
            return;
        }
        const RowPosition at = position();
        releaseStatement();
        // The row is looked up by its id, so it is found even if its key has changed. If it was
        // deleted, the row after its old key is taken.
        repositionOnRow(at.row, at);
    }

    // Counts the rows in the file that pass the master filter; a new record is not included until
    // it is posted.
    int recordCount()
    {
        requireActive();
        if (!filterOpen)
            return 0;
        if (!countStatement) {
            QByteArray sql = "SELECT count(*) FROM " + shape.from + " WHERE 1";
            int index = 1;
            for (const QByteArray &column : std::as_const(shape.filter))
                sql += " AND " + column + " = ?" + QByteArray::number(index++);
            countStatement = conn->prepare(sql, displayPath, true);
        }
        for (int i = 0; i < filterValues.size(); ++i)
            Internal::bindValue(countStatement, i + 1, filterValues[i]);
        const int rc = sqlite3_step(countStatement);
        const int count = rc == SQLITE_ROW ? sqlite3_column_int(countStatement, 0) : 0;
        // Resetting before the error check leaves no open read behind on either path.
        sqlite3_reset(countStatement);
        if (rc != SQLITE_ROW)
            sqlFail();
        return count;
    }

    // -- opening and closing ------------------------------------------------------------

    struct ColumnInfo
    {
        QString name;
        QString type;
        int primaryOrder = 0;
    };

    // Matches the name without regard to case and returns it as the file spells it. The schema
    // name is put into the text in quotes, as SQL parameters can stand only for values.
    QString findTableName(const QString &stem)
    {
        OneShot query(conn->prepare("SELECT name FROM " + Internal::quoted(schema) +
                                        ".sqlite_schema WHERE type = 'table' AND name = ?1 "
                                        "COLLATE NOCASE",
                                    displayPath, false));
        const QByteArray name = stem.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_text(query.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(query.get()) != SQLITE_ROW)
            failWith(QStringLiteral("The table file holds no table named '%1'.").arg(stem));
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(query.get(), 0)));
    }

    QList<ColumnInfo> columnsOf(const QString &table)
    {
        OneShot query(conn->prepare("SELECT name, type, pk FROM pragma_table_info(?1, ?2)",
                                    displayPath, false));
        const QByteArray tableUtf8 = table.toUtf8();
        const QByteArray schemaUtf8 = schema.toUtf8();
        sqlite3_bind_text(query.get(), 1, tableUtf8.constData(), int(tableUtf8.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(query.get(), 2, schemaUtf8.constData(), int(schemaUtf8.size()),
                          SQLITE_TRANSIENT);
        QList<ColumnInfo> columns;
        while (sqlite3_step(query.get()) == SQLITE_ROW) {
            ColumnInfo info;
            info.name = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(query.get(), 0)));
            info.type = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(query.get(), 1)));
            // 0 for a column outside the primary key, else its place in the key counted from 1.
            info.primaryOrder = sqlite3_column_int(query.get(), 2);
            columns.append(info);
        }
        return columns;
    }

    // Columns of the named index in key order. The index name is matched regardless of case, and
    // an unknown one is an error.
    QStringList indexColumns(const QString &table, const QString &wanted)
    {
        OneShot list(
            conn->prepare("SELECT name FROM pragma_index_list(?1, ?2)", displayPath, false));
        const QByteArray tableUtf8 = table.toUtf8();
        const QByteArray schemaUtf8 = schema.toUtf8();
        sqlite3_bind_text(list.get(), 1, tableUtf8.constData(), int(tableUtf8.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(list.get(), 2, schemaUtf8.constData(), int(schemaUtf8.size()),
                          SQLITE_TRANSIENT);
        QString index;
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 0)));
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
                index = name;
                break;
            }
        }
        if (index.isEmpty())
            failWith(QStringLiteral("Index '%1' not found.").arg(wanted));
        OneShot info(conn->prepare("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno",
                                   displayPath, false));
        const QByteArray indexUtf8 = index.toUtf8();
        sqlite3_bind_text(info.get(), 1, indexUtf8.constData(), int(indexUtf8.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(info.get(), 2, schemaUtf8.constData(), int(schemaUtf8.size()),
                          SQLITE_TRANSIENT);
        QStringList names;
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            // SQLite gives no name for an indexed expression, and without a column there is
            // nothing to order by or compare with.
            if (sqlite3_column_type(info.get(), 0) == SQLITE_NULL)
                failWith(QStringLiteral("Index '%1' is built on an expression.").arg(index));
            names.append(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0))));
        }
        return names;
    }

    // Whether a column of this affinity can hold the field type. Dates are kept as text, whole
    // numbers may also lie in NUMERIC columns, and byte fields accept any column.
    static bool compatible(FieldType type, const QByteArray &affinity)
    {
        switch (type) {
        case FieldType::Text:
        case FieldType::Memo:
        case FieldType::Date:
            return affinity == "TEXT";
        case FieldType::Int32:
        case FieldType::Int16:
        case FieldType::Logical:
        case FieldType::AutoInc:
            return affinity == "INTEGER" || affinity == "NUMERIC";
        case FieldType::Money:
        case FieldType::Float:
            return affinity == "REAL" || affinity == "NUMERIC" || affinity == "INTEGER";
        case FieldType::Bytes:
        case FieldType::Blob:
            return true;
        }
        return false;
    }

    // Column names of the file for the given names, as the file spells them.
    QList<QByteArray> resolveColumns(const QList<ColumnInfo> &columns, const QStringList &names,
                                     QList<int> *fields)
    {
        QList<QByteArray> resolved;
        for (const QString &name : names) {
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo &c) {
                return c.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            // A missing column is an error here, before any SQL is built with it.
            if (it == columns.end())
                failWith(QStringLiteral("Field '%1' not found.").arg(name));
            resolved.append(Internal::quoted(it->name));
            if (fields) {
                Field *field = q->findField(name);
                // -1 marks a column without a declared data field; its values are then used
                // without conversion.
                fields->append(field && !field->m_calculated ? field->m_column : -1);
            }
        }
        return resolved;
    }

    void bindKeys(const QList<ColumnInfo> &columns, const QString &table)
    {
        QStringList names;
        // A field list wins over a named index, and the primary key is used when neither is set. A
        // table without a primary key ends up with no key columns.
        if (!indexFieldNames.isEmpty()) {
            names = splitFieldList(indexFieldNames);
        } else if (!indexName.isEmpty()) {
            names = indexColumns(table, indexName);
        } else {
            QList<ColumnInfo> primary;
            for (const ColumnInfo &column : columns) {
                if (column.primaryOrder > 0)
                    primary.append(column);
            }
            // The columns arrive in table order, which need not be key order: for PRIMARY KEY (B,
            // A) column B has place 1 and A place 2.
            std::sort(primary.begin(), primary.end(), [](const ColumnInfo &a, const ColumnInfo &b) {
                return a.primaryOrder < b.primaryOrder;
            });
            for (const ColumnInfo &column : primary)
                names.append(column.name);
        }
        keyField.clear();
        shape.keys = resolveColumns(columns, names, &keyField);
    }

    void bindFilter(const QList<ColumnInfo> &columns)
    {
        filterField.clear();
        shape.filter.clear();
        if (!master)
            return;
        // Master and detail fields are paired by position, so the lists must be of equal length
        // and not empty.
        if (masterFields.size() != detailFields.size() || masterFields.isEmpty()) {
            failWith(QStringLiteral("The master fields '%1' do not match the detail fields '%2'.")
                         .arg(masterFields.join(u';'), detailFields.join(u';')));
        }
        shape.filter = resolveColumns(columns, detailFields, &filterField);
    }

    void prepareRowStatement()
    {
        // readRow() relies on this layout: row id, keys, then all data fields. With two keys the
        // first data field is column 3.
        QByteArray sql = "SELECT rowid";
        for (const QByteArray &key : std::as_const(shape.keys))
            sql += ", " + key;
        for (const QByteArray &column : std::as_const(columnSql))
            sql += ", " + column;
        sql += " FROM " + shape.from + " WHERE rowid = ?1";
        sqlite3_finalize(rowStatement);
        rowStatement = conn->prepare(sql, displayPath, true);
    }

    Connection &connect()
    {
        // The name is tried as a database alias first and taken as a folder if no database has it.
        // A database that is still closed is opened on demand.
        if (Database *db = Database::findByAlias(q->m_databaseName)) {
            if (!db->connected())
                db->open();
            database = db;
            // Registered so that the database can close its tables before its connection goes
            // away.
            db->m_tables.append(q);
            return db->connection();
        }
        folderConnection = Connection::forFolder(q->m_databaseName);
        return *folderConnection;
    }

    // The connection goes last, so statements must already be finalized and the file detached. A
    // folder connection is shared, and only this table's hold on it is dropped.
    void disconnect()
    {
        if (database)
            database->m_tables.removeAll(q);
        database = nullptr;
        folderConnection.reset();
        conn = nullptr;
    }

    void open()
    {
        if (q->m_state != State::Inactive)
            return;
        // Cleared so that a failure before the new path is known does not name the file of an
        // earlier open.
        displayPath.clear();
        if (q->m_tableName.isEmpty())
            failWith(QStringLiteral("No table file name is set for '%1'.").arg(q->m_name));
        conn = &connect();
        try {
            displayPath = displayFile(conn->folderText(), q->m_tableName);
            const QString nativeFile = nativePath(displayPath);
            const QFileInfo info(nativeFile);
            if (!info.exists())
                failWith(QStringLiteral("The table file does not exist."));
            if (!info.isFile())
                failWith(QStringLiteral("Cannot open the table file."));
            schema = conn->attach(nativeFile, displayPath);
            // The two levels undo exactly what was done: a failed bind finalizes statements and
            // detaches the file, and any failure after connecting also disconnects.
            try {
                bind(nativeFile);
            } catch (...) {
                finalizeAll();
                conn->detach(schema);
                throw;
            }
        } catch (...) {
            disconnect();
            throw;
        }
        // Joins the holders only after binding has succeeded, so a failed open leaves nothing
        // registered.
        Connection::addHolder(this);
        source = Source::None;
        eof = bof = true;
        // The state has to be Browse before the first read: calculate() does nothing on a closed
        // table, and details look at whether their master is active.
        setState(State::Browse);
        syncFilter();
        toFirst();
        // Listeners hear that the table is open before they are told of its first record.
        activeChanged();
        arrived(true);
    }

    void bind(const QString &nativeFile)
    {
        // The table inside the file carries the file's base name: "cli.DB" must hold a table
        // "cli", in any case.
        const QString table = findTableName(QFileInfo(q->m_tableName).completeBaseName());
        const QList<ColumnInfo> columns = columnsOf(table);
        shape.from = Internal::quoted(schema) + '.' + Internal::quoted(table);
        columnSql.clear();
        for (Field *field : std::as_const(data)) {
            // Each declared data field needs a column of a fitting type. Columns that are not
            // declared are ignored.
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo &c) {
                return c.name.compare(field->name(), Qt::CaseInsensitive) == 0;
            });
            if (it == columns.end())
                failWith(QStringLiteral("Field '%1' not found.").arg(field->name()));
            const QByteArray affinity = Internal::affinityOf(it->type);
            if (!compatible(field->def().type, affinity)) {
                failWith(QStringLiteral("Field '%1' has the wrong type in the table file "
                                        "(%2, expected %3).")
                             .arg(field->name(), it->type,
                                  QString::fromLatin1(Internal::storageType(field->def().type))));
            }
            // Exactly one entry per data field in declaration order, so m_column can index this
            // list.
            columnSql.append(Internal::quoted(it->name));
        }
        bindKeys(columns, table);
        bindFilter(columns);
        resetProjection();
        prepareRowStatement();
        // The lock file lies beside the table file: "cli.DB" gets "cli.DB.lck".
        lock = std::make_unique<RecordLock>(nativeFile + QStringLiteral(".lck"), displayPath);
    }

    void resetProjection()
    {
        clearPool();
        projection.clear();
        projectionSql.clear();
        projectionIndex = QList<int>(data.size(), -1);
        cache = QVariantList(data.size());
        // Generation 0 marks every entry as stale, since rowGeneration starts at 1.
        cacheGeneration = QList<quint32>(data.size(), 0);
        calcValues = QVariantList(calc.size());
    }

    // A pending edit is discarded, not posted. Destructors pass `events` as false, so that no
    // handler runs while the object is going away.
    void close(bool events)
    {
        if (q->m_state == State::Inactive)
            return;
        if (q->m_state == State::Edit)
            lock->release(editRow);
        // Releases waiting for the end of a transaction point to the lock, so they are dropped
        // before it is destroyed.
        conn->forgetReleases(this);
        lock.reset();
        // Statements on the file have to be gone before it is detached, as SQLite refuses to
        // detach a database that is still being read.
        finalizeAll();
        IdleRelease::forget(this);
        releaseScheduled = false;
        Connection::removeHolder(this);
        conn->detach(schema);
        disconnect();
        source = Source::None;
        buffer.clear();
        insertExtras.clear();
        eof = bof = true;
        if (events) {
            setState(State::Inactive);
            activeChanged();
            // Details look at the master again, find it inactive and become empty.
            notifyDetails();
        } else {
            q->m_state = State::Inactive;
        }
    }

    // Re-reads the order after the index changed, staying on the current row.
    void reorder()
    {
        // While the table is closed the setters only store their values; open() binds them.
        if (q->m_state == State::Inactive)
            return;
        checkBrowseMode();
        // The row id does not depend on the index, so it finds the row again under the new order.
        const qint64 row = source == Source::None ? 0 : currentRow();
        const bool hadRow = source != Source::None;
        releaseStatement();
        const QString table = findTableName(QFileInfo(q->m_tableName).completeBaseName());
        const QList<ColumnInfo> columns = columnsOf(table);
        bindKeys(columns, table);
        bindFilter(columns);
        // Pooled statements still sort and filter by the old columns.
        clearPool();
        prepareRowStatement();
        sqlite3_finalize(countStatement);
        countStatement = nullptr;
        tellListeners([](const DataSource::Listener &l) {
            if (l.layoutChanged)
                l.layoutChanged();
        });
        RowPosition at;
        // The row statement has just been prepared with the new keys, so this reads the row's
        // position in the new order.
        if (hadRow && readRow(row, &at, nullptr)) {
            reposition(at, true);
        } else {
            syncFilter();
            toFirst();
            arrived(true);
        }
    }
};

// ---------------------------------------------------------------------------------------
// Database

Database::Database(QString componentName) : m_name(std::move(componentName)) {}

Database::~Database()
{
    // A copy, because closing a table takes it out of m_tables.
    const QList<Table *> tables = m_tables;
    for (Table *table : tables)
        table->d->close(false);
    // The tables have detached their files by now, which they need the connection for.
    m_connection.reset();
    auto &registry = aliasRegistry();
    const QString key = m_alias.toLower();
    // Another Database may have taken the same alias since; its entry is left alone.
    if (registry.value(key) == this)
        registry.remove(key);
}

// Of two databases with the same alias the last to set it is the one found. An empty alias only
// removes the old entry.
void Database::setDatabaseName(const QString &alias)
{
    auto &registry = aliasRegistry();
    const QString old = m_alias.toLower();
    if (registry.value(old) == this)
        registry.remove(old);
    m_alias = alias;
    if (!alias.isEmpty())
        registry.insert(alias.toLower(), this);
}

QString Database::folder() const
{
    for (const QString &param : m_params) {
        // The key is matched regardless of case and the value trimmed: "PATH= e:\data" gives
        // "e:\data". The first such parameter counts.
        if (param.startsWith(QLatin1String("path="), Qt::CaseInsensitive))
            return param.mid(5).trimmed();
    }
    return QString();
}

void Database::open()
{
    if (m_connection)
        return;
    const QString folderText = folder();
    const QString label = m_alias.isEmpty() ? m_name : m_alias;
    if (folderText.isEmpty())
        throw EngineError(QStringLiteral("Database '%1' has no path parameter.").arg(label));
    const QString native = nativePath(folderText);
    if (!QFileInfo(native).isDir()) {
        throw EngineError(
            QStringLiteral("The folder %1 does not exist.\nDatabase: %2").arg(folderText, label));
    }
    m_connection = std::make_unique<Internal::Connection>(folderText, native, true);
}

void Database::close()
{
    // A copy, as closing a table removes it from m_tables. Unlike in the destructor, the tables
    // raise their events here.
    const QList<Table *> tables = m_tables;
    for (Table *table : tables)
        table->close();
    m_tables.clear();
    m_connection.reset();
}

bool Database::connected() const
{
    return m_connection != nullptr;
}

// Transactions do not nest, and a closed database is not opened on demand for one.
void Database::startTransaction()
{
    const QString label = m_alias.isEmpty() ? m_name : m_alias;
    if (!m_connection)
        throw EngineError(QStringLiteral("Database '%1' is not connected.").arg(label));
    if (m_connection->inTransaction()) {
        throw EngineError(
            QStringLiteral("A transaction is already active on database '%1'.").arg(label));
    }
    m_connection->begin();
}

void Database::commit()
{
    if (!inTransaction()) {
        throw EngineError(QStringLiteral("No transaction is active on database '%1'.")
                              .arg(m_alias.isEmpty() ? m_name : m_alias));
    }
    m_connection->commit();
}

void Database::rollback()
{
    if (!inTransaction()) {
        throw EngineError(QStringLiteral("No transaction is active on database '%1'.")
                              .arg(m_alias.isEmpty() ? m_name : m_alias));
    }
    m_connection->rollback();
}

bool Database::inTransaction() const
{
    return m_connection && m_connection->inTransaction();
}

// Returns null for an empty or unknown alias, which lets Impl::connect() go on to treat the name
// as a folder.
Database *Database::findByAlias(const QString &alias)
{
    if (alias.isEmpty())
        return nullptr;
    return aliasRegistry().value(alias.toLower());
}

Internal::Connection &Database::connection()
{
    if (!m_connection)
        open();
    return *m_connection;
}

// ---------------------------------------------------------------------------------------
// Field

Field::Field(Table *table, FieldDef def, bool calculated)
    : m_table(table), m_def(std::move(def)), m_calculated(calculated)
{
}

QString Field::componentName() const
{
    QString name = m_table->name();
    // Only letters, digits and underscores are taken over: field "Post Code" of table "Cli" gives
    // "CliPostCode".
    for (const QChar c : m_def.name) {
        if (c.isLetterOrNumber() || c == u'_')
            name += c;
    }
    return name;
}

// Null is an invalid QVariant, the same test checkRequired() and writeInsert() use.
bool Field::isNull() const
{
    return !value().isValid();
}

QVariant Field::value() const
{
    return m_table->d->value(*this);
}

QString Field::asString() const
{
    return Internal::valueAsString(value());
}

qint32 Field::asInteger() const
{
    return Internal::valueAsInteger(value());
}

double Field::asFloat() const
{
    return Internal::valueAsFloat(value());
}

bool Field::asBoolean() const
{
    return Internal::valueAsBoolean(value());
}

QDate Field::asDate() const
{
    return Internal::valueAsDate(value());
}

QByteArray Field::asBytes() const
{
    return Internal::valueAsBytes(value());
}

void Field::setValue(const QVariant &value)
{
    m_table->d->setValue(*this, value);
}

void Field::clear()
{
    setValue(QVariant());
}

// ---------------------------------------------------------------------------------------
// DataSource

DataSource::~DataSource()
{
    // The table and the details hold bare pointers to this object, so both sides are unhooked
    // before it goes away.
    setDataSet(nullptr);
    const QList<Table *> details = m_details;
    for (Table *detail : details)
        detail->d->master = nullptr;
}

int DataSource::addListener(Listener listener)
{
    // Numbers only rise, so the id of a removed listener is not given to a later one.
    const int id = ++m_nextListener;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void DataSource::removeListener(int id)
{
    m_listeners.removeIf([id](const std::pair<int, Listener> &entry) { return entry.first == id; });
}

void DataSource::setDataSet(Table *table)
{
    if (m_table == table)
        return;
    // The table's own list of sources is kept in step with m_table, because state changes and
    // record events are sent through that list.
    if (m_table)
        m_table->d->sources.removeAll(this);
    m_table = table;
    if (m_table)
        m_table->d->sources.append(this);
}

// ---------------------------------------------------------------------------------------
// Table

Table::Table(QString componentName)
    : m_name(std::move(componentName)), d(std::make_unique<Impl>(this))
{
}

Table::~Table()
{
    d->close(false);
    // The pointers are cleared directly. setDataSet() would remove entries from the very list
    // being walked.
    for (DataSource *source : std::as_const(d->sources))
        source->m_table = nullptr;
    if (d->master)
        d->master->m_details.removeAll(this);
}

void Table::setDatabaseName(const QString &aliasOrFolder)
{
    // The connection, the path and the SQL are derived from these settings at open(), so they may
    // change only while the table is closed.
    d->requireInactive();
    m_databaseName = aliasOrFolder;
}

void Table::setTableName(const QString &fileName)
{
    d->requireInactive();
    m_tableName = fileName;
}

void Table::setReadOnly(bool readOnly)
{
    d->requireInactive();
    m_readOnly = readOnly;
}

Field &Table::addField(const FieldDef &def)
{
    d->requireInactive();
    // Names have to be unique regardless of case, across data and calculated fields alike, because
    // findField() returns the first match.
    if (findField(def.name))
        d->failWith(QStringLiteral("Duplicate field name '%1'.").arg(def.name));
    auto field = std::unique_ptr<Field>(new Field(this, def, false));
    field->m_column = int(d->data.size());
    d->data.append(field.get());
    d->all.append(field.get());
    d->owned.push_back(std::move(field));
    // `field` was moved from above, so the result is taken from the list. The reference stays
    // valid as more fields are added, since each one is allocated separately.
    return *d->all.last();
}

Field &Table::addCalcField(const FieldDef &def)
{
    d->requireInactive();
    if (findField(def.name))
        d->failWith(QStringLiteral("Duplicate field name '%1'.").arg(def.name));
    auto field = std::unique_ptr<Field>(new Field(this, def, true));
    // Counted apart from the data fields, so a data and a calculated field can share a number;
    // m_calculated tells which list it belongs to.
    field->m_column = int(d->calc.size());
    d->calc.append(field.get());
    d->all.append(field.get());
    d->owned.push_back(std::move(field));
    return *d->all.last();
}

// May be called on an open table, which is then sorted anew with its current row kept where
// possible.
void Table::setIndexName(const QString &indexName)
{
    d->indexName = indexName;
    d->indexFieldNames.clear();
    d->reorder();
}

void Table::setIndexFieldNames(const QString &fields)
{
    d->indexFieldNames = fields;
    d->indexName.clear();
    d->reorder();
}

void Table::setMasterSource(DataSource *master, const QString &masterFields,
                            const QString &detailFields)
{
    // Leaves the old master before joining the new one, so that only one of them moves this table.
    // A null master ends the link.
    if (d->master)
        d->master->m_details.removeAll(this);
    d->master = master;
    d->masterFields = splitFieldList(masterFields);
    d->detailFields = splitFieldList(detailFields);
    if (master)
        master->m_details.append(this);
    d->reorder();
}

void Table::open()
{
    d->open();
}

void Table::close()
{
    d->close(true);
}

void Table::first()
{
    d->requireActive();
    d->checkBrowseMode();
    d->toFirst();
    d->arrived(true);
}

void Table::next()
{
    d->next();
}

void Table::prior()
{
    d->prior();
}

void Table::last()
{
    d->requireActive();
    d->checkBrowseMode();
    d->toLast();
    d->arrived(true);
}

bool Table::eof() const
{
    // A closed table counts as being at both ends, so a loop that runs until eof does nothing on
    // it.
    return m_state == State::Inactive || d->eof;
}

bool Table::bof() const
{
    return m_state == State::Inactive || d->bof;
}

bool Table::isEmpty() const
{
    // A new record in the buffer makes the table count as not empty, even if the file has no rows.
    return m_state == State::Inactive ||
           (d->source == Impl::Source::None && m_state != State::Insert);
}

int Table::recordCount() const
{
    return d->recordCount();
}

QList<Field *> Table::fields() const
{
    return d->all;
}

Field &Table::fieldByName(const QString &name)
{
    if (Field *field = findField(name))
        return *field;
    d->failWith(QStringLiteral("Field '%1' not found.").arg(name));
}

Field *Table::findField(const QString &name)
{
    for (Field *field : std::as_const(d->all)) {
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

Field &Table::field(int index)
{
    if (index < 0 || index >= d->all.size())
        d->failWith(QStringLiteral("Field index %1 out of range.").arg(index));
    return *d->all[index];
}

bool Table::findKey(const QVariantList &keyValues)
{
    return d->findKey(keyValues);
}

bool Table::locate(const QString &fieldName, const QVariant &value)
{
    return d->locate(fieldName, value);
}

void Table::edit()
{
    d->edit();
}

void Table::insert()
{
    d->insert();
}

// Same as insert(): a record's place comes from its key, not from where the cursor stood.
void Table::append()
{
    d->insert();
}

void Table::post()
{
    // An Abort from beforePost ends the call quietly and leaves the record in edit, so a caller
    // that needs to know has to look at the state.
    d->post(true);
}

void Table::cancel()
{
    d->cancel();
}

void Table::deleteRecord()
{
    d->deleteRecord();
}

void Table::refresh()
{
    d->refresh();
}

// Tables keep their current row, as releaseStatement() parks it before the statement goes.
void Table::releaseCursors()
{
    Connection::releaseStatements();
}

void Table::setNetworkControlFolder(const QString &folder)
{
    networkFolder() = folder;
}

QString Table::networkControlFolder()
{
    return networkFolder();
}

// ---------------------------------------------------------------------------------------
// Creating table files

namespace {

[[noreturn]] void createFail(const QString &text, const QString &displayPath)
{
    throw EngineError(text + tableLine(displayPath));
}

// Checks the whole schema while building the text, so a bad one is refused before any file exists.
// Field sizes are checked but do not appear in the SQL.
QByteArray createSql(const TableSchema &schema, const QString &table, const QString &displayPath)
{
    QStringList seen;
    QByteArray columns;
    for (const FieldDef &field : schema.fields) {
        if (field.name.isEmpty())
            createFail(QStringLiteral("A field has no name."), displayPath);
        // Compared regardless of case, as SQLite does not tell column names apart by case.
        if (seen.contains(field.name, Qt::CaseInsensitive))
            createFail(QStringLiteral("Duplicate field name '%1'.").arg(field.name), displayPath);
        if (field.type == FieldType::Text && field.size <= 0)
            createFail(QStringLiteral("Text field '%1' has no size.").arg(field.name), displayPath);
        if (field.type == FieldType::Bytes && field.size <= 0)
            createFail(QStringLiteral("Bytes field '%1' has no size.").arg(field.name),
                       displayPath);
        seen.append(field.name);
        columns += (columns.isEmpty() ? "" : ", ") + Internal::quoted(field.name) + ' ' +
                   Internal::storageType(field.type);
    }
    if (columns.isEmpty())
        createFail(QStringLiteral("The table has no fields."), displayPath);
    int primaries = 0;
    for (const IndexDef &index : schema.indexes) {
        if (index.fields.isEmpty())
            createFail(QStringLiteral("Index '%1' has no fields.").arg(index.name), displayPath);
        for (const QString &name : index.fields) {
            if (!seen.contains(name, Qt::CaseInsensitive)) {
                createFail(QStringLiteral("Index '%1' names the unknown field '%2'.")
                               .arg(index.name, name),
                           displayPath);
            }
        }
        if (!index.primary)
            continue;
        if (++primaries > 1)
            createFail(QStringLiteral("The table has more than one primary index."), displayPath);
        QByteArray key;
        for (const QString &name : index.fields)
            key += (key.isEmpty() ? "" : ", ") + Internal::quoted(name);
        // Written as a table constraint after the columns, which allows keys of several fields.
        columns += ", PRIMARY KEY (" + key + ")";
    }
    return "CREATE TABLE " + Internal::quoted(table) + " (" + columns + ")";
}

// Relies on createSql() having run first: an index without fields would leave first() nothing to
// return.
QList<QByteArray> indexSql(const TableSchema &schema, const QString &table)
{
    QList<QByteArray> statements;
    // The first field of each index, the primary one included; an index helps to find a field's
    // largest value only if the field leads it.
    QStringList leading;
    for (const IndexDef &index : schema.indexes)
        leading.append(index.fields.first());
    for (const IndexDef &index : schema.indexes) {
        if (index.primary)
            continue;
        QByteArray fields;
        for (const QString &name : index.fields)
            fields += (fields.isEmpty() ? "" : ", ") + Internal::quoted(name);
        // An unnamed index is named after its table and fields: "cli" on A and B gives "cli_A_B".
        const QString name =
            index.name.isEmpty() ? table + u'_' + index.fields.join(u'_') : index.name;
        statements.append(QByteArray(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                          Internal::quoted(name) + " ON " + Internal::quoted(table) + " (" +
                          fields + ")");
    }
    // An autoincrement field is numbered from its largest value: an index keeps that cheap.
    for (const FieldDef &field : schema.fields) {
        if (field.type != FieldType::AutoInc || leading.contains(field.name, Qt::CaseInsensitive))
            continue;
        // Being unique, the index also refuses a number that is already taken.
        statements.append("CREATE UNIQUE INDEX " +
                          Internal::quoted(table + u'_' + field.name + QStringLiteral("_auto")) +
                          " ON " + Internal::quoted(table) + " (" + Internal::quoted(field.name) +
                          ")");
    }
    return statements;
}

} // namespace

void Table::createTable(const QString &folder, const TableSchema &schema)
{
    const QString displayPath = displayFile(folder, schema.fileName);
    if (schema.fileName.isEmpty())
        createFail(QStringLiteral("No table file name is given."), displayPath);
    const QString nativeFolder = nativePath(folder);
    if (!QFileInfo(nativeFolder).isDir())
        createFail(QStringLiteral("The folder %1 does not exist.").arg(folder), displayPath);
    const QString table = QFileInfo(schema.fileName).completeBaseName();
    // All SQL is built before the file is created, so a schema error leaves nothing on disk.
    const QByteArray create = createSql(schema, table, displayPath);
    const QList<QByteArray> indexes = indexSql(schema, table);

    const QString nativeFile = nativePath(displayPath);
    QFile file(nativeFile);
    // Exclusive creation: an existing file, under any case of its name, is never overwritten.
    if (QFileInfo::exists(nativeFile) || !file.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        createFail(QStringLiteral("The table file already exists or cannot be created."),
                   displayPath);
    // The file is left empty, which SQLite accepts as a new database.
    file.close();

    sqlite3 *db = nullptr;
    const QByteArray path = nativeFile.toUtf8();
    // Opened without SQLITE_OPEN_CREATE, so only the file just made is used.
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        // Table and indexes are made in one transaction, so they come into being together or not
        // at all.
        QByteArray script = "BEGIN; " + create + "; ";
        for (const QByteArray &statement : indexes)
            script += statement + "; ";
        script += "COMMIT;";
        rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
    }
    // The message belongs to the handle, so it is copied before the handle is closed.
    if (rc != SQLITE_OK)
        error = Internal::engineMessage(sqlite3_extended_errcode(db),
                                        QString::fromUtf8(sqlite3_errmsg(db)), displayPath);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        // Removed after closing, so a failed attempt leaves no empty file that would block the
        // next one.
        QFile::remove(nativeFile);
        throw EngineError(error);
    }
}

} // namespace platform
