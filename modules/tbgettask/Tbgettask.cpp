// The time clock's task lookup: a pick list of the company's tasks with their rates.
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "timeclock/TimerSchemas.h"

void TbGetTask1(const char **Result, TLinkSection Link)
{
    toolkit::runOption(Link, [Result](const toolkit::Session &session) {
        toolkit::answerLookup(
            Result,
            toolkit::pickCode(
                "tbgettask", QStringLiteral("tbgettask"), QStringLiteral("Tasks"),
                {QStringLiteral("Task #"), QStringLiteral("Description"), QStringLiteral("Rate")},
                toolkit::pickRows(session, schemas::tbtask(),
                                  {QStringLiteral("Tbtask_task"), QStringLiteral("Tbtask_desc"),
                                   QStringLiteral("Tbtask_rate")})));
        return true;
    });
}
