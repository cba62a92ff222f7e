// The time clock's file lookup: a pick list of the files of the client the caller names in
// the record's CallContext.
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "data/TimerSchemas.h"
#include "engine/Table.h"

// The translation context of the lookup's texts.
static const char *const Context = "tbgetfile";

int32_t TbGetDoss(TLinkSection Link)
{
    int32_t chosen = 0;
    toolkit::runOption(Link, [&chosen](const toolkit::Session &session) {
        const QString client = session.callContext.trimmed();
        const QList<QStringList> rows = toolkit::pickRows(
            session, schemas::tbdos(),
            {QStringLiteral("Tbdos_doss"), QStringLiteral("Tbdos_description"),
             QStringLiteral("Tbdos_client")},
            [&client](platform::Table &t) {
                return t.fieldByName(QStringLiteral("Tbdos_client")).asString() == client;
            });
        chosen =
            toolkit::pickCode(
                Context, QStringLiteral("tbgetfile"),
                toolkit::tr(Context, QStringLiteral("Files of client %1")).arg(client),
                {QT_TRANSLATE_NOOP(Context, "File #"), QT_TRANSLATE_NOOP(Context, "Description")},
                rows)
                .toInt();
        return true;
    });
    return chosen;
}
