#pragma once

#include "TableBackend.h"

#include <QByteArray>
#include <QList>

// The statements of a SQL backend, built once from a table's shape. SQLite and PostgreSQL
// both speak this SQL; a dialect gives only what differs between them.

namespace platform::Internal {

struct SqlDialect
{
    QByteArray rowKey;                      // the column that tells rows apart ("rowid")
    QByteArray (*typeName)(FieldType type); // the column type a field is created with
    char parameter = '?';                   // numbered parameters: ?1 or $1
    // The cursor puts nulls first in both directions of the engine's order; a dialect whose
    // own order differs says so in the ORDER BY.
    QByteArray ascending = "";
    QByteArray descending = " DESC";
    // CREATE TABLE ends with this column ("" where the storage has a row key of its own).
    QByteArray rowKeyColumn = {};
    // Index names are per schema, not per table: each index is named after its table too,
    // and ends on the row key (with the nulls where the cursor wants them) so that an index
    // gives the cursor's whole order. The primary key is such an index, "<table>.primary",
    // and a unique one beside it, not a constraint.
    bool schemaIndexes = false;
    // Names are created in lower case, as the storage's own tools expect to write them; the
    // engine finds columns without regard to case either way.
    bool lowerCaseNames = false;
    // The storage's index serves `=` and IS NULL but not IS NOT DISTINCT FROM: an equal value
    // that is null is written as IS NULL and takes no parameter.
    bool indexableEquality = false;
};

// The name a declared index is created under.
QString storedIndexName(const SqlDialect &dialect, const QString &table, const QString &index);

// A quoted SQL identifier: names come from declarations, never from row values.
QByteArray quoted(const QString &identifier);

// The shape with every name quoted, the table under its schema.
struct SqlShape
{
    QByteArray from; // "schema"."table"
    QList<QByteArray> columns;
    QList<QByteArray> keys;
    QList<QByteArray> filter;
};
SqlShape sqlShape(const QString &schema, const TableShape &shape);

// Row key, keys, then the projected columns of one segment. The parameters are the filter
// values, then the segment's values (see segmentValues()).
QByteArray segmentSql(const SqlDialect &dialect, const SqlShape &shape,
                      const QList<int> &projection, const Segment &segment);
// The segment's values as segmentSql() takes them.
QVariantList segmentValues(const SqlDialect &dialect, const Segment &segment);
// Row key, keys, then every column of one row; ?1 is the row key.
QByteArray rowSql(const SqlDialect &dialect, const SqlShape &shape);
// The first row key in cursor order with the filter and `column IS ?`.
// With indexableEquality and a null value, the value is no parameter.
QByteArray locateSql(const SqlDialect &dialect, const SqlShape &shape, int column,
                     bool nullValue = false);
QByteArray countSql(const SqlDialect &dialect, const SqlShape &shape);
// ... RETURNING the row key; the parameters are the assigned values in order.
QByteArray insertSql(const SqlDialect &dialect, const SqlShape &shape,
                     const QList<StoredTable::Assignment> &values);
// The assigned values, then the row key.
QByteArray updateSql(const SqlDialect &dialect, const SqlShape &shape,
                     const QList<StoredTable::Assignment> &values);
QByteArray deleteSql(const SqlDialect &dialect, const SqlShape &shape);

// CREATE TABLE, then its CREATE INDEX statements; raises EngineError for a faulty schema.
QList<QByteArray> createSql(const SqlDialect &dialect, const TableSchema &schema,
                            const QString &table, const QString &displayPath);

} // namespace platform::Internal
