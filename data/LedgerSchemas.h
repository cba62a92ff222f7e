#pragma once

#include "engine/TableSchema.h"

#include <QList>

// The general ledger's own tables in a company folder, beside glm.DB and ctrl.DB
// (docs/data-model.md describes every field).
namespace schemas {

platform::TableSchema glpar(); // glpar.db: one row, the ledger's parameters and counters
platform::TableSchema gljrn(); // gljrn.db: posted entries, one row each (the audit trail)
platform::TableSchema gllin(); // gllin.db: the lines of posted entries
platform::TableSchema glbat(); // glbat.db: unposted batches
platform::TableSchema glbln(); // glbln.db: the lines of unposted batches

// Every table above, in the order a new company folder gets them.
QList<platform::TableSchema> ledgerSchemas();

} // namespace schemas
