#pragma once

#include "engine/TableSchema.h"

// The time-sheet and time-clock tables of each company folder, every field in its stored
// order, with the indexes the store relies on.
namespace schemas {

platform::TableSchema tbtmph(); // time-sheet header, one row per employee
platform::TableSchema tbtmpd(); // time-sheet detail, one row per entry
platform::TableSchema tbtask(); // tasks
platform::TableSchema tbdos();  // files (numbered jobs) of each client

} // namespace schemas
