// List of suppliers, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

// Passed along with the texts below, which are only marked for translation and still English at
// this point.
const char *const Context = "ap02";

bool run(const toolkit::Session &session)
{
    // Column order is the order of this list. Credit limit and balance, the two money columns, are
    // the only ones that set the third value. Fields are given by name and must exist in the
    // supplier schema.
    toolkit::runTableList(
        session, Context, QStringLiteral("ap02"), QT_TRANSLATE_NOOP(Context, "List of suppliers"),
        schemas::sup(),
        {{QStringLiteral("Sup_code"), QT_TRANSLATE_NOOP(Context, "Supplier #")},
         {QStringLiteral("Sup_name"), QT_TRANSLATE_NOOP(Context, "Name")},
         {QStringLiteral("Sup_adr1"), QT_TRANSLATE_NOOP(Context, "Address")},
         {QStringLiteral("Sup_city"), QT_TRANSLATE_NOOP(Context, "City")},
         {QStringLiteral("Sup_prov"), QT_TRANSLATE_NOOP(Context, "Province")},
         {QStringLiteral("Sup_postal_code"), QT_TRANSLATE_NOOP(Context, "Postal code")},
         {QStringLiteral("Sup_tel"), QT_TRANSLATE_NOOP(Context, "Telephone")},
         {QStringLiteral("Sup_contact"), QT_TRANSLATE_NOOP(Context, "Contact")},
         {QStringLiteral("Sup_credit_limit"), QT_TRANSLATE_NOOP(Context, "Credit limit"), true},
         {QStringLiteral("Sup_current_bal"), QT_TRANSLATE_NOOP(Context, "Balance")}});
    return true;
}

} // namespace

// Hands the link over unread; run gets a session instead.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
