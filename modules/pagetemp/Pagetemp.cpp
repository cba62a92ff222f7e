// The time clock's employee lookup: a pick list of the company's employees.
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"

void PaGetEmployee(const char **Result, TLinkSection Link)
{
    toolkit::runOption(Link, [Result](const toolkit::Session &session) {
        toolkit::answerLookup(
            Result,
            toolkit::pickCode(
                "pagetemp", QStringLiteral("pagetemp"), QStringLiteral("Employees"),
                {QStringLiteral("Employee #"), QStringLiteral("Name")},
                toolkit::pickRows(session, schemas::emp(),
                                  {QStringLiteral("Emp_Code"), QStringLiteral("Emp_Name")})));
        return true;
    });
}
