#pragma once

#include "engine/Table.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <libpq-fe.h>
#include <sqlite3.h>

// Table files for the engine's tests: made by the engine's own createTable, read back
// through a plain connection of the storage (SQLite, or PostgreSQL when TESS_TEST_BACKEND
// says so) so that a test sees what is really stored.
namespace fixture {

// The backend the engine's tests run against: CTest runs each of them once per backend.
inline bool onPostgres()
{
    return qEnvironmentVariable("TESS_TEST_BACKEND") == QLatin1String("postgresql");
}

// The server's connection text; the tests stop when it is missing.
inline QString postgresConnection()
{
    return qEnvironmentVariable("TESS_TEST_PG");
}

// The drive the test folders of the PostgreSQL run lie on: a registry of the test's own maps it.
inline QString postgresDrive()
{
    static QTemporaryDir config;
    static const bool mapped = [] {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"),
                                   postgresConnection());
        return true;
    }();
    Q_UNUSED(mapped);
    return QStringLiteral("p:");
}

// A plain libpq session for the fixture's own statements.
inline PGconn *postgresSession()
{
    static PGconn *conn = [] {
        PGconn *c = PQconnectdb(postgresConnection().toUtf8().constData());
        if (PQstatus(c) != CONNECTION_OK)
            qWarning("cannot connect: %s", PQerrorMessage(c));
        PQsetNoticeProcessor(
            c, [](void *, const char *) {}, nullptr);
        return c;
    }();
    return conn;
}

inline void postgresExec(const QByteArray &sql)
{
    PGresult *result = PQexec(postgresSession(), sql.constData());
    if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
        qWarning("%s: %s", sql.constData(), PQresultErrorMessage(result));
    PQclear(result);
}

// An empty folder for one test: a temporary folder on disk, or a schema of its own on the
// server (dropped again with it).
class Folder
{
public:
    Folder()
    {
        if (!onPostgres() || postgresConnection().isEmpty())
            return;
        static int next = 0;
        m_text = postgresDrive() +
                 QStringLiteral("\\tst%1_%2").arg(QCoreApplication::applicationPid()).arg(++next);
        dropSchema();
    }
    ~Folder()
    {
        if (!m_text.isEmpty())
            dropSchema();
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    bool isValid() const
    {
        return onPostgres() ? !postgresConnection().isEmpty() : m_dir.isValid();
    }
    // The folder text tables are opened with.
    QString path() const { return onPostgres() ? m_text : m_dir.path(); }
    // What query() takes to reach one table file of the folder.
    QString filePath(const QString &name) const
    {
        return onPostgres() ? platform::joinFolder(m_text, name) : m_dir.filePath(name);
    }

private:
    void dropSchema()
    {
        QString schema;
        platform::driveConnection(m_text, &schema);
        postgresExec("DROP SCHEMA IF EXISTS \"" + schema.toUtf8() + "\" CASCADE");
    }

    QTemporaryDir m_dir;
    QString m_text;
};

// Stops a test program of the PostgreSQL run that has no server to talk to.
#define TESS_REQUIRE_BACKEND()                                                                     \
    do {                                                                                           \
        if (fixture::onPostgres() && fixture::postgresConnection().isEmpty())                      \
            QSKIP("TESS_TEST_PG names no PostgreSQL server");                                      \
    } while (false)

// The fixture's SQL is SQLite's; on the server the row key and the parameter marks differ.
inline QByteArray postgresSql(const QString &sql)
{
    QString text = sql;
    text.replace(QRegularExpression(QStringLiteral("\\browid\\b")), QStringLiteral("tess_rowid"));
    // A table named like a keyword of the server's SQL.
    text.replace(QRegularExpression(QStringLiteral("\\b(FROM|INTO|UPDATE) user\\b")),
                 QStringLiteral("\\1 \"user\""));
    text.replace(QRegularExpression(QStringLiteral("\\?(\\d+)")), QStringLiteral("$\\1"));
    // SQLite sorts nulls first; the tests' orders are SQLite's.
    const qsizetype order = text.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    if (order >= 0) {
        qsizetype end = text.indexOf(QLatin1String(" LIMIT"), order, Qt::CaseInsensitive);
        if (end < 0)
            end = text.size();
        QStringList items = text.mid(order + 8, end - order - 8).split(u',');
        for (QString &item : items) {
            item = item.trimmed();
            item += item.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)
                        ? QStringLiteral(" NULLS LAST")
                        : QStringLiteral(" NULLS FIRST");
        }
        text = text.left(order + 8) + u' ' + items.join(QStringLiteral(", ")) + text.mid(end);
    }
    int next = 0;
    QString out;
    for (const QChar c : std::as_const(text)) {
        if (c == u'?')
            out += u'$' + QString::number(++next);
        else
            out += c;
    }
    return out.toUtf8();
}

inline QList<QVariantList> postgresQuery(const QString &file, const QString &sql,
                                         const QVariantList &values)
{
    QString folder;
    const int cut = int(file.lastIndexOf(u'\\'));
    platform::driveConnection(file.left(cut), &folder);
    postgresExec("SET search_path TO \"" + folder.toUtf8() + "\"");
    QList<QByteArray> texts;
    QList<const char *> pointers;
    QList<int> lengths;
    QList<int> formats;
    for (const QVariant &v : values) {
        texts.append(v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                     : v.typeId() == QMetaType::Double   ? QByteArray::number(v.toDouble(), 'g', 17)
                                                         : v.toString().toUtf8());
        formats.append(v.typeId() == QMetaType::QByteArray ? 1 : 0);
    }
    for (int i = 0; i < values.size(); ++i) {
        pointers.append(values[i].isValid() ? texts[i].constData() : nullptr);
        lengths.append(int(texts[i].size()));
    }
    const QByteArray text = postgresSql(sql);
    PGresult *result =
        PQexecParams(postgresSession(), text.constData(), int(values.size()), nullptr,
                     pointers.constData(), lengths.constData(), formats.constData(), 0);
    QList<QVariantList> rows;
    if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
        qWarning("%s: %s", text.constData(), PQresultErrorMessage(result));
    for (int r = 0; r < PQntuples(result); ++r) {
        QVariantList row;
        for (int c = 0; c < PQnfields(result); ++c) {
            if (PQgetisnull(result, r, c)) {
                row.append(QVariant());
                continue;
            }
            const char *value = PQgetvalue(result, r, c);
            switch (PQftype(result, c)) {
            case 16: // bool
                row.append(qint64(value[0] == 't' ? 1 : 0));
                break;
            case 20: // int8
            case 21: // int2
            case 23: // int4
                row.append(QByteArray(value).toLongLong());
                break;
            case 700:  // float4
            case 701:  // float8
            case 1700: // numeric
                row.append(QByteArray(value).toDouble());
                break;
            case 17: { // bytea
                size_t length = 0;
                unsigned char *bytes =
                    PQunescapeBytea(reinterpret_cast<const unsigned char *>(value), &length);
                row.append(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length)));
                PQfreemem(bytes);
                break;
            }
            default:
                row.append(QString::fromUtf8(value));
            }
        }
        rows.append(row);
    }
    PQclear(result);
    return rows;
}

inline platform::FieldDef field(const QString &name, platform::FieldType type, int size = 0,
                                bool required = false)
{
    return platform::FieldDef{name, type, size, required};
}

inline platform::IndexDef primary(const QStringList &fields)
{
    return platform::IndexDef{QString(), fields, true, true};
}

inline platform::IndexDef secondary(const QString &name, const QStringList &fields)
{
    return platform::IndexDef{name, fields, false, false};
}

// Runs one statement with values bound in order; returns the rows it yields.
inline QList<QVariantList> query(const QString &file, const QString &sql,
                                 const QVariantList &values = {})
{
    if (!platform::driveConnection(file).isEmpty())
        return postgresQuery(file, sql, values);
    sqlite3 *db = nullptr;
    QList<QVariantList> rows;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        qWarning("cannot open %s", qPrintable(file));
        return rows;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
        sqlite3_close(db);
        return rows;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        if (!v.isValid()) {
            sqlite3_bind_null(statement, i + 1);
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(statement, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, i + 1, v.toDouble());
        } else {
            const QByteArray s = v.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        }
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.append(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                row.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
                break;
            case SQLITE_BLOB:
                row.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                                      sqlite3_column_bytes(statement, c)));
                break;
            default:
                row.append(QVariant());
            }
        }
        rows.append(row);
    }
    if (rc != SQLITE_DONE)
        qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The stored columns of one table of the file (the backend's own row key aside).
inline int columnCount(const QString &file, const QString &table)
{
    if (!platform::driveConnection(file).isEmpty()) {
        return query(file,
                     QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE "
                                    "table_schema = current_schema() AND table_name = ?1 "
                                    "AND column_name <> 'tess_rowid'"),
                     {table})
            .value(0)
            .value(0)
            .toInt();
    }
    return query(file, QStringLiteral("SELECT count(*) FROM pragma_table_info(?1)"), {table})
        .value(0)
        .value(0)
        .toInt();
}

// One statement from another connection that does not wait for a lock; false if it failed.
inline bool writeElsewhere(const QString &file, const QString &sql)
{
    if (!platform::driveConnection(file).isEmpty()) {
        PGconn *conn = PQconnectdb(postgresConnection().toUtf8().constData());
        QString folder;
        platform::driveConnection(file.left(file.lastIndexOf(u'\\')), &folder);
        const QByteArray text = "SET lock_timeout = 1; SET search_path TO \"" + folder.toUtf8() +
                                "\"; " + postgresSql(sql);
        PGresult *result = PQexec(conn, text.constData());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        PQfinish(conn);
        return ok;
    }
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// A transaction of another program that has written and not yet committed.
class OtherWriter
{
public:
    // Begins on the file's folder and runs sql in the transaction; false if it failed.
    bool begin(const QString &file, const QString &sql)
    {
        if (!platform::driveConnection(file).isEmpty()) {
            m_pg = PQconnectdb(postgresConnection().toUtf8().constData());
            QString folder;
            platform::driveConnection(file.left(file.lastIndexOf(u'\\')), &folder);
            const QByteArray text =
                "SET search_path TO \"" + folder.toUtf8() + "\"; BEGIN; " + postgresSql(sql);
            PGresult *result = PQexec(m_pg, text.constData());
            const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
            return ok;
        }
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(m_db, 5000);
        const QByteArray text = "BEGIN IMMEDIATE; " + sql.toUtf8();
        return sqlite3_exec(m_db, text.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void commit()
    {
        if (m_pg)
            PQclear(PQexec(m_pg, "COMMIT"));
        else
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~OtherWriter()
    {
        if (m_pg)
            PQfinish(m_pg);
        sqlite3_close(m_db);
    }

private:
    sqlite3 *m_db = nullptr;
    PGconn *m_pg = nullptr;
};

inline QVariant scalar(const QString &file, const QString &sql, const QVariantList &values = {})
{
    const QList<QVariantList> rows = query(file, sql, values);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

// Declares every field of the schema on the table object, pointed at folder/file.
inline void declare(platform::Table &table, const QString &folder,
                    const platform::TableSchema &schema)
{
    table.setDatabaseName(folder);
    table.setTableName(schema.fileName);
    for (const platform::FieldDef &def : schema.fields)
        table.addField(def);
}

} // namespace fixture
