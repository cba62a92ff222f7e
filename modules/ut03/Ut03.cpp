// Maintenance of users: names, passwords, language and the rights to every option.
#include "Ut03.h"

#include "toolkit/Entry.h"
#include "toolkit/MaintenanceWindow.h"
#include "toolkit/Rights.h"
#include "toolkit/RightsTree.h"

#include "data/Schemas.h"
#include "data/UserPasswords.h"
#include "engine/Table.h"
#include "launcher/Catalogue.h"
#include "platform/Error.h"
#include "platform/Localisation.h"

namespace ut03 {

namespace {

// Lets the user maintain the user table in a generic maintenance window, to which a rights tree
// and a set of hooks are added. The hooks share `stored`, the rights of the row last loaded:
// loading fills it, validation compares it with the tree, and writing builds the new rights from
// it. Validation and deletion both refuse to take the maintenance right from its last holder,
// which anotherAdministrator finds by reading the stored table. Desktop rows refer to users by
// code, so they are deleted or renamed after the user is.
const char *const Context = "ut03";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// The catalogue must list AdministratorOption, as the entry found is used directly.
int administratorBit()
{
    return catalogue::find(QString::fromLatin1(AdministratorOption))->rightBit();
}

// Used for the window's editable table and for the read-only scan in anotherAdministrator, so both
// see the same fields and the same locator declaration. Everything is set before open.
void openUsers(platform::Table &t, const QString &dataFolder, bool readOnly)
{
    t.setDatabaseName(dataFolder);
    schemas::declare(t, schemas::user());
    userpasswords::declareLocator(t);
    t.setReadOnly(readOnly);
    t.open();
}

// An empty newCode deletes the user's rows; any other value moves them to that code. A caller that
// means to rename must therefore never pass an empty code.
void removeDesktopRows(const QString &dataFolder, const QString &userCode,
                       const QString &newCode = {})
{
    platform::Table desktop;
    desktop.setDatabaseName(dataFolder);
    schemas::declare(desktop, schemas::desktop());
    desktop.open();
    // The reference follows the cursor: after each move it reads and writes the field of the
    // current row.
    platform::Field &owner = desktop.fieldByName(QStringLiteral("Desktop_user"));
    desktop.first();
    while (!desktop.eof()) {
        if (owner.asString() != userCode) {
            desktop.next();
        } else if (newCode.isEmpty()) {
            // No next() here, because the loop counts on the deletion leaving the cursor on the
            // following row. With owners AB, CD, AB and userCode AB, the first row goes, CD is
            // stepped over, the last row goes and eof ends the loop. An extra next() would skip a
            // row whenever two of the user's rows are adjacent.
            desktop.deleteRecord();
        } else {
            desktop.edit();
            owner.setValue(newCode);
            desktop.post();
            desktop.next();
        }
    }
}

bool run(const toolkit::Session &session)
{
    platform::Table users(QStringLiteral("User_table"));
    openUsers(users, session.dataFolder, false);
    // The table's own key is the password: the grid lists users by code.
    users.setIndexFieldNames(QStringLiteral("User_code"));
    // Read once, so that the duplicate check in validate and the password written by writeExtra
    // work with the same key.
    const QByteArray locatorKey = userpasswords::locatorKey(session.dataFolder);

    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral("ut03");
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of users");
    layout.keyField = QStringLiteral("User_code");
    layout.nameField = QStringLiteral("User_name");
    // The password entry has no field name, as it matches no column directly: validate and
    // writeExtra fetch its text by its caption. Changing that caption means changing it in all
    // three places.
    layout.fields = {
        {QStringLiteral("User_code"), QT_TRANSLATE_NOOP(Context, "Code"), true},
        {QStringLiteral("User_name"), QT_TRANSLATE_NOOP(Context, "Name"), true},
        toolkit::FieldLayout({}, QT_TRANSLATE_NOOP(Context, "Password")).secretValue().capitals(),
        toolkit::FieldLayout(QStringLiteral("User_language"),
                             QT_TRANSLATE_NOOP(Context, "Language"), true)
            .withChoices({{0, QT_TRANSLATE_NOOP(Context, "The desktop's language")},
                          {platform::Localisation::English, QT_TRANSLATE_NOOP(Context, "English")},
                          {platform::Localisation::French, QT_TRANSLATE_NOOP(Context, "French")}}),
        toolkit::FieldLayout(QStringLiteral("User_company"), QT_TRANSLATE_NOOP(Context, "Company"),
                             true)
            .withMask(QStringLiteral("09999;0; ")),
    };
    toolkit::MaintenanceWindow window(users, layout);
    // The tree shows the modules and the groups of their options in this option's context.
    [[maybe_unused]] static const char *const treeTexts[] = {
        QT_TRANSLATE_NOOP(Context, "General ledger"),
        QT_TRANSLATE_NOOP(Context, "Accounts receivable"),
        QT_TRANSLATE_NOOP(Context, "Accounts payable"),
        QT_TRANSLATE_NOOP(Context, "Time and Billing"),
        QT_TRANSLATE_NOOP(Context, "System manager"),
        QT_TRANSLATE_NOOP(Context, "Payroll"),
        QT_TRANSLATE_NOOP(Context, "Edit"),
        QT_TRANSLATE_NOOP(Context, "Transactions"),
        QT_TRANSLATE_NOOP(Context, "Reports"),
        QT_TRANSLATE_NOOP(Context, "Procedures")};
    toolkit::RightsTree rights(&window, Context);
    window.addFormTab(rights.page(), QT_TRANSLATE_NOOP(Context, "Rights"));
    // The rights as the table holds them, not as the tree shows them. The difference is how
    // validate notices that the maintenance right is being taken away.
    toolkit::RightsBlock stored;
    rights.edited = [&] { window.markEdited(); };

    window.loadExtra = [&] {
        stored = toolkit::RightsBlock(users.fieldByName(QStringLiteral("User_security")).asBytes());
        rights.show(stored);
    };
    // The new user's company is suggested from the session, but only during an insertion; a form
    // that is empty for another reason gets no company.
    window.clearExtra = [&] {
        stored = toolkit::RightsBlock();
        rights.show(stored);
        if (window.inserting())
            window.setEditorText(QStringLiteral("User_company"), session.companyCode);
    };
    // Each throw refuses the entry with its message. An empty password is an error for a new user
    // only; for an existing one it means that the present password stays, and writeExtra then
    // leaves it alone.
    window.validate = [&](bool inserting) {
        const QString typed = window.editorText(QT_TRANSLATE_NOOP(Context, "Password"));
        if (inserting && typed.isEmpty())
            throw platform::Error(tx(QStringLiteral("A new user needs a password.")));
        // The row to leave out of the searches below. It is empty for an insertion, which has no
        // row of its own yet.
        const QString code = inserting ? QString() : window.currentKey().toString();
        // Passwords are the login's key: no two users may share one.
        if (userpasswords::usedByAnother(session.dataFolder, typed, locatorKey, code))
            throw platform::Error(
                tx(QStringLiteral("This password is already used by another user.")));
        // The login takes the user's company: it must be one that exists.
        platform::Table comp;
        comp.setDatabaseName(session.dataFolder);
        schemas::declare(comp, schemas::comp(), {QStringLiteral("Comp_Code")});
        comp.setReadOnly(true);
        comp.open();
        // toInt gives 0 for text that is not a number, so such text is looked up as company 0,
        // while the message quotes it as typed.
        const QString company = window.editorText(QStringLiteral("User_company"));
        if (!comp.locate(QStringLiteral("Comp_Code"), company.toInt()))
            throw platform::Error(tx(QStringLiteral("There is no company %1.")).arg(company));
        // Refused when three things hold: the row had the right, the tree no longer grants it, and
        // nobody else has it. With two holders the first may lose it, and the second is then
        // refused. The table scan comes last, so it runs only when the right is really being
        // removed.
        const int bit = administratorBit();
        if (!inserting && stored.has(bit) && !rights.block(stored).has(bit) &&
            !anotherAdministrator(session.dataFolder, code))
            throw platform::Error(
                tx(QStringLiteral(
                       "%1 is the last user with the right to maintain users; the right stays."))
                    .arg(window.editorText(QStringLiteral("User_name"))));
    };
    window.writeExtra = [&](platform::Table &t, bool) {
        const QString typed = window.editorText(QT_TRANSLATE_NOOP(Context, "Password"));
        if (!typed.isEmpty())
            userpasswords::setPassword(t, typed, locatorKey);
        // The same expression validate tested, so the rights written are the ones that were
        // checked.
        t.fieldByName(QStringLiteral("User_security")).setValue(rights.block(stored).bytes());
        if (t.fieldByName(QStringLiteral("User_detail")).isNull())
            t.fieldByName(QStringLiteral("User_detail")).setValue(0);
    };
    // Reads the rights from the row itself rather than from the tree, so ticks changed but not
    // saved have no say in whether the user may be deleted.
    window.beforeDelete = [&](platform::Table &t) {
        const QString code = t.fieldByName(QStringLiteral("User_code")).asString();
        if (toolkit::RightsBlock(t.fieldByName(QStringLiteral("User_security")).asBytes())
                .has(administratorBit()) &&
            !anotherAdministrator(session.dataFolder, code))
            throw platform::Error(
                tx(QStringLiteral("%1 is the last user with the right to maintain users and "
                                  "cannot be removed."))
                    .arg(t.fieldByName(QStringLiteral("User_name")).asString()));
    };
    // Runs after the deletion, so a refused one leaves the user's desktop in place.
    window.afterDelete = [&](const QVariant &key) {
        removeDesktopRows(session.dataFolder, key.toString());
    };
    window.afterKeyChange = [&](const QVariant &oldKey, const QVariant &newKey) {
        removeDesktopRows(session.dataFolder, oldKey.toString(), newKey.toString());
    };
    // The window was built before the hooks were set, so the row it already showed had not gone
    // through loadExtra.
    window.showRowAgain(); // now that the hooks show the rights
    window.execModal();
    return true;
}

} // namespace

// Opens its own read-only table, which leaves the cursor of the window's table where it is. It
// sees stored rows, not edits in progress, and stops at the first other holder.
bool anotherAdministrator(const QString &dataFolder, const QString &exceptCode)
{
    platform::Table t;
    openUsers(t, dataFolder, true);
    for (t.first(); !t.eof(); t.next())
        if (t.fieldByName(QStringLiteral("User_code")).asString() != exceptCode &&
            toolkit::RightsBlock(t.fieldByName(QStringLiteral("User_security")).asBytes())
                .has(administratorBit()))
            return true;
    return false;
}

} // namespace ut03

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, ut03::run);
}
