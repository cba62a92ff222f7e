#pragma once

#include "engine/TableSchema.h"

namespace schemas {

// rptdef.db, in the company folder: the stored reports of every module, one row a report.
// Its fields are plain texts so that the sqlite3 shell or psql reads a definition as it is:
// the columns and totals as field names separated by ";", the filters one per line as
// "field<tab>operator<tab>value".
platform::TableSchema rptdef();

} // namespace schemas
