#pragma once

#include "engine/TableSchema.h"

#include <QList>
#include <QStringList>

// Every declared table has a version; a later version is reached by upgrade steps from the
// one before. A folder records the version of each of its table files in tessver.db (one row
// per file: Tessver_table, the file name in lower case, and Tessver_version), which the
// sqlite3 shell and psql read as any other table. A file without a row is at version 1 (the
// installations made before the record, and a record an upgrade was killed before writing);
// a file the folder lacks is at version 0.
namespace schemas {

// What brings a table from the version before to `version`.
struct UpgradeStep
{
    int version = 2;
    // Fields of the schema the step adds: a file that has one already (made before the
    // versions were recorded, when the field was already declared) keeps it as it is.
    QStringList addedFields;
};

struct VersionedTable
{
    platform::TableSchema schema; // every field of its latest version
    // The version a folder without the file makes it at: 1 for a table every folder of its
    // kind has had, more for one that came later (the upgrade makes it, empty).
    QList<UpgradeStep> steps;
    // The installations of the Paradox system had this file (the import reads it).
    bool paradoxFile = true;
    int version() const { return steps.isEmpty() ? 1 : steps.last().version; }
};

platform::TableSchema tessver(); // tessver.db, the version record of a folder

// The tables of the data folder and of each company folder, the version record among them,
// in the order they are made.
QList<VersionedTable> commonTables();
QList<VersionedTable> companyTables();
// Their schemas alone.
QList<platform::TableSchema> schemasOf(const QList<VersionedTable> &tables);

// The versioned table of that file name (any case) in either list; null when there is none.
const VersionedTable *versionedTable(const QString &fileName);

} // namespace schemas
