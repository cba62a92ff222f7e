// Chart of accounts, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

bool run(const toolkit::Session &session)
{
    toolkit::runTableList(session, "gl15", QStringLiteral("gl15"),
                          QStringLiteral("Chart of accounts"), schemas::glm(),
                          {{QStringLiteral("Glm_account"), QStringLiteral("Account #")},
                           {QStringLiteral("Glm_Description"), QStringLiteral("Description")},
                           {QStringLiteral("Glm_type"), QStringLiteral("Type")},
                           {QStringLiteral("Glm_summarize"), QStringLiteral("Summarize")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
