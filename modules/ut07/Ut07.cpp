// List of companies: number, name, folder and whether a password is set.
#include "toolkit/Entry.h"
#include "toolkit/PrintedList.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Ui.h"

namespace {

// Lists the companies in the order the table gives them, one text row each, and shows them in a
// PrintedList. The table is opened read-only and nothing is changed.
const char *const Context = "ut07";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

bool run(const toolkit::Session &session)
{
    platform::Table comp;
    comp.setDatabaseName(session.dataFolder);
    schemas::declare(comp, schemas::comp());
    comp.setReadOnly(true);
    comp.open();

    QList<QStringList> rows;
    for (comp.first(); !comp.eof(); comp.next()) {
        const QString code = comp.fieldByName(QStringLiteral("Comp_Code")).asString();
        // The cells follow the order of the headings given to the list below. The folder is plain
        // concatenation, so dataFolder must already end with its separator: "data/" and "5" give
        // "data/5". For the password only null or not null is looked at, so its content never
        // reaches the list.
        rows << QStringList{code, comp.fieldByName(QStringLiteral("Comp_Name")).asString(),
                            session.dataFolder + code,
                            comp.fieldByName(QStringLiteral("Comp_Passwd")).isNull()
                                ? tx(QStringLiteral("No"))
                                : tx(QStringLiteral("Yes"))};
    }
    toolkit::PrintedList list(tx(QStringLiteral("List of companies")),
                              {tx(QStringLiteral("Number")), tx(QStringLiteral("Name")),
                               tx(QStringLiteral("Folder")), tx(QStringLiteral("Password"))},
                              rows);
    list.setObjectName(QStringLiteral("ut07"));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
