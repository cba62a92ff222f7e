/*
 * Turns a table's shape, a cursor segment or a declared schema into SQL text; no statement is run
 * here. sqlShape() quotes the names once, and the statements that read, count or change rows are
 * built on its result. Placeholders are numbered in the order they appear in the text, so values
 * must be bound in that order, with the segment's values passed through segmentValues() first.
 * createSql() works from the TableSchema instead and checks it before returning any statement.
 */
#include "SqlText.h"

#include "platform/Error.h"

namespace platform::Internal {

namespace {

// Hands out the placeholders of one statement: with the mark $ the calls give $1, $2 and so on,
// each after a space. Every statement needs an object of its own, because its numbers must start
// at 1.
class Parameters
{
public:
    explicit Parameters(const SqlDialect &dialect) : m_mark(dialect.parameter) {}
    QByteArray next() { return ' ' + QByteArray(1, m_mark) + QByteArray::number(m_next++); }

private:
    char m_mark;
    int m_next = 1;
};

// Continues a WHERE clause that is already there, which is why callers write WHERE 1=1 even
// without a filter. The comparison is a plain =, so a null bound here matches no row.
void appendFilter(QByteArray &sql, const SqlShape &shape, Parameters &parameters)
{
    for (const QByteArray &column : shape.filter)
        sql += " AND " + column + " =" + parameters.next();
}

QByteArray selectHead(const SqlDialect &dialect, const SqlShape &shape)
{
    QByteArray sql = "SELECT " + dialect.rowKey;
    for (const QByteArray &key : shape.keys)
        sql += ", " + key;
    return sql;
}

[[noreturn]] void createFail(const QString &text, const QString &displayPath)
{
    throw EngineError(text + tableLine(displayPath));
}

} // namespace

QString storedIndexName(const SqlDialect &dialect, const QString &table, const QString &index)
{
    return dialect.schemaIndexes ? table + u'.' + index : index;
}

QByteArray quoted(const QString &identifier)
{
    QByteArray text = identifier.toUtf8();
    text.replace('"', "\"\"");
    return '"' + text + '"';
}

SqlShape sqlShape(const QString &schema, const TableShape &shape)
{
    SqlShape sql;
    sql.from = schema.isEmpty() ? quoted(shape.table) : quoted(schema) + '.' + quoted(shape.table);
    for (const QString &column : shape.columns)
        sql.columns.append(quoted(column));
    for (const QString &key : shape.keys)
        sql.keys.append(quoted(key));
    for (const QString &column : shape.filter)
        sql.filter.append(quoted(column));
    return sql;
}

// A segment is a run of rows that share the first segment.equal keys and lie on one side of a
// bound. With keys A and B, equal 1, bound After, forward, no filter and a default dialect on
// rowid, the conditions are "A" IS NOT DISTINCT FROM ?1 AND "B" > ?2, ordered by "B", rowid.
QByteArray segmentSql(const SqlDialect &dialect, const SqlShape &shape,
                      const QList<int> &projection, const Segment &segment)
{
    QByteArray sql = selectHead(dialect, shape);
    for (const int field : projection)
        sql += ", " + shape.columns[field];
    sql += " FROM " + shape.from + " WHERE 1=1";
    Parameters parameters(dialect);
    appendFilter(sql, shape, parameters);
    for (int i = 0; i < segment.equal; ++i) {
        // IS NOT DISTINCT FROM matches null with null and takes a parameter either way. The other
        // form has to look at the value, since = never matches null; a value missing from the list
        // counts as null too.
        if (!dialect.indexableEquality)
            sql += " AND " + shape.keys[i] + " IS NOT DISTINCT FROM" + parameters.next();
        else if (segment.values.value(i).isNull())
            sql += " AND " + shape.keys[i] + " IS NULL";
        else
            sql += " AND " + shape.keys[i] + " =" + parameters.next();
    }
    // The key bounds apply to the first key after the equal ones, so they need segment.equal below
    // the number of keys. None, NotNull and IsNull take no parameter, the others one. After and
    // Before leave out rows whose key is null, because comparing with null is never true.
    switch (segment.bound) {
    case Segment::Bound::None:
        break;
    case Segment::Bound::After:
        sql += " AND " + shape.keys[segment.equal] + " >" + parameters.next();
        break;
    case Segment::Bound::NotNull:
        sql += " AND " + shape.keys[segment.equal] + " IS NOT NULL";
        break;
    case Segment::Bound::Before:
        sql += " AND " + shape.keys[segment.equal] + " <" + parameters.next();
        break;
    case Segment::Bound::IsNull:
        sql += " AND " + shape.keys[segment.equal] + " IS NULL";
        break;
    case Segment::Bound::RowAfter:
        sql += " AND " + dialect.rowKey + " >" + parameters.next();
        break;
    case Segment::Bound::RowFrom:
        sql += " AND " + dialect.rowKey + " >=" + parameters.next();
        break;
    case Segment::Bound::RowBefore:
        sql += " AND " + dialect.rowKey + " <" + parameters.next();
        break;
    }
    const QByteArray direction = segment.forward ? dialect.ascending : dialect.descending;
    sql += " ORDER BY ";
    // The equal keys are constant within the segment, so they are left out of the order. The other
    // keys and the row key all turn with segment.forward, which reverses rows with equal keys as
    // well.
    for (int i = segment.equal; i < shape.keys.size(); ++i)
        sql += shape.keys[i] + direction + ", ";
    // The row key is never null: no NULLS clause, so that the order is the index's own (on
    // PostgreSQL a NULLS clause that differs from the index's makes the server sort).
    sql += dialect.rowKey + (segment.forward ? "" : " DESC");
    return sql;
}

QVariantList segmentValues(const SqlDialect &dialect, const Segment &segment)
{
    if (!dialect.indexableEquality)
        return segment.values;
    QVariantList values;
    for (int i = 0; i < segment.values.size(); ++i) {
        // Only nulls among the equal values are dropped, as they were written as IS NULL. With
        // equal 2 and no filter, the values 5, null, 9 become 5, 9, for = $1, IS NULL and > $2.
        if (i >= segment.equal || !segment.values[i].isNull())
            values.append(segment.values[i]);
    }
    return values;
}

QByteArray rowSql(const SqlDialect &dialect, const SqlShape &shape)
{
    QByteArray sql = selectHead(dialect, shape);
    for (const QByteArray &column : shape.columns)
        sql += ", " + column;
    Parameters parameters(dialect);
    sql += " FROM " + shape.from + " WHERE " + dialect.rowKey + " =" + parameters.next();
    return sql;
}

// The column is a position in shape.columns. Sorting by all keys and then the row key makes the
// one row returned the first match in cursor order rather than an arbitrary one.
QByteArray locateSql(const SqlDialect &dialect, const SqlShape &shape, int column, bool nullValue)
{
    QByteArray sql = "SELECT " + dialect.rowKey + " FROM " + shape.from + " WHERE 1=1";
    Parameters parameters(dialect);
    appendFilter(sql, shape, parameters);
    if (!dialect.indexableEquality)
        sql += " AND " + shape.columns[column] + " IS NOT DISTINCT FROM" + parameters.next();
    else if (nullValue)
        sql += " AND " + shape.columns[column] + " IS NULL";
    else
        sql += " AND " + shape.columns[column] + " =" + parameters.next();
    sql += " ORDER BY ";
    for (const QByteArray &key : shape.keys)
        sql += key + dialect.ascending + ", ";
    sql += dialect.rowKey + " LIMIT 1";
    return sql;
}

QByteArray countSql(const SqlDialect &dialect, const SqlShape &shape)
{
    QByteArray sql = "SELECT count(*) FROM " + shape.from + " WHERE 1=1";
    Parameters parameters(dialect);
    appendFilter(sql, shape, parameters);
    return sql;
}

// Only given values take a parameter: for an autoincrement Id followed by a Name, Name is the
// first value to bind.
QByteArray insertSql(const SqlDialect &dialect, const SqlShape &shape,
                     const QList<StoredTable::Assignment> &values)
{
    QByteArray columns;
    QByteArray given;
    Parameters parameters(dialect);
    for (const StoredTable::Assignment &value : values) {
        const QByteArray column = quoted(value.column);
        columns += (columns.isEmpty() ? "" : ", ") + column;
        given += given.isEmpty() ? "" : ",";
        // The number is worked out inside the INSERT itself: 8 after a largest value of 7, and 1
        // in an empty table, where max() is null and coalesce() turns it into 0.
        if (value.autoIncrement)
            given += " (SELECT coalesce(max(" + column + "), 0) + 1 FROM " + shape.from + ")";
        else
            given += parameters.next();
    }
    QByteArray sql = columns.isEmpty() ? "INSERT INTO " + shape.from + " DEFAULT VALUES"
                                       : "INSERT INTO " + shape.from + " (" + columns +
                                             ") VALUES (" + given + ")";
    return sql + " RETURNING " + dialect.rowKey;
}

// The row key takes the number after the last assigned value, ?3 for two assignments. At least one
// assignment is needed, because UPDATE has no form with an empty SET.
QByteArray updateSql(const SqlDialect &dialect, const SqlShape &shape,
                     const QList<StoredTable::Assignment> &values)
{
    QByteArray assignments;
    Parameters parameters(dialect);
    for (const StoredTable::Assignment &value : values)
        assignments +=
            (assignments.isEmpty() ? "" : ", ") + quoted(value.column) + " =" + parameters.next();
    return "UPDATE " + shape.from + " SET " + assignments + " WHERE " + dialect.rowKey + " =" +
           parameters.next();
}

QByteArray deleteSql(const SqlDialect &dialect, const SqlShape &shape)
{
    Parameters parameters(dialect);
    return "DELETE FROM " + shape.from + " WHERE " + dialect.rowKey + " =" + parameters.next();
}

// Each check throws before the list of statements exists, so a faulty schema gives the caller
// nothing to run. Field names are compared without regard to case, between fields and from index
// to field.
QList<QByteArray> createSql(const SqlDialect &dialect, const TableSchema &schema,
                            const QString &table, const QString &displayPath)
{
    const auto name = [&dialect](const QString &text) {
        return quoted(dialect.lowerCaseNames ? text.toLower() : text);
    };
    QStringList seen;
    QByteArray columns;
    for (const FieldDef &field : schema.fields) {
        if (field.name.isEmpty())
            createFail(engineText("A field has no name."), displayPath);
        if (seen.contains(field.name, Qt::CaseInsensitive))
            createFail(engineText("Duplicate field name '%1'.").arg(field.name), displayPath);
        if (field.type == FieldType::Text && field.size <= 0)
            createFail(engineText("Text field '%1' has no size.").arg(field.name), displayPath);
        if (field.type == FieldType::Bytes && field.size <= 0)
            createFail(engineText("Bytes field '%1' has no size.").arg(field.name), displayPath);
        seen.append(field.name);
        columns +=
            (columns.isEmpty() ? "" : ", ") + name(field.name) + ' ' + dialect.typeName(field.type);
    }
    if (seen.isEmpty())
        createFail(engineText("The table has no fields."), displayPath);
    if (!dialect.rowKeyColumn.isEmpty())
        columns += ", " + dialect.rowKeyColumn;
    int primaries = 0;
    for (const IndexDef &index : schema.indexes) {
        if (index.fields.isEmpty())
            createFail(engineText("Index '%1' has no fields.").arg(index.name), displayPath);
        for (const QString &name : index.fields) {
            if (!seen.contains(name, Qt::CaseInsensitive)) {
                createFail(
                    engineText("Index '%1' names the unknown field '%2'.").arg(index.name, name),
                    displayPath);
            }
        }
        if (!index.primary)
            continue;
        if (++primaries > 1)
            createFail(engineText("The table has more than one primary index."), displayPath);
        // A schema-wide index stands for the primary key (below): a PRIMARY KEY constraint
        // would refuse nulls, which a key of several fields takes on SQLite.
        if (dialect.schemaIndexes)
            continue;
        QByteArray key;
        for (const QString &field : index.fields)
            key += (key.isEmpty() ? "" : ", ") + name(field);
        columns += ", PRIMARY KEY (" + key + ")";
    }
    QList<QByteArray> statements{"CREATE TABLE " + quoted(table) + " (" + columns + ")"};

    // The first field of each index, for the autoincrement step at the end. first() relies on the
    // check above that every index has fields.
    QStringList leading;
    for (const IndexDef &index : schema.indexes)
        leading.append(index.fields.first());
    for (const IndexDef &index : schema.indexes) {
        QByteArray fields;
        QByteArray ordered;
        for (const QString &field : index.fields) {
            fields += (fields.isEmpty() ? "" : ", ") + name(field);
            ordered += (ordered.isEmpty() ? "" : ", ") + name(field) + dialect.ascending;
        }
        // An unnamed index on A and B of table orders is called orders_A_B.
        const QString indexName =
            index.name.isEmpty() ? table + u'_' + index.fields.join(u'_') : index.name;
        const QByteArray stored = quoted(storedIndexName(dialect, table, indexName));
        // Uniqueness and order need separate indexes here. Ending on the row key makes every entry
        // different even when the fields are equal, so such an index could not refuse duplicates;
        // the unique one holds the fields alone. The final ! keeps the names apart: orders.code!
        // beside orders.code.
        if (dialect.schemaIndexes) {
            if (index.primary) {
                statements.append(
                    "CREATE UNIQUE INDEX " +
                    quoted(storedIndexName(dialect, table, QStringLiteral("primary!"))) + " ON " +
                    quoted(table) + " (" + fields + ")");
            } else if (index.unique) {
                statements.append("CREATE UNIQUE INDEX " +
                                  quoted(storedIndexName(dialect, table, indexName + u'!')) +
                                  " ON " + quoted(table) + " (" + fields + ")");
            }
            statements.append(
                "CREATE INDEX " +
                (index.primary ? quoted(table + QStringLiteral(".primary")) : stored) + " ON " +
                quoted(table) + " (" + ordered + ", " + dialect.rowKey + ")");
            continue;
        }
        if (index.primary)
            continue;
        statements.append(QByteArray(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                          stored + " ON " + quoted(table) + " (" + fields + ")");
    }
    // An autoincrement field is numbered from its largest value: an index keeps that cheap.
    for (const FieldDef &field : schema.fields) {
        // Only an index that starts with the field will do: one on (A, Id) is sorted by Id just
        // within each A, so the largest Id could not be read from its end.
        if (field.type != FieldType::AutoInc || leading.contains(field.name, Qt::CaseInsensitive))
            continue;
        statements.append("CREATE UNIQUE INDEX " +
                          quoted(table + u'_' + field.name + QStringLiteral("_auto")) + " ON " +
                          quoted(table) + " (" + name(field.name) + ")");
    }
    return statements;
}

} // namespace platform::Internal
