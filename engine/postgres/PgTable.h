#pragma once

#include "PgConnection.h"

#include "engine/SqlText.h"

namespace platform::Internal {

// One table of a folder's schema.
class PgTable final : public StoredTable
{
public:
    PgTable(PgConnection &connection, QString table, QString displayPath);
    ~PgTable() override;

    QString tableName(const QString &stem) override;
    QList<ColumnInfo> columns(const QString &table) override;
    QStringList indexColumns(const QString &table, const QString &index) override;
    bool fits(FieldType type, const QString &declared) const override;
    QString typeName(FieldType type) const override;

    void bind(const TableShape &shape) override;
    void dropCursors() override {}
    std::unique_ptr<RowCursor> cursor(const Segment &segment, const QVariantList &filter,
                                      const QList<int> &projection) override;
    bool readRow(const RowKey &key, QVariantList *keys, QVariantList *values) override;
    std::optional<RowKey> locate(const QVariantList &filter, int field,
                                 const QVariant &value) override;
    int count(const QVariantList &filter) override;
    std::optional<int> estimatedCount(const QVariantList &filter) override;
    std::optional<RowKey> rowAt(const QVariantList &filter, bool forward, int offset) override;
    RowKey insert(const QList<Assignment> &assigned) override;
    std::optional<RowKey> update(const RowKey &key, const QList<Assignment> &values) override;
    void remove(const RowKey &key) override;
    void addColumn(const QString &table, const FieldDef &field) override;
    void insertRows(const QStringList &columns, const QList<FieldType> &types,
                    const std::function<bool(QVariantList &row)> &next) override; // PgBulk.cpp
    bool lock(const RowKey &key, int waitMs) override;
    void unlock(const RowKey &key) override;
    bool lockKept(const RowKey &key) override;
    QString lockHolder(const RowKey &key) override;

    PgConnection &connection() const { return m_connection; }
    const TableShape &shape() const { return m_shape; }
    const QString &displayPath() const { return m_displayPath; }

private:
    void keep(PgResult result, const RowKey &key);
    RowKey kept(PgResult result);

    PgConnection &m_connection;
    QString m_table;
    QString m_displayPath;
    qint32 m_lockKey = 0;
    PgConnection::Statement m_numberingTurn; // numbered inserts into the table take turns
    TableShape m_shape;
    SqlShape m_sql;
    QByteArray m_rowSql;
    QByteArray m_countSql;
    QByteArray m_returning; // the columns rowSql reads
    // The last row a write or a lock returned, while no other statement has run since.
    PgResult m_fetched;
    qint64 m_fetchedKey = 0;
    quint64 m_fetchedAt = 0;
    QString m_numberedKey; // a primary key of one integer column
    struct SegmentSql
    {
        QByteArray first; // the first rows
        QByteArray rest;  // the others
        QList<int> at;    // the result column of each projected field
    };
    QHash<QByteArray, SegmentSql> m_segmentSql; // by segment and projection

    // The last count and the table's change number it was read with (changeCounterSql).
    enum class Counter { Unknown, Missing, Kept };
    Counter m_counter = Counter::Unknown;
    QString m_countedVersion;
    int m_counted = -1; // of all rows
    struct WriteSql
    {
        QByteArray sql;
        bool numbered = false; // an insert that takes the next number of a column
    };
    QHash<QString, WriteSql> m_writeSql; // inserts and updates by the columns they assign
};

// Statements that make a table keep a change number that every insert and delete moves,
// whoever runs it: a reader knows its count still holds from one cheap look. The values are
// the table's name; empty when the schema's name cannot be written into the trigger.
QList<PgConnection::Statement> changeCounterSql(const QString &schema, const QString &table);

} // namespace platform::Internal
