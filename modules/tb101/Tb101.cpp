// List of files, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "timeclock/TimerSchemas.h"

namespace {

bool run(const toolkit::Session &session)
{
    toolkit::runTableList(session, "tb101", QStringLiteral("tb101"),
                          QStringLiteral("List of files"), schemas::tbdos(),
                          {{QStringLiteral("Tbdos_client"), QStringLiteral("Client #")},
                           {QStringLiteral("Tbdos_doss"), QStringLiteral("File #")},
                           {QStringLiteral("Tbdos_description"), QStringLiteral("Description")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
