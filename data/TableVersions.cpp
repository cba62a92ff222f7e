/*
 * Holds the lists that say which table files belong in the data folder and in a company folder,
 * and which upgrade steps lead to their latest version. The lists are built afresh on each call
 * from the schema functions, and the upgrade compares a folder with them. A table without steps is
 * at version 1; the `false` after some entries clears paradoxFile, which lets an upgrade make the
 * file where it is absent.
 */
#include "TableVersions.h"

#include "LedgerSchemas.h"
#include "PayableSchemas.h"
#include "ReceivableSchemas.h"
#include "ReconciliationSchemas.h"
#include "ReportSchemas.h"
#include "Schemas.h"
#include "StatementSchemas.h"
#include "TimerSchemas.h"

namespace schemas {

using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

TableSchema tessver()
{
    // One row per file name: the unique index lets a version be looked up and replaced by name.
    return {QStringLiteral("tessver.db"),
            {text("Tessver_table", 64, true), of("Tessver_version", FieldType::Int32, true)},
            {IndexDef{{}, {QStringLiteral("Tessver_table")}, true, true}}};
}

QList<VersionedTable> commonTables()
{
    // user.db is at version 2, the number of its last step; a file at version 1 gains User_locator
    // on the way there.
    return {{user(), {{2, {QStringLiteral("User_locator")}}}},
            {comp(), {}},
            {session(), {}},
            {desktop(), {}},
            // rptdef.db came with the report writer: the upgrade makes it, empty.
            {rptdef(), {}, false},
            {tessver(), {}, false}};
}

QList<VersionedTable> companyTables()
{
    // glmfr.db came after the first company folders: their upgrade makes it, empty.
    return {{ctrl(), {}},
            {glm(), {}},
            {glmfr(), {}, false},
            {cli(), {}},
            {sup(), {}},
            {emp(), {}},
            {tbtmph(), {}},
            {tbtmpd(), {}},
            {tbtask(), {}},
            {tbdos(), {}},
            // The ledger's tables came with it: their upgrade makes them, empty.
            {glpar(), {}, false},
            {gljrn(), {}, false},
            {gllin(), {}, false},
            {glbat(), {}, false},
            {glbln(), {}, false},
            {glrec(), {}, false},
            {glrck(), {}, false},
            {glfs(), {}, false},
            {appar(), {}, false},
            {apdoc(), {}, false},
            {aplin(), {}, false},
            {apapp(), {}, false},
            {ardoc(), {}, false},
            {arlin(), {}, false},
            {arpar(), {}, false},
            {tessver(), {}, false}};
}

QList<TableSchema> schemasOf(const QList<VersionedTable> &tables)
{
    QList<TableSchema> list;
    for (const VersionedTable &table : tables)
        list << table.schema;
    return list;
}

const VersionedTable *versionedTable(const QString &fileName)
{
    // Built once and kept until the program ends, so the pointer returned stays valid. The common
    // list comes first, so tessver.db, which is in both, is found there.
    static const QList<VersionedTable> all = commonTables() + companyTables();
    for (const VersionedTable &table : all)
        if (table.schema.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

} // namespace schemas
