#pragma once

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "engine/Table.h"

#include <QStringList>

// The data modules of the list tables, connected to one company folder (native path).
struct CompanyTables
{
    explicit CompanyTables(const QString &folder)
    {
        co.Database1.params() = {QStringLiteral("path=") + folder};
        co.Database1.open();
    }
    TCo_DataModule co;
    TGl_DataModule gl;
    TAr_DataModule ar;
    TAp_DataModule ap;
    TEmp_DataModule emp;
};

// The given fields of every row of a table file, read by a table object of the test's own.
inline QList<QStringList> readRows(const QString &folder, const platform::TableSchema &schema,
                                   const QStringList &fields, int limit = -1)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema, fields);
    t.open();
    QList<QStringList> rows;
    for (t.first(); !t.eof() && limit != 0; t.next(), --limit) {
        QStringList row;
        for (const QString &f : fields)
            row << t.fieldByName(f).asString();
        rows << row;
    }
    return rows;
}
