// List of suppliers, in the order of the table's primary index.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

namespace {

bool run(const toolkit::Session &session)
{
    toolkit::runTableList(session, "ap02", QStringLiteral("ap02"),
                          QStringLiteral("List of suppliers"), schemas::sup(),
                          {{QStringLiteral("Sup_code"), QStringLiteral("Supplier #")},
                           {QStringLiteral("Sup_name"), QStringLiteral("Name")},
                           {QStringLiteral("Sup_adr1"), QStringLiteral("Address")},
                           {QStringLiteral("Sup_city"), QStringLiteral("City")},
                           {QStringLiteral("Sup_prov"), QStringLiteral("Province")},
                           {QStringLiteral("Sup_postal_code"), QStringLiteral("Postal code")},
                           {QStringLiteral("Sup_tel"), QStringLiteral("Telephone")},
                           {QStringLiteral("Sup_contact"), QStringLiteral("Contact")},
                           {QStringLiteral("Sup_credit_limit"), QStringLiteral("Credit limit")},
                           {QStringLiteral("Sup_current_bal"), QStringLiteral("Balance")}});
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
