#pragma once

#include "engine/Table.h"
#include "engine/TableSchema.h"

// The table files the desktop reads and the set-up program creates: every field in its
// stored order, with the indexes. Table objects declare subsets of these by name.
namespace schemas {

platform::TableSchema user();    // user.db
platform::TableSchema desktop(); // Desktop.db
platform::TableSchema comp();    // comp.db
platform::TableSchema session(); // session.DB
platform::TableSchema ctrl();    // ctrl.DB
platform::TableSchema glm();     // glm.DB
platform::TableSchema glmfr();   // glmfr.db, the accounts' French descriptions
platform::TableSchema cli();     // cli.DB
platform::TableSchema sup();     // sup.db
platform::TableSchema emp();     // emp.DB

// Field declarations as the schema lists write them: a text of `size` characters, or a
// field of any other type.
platform::FieldDef text(const char *name, int size, bool required = false);
platform::FieldDef of(const char *name, platform::FieldType type, bool required = false,
                      int size = 0);

// The field of `schema` named `name` (case-insensitive); throws platform::Error if absent.
const platform::FieldDef &field(const platform::TableSchema &schema, const QString &name);
// Whether an upgrade step of the table added the field (data/TableVersions.h), so that a
// file not yet upgraded may lack it.
bool addedLater(const platform::TableSchema &schema, const QString &name);
// Names `table` after the schema's file and declares the given fields, or all of them but
// those added later (which a table declares by name once it knows its file has them).
void declare(platform::Table &table, const platform::TableSchema &schema,
             const QStringList &names = {});

} // namespace schemas
