// The time clock's employee lookup: a pick list of the company's employees.
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"

// The translation context of the lookup's texts.
static const char *const Context = "pagetemp";

void PaGetEmployee(const char **Result, TLinkSection Link)
{
    toolkit::runOption(Link, [Result](const toolkit::Session &session) {
        toolkit::answerLookup(
            Result,
            toolkit::pickCode(
                Context, QStringLiteral("pagetemp"), QT_TRANSLATE_NOOP(Context, "Employees"),
                {QT_TRANSLATE_NOOP(Context, "Employee #"), QT_TRANSLATE_NOOP(Context, "Name")},
                toolkit::pickRows(session, schemas::emp(),
                                  {QStringLiteral("Emp_Code"), QStringLiteral("Emp_Name")})));
        return true;
    });
}
