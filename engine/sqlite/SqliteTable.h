#pragma once

#include "RecordLock.h"
#include "SqliteConnection.h"

#include "engine/SqlText.h"

#include <QHash>

namespace platform::Internal {

// One table file attached to a folder's connection.
class SqliteTable final : public StoredTable
{
public:
    SqliteTable(Connection &connection, QString schema, const QString &nativeFile,
                QString displayPath);
    ~SqliteTable() override;

    QString tableName(const QString &stem) override;
    QList<ColumnInfo> columns(const QString &table) override;
    QStringList indexColumns(const QString &table, const QString &index) override;
    bool fits(FieldType type, const QString &declared) const override;
    QString typeName(FieldType type) const override;

    void bind(const TableShape &shape) override;
    void dropCursors() override;
    std::unique_ptr<RowCursor> cursor(const Segment &segment, const QVariantList &filter,
                                      const QList<int> &projection) override;
    bool readRow(const RowKey &key, QVariantList *keys, QVariantList *values) override;
    std::optional<RowKey> locate(const QVariantList &filter, int field,
                                 const QVariant &value) override;
    int count(const QVariantList &filter) override;
    std::optional<int> estimatedCount(const QVariantList &filter) override;
    QByteArray changeStamp() override;
    std::optional<RowKey> rowAt(const QVariantList &filter, bool forward, int offset) override;
    RowKey insert(const QList<Assignment> &values) override;
    std::optional<RowKey> update(const RowKey &key, const QList<Assignment> &values) override;
    void remove(const RowKey &key) override;
    void addColumn(const QString &table, const FieldDef &field) override;
    bool lock(const RowKey &key, int waitMs) override;
    void unlock(const RowKey &key) override;
    QString lockHolder(const RowKey &key) override;

    // A cursor hands its statement back for the next segment of the same shape.
    void giveBack(sqlite3_stmt *statement, quint64 key);
    [[noreturn]] void fail() const;
    const TableShape &shape() const { return m_shape; }

private:
    void finalizeAll();
    sqlite3_stmt *prepareOnce(const QByteArray &sql);
    // The cached statement of an insert ('i'), update ('u') or delete ('d').
    sqlite3_stmt *writeStatement(char kind, const QList<Assignment> &values);

    Connection &m_connection;
    QString m_schema;
    QString m_displayPath;
    RecordLock m_lock;
    TableShape m_shape;
    SqlShape m_sql;
    QHash<quint64, sqlite3_stmt *> m_pool; // idle cursor statements by shape
    sqlite3_stmt *m_rowStatement = nullptr;
    sqlite3_stmt *m_countStatement = nullptr;

    // The last count, and what the file looked like when it was taken.
    struct CountStamp
    {
        qint64 dataVersion = -1; // moves with every commit of another connection
        qint64 ownChanges = -1;  // rows this connection has written, in any file
        bool operator==(const CountStamp &) const = default;
    };
    CountStamp countStamp();
    sqlite3_stmt *m_versionStatement = nullptr;
    std::optional<CountStamp> m_countedAt;
    QVariantList m_countedFilter;
    int m_counted = 0;
    // The file's pages in use when the whole table was last counted, and that count.
    qint64 usedPages();
    qint64 m_pagesAtCount = -1;
    int m_wholeCount = 0;
    sqlite3_stmt *m_pageStatements[2] = {nullptr, nullptr}; // page_count, freelist_count
    sqlite3_stmt *m_maxRowStatement = nullptr;
    sqlite3_stmt *m_offsetStatements[2] = {nullptr, nullptr}; // backward, forward
    struct WriteShape
    {
        char kind;
        QStringList columns;
        QList<bool> autoIncrement;
        sqlite3_stmt *statement;
        bool matches(char wantedKind, const QList<Assignment> &values) const;
    };
    QList<WriteShape> m_writes;
};

} // namespace platform::Internal
