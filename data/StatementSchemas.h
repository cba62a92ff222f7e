#pragma once

#include "engine/TableSchema.h"

// The financial statements' stored layouts in a company folder (glfs keeps them, gl10 prints
// them; docs/data-model.md describes every field).
namespace schemas {

// glfs.db: one row per line of a statement, keyed by statement and line; line 0 is the
// statement's own row (its kind B for a balance sheet or I for an income statement, its
// titles in both languages).
platform::TableSchema glfs();

} // namespace schemas
