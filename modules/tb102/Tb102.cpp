// List of tasks, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/TimerSchemas.h"

namespace {

const char *const Context = "tb102";

bool run(const toolkit::Session &session)
{
    // The first text of each pair is the field to read and the second its heading, translated by
    // runTableList under Context. The rows are not sorted here: they come in the order in which
    // the table is walked, and a null value gives an empty cell.
    toolkit::runTableList(
        session, Context, QStringLiteral("tb102"), QT_TRANSLATE_NOOP(Context, "List of tasks"),
        schemas::tbtask(),
        {{QStringLiteral("Tbtask_task"), QT_TRANSLATE_NOOP(Context, "Task #")},
         {QStringLiteral("Tbtask_desc"), QT_TRANSLATE_NOOP(Context, "Description")},
         {QStringLiteral("Tbtask_type"), QT_TRANSLATE_NOOP(Context, "Task type")},
         {QStringLiteral("Tbtask_rate"), QT_TRANSLATE_NOOP(Context, "Rate")},
         {QStringLiteral("Tbtask_rate_type"), QT_TRANSLATE_NOOP(Context, "Rate type")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
