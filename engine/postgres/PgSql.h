#pragma once

// What the files of the PostgreSQL connection share: statement texts and savepoint names.

#include <QByteArray>

namespace platform::Internal::PgSql {

inline const QByteArray UnlockSql = "SELECT pg_catalog.pg_advisory_unlock($1::int4, $2::int4)";

// Inside a transaction every write is followed by a savepoint that a later failure goes back
// to. They nest in the one the transaction began with, and every so many are folded into it,
// so that a write costs one statement more, not two, and a long transaction nests no deeper.
inline const char *const BeganSavepoint = "tess";
inline const char *const WriteSavepoint = "tess_write";
inline constexpr int NestedWrites = 16;

} // namespace platform::Internal::PgSql
