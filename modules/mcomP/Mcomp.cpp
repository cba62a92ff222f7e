// Maintenance of companies: comp.db, each company's folder and its password.
#include "toolkit/Companies.h"
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/MaintenanceWindow.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Passwords.h"

namespace {

// Opens the table of companies, describes its form as a layout and builds a maintenance window
// from the two. Handlers set on the window before it is shown supply what the layout cannot
// express: a positive and unchanging number, a folder for a new company, the password column, and
// the checks around a removal. The handlers capture the locals of run by reference, so they may
// only be called while run is still inside its modal window.
const char *const Context = "mcomP";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

bool run(const toolkit::Session &session)
{
    platform::Table comp(QStringLiteral("Co_Table"));
    comp.setDatabaseName(session.dataFolder);
    schemas::declare(comp, schemas::comp());
    comp.open();

    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral("mcomP");
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of companies");
    layout.keyField = QStringLiteral("Comp_Code");
    layout.nameField = QStringLiteral("Comp_Name");
    layout.fields = {
        toolkit::FieldLayout(QStringLiteral("Comp_Code"), QT_TRANSLATE_NOOP(Context, "Number"),
                             true)
            .withMask(QStringLiteral("09999;0; ")),
        {QStringLiteral("Comp_Name"), QT_TRANSLATE_NOOP(Context, "Name"), true},
        {QStringLiteral("Comp_Adr1"), QT_TRANSLATE_NOOP(Context, "Address")},
        toolkit::FieldLayout(QStringLiteral("Comp_adr2"),
                             QT_TRANSLATE_NOOP(Context, "Address (continued)"))
            .formOnly(),
        {QStringLiteral("Comp_city"), QT_TRANSLATE_NOOP(Context, "City")},
        toolkit::FieldLayout(QStringLiteral("Comp_Prov"), QT_TRANSLATE_NOOP(Context, "Province"))
            .formOnly(),
        toolkit::FieldLayout(QStringLiteral("Comp_Country"), QT_TRANSLATE_NOOP(Context, "Country"))
            .formOnly(),
        toolkit::FieldLayout(QStringLiteral("Comp_Postal_code"),
                             QT_TRANSLATE_NOOP(Context, "Postal code"))
            .formOnly(),
        toolkit::FieldLayout(QStringLiteral("Comp_telephone"),
                             QT_TRANSLATE_NOOP(Context, "Telephone"))
            .formOnly(),
        toolkit::FieldLayout(QStringLiteral("Comp_Contact"), QT_TRANSLATE_NOOP(Context, "Contact"))
            .formOnly(),
        toolkit::FieldLayout({}, QT_TRANSLATE_NOOP(Context, "Password")).secretValue(),
        toolkit::FieldLayout({}, QT_TRANSLATE_NOOP(Context, "Remove the password"))
            .formOnly()
            .withChoices(
                {{0, QT_TRANSLATE_NOOP(Context, "No")}, {1, QT_TRANSLATE_NOOP(Context, "Yes")}}),
    };
    toolkit::MaintenanceWindow window(comp, layout);
    const QString removePassword = QT_TRANSLATE_NOOP(Context, "Remove the password");

    auto number = [&] {
        bool ok = false;
        const int code = window.editorText(QStringLiteral("Comp_Code")).toInt(&ok);
        if (!ok || code <= 0)
            throw platform::Error(tx(QStringLiteral("The number of a company is a whole number "
                                                    "above 0.")));
        return code;
    };
    window.validate = [&](bool inserting) {
        const int code = number();
        if (!inserting && code != window.currentKey().toInt())
            throw platform::Error(tx(
                QStringLiteral("The number of a company names its folder and cannot be changed.")));
        if (inserting)
            toolkit::createCompanyFolder(session.dataFolder, code);
    };
    window.writeExtra = [&](platform::Table &t, bool) {
        const QString typed = window.editorText(QT_TRANSLATE_NOOP(Context, "Password"));
        platform::Field &passwd = t.fieldByName(QStringLiteral("Comp_Passwd"));
        if (!typed.isEmpty())
            passwd.setValue(platform::hashPassword(typed));
        else if (window.editorText(removePassword) == QLatin1String("1"))
            passwd.clear();
    };
    window.beforeDelete = [&](platform::Table &t) {
        if (t.fieldByName(QStringLiteral("Comp_Code")).asString() == session.companyCode)
            throw platform::Error(
                tx(QStringLiteral("%1 is the company in use and cannot be removed."))
                    .arg(t.fieldByName(QStringLiteral("Comp_Name")).asString()));
    };
    window.confirmDelete = [&](const QString &name) {
        return toolkit::confirmByTyping(
            &window,
            tx(QStringLiteral("To remove %1 from the list of companies, type its name. Its "
                              "folder and tables are kept."))
                .arg(name),
            name);
    };
    window.reload();
    window.execModal();
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
