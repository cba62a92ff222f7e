// List of clients, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

// Hands the toolkit's runTableList() a caption, the clients' schema and ten columns, each a field
// name paired with its heading; reading and showing the table is left to that call.
const char *const Context = "ar03";

bool run(const toolkit::Session &session)
{
    // QT_TRANSLATE_NOOP yields the English text unchanged, so the headings are passed untranslated
    // along with the Context they belong to. The field names must be ones that schemas::cli() has.
    toolkit::runTableList(
        session, Context, QStringLiteral("ar03"), QT_TRANSLATE_NOOP(Context, "List of clients"),
        schemas::cli(),
        {{QStringLiteral("Cli_code"), QT_TRANSLATE_NOOP(Context, "Client #")},
         {QStringLiteral("Cli_name"), QT_TRANSLATE_NOOP(Context, "Name")},
         {QStringLiteral("Cli_adr1"), QT_TRANSLATE_NOOP(Context, "Address")},
         {QStringLiteral("Cli_city"), QT_TRANSLATE_NOOP(Context, "City")},
         {QStringLiteral("Cli_prov"), QT_TRANSLATE_NOOP(Context, "Province")},
         {QStringLiteral("Cli_postal_code"), QT_TRANSLATE_NOOP(Context, "Postal code")},
         {QStringLiteral("Cli_tel"), QT_TRANSLATE_NOOP(Context, "Telephone")},
         {QStringLiteral("Cli_contact"), QT_TRANSLATE_NOOP(Context, "Contact")},
         {QStringLiteral("Cli_credit_limit"), QT_TRANSLATE_NOOP(Context, "Credit limit"), true},
         {QStringLiteral("Cli_current_bal"), QT_TRANSLATE_NOOP(Context, "Balance")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
