// The time clock's client lookup: a pick list of the company's clients.
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"

// The translation context of the lookup's texts.
static const char *const Context = "argetcli";

void ArGetClient(const char **Result, TLinkSection Link)
{
    toolkit::runOption(Link, [Result](const toolkit::Session &session) {
        toolkit::answerLookup(
            Result,
            toolkit::pickFromTable(
                Context, QStringLiteral("argetcli"), QT_TRANSLATE_NOOP(Context, "Clients"),
                {QT_TRANSLATE_NOOP(Context, "Client #"), QT_TRANSLATE_NOOP(Context, "Name")},
                session, schemas::cli(), {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")}));
        return true;
    });
}
