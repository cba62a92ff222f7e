// Maintenance of clients: identity, address, contact, terms and credit; balances shown only.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"
#include "platform/Clock.h"

namespace {

// Describes the client form to the toolkit's maintenance window and adds the rules special to
// clients. run() builds a MaintenanceLayout of fields for schemas::cli(), names the ones that may
// not be typed, and gives runMaintenance() a setup function. That function spreads the fields over
// four tabs and leaves three hooks in the window: one fills the creation date of a new client, the
// other two check for references before a code is changed or a client deleted. The hooks hold the
// window and the session by reference, so both must outlive them.
const char *const Context = "ar01";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

bool run(const toolkit::Session &session)
{
    using toolkit::FieldLayout;
    // Captions in the layout go through QT_TRANSLATE_NOOP, which yields the English text
    // unchanged; layout.context travels with them so that they can be looked up later. Text built
    // here at run time, as in the hooks, goes through tx() instead.
    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral("ar01");
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of clients");
    layout.keyField = QStringLiteral("Cli_code");
    layout.nameField = QStringLiteral("Cli_name");
    layout.fields = {
        {QStringLiteral("Cli_code"), QT_TRANSLATE_NOOP(Context, "Client #"), true},
        {QStringLiteral("Cli_name"), QT_TRANSLATE_NOOP(Context, "Name"), true},
        FieldLayout(QStringLiteral("Cli_language"), QT_TRANSLATE_NOOP(Context, "Language"))
            .withChoices({{QStringLiteral("E"), QT_TRANSLATE_NOOP(Context, "English")},
                          {QStringLiteral("F"), QT_TRANSLATE_NOOP(Context, "French")}})
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_adr1"), QT_TRANSLATE_NOOP(Context, "Address")).formOnly(),
        FieldLayout(QStringLiteral("Cli_adr2"), QT_TRANSLATE_NOOP(Context, "Address (continued)"))
            .formOnly(),
        {QStringLiteral("Cli_city"), QT_TRANSLATE_NOOP(Context, "City")},
        FieldLayout(QStringLiteral("Cli_prov"), QT_TRANSLATE_NOOP(Context, "Province")).formOnly(),
        FieldLayout(QStringLiteral("Cli_country"), QT_TRANSLATE_NOOP(Context, "Country"))
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_postal_code"), QT_TRANSLATE_NOOP(Context, "Postal code"))
            .formOnly(),
        {QStringLiteral("Cli_tel"), QT_TRANSLATE_NOOP(Context, "Telephone")},
        FieldLayout(QStringLiteral("Cli_fax"), QT_TRANSLATE_NOOP(Context, "Fax")).formOnly(),
        FieldLayout(QStringLiteral("Cli_contact"), QT_TRANSLATE_NOOP(Context, "Contact"))
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_contact_tel"),
                    QT_TRANSLATE_NOOP(Context, "Contact's telephone"))
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_email"), QT_TRANSLATE_NOOP(Context, "Email")).formOnly(),
        FieldLayout(QStringLiteral("Cli_terms"), QT_TRANSLATE_NOOP(Context, "Terms")).formOnly(),
        FieldLayout(QStringLiteral("Cli_du_days"), QT_TRANSLATE_NOOP(Context, "Days due"))
            .withRange(0, 365)
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_credit_limit"), QT_TRANSLATE_NOOP(Context, "Credit limit"))
            .formOnly(),
        {QStringLiteral("Cli_current_bal"), QT_TRANSLATE_NOOP(Context, "Current balance")},
        FieldLayout(QStringLiteral("Cli_last_sale"), QT_TRANSLATE_NOOP(Context, "Last sale"))
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_sales_mth"), QT_TRANSLATE_NOOP(Context, "Sales this month"))
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_sales_ytd"), QT_TRANSLATE_NOOP(Context, "Sales this year"))
            .formOnly(),
        FieldLayout(QStringLiteral("Cli_date_created"), QT_TRANSLATE_NOOP(Context, "Created on"))
            .formOnly(),
    };
    // The balance, the sales figures and the dates are kept out of the user's hands.
    // Cli_date_created is still filled by clearExtra below, through setEditorText().
    const QStringList readOnly{QStringLiteral("Cli_current_bal"), QStringLiteral("Cli_last_sale"),
                               QStringLiteral("Cli_sales_mth"), QStringLiteral("Cli_sales_ytd"),
                               QStringLiteral("Cli_date_created")};
    toolkit::runMaintenance(
        session, schemas::cli(), layout, readOnly,
        [&](toolkit::MaintenanceWindow &window, platform::Table &) {
            // The tabs hold 4, 6, 5 and 7 fields, which makes 22, the number in layout.fields;
            // each field stands on exactly one tab. A field added to the layout needs a place in
            // one of these lists too.
            toolkit::arrangeOnTabs(
                window, Context,
                {{QT_TRANSLATE_NOOP(Context, "Identity"),
                  {QStringLiteral("Cli_code"), QStringLiteral("Cli_name"),
                   QStringLiteral("Cli_language"), QStringLiteral("Cli_date_created")}},
                 {QT_TRANSLATE_NOOP(Context, "Address"),
                  {QStringLiteral("Cli_adr1"), QStringLiteral("Cli_adr2"),
                   QStringLiteral("Cli_city"), QStringLiteral("Cli_prov"),
                   QStringLiteral("Cli_country"), QStringLiteral("Cli_postal_code")}},
                 {QT_TRANSLATE_NOOP(Context, "Contact"),
                  {QStringLiteral("Cli_tel"), QStringLiteral("Cli_fax"),
                   QStringLiteral("Cli_contact"), QStringLiteral("Cli_contact_tel"),
                   QStringLiteral("Cli_email")}},
                 {QT_TRANSLATE_NOOP(Context, "Terms and balances"),
                  {QStringLiteral("Cli_terms"), QStringLiteral("Cli_du_days"),
                   QStringLiteral("Cli_credit_limit"), QStringLiteral("Cli_current_bal"),
                   QStringLiteral("Cli_last_sale"), QStringLiteral("Cli_sales_mth"),
                   QStringLiteral("Cli_sales_ytd")}}});
            // Today's date goes in as ISO text, year-month-day, and only for a new record, so the
            // creation date of an existing client is left alone.
            window.clearExtra = [&window] {
                if (window.inserting())
                    window.setEditorText(QStringLiteral("Cli_date_created"),
                                         platform::today().toString(Qt::ISODate));
            };
            // A new client has no earlier code to protect. For an existing one, changing A100 to
            // A200 looks for references to A100, the code that other records would still hold; an
            // edit that leaves the code alone skips the search.
            window.validate = [&window, &session](bool inserting) {
                const QString old = window.currentKey().toString();
                if (!inserting && old != window.editorText(QStringLiteral("Cli_code")))
                    toolkit::refuseKeyChangeWhenReferenced(tx(QStringLiteral("client %1")).arg(old),
                                                           toolkit::clientReferences(session, old));
            };
            // The code is read from the table's record and not from the editor, so text typed but
            // not saved can't turn the check to another client.
            window.beforeDelete = [&session](platform::Table &t) {
                const QString code = t.fieldByName(QStringLiteral("Cli_code")).asString();
                toolkit::refuseWhenReferenced(tx(QStringLiteral("Client %1")).arg(code),
                                              toolkit::clientReferences(session, code));
            };
        });
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
