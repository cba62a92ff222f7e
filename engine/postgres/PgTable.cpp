#include "PgTable.h"

#include "platform/Error.h"

#include <QElapsedTimer>
#include <QThread>
#include <QVarLengthArray>
#include <algorithm>
#include <climits>

namespace platform::Internal {

namespace {

// Rows a cursor reads before it knows the caller walks on: a find or a first() reads few.
constexpr int FirstBatch = 64;

class PgCursor final : public RowCursor
{
public:
    // first reads the first rows of the segment, rest the others; at gives the result column
    // of each projected field.
    PgCursor(PgTable &table, QByteArray first, QByteArray rest, QVariantList parameters,
             QList<int> projection, QList<int> at)
        : m_table(table), m_first(std::move(first)), m_rest(std::move(rest)),
          m_parameters(std::move(parameters)), m_projection(std::move(projection)),
          m_at(std::move(at))
    {
        fetch(m_first, true);
    }

    bool next() override
    {
        if (++m_row < m_rows)
            return true;
        if (m_done)
            return false;
        // The first batch was full: the rest of the segment in one go.
        fetch(m_rest, false);
        m_row = 0;
        return m_row < m_rows;
    }
    RowKey key() const override { return m_result.value(m_row, 0); }
    QVariant keyValue(int index) const override { return m_result.value(m_row, 1 + index); }
    QVariant column(int index) const override
    {
        return m_result.field(m_row, m_at[index], m_table.shape().types[m_projection[index]],
                              m_reads[index]);
    }
    QString text(int index) const override
    {
        if (m_reads[index] == PgResult::FieldRead::Text)
            return m_result.text(m_row, m_at[index]);
        return RowCursor::text(index);
    }

private:
    void fetch(const QByteArray &sql, bool first)
    {
        m_result = m_table.connection().run(sql, m_parameters, m_table.displayPath());
        m_rows = m_result.rows();
        m_done = !first || m_rows < FirstBatch;
        m_row = -1;
        m_reads.resize(m_projection.size());
        for (qsizetype i = 0; i < m_projection.size(); ++i)
            m_reads[i] = m_result.fieldRead(m_at[i], m_table.shape().types[m_projection[i]]);
    }

    PgTable &m_table;
    QByteArray m_first;
    QByteArray m_rest;
    QVariantList m_parameters;
    QList<int> m_projection;
    QList<int> m_at;
    QVarLengthArray<PgResult::FieldRead, 16> m_reads;
    PgResult m_result;
    int m_rows = 0;
    int m_row = -1;
    bool m_done = false;
};

// The columns a write assigns, and which of them are numbered: its statement's key.
QString writeSignature(QChar kind, const QList<StoredTable::Assignment> &values)
{
    qsizetype length = 1;
    for (const StoredTable::Assignment &value : values)
        length += value.column.size() + 1;
    QString signature;
    signature.reserve(length);
    signature += kind;
    for (const StoredTable::Assignment &value : values) {
        signature += value.column;
        signature += value.autoIncrement ? u'*' : u',';
    }
    return signature;
}

QVariantList filtered(const QVariantList &filter, const QVariantList &more)
{
    QVariantList values = filter;
    values.append(more);
    return values;
}

} // namespace

PgTable::PgTable(PgConnection &connection, QString table, QString displayPath)
    : m_connection(connection), m_table(std::move(table)), m_displayPath(std::move(displayPath)),
      m_lockKey(lockKey(connection.schema() + u'.' + m_table)),
      m_numberingTurn{"SELECT pg_catalog.pg_advisory_xact_lock($1::int4, 0)", {m_lockKey}}
{
}

PgTable::~PgTable()
{
    try {
        m_connection.unlockAll(this, m_displayPath);
    } catch (const EngineError &) {
        // The session is gone, and its locks with it.
    }
}

QString PgTable::tableName(const QString &stem)
{
    const QString found = m_connection.findTable(stem, m_displayPath);
    if (found.isEmpty())
        throw EngineError(engineText("The table file holds no table named '%1'.").arg(stem) +
                          tableLine(m_displayPath));
    return found;
}

QList<ColumnInfo> PgTable::columns(const QString &table)
{
    const PgResult result = m_connection.run(
        "SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), "
        "coalesce((SELECT k.n FROM pg_catalog.pg_index i "
        "JOIN pg_catalog.pg_class ci ON ci.oid = i.indexrelid CROSS JOIN LATERAL "
        "unnest(i.indkey::int2[]) WITH ORDINALITY k(att, n) WHERE i.indrelid = c.oid "
        "AND ci.relname = c.relname || '.primary' AND k.att = a.attnum), 0) "
        "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = $1 AND c.relname = $2 AND a.attnum > 0 AND NOT a.attisdropped "
        "AND a.attname <> 'tess_rowid' ORDER BY a.attnum",
        {m_connection.schema(), table}, m_displayPath);
    QList<ColumnInfo> columns;
    for (int row = 0; row < result.rows(); ++row) {
        ColumnInfo info;
        info.name = result.value(row, 0).toString();
        info.type = result.value(row, 1).toString();
        info.primaryOrder = result.value(row, 2).toInt();
        columns.append(info);
    }
    return columns;
}

QStringList PgTable::indexColumns(const QString &table, const QString &wanted)
{
    const QString line = tableLine(m_displayPath);
    const QString stored = storedIndexName(pgDialect(), table, wanted);
    const PgResult indexes = m_connection.run(
        "SELECT ci.relname, i.indexrelid::int8 FROM pg_catalog.pg_index i "
        "JOIN pg_catalog.pg_class ci ON ci.oid = i.indexrelid "
        "JOIN pg_catalog.pg_class c ON c.oid = i.indrelid "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = $1 AND c.relname = $2 AND lower(ci.relname) = lower($3) "
        "ORDER BY ci.relname = $3 DESC LIMIT 1",
        {m_connection.schema(), table, stored}, m_displayPath);
    if (indexes.rows() == 0)
        throw EngineError(engineText("Index '%1' not found.").arg(wanted) + line);
    const PgResult fields = m_connection.run(
        "SELECT k.att, a.attname FROM pg_catalog.pg_index i "
        "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY k(att, n) "
        "LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.att "
        "WHERE i.indexrelid = $1::int8::oid ORDER BY k.n",
        {indexes.value(0, 1).toString()}, m_displayPath);
    QStringList names;
    for (int row = 0; row < fields.rows(); ++row) {
        if (fields.value(row, 0).toInt() == 0)
            throw EngineError(engineText("Index '%1' is built on an expression.").arg(wanted) +
                              line);
        const QString name = fields.value(row, 1).toString();
        if (name != QLatin1String("tess_rowid"))
            names.append(name);
    }
    return names;
}

bool PgTable::fits(FieldType type, const QString &declared) const
{
    const QString t = declared.toLower();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return t == QLatin1String("text") || t.startsWith(QLatin1String("character"));
    case FieldType::Date:
        return t == QLatin1String("date");
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return t == QLatin1String("integer") || t == QLatin1String("smallint") ||
               t == QLatin1String("bigint");
    case FieldType::Logical:
        return t == QLatin1String("boolean");
    case FieldType::Money:
    case FieldType::Float:
        return t == QLatin1String("double precision") || t == QLatin1String("real") ||
               t == QLatin1String("integer") || t == QLatin1String("bigint");
    case FieldType::Bytes:
    case FieldType::Blob:
        return t == QLatin1String("bytea");
    }
    return false;
}

QString PgTable::typeName(FieldType type) const
{
    return QString::fromLatin1(pgDialect().typeName(type));
}

void PgTable::bind(const TableShape &shape)
{
    m_shape = shape;
    m_counter = Counter::Unknown;
    m_counted = -1;
    m_sql = sqlShape(m_connection.schema(), shape);
    m_rowSql = rowSql(pgDialect(), m_sql);
    const int from = int(m_rowSql.indexOf(" FROM " + m_sql.from));
    m_returning = " RETURNING " + m_rowSql.mid(7, from - 7);
    m_fetched = {};
    m_countSql = countSql(pgDialect(), m_sql);
    m_segmentSql.clear();
    m_writeSql.clear();
    // A row inserted without its one integer key field is numbered, as SQLite numbers a row
    // whose INTEGER PRIMARY KEY is left out.
    m_numberedKey.clear();
    QList<ColumnInfo> primary;
    for (const ColumnInfo &column : columns(shape.table)) {
        if (column.primaryOrder > 0)
            primary.append(column);
    }
    if (primary.size() == 1 && (primary.first().type == QLatin1String("integer") ||
                                primary.first().type == QLatin1String("bigint")))
        m_numberedKey = primary.first().name;
}

std::unique_ptr<RowCursor> PgTable::cursor(const Segment &segment, const QVariantList &filter,
                                           const QList<int> &projection)
{
    // The batch is written out, not bound: a plan made for an unknown LIMIT sorts the table.
    QByteArray key = QByteArray::number(segment.shape()) + ':';
    for (int i = 0; i < segment.equal; ++i)
        key += segment.values.value(i).isNull() ? 'n' : 'v';
    for (const int field : projection)
        key += ',' + QByteArray::number(field);
    SegmentSql &sql = m_segmentSql[key];
    if (sql.first.isEmpty()) {
        // A projected field that is a key column is read from the key's own column.
        QList<int> selected;
        const qsizetype keyCount = m_sql.keys.size();
        for (const int field : projection) {
            const qsizetype key = m_sql.keys.indexOf(m_sql.columns[field]);
            if (key >= 0) {
                sql.at.append(int(1 + key));
            } else {
                sql.at.append(int(1 + keyCount + selected.size()));
                selected.append(field);
            }
        }
        const QByteArray text = segmentSql(pgDialect(), m_sql, selected, segment);
        sql.first = text + " LIMIT " + QByteArray::number(FirstBatch);
        sql.rest = text + " OFFSET " + QByteArray::number(FirstBatch);
    }
    return std::make_unique<PgCursor>(*this, sql.first, sql.rest,
                                      filtered(filter, segmentValues(pgDialect(), segment)),
                                      projection, sql.at);
}

void PgTable::keep(PgResult result, const RowKey &key)
{
    m_fetched = std::move(result);
    m_fetchedKey = key.toLongLong();
    m_fetchedAt = m_connection.sequence();
}

bool PgTable::readRow(const RowKey &key, QVariantList *keys, QVariantList *values)
{
    // The row a write or a lock just returned is not asked for again, as long as no other
    // statement has gone to the server since.
    PgResult read;
    const bool kept = m_fetched.get() && m_fetchedAt == m_connection.sequence() &&
                      m_fetchedKey == key.toLongLong();
    if (kept)
        read = std::move(m_fetched);
    else
        read = m_connection.run(m_rowSql, {key}, m_displayPath);
    m_fetched = {};
    const PgResult &result = read;
    if (result.rows() == 0)
        return false;
    const int keyCount = int(m_shape.keys.size());
    if (keys) {
        keys->clear();
        keys->reserve(keyCount);
        for (int i = 0; i < keyCount; ++i)
            keys->append(result.value(0, 1 + i));
    }
    if (values) {
        values->clear();
        values->reserve(m_shape.types.size());
        for (int i = 0; i < m_shape.types.size(); ++i)
            values->append(result.field(0, 1 + keyCount + i, m_shape.types[i]));
    }
    return true;
}

std::optional<RowKey> PgTable::locate(const QVariantList &filter, int field, const QVariant &value)
{
    const PgResult result = m_connection.run(locateSql(pgDialect(), m_sql, field),
                                             filtered(filter, {value}), m_displayPath);
    if (result.rows() == 0)
        return std::nullopt;
    return result.value(0, 0);
}

namespace {

// Each insert or delete statement adds one and names its transaction: the pair never comes back,
// not even after a rollback, so an equal pair means no write has been committed since (or made by
// this session's own transaction). Read in the count's own statement, it is as old as the count.
QByteArray changeNumberSql(const QString &schema, int parameter)
{
    return "SELECT c.version::text || ':' || coalesce(c.writer::text, '') FROM " + quoted(schema) +
           ".tess_changes c WHERE c.table_name = $" + QByteArray::number(parameter);
}

} // namespace

QList<PgConnection::Statement> changeCounterSql(const QString &schema, const QString &table)
{
    // The trigger's body names the schema; one that could end the quoted body keeps no
    // counter (its counts are read every time).
    if (schema.contains(u'$'))
        return {};
    const QByteArray s = quoted(schema);
    return {
        {"CREATE TABLE IF NOT EXISTS " + s +
             ".tess_changes (table_name text PRIMARY KEY, version bigint NOT NULL, "
             "writer xid8)",
         {}},
        {"CREATE OR REPLACE FUNCTION " + s +
             ".tess_count_changes() RETURNS trigger LANGUAGE plpgsql AS $tess$ BEGIN "
             "UPDATE " +
             s +
             ".tess_changes SET version = version + 1, writer = pg_catalog.pg_current_xact_id() "
             "WHERE table_name = TG_TABLE_NAME; RETURN NULL; END $tess$",
         {}},
        {"INSERT INTO " + s +
             ".tess_changes (table_name, version) VALUES ($1, 0) ON CONFLICT (table_name) DO "
             "UPDATE SET version = " +
             s + ".tess_changes.version + 1, writer = pg_catalog.pg_current_xact_id()",
         {table}},
        {"CREATE TRIGGER tess_count_changes AFTER INSERT OR DELETE OR TRUNCATE ON " + s + '.' +
             quoted(table) + " FOR EACH STATEMENT EXECUTE FUNCTION " + s + ".tess_count_changes()",
         {}},
    };
}

int PgTable::count(const QVariantList &filter)
{
    const QString &schema = m_connection.schema();
    if (m_counter == Counter::Unknown) {
        // A table made before tables kept a change number is counted every time.
        const PgResult kept = m_connection.run(
            "SELECT count(*) FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = "
            "t.tgrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname "
            "= $1 AND c.relname = $2 AND t.tgname = 'tess_count_changes' AND t.tgenabled <> 'D'",
            {schema, m_shape.table}, m_displayPath);
        m_counter = kept.value(0, 0).toInt() > 0 ? Counter::Kept : Counter::Missing;
    }
    // Updates move no change number (they leave the whole count as it is, and a post costs
    // less without one): a count within a master's rows, which an update can change, is
    // read every time.
    if (m_counter == Counter::Missing || !filter.isEmpty())
        return m_connection.run(m_countSql, filter, m_displayPath).value(0, 0).toInt();
    if (m_counted >= 0) {
        const PgResult now =
            m_connection.run(changeNumberSql(schema, 1), {m_shape.table}, m_displayPath);
        if (now.rows() == 1 && !now.isNull(0, 0) && now.value(0, 0).toString() == m_countedVersion)
            return m_counted;
    }
    m_counted = -1;
    QVariantList values = filter;
    values.append(m_shape.table);
    const QByteArray sql = "SELECT (" + changeNumberSql(schema, int(values.size())) + ")," +
                           m_countSql.mid(int(qstrlen("SELECT")));
    const PgResult result = m_connection.run(sql, values, m_displayPath);
    const int count = result.value(0, 1).toInt();
    if (!result.isNull(0, 0)) {
        m_countedVersion = result.value(0, 0).toString();
        m_counted = count;
    }
    return count;
}

// The kept count while the change number stands, otherwise the server's own idea of the
// table's size: the live rows its statistics count as transactions end, or the planner's
// estimate of the last analysis.
std::optional<int> PgTable::estimatedCount(const QVariantList &filter)
{
    if (!filter.isEmpty())
        return std::nullopt;
    const QString &schema = m_connection.schema();
    if (m_counter == Counter::Kept && m_counted >= 0) {
        const PgResult now =
            m_connection.run(changeNumberSql(schema, 1), {m_shape.table}, m_displayPath);
        if (now.rows() == 1 && !now.isNull(0, 0) && now.value(0, 0).toString() == m_countedVersion)
            return m_counted;
    }
    const PgResult sizes = m_connection.run(
        "SELECT CASE WHEN s.n_live_tup > 0 OR s.n_tup_ins > 0 THEN s.n_live_tup END, "
        "c.reltuples::bigint FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON "
        "n.oid = c.relnamespace LEFT JOIN pg_catalog.pg_stat_user_tables s ON s.relid = c.oid "
        "WHERE n.nspname = $1 AND c.relname = $2",
        {schema, m_shape.table}, m_displayPath);
    if (sizes.rows() != 1)
        return std::nullopt;
    if (!sizes.isNull(0, 0))
        return int(qBound(qint64(0), sizes.value(0, 0).toLongLong(), qint64(INT_MAX)));
    if (!sizes.isNull(0, 1) && sizes.value(0, 1).toLongLong() >= 0)
        return int(qMin(sizes.value(0, 1).toLongLong(), qint64(INT_MAX)));
    return std::nullopt;
}

std::optional<RowKey> PgTable::rowAt(const QVariantList &filter, bool forward, int offset)
{
    if (offset < 0)
        return std::nullopt;
    const QByteArray sql = segmentSql(pgDialect(), m_sql, {}, wholeChain(forward).first()) +
                           " LIMIT 1 OFFSET $" + QByteArray::number(filter.size() + 1);
    QVariantList values = filter;
    values.append(qint64(offset));
    const PgResult result = m_connection.run(sql, values, m_displayPath);
    if (result.rows() == 0)
        return std::nullopt;
    return result.value(0, 0);
}

RowKey PgTable::kept(PgResult result)
{
    const RowKey key = result.value(0, 0);
    keep(std::move(result), key);
    return key;
}

RowKey PgTable::insert(const QList<Assignment> &assigned)
{
    WriteSql &write = m_writeSql[writeSignature(u'i', assigned)];
    if (write.sql.isEmpty()) {
        QList<Assignment> values = assigned;
        if (!m_numberedKey.isEmpty() &&
            std::none_of(values.begin(), values.end(), [&](const Assignment &v) {
                return v.column.compare(m_numberedKey, Qt::CaseInsensitive) == 0;
            }))
            values.append({m_numberedKey, QVariant(), true});
        write.numbered = std::any_of(values.begin(), values.end(),
                                     [](const Assignment &v) { return v.autoIncrement; });
        const QByteArray sql = insertSql(pgDialect(), m_sql, values);
        // The new row comes back whole: the cursor's next read of it goes nowhere.
        Q_ASSERT(sql.endsWith(" RETURNING tess_rowid"));
        write.sql = sql.chopped(int(qstrlen(" RETURNING tess_rowid"))) + m_returning;
    }
    const QByteArray sql = write.sql;
    const bool numbered = write.numbered;
    QVariantList given;
    given.reserve(assigned.size());
    for (const Assignment &value : assigned) {
        if (!value.autoIncrement)
            given.append(value.value);
    }
    if (!numbered)
        return kept(m_connection.write(sql, given, m_displayPath));
    // The next number is the largest one plus one: writers of the table take turns until
    // their transaction ends (outside one, until the end of the round trip), so two
    // workstations never take the same one.
    return kept(m_connection.write(sql, given, m_displayPath, &m_numberingTurn));
}

std::optional<RowKey> PgTable::update(const RowKey &key, const QList<Assignment> &values)
{
    if (values.isEmpty())
        return key;
    QVariantList given;
    given.reserve(values.size() + 1);
    for (const Assignment &value : values)
        given.append(value.value);
    given.append(key);
    m_connection.requireLockKept(this, m_lockKey, qint32(key.toLongLong()), m_displayPath);
    WriteSql &write = m_writeSql[writeSignature(u'u', values)];
    if (write.sql.isEmpty())
        write.sql = updateSql(pgDialect(), m_sql, values) + m_returning;
    const QByteArray sql = write.sql;
    PgResult result = m_connection.write(sql, given, m_displayPath);
    if (result.rows() == 0)
        return std::nullopt;
    keep(std::move(result), key);
    return key;
}

void PgTable::remove(const RowKey &key)
{
    m_connection.requireLockKept(this, m_lockKey, qint32(key.toLongLong()), m_displayPath);
    m_connection.write(deleteSql(pgDialect(), m_sql), {key}, m_displayPath);
}

void PgTable::addColumn(const QString &table, const FieldDef &field)
{
    m_connection.exec("ALTER TABLE " + quoted(m_connection.schema()) + '.' + quoted(table) +
                          " ADD COLUMN " + quoted(field.name.toLower()) + ' ' +
                          pgDialect().typeName(field.type),
                      m_displayPath);
}

bool PgTable::lock(const RowKey &key, int waitMs)
{
    const qint32 row = qint32(key.toLongLong());
    QElapsedTimer waited;
    waited.start();
    // The row is read in the same round trip, after the lock: edit() reads it next.
    const PgConnection::Statement read{m_rowSql, {key}};
    PgResult fetched;
    if (!m_connection.tryLock(this, m_lockKey, row, m_displayPath, &read, &fetched)) {
        if (waitMs <= 0)
            return false;
        // Held by another table of this session: the server's queue would let us straight
        // in, since a session's advisory locks do not exclude each other.
        if (m_connection.holdsLock(m_lockKey, row)) {
            do {
                if (waited.elapsed() >= waitMs)
                    return false;
                QThread::msleep(20);
            } while (!m_connection.tryLock(this, m_lockKey, row, m_displayPath, &read, &fetched));
        } else if (!m_connection.waitLock(this, m_lockKey, row, waitMs, m_displayPath, &read,
                                          &fetched)) {
            return false;
        }
    }
    if (fetched.get())
        keep(std::move(fetched), key);
    return true;
}

void PgTable::unlock(const RowKey &key)
{
    m_connection.unlock(this, m_lockKey, qint32(key.toLongLong()), m_displayPath);
}

bool PgTable::lockKept(const RowKey &key)
{
    return m_connection.lockKept(this, m_lockKey, qint32(key.toLongLong()), m_displayPath);
}

QString PgTable::lockHolder(const RowKey &key)
{
    return m_connection.lockHolder(m_lockKey, qint32(key.toLongLong()), m_displayPath);
}

} // namespace platform::Internal
