#include "engine/TableBackend.h"

// The one symbol the engine looks up when it loads this library: libpq, and the libraries it
// brings, enter the process only once a folder's drive maps to a server.

namespace platform::Internal {
Backend &postgresBackend();
} // namespace platform::Internal

extern "C" Q_DECL_EXPORT platform::Internal::Backend *tess_pgsql_backend()
{
    return &platform::Internal::postgresBackend();
}
