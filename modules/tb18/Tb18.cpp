// List of employees, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

// Shows seven employee columns as a printed list: ShowDllForm hands run to toolkit::runOption,
// which supplies the session, and run passes the table, fields and headings on to
// toolkit::runTableList.
const char *const Context = "tb18";

bool run(const toolkit::Session &session)
{
    // The title and headings are only marked for translation here; runTableList looks them up in
    // Context, so they must be passed in English.
    toolkit::runTableList(
        session, Context, QStringLiteral("tb18"), QT_TRANSLATE_NOOP(Context, "List of employees"),
        schemas::emp(),
        {{QStringLiteral("Emp_Code"), QT_TRANSLATE_NOOP(Context, "Employee #")},
         {QStringLiteral("Emp_Name"), QT_TRANSLATE_NOOP(Context, "Name")},
         {QStringLiteral("Emp_Telephone"), QT_TRANSLATE_NOOP(Context, "Telephone")},
         {QStringLiteral("Emp_City"), QT_TRANSLATE_NOOP(Context, "City")},
         {QStringLiteral("Emp_Occupation"), QT_TRANSLATE_NOOP(Context, "Occupation")},
         {QStringLiteral("Emp_Start_Date"), QT_TRANSLATE_NOOP(Context, "Start date")},
         {QStringLiteral("Emp_MR_19C"), QT_TRANSLATE_NOOP(Context, "Time clock rate")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
