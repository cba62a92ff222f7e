// List of files, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/TimerSchemas.h"

namespace {

const char *const Context = "tb101";

bool run(const toolkit::Session &session)
{
    // Columns appear in the order of this list, client before file number. runTableList declares
    // only these three fields and opens the table read-only, so viewing the list cannot alter a
    // file.
    toolkit::runTableList(
        session, Context, QStringLiteral("tb101"), QT_TRANSLATE_NOOP(Context, "List of files"),
        schemas::tbdos(),
        {{QStringLiteral("Tbdos_client"), QT_TRANSLATE_NOOP(Context, "Client #")},
         {QStringLiteral("Tbdos_doss"), QT_TRANSLATE_NOOP(Context, "File #")},
         {QStringLiteral("Tbdos_description"), QT_TRANSLATE_NOOP(Context, "Description")}});
    return true;
}

} // namespace

// tb101, tb102 and tb13 each define a function of this name, so their sources must be linked into
// separate modules.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
