#pragma once

// The dataset behind Table, private to the engine: its declarations, binding, cursor and
// value cache here, its edit buffer and its links to other tables in classes of their own.

#include "Table.h"
#include "TableBackend.h"
#include "TableCursor.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

using Internal::Chain;
using Internal::engineText;
using Internal::FolderConnection;
using Internal::RowCursor;
using Internal::RowKey;
using Internal::RowPosition;
using Internal::Segment;
using Internal::StatementHolder;
using Internal::StoredTable;
using Internal::tableLine;

namespace Internal {

// The file as messages name it: in the folder text's own form.
QString displayFile(const QString &folder, const QString &file);
// "a;b" as its field names.
QStringList splitFieldList(const QString &list);

// Cursors still holding a read statement when control returns to the event loop let go of
// it there: a reader in a rollback journal keeps every other process from committing.
class IdleRelease
{
public:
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
            const QList<StatementHolder *> holders = std::exchange(pending(), {});
            for (StatementHolder *h : holders)
                h->releaseStatement();
        });
    }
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

} // namespace Internal

struct Table::Impl final : StatementHolder
{
    enum class Source { None, Live, Parked };

    // The edit buffer and the record lock its edit holds: what edit, insert, post, cancel
    // and delete do to a row, and the writes they make.
    class RecordEdit final
    {
    public:
        explicit RecordEdit(Impl &table) : t(table) {}

        void edit();
        void insert();
        void post(bool quietAbort);
        void cancel();
        void deleteRecord();

        QVariantList buffer;
        QList<bool> modified;
        RowKey editRow;
        QList<std::pair<QString, QVariant>> insertExtras;

    private:
        void lockRow(const RowKey &row);
        void checkRequired() const;
        RowKey writeInsert();
        RowKey writeUpdate();

        Impl &t;
    };

    // What watches the table (its data sources and their listeners) and what it follows
    // (its master), and the details that follow it.
    class Links final
    {
    public:
        explicit Links(Impl &table) : t(table) {}

        template <typename Call> void tellListeners(Call call)
        {
            if (sources.isEmpty())
                return;
            const QList<DataSource *> watching = sources;
            for (DataSource *source : watching) {
                if (source->m_listeners.isEmpty())
                    continue;
                const auto listeners = source->m_listeners;
                for (const auto &entry : listeners)
                    call(entry.second);
            }
        }
        void recordChanged(Field *field);
        void activeChanged();
        void notifyDetails();
        void syncFilter();
        void followMaster();

        DataSource *master = nullptr;
        QStringList masterFields;
        QStringList detailFields;
        QList<DataSource *> sources;

    private:
        // Whether anything hears of this table's moves as they happen.
        bool watched() const;

        Impl &t;
    };

    explicit Impl(Table *table) : q(table) {}

    Table *q;

    // Declarations
    std::vector<std::unique_ptr<Field>> owned;
    QList<Field *> all;
    QList<Field *> data;
    QList<Field *> calc;
    QString indexName;
    QString indexFieldNames;

    // Bound when open
    Database *database = nullptr;
    FolderConnection *conn = nullptr;
    std::shared_ptr<FolderConnection> folderConnection;
    QString displayPath;
    std::unique_ptr<StoredTable> store;
    Internal::TableShape shape;
    QList<int> keyField;    // data field of each key column, or -1
    QList<int> filterField; // data field of each detail column, or -1
    QVariantList filterValues;
    bool filterOpen = true; // false while the master has no row

    // Columns the cursors read, in the order they were first asked for; a field joins when
    // it is first read, so a scan reads only what its caller looks at.
    QList<int> projection;
    QList<int> projectionIndex; // per data field, or -1

    // Cursor
    Source source = Source::None;
    std::unique_ptr<RowCursor> statement;
    int statementColumns = 0; // projection entries the live cursor reads
    Chain chain;
    int chainNext = 0;
    bool chainForward = true;
    RowPosition parked;
    bool eof = true;
    bool bof = true;
    quint32 rowGeneration = 1;
    QVariantList cache;
    QList<quint32> cacheGeneration;
    QVariantList calcValues;
    bool inCalc = false;
    bool releaseScheduled = false;
    // The master moved and nothing watches this detail: its first row is read when it is
    // next looked at.
    bool pendingFirst = false;

    // -- helpers ------------------------------------------------------------------------

    [[noreturn]] void failWith(const QString &text) const;
    void requireActive() const;
    void requireInactive() const;
    void requireWritable() const;
    bool editing() const { return q->m_state == State::Edit || q->m_state == State::Insert; }

    void setState(State state);

    // -- cursors ------------------------------------------------------------------------

    std::unique_ptr<RowCursor> openCursor(const Segment &segment);
    void dropStatement() { statement.reset(); }

    // Lets go of the live statement, keeping the current row readable from a snapshot.
    void releaseStatement() override;
    void scheduleRelease();
    RowPosition livePosition() const;
    RowPosition position() const { return source == Source::Live ? livePosition() : parked; }

    RowKey currentRow() const { return source == Source::Live ? statement->key() : parked.row; }

    // Steps the chain to its next row; false when the chain is used up.
    bool stepChain();

    // Replaces the cursor by a new chain; the current row stays put if the chain is empty.
    bool startChain(Chain next, bool forward);

    // Reads one row by key; false if it no longer exists.
    bool readRow(const RowKey &row, RowPosition *position, QVariantList *values);

    // Stays on `row` after its statement has moved past it.
    void parkAt(const RowKey &row);
    void setEmpty();

    // -- reading fields -----------------------------------------------------------------

    void want(int field);
    QVariant cachedValue(int field);
    QVariant value(const Field &field);

    // What valueAsString makes of value(field).
    QString text(const Field &field);

    // What valueAsFloat makes of value(field).
    double number(const Field &field);
    void setValue(Field &field, const QVariant &newValue);

    // -- events of a row ----------------------------------------------------------------

    void calculate();

    void arrived(bool scrolled);

    // -- positioning --------------------------------------------------------------------

    // Reads the first row a master's move left for later.
    void settle();

    void toFirst();
    void toLast();

    // Settles on the row at or after the position; the last row if none follows.
    void reposition(const RowPosition &at, bool inclusive);
    void repositionOnRow(const RowKey &row, const RowPosition &fallback);

    // Posts or keeps the edit before the cursor moves; an abandoned post stops the move.
    void checkBrowseMode();
    void next() { step(true); }
    void prior() { step(false); }

    // One row on in cursor order: the live statement goes on when it runs that way,
    // otherwise a new chain starts from the current row's key.
    void step(bool forward);
    QVariant keyValue(int key, const QVariant &given) const;
    bool findKey(const QVariantList &values);

    // The first row at or after the key values in cursor order: the chain from them, segment
    // by segment, each one range of the index.
    std::optional<std::pair<Chain, int>> nearest(const QVariantList &values,
                                                 std::unique_ptr<RowCursor> *probe);
    void moveToProbe(std::unique_ptr<RowCursor> probe, Chain found, int segment);
    bool findNearest(const QVariantList &values);
    bool findNearestText(const QString &prefix);
    bool locate(const QString &fieldName, const QVariant &wanted);

    // Makes a row a search found the current one, the cursor going on from it in key order.
    bool moveToFound(const std::optional<RowKey> &row);

    // -- after a post -------------------------------------------------------------------

    // Where a post leaves the cursor: on the written row, as repositionOnRow() would, but
    // without a cursor opened until the caller moves on. A backend that returned the row
    // with the write reads nothing here.
    void settleOnPosted(const RowKey &row, const RowPosition &fallback);

    // -- re-reading, counts, bulk text ----------------------------------------------------

    void refresh();
    int recordCount();
    int estimatedRecordCount();
    bool seek(int offset, bool fromLast);
    QString rowsText(const QList<TextColumn> &columns, QStringView separator, QStringView rowEnd);

    // -- opening and closing ------------------------------------------------------------

    using ColumnInfo = Internal::ColumnInfo;
    QString findTableName();

    // Column names of the file for the given names, as the file spells them.
    QStringList resolveColumns(const QList<ColumnInfo> &columns, const QStringList &names,
                               QList<int> *fields);
    void bindKeys(const QList<ColumnInfo> &columns, const QString &table);
    void bindFilter(const QList<ColumnInfo> &columns);
    FolderConnection &connect();
    void disconnect();
    void open();
    void bind();
    void resetProjection();
    void close(bool events);

    // Re-reads the order after the index changed, staying on the current row.
    void reorder();

    RecordEdit edits{*this};
    Links links{*this};
};

} // namespace platform
