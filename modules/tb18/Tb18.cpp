// List of employees, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

bool run(const toolkit::Session &session)
{
    toolkit::runTableList(session, "tb18", QStringLiteral("tb18"),
                          QStringLiteral("List of employees"), schemas::emp(),
                          {{QStringLiteral("Emp_Code"), QStringLiteral("Employee #")},
                           {QStringLiteral("Emp_Name"), QStringLiteral("Name")},
                           {QStringLiteral("Emp_Telephone"), QStringLiteral("Telephone")},
                           {QStringLiteral("Emp_City"), QStringLiteral("City")},
                           {QStringLiteral("Emp_Occupation"), QStringLiteral("Occupation")},
                           {QStringLiteral("Emp_Start_Date"), QStringLiteral("Start date")},
                           {QStringLiteral("Emp_MR_19C"), QStringLiteral("Time clock rate")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
