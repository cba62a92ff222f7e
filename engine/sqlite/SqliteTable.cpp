/*
 * Reads and writes one table file through a connection that has the file attached as a schema, and
 * implements the backend that opens, creates, lists and drops such files. bind() has to come
 * first: it fixes the field layout and the SQL, and cursors, row reads, counts and writes then
 * take their statements from caches built for that layout. A cursor borrows a statement from the
 * pool and hands it back when destroyed, while one-off lookups finalize theirs at once. Writes
 * take the folder's turn just for their one step. Counts are kept under a stamp of the file's
 * state, so they are reused until something is written. Failed SQLite calls end in fail(), which
 * throws.
 */
#include "SqliteTable.h"
#include "SqliteSnapshot.h"

#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <climits>

#include <unistd.h>

namespace platform::Internal {

namespace {

// Finalizes a statement prepared for one use when it goes out of scope.
class OneShot
{
public:
    explicit OneShot(sqlite3_stmt *statement) : m_statement(statement) {}
    ~OneShot() { sqlite3_finalize(m_statement); }
    OneShot(const OneShot &) = delete;
    OneShot &operator=(const OneShot &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
};

// A NULL column comes as a null pointer with size 0 and gives a null QString. The size is passed
// along, so text with a zero character inside is not cut short.
QString textColumn(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    bindValue(statement, index, QVariant(text));
}

// SQLite's affinity for a declared column type.
QByteArray affinityOf(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    // The order of the tests decides, as in SQLite's own rules: "FLOATING POINT" contains INT and
    // so counts as INTEGER, although FLOA would match further down.
    if (type.contains(QLatin1String("INT")))
        return "INTEGER";
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return "TEXT";
    // A column declared without a type has BLOB affinity, which stores values as they come.
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return "BLOB";
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")))
        return "REAL";
    // Whatever matches nothing above lands here, for example DECIMAL(10,2), BOOLEAN and also DATE.
    return "NUMERIC";
}

// Walks the rows of one prepared segment query. A result row holds the rowid in column 0, then the
// key values, then the projected fields. The table must outlive the cursor, because the destructor
// gives the statement back to it and the field types are looked up in its shape.
class SqliteCursor final : public RowCursor
{
public:
    SqliteCursor(SqliteTable &table, sqlite3_stmt *statement, quint64 key, QList<int> projection)
        : m_table(table), m_statement(statement), m_key(key), m_projection(std::move(projection)),
          m_keyCount(int(table.shape().keys.size()))
    {
    }
    // Giving the statement back also resets it, which ends the read of a cursor that was left
    // before its last row.
    ~SqliteCursor() override { m_table.giveBack(m_statement, m_key); }

    // Has to return true before a value is read. It must not be called again after false, since
    // sqlite3_step would start a finished query from its first row.
    bool next() override
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_table.fail();
        return false;
    }
    RowKey key() const override { return QVariant(qint64(sqlite3_column_int64(m_statement, 0))); }
    QVariant keyValue(int index) const override { return columnValue(m_statement, 1 + index); }
    QVariant column(int index) const override
    {
        // With two keys and the projection {4, 1}, column(1) reads statement column 1 + 2 + 1 = 4
        // and converts it as field 1 of the shape.
        return readField(m_statement, 1 + m_keyCount + index,
                         m_table.shape().types[m_projection[index]]);
    }
    QString text(int index) const override
    {
        const FieldType type = m_table.shape().types[m_projection[index]];
        // Other types are converted by the base class; SQLite's raw text of a stored number or
        // flag need not be the text of the field's value.
        if (type != FieldType::Text && type != FieldType::Memo)
            return RowCursor::text(index);
        // A text field reads as SQLite's text of the column, whatever it holds, with no value
        // on the way; ASCII, what codes and most names are, widens without decoding.
        const int column = 1 + m_keyCount + index;
        // The text is asked for before its size: the call may convert the stored value, and the
        // size has to be that of the converted text.
        const auto *bytes =
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const int size = sqlite3_column_bytes(m_statement, column);
        // NULL reads as a null QString; an empty text has a pointer and size 0 and goes on below.
        if (!bytes)
            return {};
        // The buffer starts uninitialized. Either the loop fills each character or the half-filled
        // buffer is dropped for a decoded string.
        QString text(size, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (int i = 0; i < size; ++i) {
            // The first byte outside ASCII starts a multi-byte character, so byte and character
            // positions no longer agree and the whole value is decoded from its beginning.
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return QString::fromUtf8(bytes, size);
            out[i] = char16_t(static_cast<unsigned char>(bytes[i]));
        }
        return text;
    }
    double number(int index) const override
    {
        const int column = 1 + m_keyCount + index;
        const FieldType type = m_table.shape().types[m_projection[index]];
        const int stored = sqlite3_column_type(m_statement, column);
        // Just a number stored in a Money or Float field is read directly. NULL, or text that
        // found its way into such a column, takes the base class's route, as do the other field
        // types.
        if ((type == FieldType::Money || type == FieldType::Float) &&
            (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER))
            return sqlite3_column_double(m_statement, column);
        return RowCursor::number(index);
    }
    void appendText(int index, QString &text) const override
    {
        const FieldType type = m_table.shape().types[m_projection[index]];
        if (type != FieldType::Text && type != FieldType::Memo) {
            RowCursor::appendText(index, text);
            return;
        }
        // A text field reads as SQLite's text of the column, whatever it holds; written
        // straight into the caller's text, without a string of its own per value.
        const int column = 1 + m_keyCount + index;
        const auto *bytes = sqlite3_column_text(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        // NULL adds nothing, so the caller's text stays as it was.
        if (!bytes)
            return;
        bool ascii = true;
        // The whole value is looked at before anything is appended, so the caller's text never
        // holds the start of a value that then needs decoding.
        for (int i = 0; i < size; ++i)
            ascii &= bytes[i] < 0x80;
        // Bytes below 0x80 mean the same in Latin-1 and UTF-8, so they can be widened as they are.
        if (ascii)
            text += QLatin1StringView(reinterpret_cast<const char *>(bytes), size);
        else
            text += QString::fromUtf8(reinterpret_cast<const char *>(bytes), size);
    }

private:
    SqliteTable &m_table;
    sqlite3_stmt *m_statement;
    // The pool key the statement was taken under; giveBack() files it there again.
    quint64 m_key;
    // Maps a cursor column to its field's position in the table's shape.
    QList<int> m_projection;
    int m_keyCount;
};

} // namespace

// The schema is already attached when it arrives here, and this object takes over that one use of
// it. The lock file is named after the table file with .lck added, the name dropTable() removes.
// m_lock is given the member m_displayPath because the parameter has been moved from, so that
// member has to be declared before m_lock.
SqliteTable::SqliteTable(Connection &connection, QString schema, const QString &nativeFile,
                         QString displayPath)
    : m_connection(connection), m_schema(std::move(schema)), m_displayPath(std::move(displayPath)),
      m_lock(nativeFile + QStringLiteral(".lck"), m_displayPath)
{
}

// The statements name the attached schema, so they are finalized before it is detached. The
// detach() matches the attach() in openTable(), and the connection must still exist at this point.
SqliteTable::~SqliteTable()
{
    finalizeAll();
    m_lock.close();
    m_connection.detach(m_schema);
}

// Reads the error from the connection, so it has to run before another SQLite call replaces it. A
// sqlite3_reset of the statement that failed may come in between, as it reports the same error
// again. Never returns.
void SqliteTable::fail() const
{
    m_connection.fail(sqlite3_extended_errcode(m_connection.handle()), m_displayPath);
}

// The caller owns the result and has to finalize it, which OneShot does even when an exception is
// thrown.
sqlite3_stmt *SqliteTable::prepareOnce(const QByteArray &sql)
{
    return m_connection.prepare(sql, m_displayPath, false);
}

// A busy file is waited for and reported as in use, like any other read: only a table or
// field that is really missing is reported as such.
QString SqliteTable::tableName(const QString &stem)
{
    // Gives the name as it is spelled in the file: the stem "orders" finds a table "Orders".
    // NOCASE folds the ASCII letters only, so accented letters have to match exactly.
    OneShot query(prepareOnce("SELECT name FROM " + quoted(m_schema) +
                              ".sqlite_schema WHERE type = 'table' AND name = ?1 "
                              "COLLATE NOCASE"));
    bindText(query.get(), 1, stem);
    const int rc = sqlite3_step(query.get());
    if (rc == SQLITE_ROW)
        return textColumn(query.get(), 0);
    if (rc != SQLITE_DONE)
        fail();
    throw EngineError(engineText("The table file holds no table named '%1'.").arg(stem) +
                      tableLine(m_displayPath));
}

QList<ColumnInfo> SqliteTable::columns(const QString &table)
{
    OneShot query(prepareOnce("SELECT name, type, pk FROM pragma_table_info(?1, ?2)"));
    bindText(query.get(), 1, table);
    bindText(query.get(), 2, m_schema);
    QList<ColumnInfo> columns;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        ColumnInfo info;
        info.name = textColumn(query.get(), 0);
        info.type = textColumn(query.get(), 1);
        // 0 for a column outside the primary key, otherwise its place in the key counted from 1:
        // for PRIMARY KEY (a, b), a has 1 and b has 2.
        info.primaryOrder = sqlite3_column_int(query.get(), 2);
        columns.append(info);
    }
    if (rc != SQLITE_DONE)
        fail();
    return columns;
}

QStringList SqliteTable::indexColumns(const QString &table, const QString &wanted)
{
    OneShot list(prepareOnce("SELECT name FROM pragma_index_list(?1, ?2)"));
    bindText(list.get(), 1, table);
    bindText(list.get(), 2, m_schema);
    QString index;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
        const QString name = textColumn(list.get(), 0);
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            // Keeps the spelling of the file, which the second query and the error text then use.
            index = name;
            break;
        }
    }
    // Leaving the loop at a match keeps SQLITE_ROW in rc, while running out of indexes leaves
    // SQLITE_DONE; anything else is a failed read and must not be reported as a missing index.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail();
    const QString line = tableLine(m_displayPath);
    if (index.isEmpty())
        throw EngineError(engineText("Index '%1' not found.").arg(wanted) + line);
    OneShot info(prepareOnce("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno"));
    bindText(info.get(), 1, index);
    bindText(info.get(), 2, m_schema);
    QStringList names;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        // SQLite gives no name for an index part that is an expression. Such a part cannot be
        // matched to a field, so the index is refused as a whole.
        if (sqlite3_column_type(info.get(), 0) == SQLITE_NULL)
            throw EngineError(engineText("Index '%1' is built on an expression.").arg(index) +
                              line);
        names.append(textColumn(info.get(), 0));
    }
    if (rc != SQLITE_DONE)
        fail();
    return names;
}

// Tells whether a declared column type can hold a field type, judged by affinity and not by the
// exact name. VARCHAR(10) fits a Text field. A column declared DATE has NUMERIC affinity and so
// does not fit a Date field, which wants TEXT.
bool SqliteTable::fits(FieldType type, const QString &declared) const
{
    const QByteArray affinity = affinityOf(declared);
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
        // Whole amounts may be stored as integers, so INTEGER is accepted here, whereas REAL is
        // refused for the integer fields above.
        return affinity == "REAL" || affinity == "NUMERIC" || affinity == "INTEGER";
    case FieldType::Bytes:
    case FieldType::Blob:
        return true;
    }
    return false;
}

QString SqliteTable::typeName(FieldType type) const
{
    return QString::fromLatin1(sqliteDialect().typeName(type));
}

// Binds the table to a new layout. The old statements and the kept count go first, as they belong
// to the old one. Apart from the row statement, statements are prepared at their first use from
// m_sql. If this prepare throws, m_rowStatement is already null and the destructor finds nothing
// to finalize twice.
void SqliteTable::bind(const TableShape &shape)
{
    finalizeAll();
    m_shape = shape;
    m_sql = sqlShape(m_schema, shape);
    m_rowStatement = m_connection.prepare(rowSql(sqliteDialect(), m_sql), m_displayPath, true);
}

// Reaches just the idle statements; one that a live cursor holds is not in the pool until that
// cursor is destroyed.
void SqliteTable::dropCursors()
{
    for (sqlite3_stmt *statement : std::as_const(m_pool))
        sqlite3_finalize(statement);
    m_pool.clear();
}

// Runs both at a rebind and at destruction. Finalizing a null statement does nothing, so those
// never prepared need no test, and setting the pointers to null makes a second run harmless.
void SqliteTable::finalizeAll()
{
    dropCursors();
    sqlite3_finalize(m_rowStatement);
    m_rowStatement = nullptr;
    sqlite3_finalize(m_countStatement);
    m_countStatement = nullptr;
    sqlite3_finalize(m_versionStatement);
    m_versionStatement = nullptr;
    m_countedAt.reset();
    // Below zero means that no whole count has been taken for this layout, which sends
    // estimatedCount() to the highest row id.
    m_pagesAtCount = -1;
    for (sqlite3_stmt *&statement : m_pageStatements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_finalize(m_maxRowStatement);
    m_maxRowStatement = nullptr;
    for (sqlite3_stmt *&statement : m_offsetStatements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    for (const WriteShape &shape : std::as_const(m_writes))
        sqlite3_finalize(shape.statement);
    m_writes.clear();
}

std::unique_ptr<RowCursor> SqliteTable::cursor(const Segment &segment, const QVariantList &filter,
                                               const QList<int> &projection)
{
    const quint64 key = quint64(segment.shape()) | quint64(projection.size()) << 32;
    // take() removes the statement from the pool, so a second cursor opened meanwhile cannot
    // disturb it and prepares one of its own.
    sqlite3_stmt *statement = m_pool.take(key);
    if (!statement) {
        statement = m_connection.prepare(segmentSql(sqliteDialect(), m_sql, projection, segment),
                                         m_displayPath, true);
    }
    // Parameters count from 1, filter values before segment values: one filter value and two
    // segment values fill 1, 2 and 3.
    int index = 1;
    for (const QVariant &value : filter)
        bindValue(statement, index++, value);
    for (const QVariant &value : segment.values)
        bindValue(statement, index++, value);
    return std::make_unique<SqliteCursor>(*this, statement, key, projection);
}

// The pool keeps at most one idle statement per key. When two cursors with the same key were open,
// the second one returned is finalized. The result of the reset is ignored because next() has
// already raised an error of the step.
void SqliteTable::giveBack(sqlite3_stmt *statement, quint64 key)
{
    sqlite3_reset(statement);
    if (m_pool.contains(key))
        sqlite3_finalize(statement);
    else
        m_pool.insert(key, statement);
}

// Returns false when the row no longer exists and then leaves both lists untouched. Either pointer
// may be null when that part is not wanted. Needs the row statement that bind() prepares.
bool SqliteTable::readRow(const RowKey &key, QVariantList *keys, QVariantList *values)
{
    sqlite3_reset(m_rowStatement);
    sqlite3_bind_int64(m_rowStatement, 1, key.toLongLong());
    const int rc = sqlite3_step(m_rowStatement);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(m_rowStatement);
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    const int keyCount = int(m_shape.keys.size());
    if (keys) {
        keys->clear();
        keys->reserve(keyCount);
        for (int i = 0; i < keyCount; ++i)
            keys->append(columnValue(m_rowStatement, 1 + i));
    }
    if (values) {
        values->clear();
        values->reserve(m_shape.types.size());
        for (int i = 0; i < m_shape.types.size(); ++i)
            values->append(readField(m_rowStatement, 1 + keyCount + i, m_shape.types[i]));
    }
    // The columns have to be read before this point, as the reset ends the row. Without it the
    // statement would keep its read open on the file until the next call.
    sqlite3_reset(m_rowStatement);
    return true;
}

std::optional<RowKey> SqliteTable::locate(const QVariantList &filter, int field,
                                          const QVariant &value)
{
    // The SQL depends on the field searched, so it is prepared for this one call and not cached.
    OneShot query(prepareOnce(locateSql(sqliteDialect(), m_sql, field)));
    int index = 1;
    for (const QVariant &filterValue : filter)
        bindValue(query.get(), index++, filterValue);
    // After the loop the index stands just past the filter values, where the searched value
    // belongs.
    bindValue(query.get(), index, value);
    const int rc = sqlite3_step(query.get());
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        fail();
    return RowKey(qint64(sqlite3_column_int64(query.get(), 0)));
}

// The two halves complement each other: data_version moves when another connection commits but not
// for this connection's own writes, which total_changes counts. That counter covers the whole
// connection, so a write to another attached table makes the stamp differ too; this costs a new
// count but never gives a stale one.
SqliteTable::CountStamp SqliteTable::countStamp()
{
    if (!m_versionStatement) {
        m_versionStatement = m_connection.prepare("PRAGMA " + quoted(m_schema) + ".data_version",
                                                  m_displayPath, true);
    }
    const int rc = sqlite3_step(m_versionStatement);
    const qint64 version = rc == SQLITE_ROW ? sqlite3_column_int64(m_versionStatement, 0) : -1;
    sqlite3_reset(m_versionStatement);
    if (rc != SQLITE_ROW)
        fail();
    return {version, qint64(sqlite3_total_changes64(m_connection.handle()))};
}

// The stamp as text, 7:42 for data version 7 and 42 changes of our own. It can be compared for
// equality only, and an empty result means that no stamp can be given.
QByteArray SqliteTable::changeStamp()
{
    // Inside a transaction a rollback can take rows back without counting as a change.
    if (!sqlite3_get_autocommit(m_connection.handle()))
        return {};
    const CountStamp stamp = countStamp();
    return QByteArray::number(stamp.dataVersion) + ':' + QByteArray::number(stamp.ownChanges);
}

// count(*) reads the whole table, which a list asks for at every repaint: the answer holds
// while no connection has committed to the file (data_version) and this one has written
// nothing (total_changes). Inside a transaction nothing is kept, since a rollback takes
// back rows without counting as a change.
int SqliteTable::count(const QVariantList &filter)
{
    std::optional<CountStamp> stamp;
    if (sqlite3_get_autocommit(m_connection.handle())) {
        // Taken before the count: a commit in between makes the next answer a new count.
        stamp = countStamp();
        if (m_countedAt == stamp && m_countedFilter == filter)
            return m_counted;
    }
    // Dropped before the query runs, so that a failure below leaves no older answer marked as
    // current.
    m_countedAt.reset();
    if (!m_countStatement)
        m_countStatement =
            m_connection.prepare(countSql(sqliteDialect(), m_sql), m_displayPath, true);
    for (int i = 0; i < filter.size(); ++i)
        bindValue(m_countStatement, i + 1, filter[i]);
    const int rc = sqlite3_step(m_countStatement);
    const int count = rc == SQLITE_ROW ? sqlite3_column_int(m_countStatement, 0) : 0;
    sqlite3_reset(m_countStatement);
    if (rc != SQLITE_ROW)
        fail();
    // Inside a transaction the stamp is empty, and an empty m_countedAt never equals the stamp
    // taken by a later call.
    m_countedAt = stamp;
    m_countedFilter = filter;
    m_counted = count;
    // Just a count of the whole table can be scaled by pages. usedPages() may throw, so it runs
    // before either value is stored: row count and page count stay a pair from the same moment.
    if (filter.isEmpty()) {
        m_pagesAtCount = usedPages();
        m_wholeCount = count;
    }
    return count;
}

// The file holds the one table and its indexes: its pages in use grow and shrink with the
// rows.
qint64 SqliteTable::usedPages()
{
    qint64 pages[2] = {0, 0};
    const char *const pragmas[2] = {".page_count", ".freelist_count"};
    for (int i = 0; i < 2; ++i) {
        sqlite3_stmt *&statement = m_pageStatements[i];
        if (!statement)
            statement = m_connection.prepare("PRAGMA " + quoted(m_schema) + pragmas[i],
                                             m_displayPath, true);
        const int rc = sqlite3_step(statement);
        pages[i] = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_reset(statement);
        if (rc != SQLITE_ROW)
            fail();
    }
    // Pages freed by deletions stay in the file until they are used again, so they are taken off:
    // 120 pages with 20 free give 100.
    return pages[0] - pages[1];
}

// No count of the whole table: the last one scaled by the pages the file uses now, or
// before any the highest row id (rows are mostly appended, seldom deleted).
std::optional<int> SqliteTable::estimatedCount(const QVariantList &filter)
{
    // The stamp is read last, so the query for it is spared when no count is kept or the filter
    // differs. A match gives the exact count.
    if (sqlite3_get_autocommit(m_connection.handle()) && m_countedAt && m_countedFilter == filter &&
        *m_countedAt == countStamp())
        return m_counted;
    // Neither the pages nor the highest row id say how many rows pass a filter.
    if (!filter.isEmpty())
        return std::nullopt;
    if (m_pagesAtCount > 0) {
        const double ratio = double(usedPages()) / double(m_pagesAtCount);
        // 1000 rows counted at 50 pages become 1000 * 60 / 50 + 0.5 = 1200.5 at 60 pages, cut to
        // 1200; the half rounds to the nearest row. The cap keeps the conversion to int in range.
        return int(qMin(double(INT_MAX), double(m_wholeCount) * ratio + 0.5));
    }
    if (!m_maxRowStatement)
        m_maxRowStatement = m_connection.prepare("SELECT max(rowid) FROM " + quoted(m_schema) +
                                                     '.' + quoted(m_shape.table),
                                                 m_displayPath, true);
    const int rc = sqlite3_step(m_maxRowStatement);
    // An empty table still gives one row, holding NULL, which reads as 0.
    const qint64 highest = rc == SQLITE_ROW ? sqlite3_column_int64(m_maxRowStatement, 0) : 0;
    sqlite3_reset(m_maxRowStatement);
    if (rc != SQLITE_ROW)
        fail();
    // Row ids are 64-bit and may be negative, so the value is brought into the range of a count.
    return int(qBound(qint64(0), highest, qint64(INT_MAX)));
}

// OFFSET walks the index inside SQLite, with no row handed out on the way.
std::optional<RowKey> SqliteTable::rowAt(const QVariantList &filter, bool forward, int offset)
{
    if (offset < 0)
        return std::nullopt;
    // One cached statement per direction. The reference makes the prepare below store into the
    // array.
    sqlite3_stmt *&statement = m_offsetStatements[forward ? 1 : 0];
    if (!statement) {
        // The offset's parameter is numbered explicitly to follow the filter: with two filter
        // values it is ?3. Offset 0 is the first row in the wanted direction.
        const QByteArray sql = segmentSql(sqliteDialect(), m_sql, {}, wholeChain(forward).first()) +
                               " LIMIT 1 OFFSET ?" + QByteArray::number(filter.size() + 1);
        statement = m_connection.prepare(sql, m_displayPath, true);
    }
    int index = 1;
    for (const QVariant &value : filter)
        bindValue(statement, index++, value);
    sqlite3_bind_int(statement, index, offset);
    const int rc = sqlite3_step(statement);
    std::optional<RowKey> row;
    if (rc == SQLITE_ROW)
        row = RowKey(qint64(sqlite3_column_int64(statement, 0)));
    sqlite3_reset(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail();
    // Empty when the offset lies past the last row, which is not an error.
    return row;
}

namespace {

// Resets a cached write statement and lets go of its values when the write is done.
class Reused
{
public:
    explicit Reused(sqlite3_stmt *statement) : m_statement(statement) {}
    ~Reused()
    {
        sqlite3_reset(m_statement);
        // A reset alone keeps the bound values, so a large one would stay in memory until the next
        // write of the same shape.
        sqlite3_clear_bindings(m_statement);
    }
    Reused(const Reused &) = delete;
    Reused &operator=(const Reused &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
};

} // namespace

// The order of the columns counts as well, since values are bound by position: the same fields in
// another order need a statement of their own. The autoIncrement flags are compared because
// insert() binds no value for such a column.
bool SqliteTable::WriteShape::matches(char wantedKind, const QList<Assignment> &values) const
{
    if (kind != wantedKind || columns.size() != values.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (autoIncrement[i] != values[i].autoIncrement || columns[i] != values[i].column)
            return false;
    }
    return true;
}

// Gives the cached statement for a kind of write, 'i', 'u' or else a delete, and a column list. It
// stays owned by m_writes until finalizeAll(), so callers wrap it in Reused and never finalize it.
sqlite3_stmt *SqliteTable::writeStatement(char kind, const QList<Assignment> &values)
{
    // A table is written with few column sets (an insert, an edit of the same fields): each
    // is built and prepared once, and found again by comparing the columns, not by a key
    // made of them at every write.
    for (const WriteShape &shape : std::as_const(m_writes)) {
        if (shape.matches(kind, values))
            return shape.statement;
    }
    QByteArray sql = kind == 'i'   ? insertSql(sqliteDialect(), m_sql, values)
                     : kind == 'u' ? updateSql(sqliteDialect(), m_sql, values)
                                   : deleteSql(sqliteDialect(), m_sql);
    // SQLite keeps the rows of a RETURNING clause in a table of their own: the new rowid is
    // asked for instead.
    if (kind == 'i') {
        Q_ASSERT(sql.endsWith(" RETURNING rowid"));
        sql.chop(int(qstrlen(" RETURNING rowid")));
    }
    // Prepared before the shape is added to the list, so a failing prepare leaves no entry without
    // a statement.
    WriteShape shape{kind, {}, {}, m_connection.prepare(sql, m_displayPath, true)};
    for (const Assignment &value : values) {
        shape.columns.append(value.column);
        shape.autoIncrement.append(value.autoIncrement);
    }
    m_writes.append(std::move(shape));
    return m_writes.last().statement;
}

RowKey SqliteTable::insert(const QList<Assignment> &values)
{
    const Reused statement(writeStatement('i', values));
    int index = 1;
    for (const Assignment &value : values) {
        // An auto-increment column takes no parameter and does not advance the index: for an
        // automatic id followed by name and city, name is 1 and city is 2.
        if (!value.autoIncrement)
            bindValue(statement.get(), index++, value.value);
    }
    // Taken once the values are bound, so other writers wait just for the step. It is given up on
    // every way out, including the exception from fail().
    const Connection::WriteTurn turn(m_connection);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        fail();
    // SQLite keeps this id per connection, not per table, so it has to be read before another
    // insert on the connection.
    return RowKey(qint64(sqlite3_last_insert_rowid(m_connection.handle())));
}

std::optional<RowKey> SqliteTable::update(const RowKey &key, const QList<Assignment> &values)
{
    // Nothing to set means no statement and no turn; the key comes back without a check that the
    // row still exists.
    if (values.isEmpty())
        return key;
    const Reused statement(writeStatement('u', values));
    int index = 1;
    for (const Assignment &value : values)
        bindValue(statement.get(), index++, value.value);
    // The row id follows the new values: with three of them it is parameter 4.
    sqlite3_bind_int64(statement.get(), index, key.toLongLong());
    const Connection::WriteTurn turn(m_connection);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        fail();
    // SQLite counts a matched row even when its values stay the same, so 0 means that no row has
    // this id any more.
    if (sqlite3_changes(m_connection.handle()) == 0)
        return std::nullopt;
    return key;
}

// Deleting a row that is already gone is no error: the step ends normally with no row changed.
void SqliteTable::remove(const RowKey &key)
{
    const Reused statement(writeStatement('d', {}));
    sqlite3_bind_int64(statement.get(), 1, key.toLongLong());
    const Connection::WriteTurn turn(m_connection);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        fail();
}

// Changes the file only. The bound shape and its statements stay as they are, so the new field can
// be read through this object after a bind() with a shape that includes it.
void SqliteTable::addColumn(const QString &table, const FieldDef &field)
{
    const Connection::WriteTurn turn(m_connection);
    m_connection.exec("ALTER TABLE " + quoted(m_schema) + '.' + quoted(table) + " ADD COLUMN " +
                          quoted(field.name) + ' ' + sqliteDialect().typeName(field.type),
                      m_displayPath);
}

// Record locks live in the .lck file, apart from SQLite's own locking. update() and remove() do
// not consult them, so the caller has to take the lock before it writes.
bool SqliteTable::lock(const RowKey &key, int waitMs)
{
    return m_lock.acquire(key.toLongLong(), waitMs);
}

void SqliteTable::unlock(const RowKey &key)
{
    m_lock.release(key.toLongLong());
}

QString SqliteTable::lockHolder(const RowKey &key)
{
    return m_lock.holder(key.toLongLong());
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<StoredTable> Connection::openTable(const QString &fileName,
                                                   const QString &displayPath)
{
    const QString line = tableLine(displayPath);
    const QString nativeFile = nativePath(displayPath);
    const QFileInfo info(nativeFile);
    if (!info.exists())
        throw EngineError(engineText("The table file does not exist.") + line);
    if (!info.isFile())
        throw EngineError(engineText("Cannot open the table file.") + line);
    Q_UNUSED(fileName);
    // The checks above run before the attach, so a missing file or a folder of that name gets its
    // own message. The attached schema is released by the table's destructor.
    const QString schema = attach(nativeFile, displayPath);
    return std::make_unique<SqliteTable>(*this, schema, nativeFile, displayPath);
}

namespace {

class SqliteBackend final : public Backend
{
public:
    bool serves(const QString &) const override { return true; }

    // Makes a new connection at each call, working on the folder's commit file, so that a
    // transaction over several tables is rolled back whole after a crash.
    std::unique_ptr<FolderConnection> connect(const QString &folderText,
                                              const QString &label) override
    {
        const QString native = nativePath(folderText);
        if (!QFileInfo(native).isDir()) {
            throw EngineError(
                engineText("The folder %1 does not exist.").arg(folderLabel(folderText)) + u'\n' +
                engineText("Database: %1").arg(label));
        }
        return std::make_unique<Connection>(folderText, native, true);
    }

    std::shared_ptr<FolderConnection> shared(const QString &folderText) override
    {
        // Weak pointers let the connection close with its last user. A later call then finds the
        // entry expired and replaces it with a new connection.
        static QHash<QString, std::weak_ptr<Connection>> connections;
        const QString native = nativePath(folderText);
        if (auto existing = connections.value(native).lock())
            return existing;
        auto connection = std::make_shared<Connection>(folderText, native, false);
        connections.insert(native, connection);
        return connection;
    }

    void createTable(const QString &folder, const TableSchema &schema,
                     const QString &displayPath) override
    {
        const QString line = tableLine(displayPath);
        const QString nativeFolder = nativePath(folder);
        if (!QFileInfo(nativeFolder).isDir()) {
            throw EngineError(engineText("The folder %1 does not exist.").arg(folderLabel(folder)) +
                              line);
        }
        // Only the last suffix is removed: orders.2.db holds the table orders.2.
        const QString table = QFileInfo(schema.fileName).completeBaseName();
        // Built before the disk is touched, so an error raised here leaves no file behind.
        const QList<QByteArray> statements = createSql(sqliteDialect(), schema, table, displayPath);

        const QString nativeFile = nativePath(displayPath);
        // Exclusive creation: an existing file, under any case of its name, is never
        // overwritten.
        if (QFileInfo::exists(nativeFile))
            throw EngineError(engineText("The table file already exists or cannot be created.") +
                              line);
        // Made whole under a name no folder listing takes for a table, then linked into place,
        // so that a process killed meanwhile leaves no table file without its table.
        const QString building = QDir(nativeFolder)
                                     .filePath(QStringLiteral(".%1.%2.creating")
                                                   .arg(QFileInfo(nativeFile).fileName())
                                                   .arg(::getpid()));
        // A process killed earlier may have had the same process id and left its file under this
        // name, which would make the exclusive open below fail.
        QFile::remove(building);
        QFile file(building);
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
            if (file.error() == QFileDevice::PermissionsError ||
                !QFileInfo(nativeFolder).isWritable()) {
                throw AccessError(
                    engineText("The data folder %1 cannot be written.").arg(folderLabel(folder)) +
                    line);
            }
            throw EngineError(engineText("The table file already exists or cannot be created.") +
                              line);
        }
        // Set before linking, since both names lead to the same file and share its permissions:
        // the table never appears with other access.
        giveFolderAccess(file.handle(), building);
        // Closed before SQLite opens the file, because closing any descriptor of a file drops the
        // POSIX locks the process holds on it.
        file.close();

        sqlite3 *db = nullptr;
        const QByteArray path = building.toUtf8();
        // Opened without the create flag: the file was just made, and SQLite takes an empty file
        // as an empty database.
        int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        QString error;
        if (rc == SQLITE_OK) {
            QByteArray script = "BEGIN; ";
            for (const QByteArray &statement : statements)
                script += statement + "; ";
            script += "COMMIT;";
            rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
        }
        // The message belongs to the handle, so it is fetched before the close.
        if (rc != SQLITE_OK)
            error = engineMessage(sqlite3_extended_errcode(db),
                                  QString::fromUtf8(sqlite3_errmsg(db)), displayPath);
        // Also needed after a failed open, which still may leave a handle to free. Closing rolls
        // back a script that stopped before its COMMIT.
        sqlite3_close(db);
        if (rc != SQLITE_OK) {
            QFile::remove(building);
            throw EngineError(error);
        }
        // link() refuses a name that exists, as the exclusive creation above did.
        const bool linked = ::link(QFile::encodeName(building).constData(),
                                   QFile::encodeName(nativeFile).constData()) == 0;
        // After a successful link this drops just the second name and the table file stays; after
        // a failed one it removes the file itself.
        QFile::remove(building);
        if (!linked)
            throw EngineError(engineText("The table file already exists or cannot be created.") +
                              line);
    }

    QStringList tableFiles(const QString &folderText, const QString &) override
    {
        // The pattern ignores case, so ORDERS.DB is listed as well. Files still being created end
        // in .creating and do not match. A folder that does not exist gives an empty list.
        return QDir(nativePath(folderText))
            .entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    }

    bool tableExists(const QString &, const QString &, const QString &displayPath) override
    {
        return QFileInfo(nativePath(displayPath)).isFile();
    }

    void snapshot(const QString &folderText, const QStringList &fileNames,
                  const QString &targetDir) override
    {
        snapshotFolder(folderText, fileNames, targetDir);
    }

    void dropTable(const QString &, const QString &, const QString &displayPath) override
    {
        // The file with what the engine keeps beside it: its record locks and a journal.
        const QString nativeFile = nativePath(displayPath);
        // The table file goes first: if it cannot be removed, its locks and journal are left
        // alone. A companion file that does not exist is passed over.
        for (const char *suffix : {"", ".lck", "-journal"}) {
            QFile file(nativeFile + QLatin1String(suffix));
            if (file.exists() && !file.remove()) {
                throw EngineError(engineText("The table file cannot be removed.") +
                                  tableLine(displayPath));
            }
        }
    }
};

} // namespace

Backend &sqliteBackend()
{
    // Built at the first call and kept until the program ends, so the reference stays valid for
    // its callers.
    static SqliteBackend backend;
    return backend;
}

} // namespace platform::Internal
