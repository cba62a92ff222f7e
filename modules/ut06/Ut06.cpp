// List of users: each user's language and a summary of their rights per module.
#include "toolkit/Entry.h"
#include "toolkit/PrintedList.h"
#include "toolkit/Rights.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "launcher/Catalogue.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <algorithm>

namespace {

// Prints one row per user, with the language and one rights summary for each module of the
// catalogue. run reads the whole user table into text rows, sorts them by code and hands them to a
// PrintedList. Headings and rows walk catalogue::modules() in the same order, which is what keeps
// each summary under its module.
const char *const Context = "ut06";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// "All", "None", or how many of the module's options the user may run.
QString summary(const toolkit::RightsBlock &rights, int moduleTag)
{
    // has() adds 1 for each option granted. With 8 options in the module, 8 granted gives "All", 0
    // gives "None" and 3 gives "3 of 8". The test for "All" comes first, so a module without
    // options reads "All".
    int granted = 0, total = 0;
    for (const OptionEntry &o : catalogue::options())
        if (o.module == moduleTag) {
            ++total;
            granted += rights.has(o.rightBit());
        }
    if (granted == total)
        return tx(QStringLiteral("All"));
    if (granted == 0)
        return tx(QStringLiteral("None"));
    return tx(QStringLiteral("%1 of %2")).arg(granted).arg(total);
}

bool run(const toolkit::Session &session)
{
    platform::Table users;
    users.setDatabaseName(session.dataFolder);
    schemas::declare(users, schemas::user());
    users.setReadOnly(true);
    users.open();

    QStringList headings{tx(QStringLiteral("Code")), tx(QStringLiteral("Name")),
                         tx(QStringLiteral("Language"))};
    for (const ModuleEntry &m : catalogue::modules())
        headings << QString::fromLatin1(m.prefix);
    QList<QStringList> rows;
    for (users.first(); !users.eof(); users.next()) {
        // Any value other than the French and English codes is listed as the desktop's language.
        const int language = users.fieldByName(QStringLiteral("User_language")).asInteger();
        QStringList row{users.fieldByName(QStringLiteral("User_code")).asString(),
                        users.fieldByName(QStringLiteral("User_name")).asString(),
                        language == platform::Localisation::French ? tx(QStringLiteral("French"))
                        : language == platform::Localisation::English
                            ? tx(QStringLiteral("English"))
                            : tx(QStringLiteral("The desktop's"))};
        const toolkit::RightsBlock rights(
            users.fieldByName(QStringLiteral("User_security")).asBytes());
        // Adds one cell per module after the three fixed ones; a column added to the headings
        // needs its cell here, at the same position.
        for (const ModuleEntry &m : catalogue::modules())
            row << summary(rights, m.tag);
        rows << row;
    }
    // The table's own order is that of the password hashes, which means nothing to a reader.
    std::sort(rows.begin(), rows.end(),
              [](const QStringList &a, const QStringList &b) { return a[0] < b[0]; });
    toolkit::PrintedList list(tx(QStringLiteral("List of users")), headings, rows);
    list.setObjectName(QStringLiteral("ut06"));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
