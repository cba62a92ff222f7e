// List of tasks, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "timeclock/TimerSchemas.h"

namespace {

bool run(const toolkit::Session &session)
{
    toolkit::runTableList(session, "tb102", QStringLiteral("tb102"),
                          QStringLiteral("List of tasks"), schemas::tbtask(),
                          {{QStringLiteral("Tbtask_task"), QStringLiteral("Task #")},
                           {QStringLiteral("Tbtask_desc"), QStringLiteral("Description")},
                           {QStringLiteral("Tbtask_type"), QStringLiteral("Task type")},
                           {QStringLiteral("Tbtask_rate"), QStringLiteral("Rate")},
                           {QStringLiteral("Tbtask_rate_type"), QStringLiteral("Rate type")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
