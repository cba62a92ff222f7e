#pragma once

#include "engine/TableSchema.h"

#include <QList>

// The receivables of a company folder: every document of a client (invoice, credit note,
// adjustment, receipt, returned cheque) is one row of ardoc.db and stays an open item while
// part of it is unpaid; its lines, and what a receipt applied to which item, are rows of
// arlin.db; arpar.db holds the accounts and the next document number (docs/data-model.md
// describes every field).
namespace schemas {

platform::TableSchema ardoc(); // ardoc.db: one row per posted document
platform::TableSchema arlin(); // arlin.db: a document's revenue lines or a receipt's applications
platform::TableSchema arpar(); // arpar.db: one row, the receivables' accounts and counter

// Every table above, in the order a company folder gets them.
QList<platform::TableSchema> receivableSchemas();

} // namespace schemas
