/*
 * Builds field and index definitions for a table schema, puts a schema's fields on a table object,
 * and runs plain SQL against the file behind it. Each query opens and closes its own connection,
 * so nothing is shared between calls and a test can mix them with work through the engine.
 * Failures there are only logged with qWarning; the caller sees them as missing rows.
 */
#pragma once

#include "platform/Table.h"

#include <QString>
#include <QVariant>
#include <QtTest>

#include <sqlite3.h>

// Table files for the engine's tests: made by the engine's own createTable, read back
// through a plain SQLite connection so that a test sees what is really in the file.
namespace fixture {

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
    sqlite3 *db = nullptr;
    QList<QVariantList> rows;
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand back a connection even when the open fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        qWarning("cannot open %s", qPrintable(file));
        return rows;
    }
    // Waits up to two seconds for a lock held by another connection before giving up.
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
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b is gone before the
            // statement is stepped.
            sqlite3_bind_blob(statement, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, i + 1, v.toDouble());
        } else {
            // Any type not named above is bound as its text, so a bool true arrives as the string
            // true and not as 1.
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
                // NULL becomes an invalid QVariant, the same form that binds NULL above.
                row.append(QVariant());
            }
        }
        rows.append(row);
    }
    // Rows read before the error are still returned.
    if (rc != SQLITE_DONE)
        qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The first column of the first row. An invalid result means either no row or a NULL in it.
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
