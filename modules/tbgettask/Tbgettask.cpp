// The time clock's task lookup: a pick list of the company's tasks with their rates.
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "data/TimerSchemas.h"

// The translation context of the lookup's texts.
static const char *const Context = "tbgettask";

void TbGetTask1(const char **Result, TLinkSection Link)
{
    toolkit::runOption(Link, [Result](const toolkit::Session &session) {
        toolkit::answerLookup(
            Result,
            toolkit::pickCode(
                Context, QStringLiteral("tbgettask"), QT_TRANSLATE_NOOP(Context, "Tasks"),
                {QT_TRANSLATE_NOOP(Context, "Task #"), QT_TRANSLATE_NOOP(Context, "Description"),
                 QT_TRANSLATE_NOOP(Context, "Rate")},
                toolkit::pickRows(session, schemas::tbtask(),
                                  {QStringLiteral("Tbtask_task"), QStringLiteral("Tbtask_desc"),
                                   QStringLiteral("Tbtask_rate")})));
        return true;
    });
}
