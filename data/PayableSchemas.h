#pragma once

#include "engine/TableSchema.h"

#include <QList>

// The payables' own tables in a company folder, beside sup.db (docs/data-model.md describes
// every field).
namespace schemas {

platform::TableSchema appar(); // appar.db: one row, the payables' accounts and document counter
platform::TableSchema apdoc(); // apdoc.db: suppliers' invoices, credit notes and payments
platform::TableSchema aplin(); // aplin.db: the expense or asset lines of invoices and credit notes
platform::TableSchema apapp(); // apapp.db: what each payment settled of which item

// Every table above, in the order a company folder gets them.
QList<platform::TableSchema> payableSchemas();

} // namespace schemas
