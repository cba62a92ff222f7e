// List of clients, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

bool run(const toolkit::Session &session)
{
    toolkit::runTableList(session, "ar03", QStringLiteral("ar03"),
                          QStringLiteral("List of clients"), schemas::cli(),
                          {{QStringLiteral("Cli_code"), QStringLiteral("Client #")},
                           {QStringLiteral("Cli_name"), QStringLiteral("Name")},
                           {QStringLiteral("Cli_adr1"), QStringLiteral("Address")},
                           {QStringLiteral("Cli_city"), QStringLiteral("City")},
                           {QStringLiteral("Cli_prov"), QStringLiteral("Province")},
                           {QStringLiteral("Cli_postal_code"), QStringLiteral("Postal code")},
                           {QStringLiteral("Cli_tel"), QStringLiteral("Telephone")},
                           {QStringLiteral("Cli_contact"), QStringLiteral("Contact")},
                           {QStringLiteral("Cli_credit_limit"), QStringLiteral("Credit limit")},
                           {QStringLiteral("Cli_current_bal"), QStringLiteral("Balance")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
