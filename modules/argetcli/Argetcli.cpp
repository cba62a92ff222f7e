// The time clock's client lookup: a pick list of the company's clients.
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"

void ArGetClient(const char **Result, TLinkSection Link)
{
    toolkit::runOption(Link, [Result](const toolkit::Session &session) {
        toolkit::answerLookup(
            Result,
            toolkit::pickCode(
                "argetcli", QStringLiteral("argetcli"), QStringLiteral("Clients"),
                {QStringLiteral("Client #"), QStringLiteral("Name")},
                toolkit::pickRows(session, schemas::cli(),
                                  {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")})));
        return true;
    });
}
