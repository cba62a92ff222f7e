// Chart of accounts, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

// Makes a single call to runTableList, giving it the account schema and four columns, each pairing
// a field name with an English heading. The headings are marked for translation under the gl15
// context, and run returns true once the call ends.
const char *const Context = "gl15";

bool run(const toolkit::Session &session)
{
    toolkit::runTableList(
        session, Context, QStringLiteral("gl15"), QT_TRANSLATE_NOOP(Context, "Chart of accounts"),
        schemas::glm(),
        {{QStringLiteral("Glm_account"), QT_TRANSLATE_NOOP(Context, "Account #")},
         {QStringLiteral("Glm_Description"), QT_TRANSLATE_NOOP(Context, "Description")},
         {QStringLiteral("Glm_type"), QT_TRANSLATE_NOOP(Context, "Type")},
         {QStringLiteral("Glm_summarize"), QT_TRANSLATE_NOOP(Context, "Summarize")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
