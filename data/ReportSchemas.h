#pragma once

#include "engine/TableSchema.h"

namespace schemas {

// rptdef.db, in the data folder: the stored reports of every module, one row a report. A
// definition names fields of a module's declared tables, which every company has alike, so
// an office defines a report once and prints it in any company.
// Its fields are plain texts so that the sqlite3 shell or psql reads a definition as it is:
// the columns and totals as field names separated by ";", the filters one per line as
// "field<tab>operator<tab>value".
platform::TableSchema rptdef();

} // namespace schemas
