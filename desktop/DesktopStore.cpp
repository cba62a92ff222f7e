/*
 * Reads and rewrites the saved desktop rows of the user on whom the users table stands. Both rows
 * and replaceRows begin with openTable, which insists on a current user record and opens the
 * desktop table on demand. Neither loop applies a filter of its own, so both depend on the desktop
 * table showing that user's rows alone.
 */
#include "DesktopStore.h"

#include "data/DataModules.h"
#include "platform/Error.h"

namespace {

platform::Field &field(platform::Table &table, const char *name)
{
    return table.fieldByName(QLatin1String(name));
}

} // namespace

void DesktopStore::openTable()
{
    // An open users table that stands at its end, as an empty one does, is refused like a closed
    // one, because there is no user code to file rows under.
    platform::Table &users = m_module.User_table;
    if (!users.active() || users.eof())
        throw platform::Error(
            QStringLiteral("No user is logged in: the saved desktop cannot be reached."));
    if (!m_module.Desktop_table.active())
        m_module.Desktop_table.open();
}

QList<DesktopRow> DesktopStore::rows()
{
    openTable();
    platform::Table &t = m_module.Desktop_table;
    platform::Field &type = field(t, "Desktop_Component_type");
    platform::Field &index = field(t, "Desktop_ComponentIndex");
    platform::Field &blob = field(t, "Desktop_Component");
    QList<DesktopRow> out;
    for (t.first(); !t.eof(); t.next())
        out.append({type.asInteger(), index.asInteger(), blob.asBytes()});
    return out;
}

void DesktopStore::replaceRows(const QList<DesktopRow> &rows)
{
    openTable();
    platform::Table &t = m_module.Desktop_table;
    // Without the alias's connection there is no transaction, and a failure half way
    // would lose the user's desktop: refuse rather than write unprotected.
    platform::Database *database = platform::Database::findByAlias(t.databaseName());
    if (!database) {
        throw platform::EngineError(
            QStringLiteral("The saved desktop cannot be written: no database is named '%1'.")
                .arg(t.databaseName()));
    }
    const QString user = m_module.User_tableUser_code->asString();
    platform::Field &owner = field(t, "Desktop_user");
    platform::Field &type = field(t, "Desktop_Component_type");
    platform::Field &index = field(t, "Desktop_ComponentIndex");
    platform::Field &blob = field(t, "Desktop_Component");

    database->startTransaction();
    try {
        // The loop needs no next(): it deletes whatever record is current until the table shows
        // none.
        t.first();
        while (!t.isEmpty())
            t.deleteRecord();
        for (const DesktopRow &row : rows) {
            t.insert();
            owner.setValue(user);
            type.setValue(row.type);
            index.setValue(row.index);
            // Box rows carry their whole value in type and index, so their empty blob goes through
            // clear() instead of setValue.
            if (row.blob.isEmpty())
                blob.clear();
            else
                blob.setValue(row.blob);
            t.post();
        }
        database->commit();
    } catch (...) {
        // A row whose post failed is still being inserted and has to be dropped before the
        // rollback.
        if (t.state() == platform::Table::State::Insert)
            t.cancel();
        // The write's own error is the one to report; a failed rollback ends the
        // transaction all the same.
        try {
            if (database->inTransaction())
                database->rollback();
            t.first();
        } catch (const platform::Error &) {
        }
        throw;
    }
    t.first();
}
