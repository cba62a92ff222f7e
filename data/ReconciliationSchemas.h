#pragma once

#include "engine/TableSchema.h"

#include <QList>

// The bank reconciliations of a company folder, beside the ledger's tables: posted lines are
// never edited, so the ticks of the lines a statement cleared live in a table of their own
// (docs/data-model.md describes every field).
namespace schemas {

platform::TableSchema glrec(); // glrec.db: one row per saved reconciliation of an account
platform::TableSchema glrck(); // glrck.db: one row per posted line a reconciliation ticked

// Every table above, in the order a company folder gets them.
QList<platform::TableSchema> reconciliationSchemas();

} // namespace schemas
