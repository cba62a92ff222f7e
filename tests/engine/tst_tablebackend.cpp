/*
 * Runs Table, Database and DataSource over storage that lives in hash tables and lists, then
 * checks order, editing, locks, master/detail and rollback. init() registers a fresh MemoryBackend
 * and creates two tables; a Table opened on the folder then reaches a MemoryConnection, which
 * hands out a MemoryStored per opened table. All of these work on one MemoryData owned by the
 * backend, so rows and record locks are common to its connections. A MemoryStored must be bound to
 * a table shape before it is read, because its cursors, filters and key comparisons go through the
 * column positions that bind() records.
 */
#include "TableFixture.h"
#include "TestMain.h"

#include "engine/TableBackend.h"
#include "platform/Error.h"

#include <QtTest>

#include <algorithm>

// The dataset over a backend that is not SQLite: rows kept in memory, named by their
// primary key values (there is no rowid), ordered by the backend alone.

using namespace platform;
using namespace platform::Internal;

namespace {

// Gives a negative, zero or positive result in the order the key comparisons use. Two nulls are
// equal and a null stands before a value: null against 5 gives 0 - 1 = -1.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid()); // null first
    const QPartialOrdering order = QVariant::compare(a, b);
    return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
}

// Compares element by element and lets the first difference decide. When one list is a prefix of
// the other, the shorter comes first: (A) against (A, 3) gives 1 - 2 = -1. Zero therefore means
// equal length as well as equal elements, which the row key lookups rely on.
int compareLists(const QVariantList &a, const QVariantList &b)
{
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const int c = compareValues(a[i], b[i]))
            return c;
    }
    return int(a.size() - b.size());
}

bool same(const QVariant &a, const QVariant &b) // SQL's IS
{
    // Validity is compared first, so null matches null and never matches a value; compareValues
    // runs only when both sides hold one.
    return a.isValid() == b.isValid() && (!a.isValid() || compareValues(a, b) == 0);
}

// One stored table. A row holds its values in the order of columns, so a position from columnOf()
// indexes both lists.
struct MemoryTable
{
    QList<ColumnInfo> columns;
    QStringList primary;
    // Secondary indexes only, keyed by lower-case index name; the value lists the indexed field
    // names. The primary key is kept apart in primary.
    QHash<QString, QStringList> indexes;
    QList<QVariantList> rows; // values per column
};

struct MemoryData
{
    QHash<QString, MemoryTable> tables; // by file name
    // Pairs a row key with the address of the MemoryStored that locked it. The address serves only
    // as an identity and is never followed.
    QList<QPair<QVariantList, const void *>> locks;

    // Returns the owner of the lock on this key, or null when the row is free. lock() adds no
    // second entry for a held key, so the first match is the only one.
    const void *holder(const QVariantList &key) const
    {
        for (const auto &[held, owner] : locks) {
            if (compareLists(held, key) == 0)
                return owner;
        }
        return nullptr;
    }
};

// Matches names without regard to case, so "CLIENT" finds "Client". A name that is not there gives
// -1; bind(), rowKey() and assign() use the result as an index without a further test, so their
// names must belong to the table.
int columnOf(const MemoryTable &table, const QString &name)
{
    for (int i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One opening of a table. Its positions and its lock ownership are its own, while the rows and the
// lock list are reached by reference and shared with other openings.
class MemoryStored final : public StoredTable
{
public:
    MemoryStored(MemoryData &data, MemoryTable &table) : m_data(data), m_table(table) {}
    ~MemoryStored() override
    {
        // Locks end with the opening that took them. An entry left behind would carry the address
        // of a destroyed object and keep the row refused to others.
        m_data.locks.removeIf([this](const auto &entry) { return entry.second == this; });
    }

    QString tableName(const QString &stem) override { return stem; }
    QList<ColumnInfo> columns(const QString &) override { return m_table.columns; }
    QStringList indexColumns(const QString &, const QString &index) override
    {
        // Index names are stored in lower case by createTable(), so the lookup must lower the name
        // as well. An unknown name is an error rather than an empty field list.
        if (!m_table.indexes.contains(index.toLower()))
            throw EngineError(QStringLiteral("Index '%1' not found.").arg(index));
        return m_table.indexes.value(index.toLower());
    }
    // Values are kept as QVariant whatever the declared type, so any field type is accepted for
    // any column.
    bool fits(FieldType, const QString &) const override { return true; }
    QString typeName(FieldType) const override { return QStringLiteral("ANY"); }

    // Turns the shape's names into column positions, once, for later reads. m_columns follows the
    // order of the fields, m_keys that of the current index and m_filter that of the link fields;
    // each call replaces all three.
    void bind(const TableShape &shape) override
    {
        m_columns.clear();
        for (const QString &name : shape.columns)
            m_columns.append(columnOf(m_table, name));
        m_keys.clear();
        for (const QString &name : shape.keys)
            m_keys.append(columnOf(m_table, name));
        m_filter.clear();
        for (const QString &name : shape.filter)
            m_filter.append(columnOf(m_table, name));
    }
    // Nothing to release: a cursor walks its own copy of the rows and holds no read open on the
    // table.
    void dropCursors() override {}

    std::unique_ptr<RowCursor> cursor(const Segment &segment, const QVariantList &filter,
                                      const QList<int> &projection) override
    {
        // The matching rows are copied, so inserts and deletes made while the cursor is in use
        // neither move it nor show up in it.
        QList<QVariantList> rows;
        for (const QVariantList &row : std::as_const(m_table.rows)) {
            if (passes(row, filter) && inSegment(row, segment))
                rows.append(row);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const QVariantList &a, const QVariantList &b) {
                             int c = 0;
                             // The key fields before segment.equal have the same value in all the
                             // rows that passed inSegment(), so comparison can start after them.
                             for (int i = segment.equal; i < m_keys.size() && c == 0; ++i)
                                 c = compareValues(a[m_keys[i]], b[m_keys[i]]);
                             // Equal index values fall back on the row key, which makes the order
                             // total: two rows labelled "same" come out as B/1, B/2.
                             if (c == 0)
                                 c = compareLists(rowKey(a).toList(), rowKey(b).toList());
                             // Going backward negates the whole comparison, row key included, so
                             // the result is the exact mirror of the forward order.
                             return segment.forward ? c < 0 : c > 0;
                         });
        return std::make_unique<Cursor>(*this, std::move(rows), projection);
    }

    // Reads one row by its key; false means that no row has it, and the output lists are then left
    // untouched. Either list may be null when the caller does not need it.
    bool readRow(const RowKey &key, QVariantList *keys, QVariantList *values) override
    {
        const QVariantList *row = find(key);
        if (!row)
            return false;
        if (keys) {
            keys->clear();
            for (int column : std::as_const(m_keys))
                keys->append(row->at(column));
        }
        if (values) {
            values->clear();
            for (int column : std::as_const(m_columns))
                values->append(row->at(column));
        }
        return true;
    }

    std::optional<RowKey> locate(const QVariantList &filter, int field,
                                 const QVariant &value) override
    {
        // Walking through cursor() applies the filter and the index order, so the first match in
        // that order wins. The projection is empty, hence the values are fetched with readRow()
        // instead of column().
        std::unique_ptr<RowCursor> all = cursor(wholeChain(true).first(), filter, {});
        while (all->next()) {
            QVariantList values;
            readRow(all->key(), nullptr, &values);
            if (same(values[field], value))
                return all->key();
        }
        return std::nullopt;
    }

    int count(const QVariantList &filter) override
    {
        return int(std::count_if(m_table.rows.begin(), m_table.rows.end(),
                                 [&](const QVariantList &row) { return passes(row, filter); }));
    }

    // Builds the row aside and appends it only after the key test, so a refused insert leaves the
    // table as it was.
    RowKey insert(const QList<Assignment> &values) override
    {
        QVariantList row(m_table.columns.size());
        assign(row, values);
        const RowKey key = rowKey(row);
        if (find(key))
            throw EngineError(QStringLiteral("Key violation."));
        m_table.rows.append(row);
        return key;
    }

    // Returns the key computed after the assignment: changing Doss from 1 to 7 turns (A, 1) into
    // (A, 7), and the caller needs the new key to find the row again. Nothing is returned when the
    // row no longer exists.
    std::optional<RowKey> update(const RowKey &key, const QList<Assignment> &values) override
    {
        QVariantList *row = find(key);
        if (!row)
            return std::nullopt;
        assign(*row, values);
        return rowKey(*row);
    }

    void remove(const RowKey &key) override
    {
        m_table.rows.removeIf([&](const QVariantList &row) {
            return compareLists(rowKey(row).toList(), key.toList()) == 0;
        });
    }

    // Answers at once; the wait argument is unused. Locking again from the same opening succeeds
    // without a second entry, so a single unlock() frees the row however often it was locked.
    bool lock(const RowKey &key, int) override
    {
        const void *holder = m_data.holder(key.toList());
        if (holder && holder != this)
            return false;
        if (!holder)
            m_data.locks.append({key.toList(), this});
        return true;
    }
    void unlock(const RowKey &key) override
    {
        m_data.locks.removeIf([&](const auto &entry) {
            // The owner is part of the test, so one opening cannot release a lock held by another.
            return entry.second == this && compareLists(entry.first, key.toList()) == 0;
        });
    }

private:
    // Walks the copied rows. It refers back to its MemoryStored for the column positions, so that
    // object must outlive the cursor and keep the binding it had when the cursor was made.
    class Cursor final : public RowCursor
    {
    public:
        Cursor(MemoryStored &table, QList<QVariantList> rows, QList<int> projection)
            : m_table(table), m_rows(std::move(rows)), m_projection(std::move(projection))
        {
        }
        // The position starts at -1, so next() must succeed once before the key or any value is
        // read.
        bool next() override { return ++m_at < m_rows.size(); }
        RowKey key() const override { return m_table.rowKey(m_rows[m_at]); }
        QVariant keyValue(int index) const override { return m_rows[m_at][m_table.m_keys[index]]; }
        QVariant column(int index) const override
        {
            // Two steps of indirection: the cursor's column number selects an entry of the
            // projection, which selects a bound field, which gives the position in the row.
            return m_rows[m_at][m_table.m_columns[m_projection[index]]];
        }

    private:
        MemoryStored &m_table;
        QList<QVariantList> m_rows;
        QList<int> m_projection;
        qsizetype m_at = -1;
    };

    // The row's identity is the list of its primary key values in index order, computed from the
    // row each time, so it changes along with the key fields.
    RowKey rowKey(const QVariantList &row) const
    {
        QVariantList key;
        for (const QString &name : m_table.primary)
            key.append(row[columnOf(m_table, name)]);
        return QVariant(key);
    }

    // Linear search by row key. The pointer leads into m_table.rows and holds only until that list
    // is changed.
    QVariantList *find(const RowKey &key)
    {
        for (QVariantList &row : m_table.rows) {
            if (compareLists(rowKey(row).toList(), key.toList()) == 0)
                return &row;
        }
        return nullptr;
    }

    void assign(QVariantList &row, const QList<Assignment> &values)
    {
        for (const Assignment &value : values) {
            const int column = columnOf(m_table, value.column);
            if (!value.autoIncrement) {
                row[column] = value.value;
                continue;
            }
            // An automatic number is one above the highest in the column: 1 in an empty table, 8
            // when the column holds 4 and 7. A null counts as 0.
            int next = 1;
            for (const QVariantList &other : std::as_const(m_table.rows))
                next = std::max(next, other[column].toInt() + 1);
            row[column] = next;
        }
    }

    bool passes(const QVariantList &row, const QVariantList &filter) const
    {
        for (int i = 0; i < m_filter.size(); ++i) {
            // A null filter value matches no row at all, not even a row whose field is null; this
            // is what leaves a detail empty while its master has no value. With no filter fields,
            // all rows pass.
            if (!filter[i].isValid() || !same(row[m_filter[i]], filter[i]))
                return false;
        }
        return true;
    }

    // Decides whether a row lies in one stretch of the index: the first segment.equal key fields
    // must match exactly, then the bound limits what follows. With equal = 1, values (same, [B,
    // 1]) and RowAfter, row B/2 passes and B/1 does not.
    bool inSegment(const QVariantList &row, const Segment &segment) const
    {
        for (int i = 0; i < segment.equal; ++i) {
            if (!same(row[m_keys[i]], segment.values[i]))
                return false;
        }
        // value() yields a null when the segment carries no bound value, as it may for the bounds
        // that need none.
        const QVariant bound = segment.values.value(segment.equal);
        // Fetched on demand, because for a row bound segment.equal may already equal the number of
        // key fields and there is then no next field to read.
        const auto key = [&] { return row[m_keys[segment.equal]]; };
        // Meaningful only for the three row bounds, where the bound value is itself a row key
        // list; the other cases ignore it.
        const int rowOrder = compareLists(rowKey(row).toList(), bound.toList());
        switch (segment.bound) {
        case Segment::Bound::None:
            return true;
        case Segment::Bound::After:
            // The null test is needed beside the comparison: nulls form a stretch of their own,
            // reached through IsNull.
            return key().isValid() && compareValues(key(), bound) > 0;
        case Segment::Bound::NotNull:
            return key().isValid();
        case Segment::Bound::Before:
            return key().isValid() && compareValues(key(), bound) < 0;
        case Segment::Bound::IsNull:
            return !key().isValid();
        case Segment::Bound::RowAfter:
            return rowOrder > 0;
        case Segment::Bound::RowFrom:
            return rowOrder >= 0;
        case Segment::Bound::RowBefore:
            return rowOrder < 0;
        }
        return false;
    }

    MemoryData &m_data;
    MemoryTable &m_table;
    QList<int> m_columns;
    QList<int> m_keys;
    QList<int> m_filter;
};

// A connection over the shared data. A transaction is a copy of the rows taken at begin() and put
// back by rollback().
class MemoryConnection final : public FolderConnection
{
public:
    MemoryConnection(const QString &folderText, MemoryData &data)
        : FolderConnection(folderText), m_data(data)
    {
    }
    std::unique_ptr<StoredTable> openTable(const QString &fileName, const QString &) override
    {
        if (!m_data.tables.contains(fileName.toLower()))
            throw EngineError(QStringLiteral("The table file does not exist."));
        // The opened table keeps a reference to the hash's value. Inserting into a QHash may move
        // its values, so tables have to be created before any is opened, as init() does.
        return std::make_unique<MemoryStored>(m_data, m_data.tables[fileName.toLower()]);
    }
    void begin() override
    {
        // The rows, not the tables: open tables hold references into m_data.tables.
        m_saved.clear();
        // The row lists are implicitly shared, so the copy costs little until a later write
        // detaches the live list and leaves the saved one unchanged.
        for (auto it = m_data.tables.cbegin(); it != m_data.tables.cend(); ++it)
            m_saved.insert(it.key(), it->rows);
        m_open = true;
    }
    void commit() override
    {
        // The flag is cleared first, so whatever runReleases() runs already sees the transaction
        // as ended.
        m_open = false;
        runReleases();
    }
    void rollback() override
    {
        // Only the rows are assigned, so the table objects stay in place and openings that refer
        // to them see the restored rows.
        for (auto it = m_saved.begin(); it != m_saved.end(); ++it)
            m_data.tables[it.key()].rows = it.value();
        m_open = false;
        runReleases();
    }
    bool inTransaction() const override { return m_open; }
    void setBusyTimeout(int) override {}

private:
    MemoryData &m_data;
    QHash<QString, QList<QVariantList>> m_saved;
    bool m_open = false;
};

class MemoryBackend final : public Backend
{
public:
    // Declared before m_shared and thus destroyed after it, as the shared connection holds a
    // reference to this data.
    MemoryData data;

    bool serves(const QString &folderText) const override
    {
        return folderText.startsWith(QLatin1String("mem:"));
    }
    std::unique_ptr<FolderConnection> connect(const QString &folderText, const QString &) override
    {
        return std::make_unique<MemoryConnection>(folderText, data);
    }
    // Made on the first call and handed out again afterwards, whatever folder later calls name;
    // connect() gives a new connection each time, over the same data.
    std::shared_ptr<FolderConnection> shared(const QString &folderText) override
    {
        if (!m_shared)
            m_shared = std::make_shared<MemoryConnection>(folderText, data);
        return m_shared;
    }
    void createTable(const QString &, const TableSchema &schema, const QString &) override
    {
        MemoryTable table;
        for (const FieldDef &def : schema.fields)
            table.columns.append({def.name, QStringLiteral("ANY"), 0});
        for (const IndexDef &index : schema.indexes) {
            if (!index.primary)
                continue;
            table.primary = index.fields;
            // primaryOrder counts from 1 along the primary index: Client gets 1 and Doss gets 2 in
            // folders().
            for (int i = 0; i < index.fields.size(); ++i)
                table.columns[columnOf(table, index.fields[i])].primaryOrder = i + 1;
        }
        for (const IndexDef &index : schema.indexes) {
            if (!index.primary)
                table.indexes.insert(index.name.toLower(), index.fields);
        }
        // Stored under the lower-case file name, the form openTable() looks up. A table already
        // held under that name is replaced.
        data.tables.insert(schema.fileName.toLower(), table);
    }

private:
    std::shared_ptr<MemoryConnection> m_shared;
};

// A key of two fields plus a secondary index whose values may repeat or be null, which the
// ordering test needs.
TableSchema folders()
{
    using fixture::field;
    return {QStringLiteral("dos.db"),
            {field(QStringLiteral("Client"), FieldType::Text, 8),
             field(QStringLiteral("Doss"), FieldType::Int32),
             field(QStringLiteral("Label"), FieldType::Text, 20)},
            {fixture::primary({QStringLiteral("Client"), QStringLiteral("Doss")}),
             fixture::secondary(QStringLiteral("ByLabel"), {QStringLiteral("Label")})}};
}

TableSchema clients()
{
    using fixture::field;
    return {QStringLiteral("cli.db"),
            {field(QStringLiteral("Code"), FieldType::Text, 8),
             field(QStringLiteral("Name"), FieldType::Text, 20)},
            {fixture::primary({QStringLiteral("Code")})}};
}

const QString Folder = QStringLiteral("mem:data");

} // namespace

class TestTableBackend : public QObject
{
    Q_OBJECT

    MemoryBackend *m_backend = nullptr;

    // Fills the fields by position and posts. If the post throws, the table is left in its insert
    // state for the caller to deal with.
    void add(Table &table, const QVariantList &values)
    {
        table.insert();
        for (int i = 0; i < values.size(); ++i)
            table.field(i).setValue(values[i]);
        table.post();
    }

    // Collects the first two fields as "A/3" from one end to the other. The table is left at the
    // end it ran into, so callers reposition it before using the current row.
    static QStringList walk(Table &table, bool forward)
    {
        QStringList seen;
        forward ? table.first() : table.last();
        while (!(forward ? table.eof() : table.bof())) {
            seen.append(table.field(0).asString() + u'/' + table.field(1).asString());
            forward ? table.next() : table.prior();
        }
        return seen;
    }

    void openFolders(Table &table)
    {
        fixture::declare(table, Folder, folders());
        table.open();
    }

private slots:
    void init()
    {
        m_backend = new MemoryBackend;
        // Registration comes before createTable(), which has to find a backend that serves
        // "mem:data".
        registerBackend(m_backend);
        Table::createTable(Folder, folders());
        Table::createTable(Folder, clients());
    }

    void cleanup()
    {
        // Taken off the register before it is deleted, so no lookup can reach a destroyed backend.
        unregisterBackend(m_backend);
        delete m_backend;
    }

    // Rows inserted out of order come back in primary key order both ways; a secondary
    // index with equal and null values orders by the row key within them.
    void orderAndNavigation()
    {
        Table table;
        openFolders(table);
        add(table, {QStringLiteral("B"), 2, QStringLiteral("same")});
        add(table, {QStringLiteral("A"), 9, QVariant()});
        add(table, {QStringLiteral("B"), 1, QStringLiteral("same")});
        add(table, {QStringLiteral("A"), 3, QStringLiteral("zed")});
        const QStringList primary{"A/3", "A/9", "B/1", "B/2"};
        QCOMPARE(walk(table, true), primary);
        QStringList backwards = primary;
        std::reverse(backwards.begin(), backwards.end());
        QCOMPARE(walk(table, false), backwards);

        table.setIndexName(QStringLiteral("ByLabel"));
        // The null label of A/9 comes first, the two rows labelled "same" follow by row key, and
        // "zed" closes the list.
        const QStringList byLabel{"A/9", "B/1", "B/2", "A/3"};
        QCOMPARE(walk(table, true), byLabel);
        // Stepping back from inside a run of equal labels.
        QVERIFY(table.findKey({QStringLiteral("zed")}));
        table.prior();
        QCOMPARE(table.field(1).asInteger(), 2);
        table.prior();
        table.prior();
        // From A/3 the steps back give B/2, B/1 and A/9. Resting on the first row is not yet bof;
        // only the failed step beyond it sets that.
        QCOMPARE(table.field(1).asInteger(), 9);
        QVERIFY(!table.bof());
        table.prior();
        QVERIFY(table.bof());

        table.setIndexName(QString());
        QVERIFY(table.findKey({QStringLiteral("B"), 1}));
        QCOMPARE(table.field(2).asString(), QStringLiteral("same"));
        // One value for a two-field key is a prefix search, and no Client is "C".
        QVERIFY(!table.findKey({QStringLiteral("C")}));
        QVERIFY(table.locate(QStringLiteral("Label"), QStringLiteral("zed")));
        QCOMPARE(table.field(1).asInteger(), 3);
        QCOMPARE(table.recordCount(), 4);
    }

    // Editing a key field changes the row key: the cursor stays on the row all the same.
    void editPostCancelDelete()
    {
        Table table;
        openFolders(table);
        add(table, {QStringLiteral("A"), 1, QStringLiteral("one")});
        add(table, {QStringLiteral("A"), 2, QStringLiteral("two")});
        table.first();
        table.edit();
        // The key goes from (A, 1) to (A, 7), past A/2. The cursor must follow the key that
        // update() returns, since the old one no longer names a row.
        table.field(1).setValue(7);
        table.post();
        QCOMPARE(table.field(1).asInteger(), 7);
        QCOMPARE(table.field(2).asString(), QStringLiteral("one"));
        QCOMPARE(walk(table, true), (QStringList{"A/2", "A/7"}));

        table.first();
        table.edit();
        table.field(2).setValue(QStringLiteral("changed"));
        table.cancel();
        QCOMPARE(table.field(2).asString(), QStringLiteral("two"));

        table.deleteRecord();
        // Deleting A/2 moves the cursor to the row that followed it, A/7.
        QCOMPARE(table.field(1).asInteger(), 7);
        QCOMPARE(table.recordCount(), 1);

        // A key taken by another row is refused and the insert stays open.
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 add(table, {QStringLiteral("A"), 7, QStringLiteral("again")}));
        QCOMPARE(table.state(), Table::State::Insert);
        table.cancel();
    }

    void recordLockBetweenTables()
    {
        Table first;
        openFolders(first);
        add(first, {QStringLiteral("A"), 1, QStringLiteral("one")});
        // A second opening of the same row. Lock ownership goes by opening, so it is refused
        // although both tables belong to one program.
        Table second;
        openFolders(second);
        first.edit();
        QVERIFY_THROWS_EXCEPTION(EngineError, second.edit());
        QCOMPARE(second.state(), Table::State::Browse);
        first.post();
        // Possible again once the post has released the first table's lock.
        second.edit();
        second.cancel();
    }

    void masterDetail()
    {
        Table master;
        fixture::declare(master, Folder, clients());
        master.open();
        add(master, {QStringLiteral("A"), QStringLiteral("Ann")});
        add(master, {QStringLiteral("B"), QStringLiteral("Bob")});
        DataSource source;
        source.setDataSet(&master);
        Table detail;
        openFolders(detail);
        // The detail rows are added before the link is set, while no filter narrows the table or
        // fills in Client.
        add(detail, {QStringLiteral("A"), 1, QStringLiteral("a1")});
        add(detail, {QStringLiteral("B"), 1, QStringLiteral("b1")});
        add(detail, {QStringLiteral("B"), 2, QStringLiteral("b2")});
        detail.setMasterSource(&source, QStringLiteral("Code"), QStringLiteral("Client"));

        master.first();
        QCOMPARE(walk(detail, true), (QStringList{"A/1"}));
        master.next();
        QCOMPARE(walk(detail, true), (QStringList{"B/1", "B/2"}));
        QCOMPARE(detail.recordCount(), 2);
        detail.insert();
        // A new detail row takes its link field from the master's current record, here Bob's code
        // B.
        QCOMPARE(detail.field(0).asString(), QStringLiteral("B"));
        detail.cancel();
    }

    void transactionRollsBack()
    {
        Database database;
        database.setDatabaseName(QStringLiteral("memdb"));
        // The named database points at the in-memory folder, so the table, declared under the
        // database's name, takes part in its transaction.
        database.params() = {QStringLiteral("path=") + Folder};
        Table table;
        fixture::declare(table, QStringLiteral("memdb"), folders());
        table.open();
        add(table, {QStringLiteral("A"), 1, QStringLiteral("kept")});
        database.startTransaction();
        add(table, {QStringLiteral("A"), 2, QStringLiteral("gone")});
        QCOMPARE(table.recordCount(), 2);
        database.rollback();
        // The rows were replaced beneath the open table, so it has to read again before it is
        // walked.
        table.refresh();
        QCOMPARE(walk(table, true), (QStringList{"A/1"}));
    }
};

TESS_TEST_GUILESS_MAIN(TestTableBackend)
#include "tst_tablebackend.moc"
