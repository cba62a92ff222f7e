// Maintenance of suppliers: identity, address, contact, terms and credit; balances shown only.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"
#include "platform/Clock.h"

namespace {

// Translation context for the texts of this module. The same name has to go with every text,
// because a lookup under another context would not find its translation.
const char *const Context = "ap01";

// Describes the supplier form as data and leaves the work to runMaintenance. The layout, the
// read-only list and the tabs refer to fields by name, so renaming a field means changing it in
// each of them.
bool run(const toolkit::Session &session)
{
    using toolkit::FieldLayout;
    toolkit::MaintenanceLayout layout;
    // QT_TRANSLATE_NOOP only marks a text and yields the English unchanged. The context therefore
    // travels with the layout, so that the captions can be translated where they are shown.
    layout.context = Context;
    layout.objectName = QStringLiteral("ap01");
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of suppliers");
    // Both names must also appear in the field list below, where they are the first two entries.
    layout.keyField = QStringLiteral("Sup_code");
    layout.nameField = QStringLiteral("Sup_name");
    // Each entry pairs a field name with its English caption. The language holds E or F and has a
    // readable caption for each code, and the days due are given the range 0 to 365. A field added
    // here also needs a place on one of the tabs further down.
    layout.fields = {
        {QStringLiteral("Sup_code"), QT_TRANSLATE_NOOP(Context, "Supplier #"), true},
        {QStringLiteral("Sup_name"), QT_TRANSLATE_NOOP(Context, "Name"), true},
        FieldLayout(QStringLiteral("Sup_language"), QT_TRANSLATE_NOOP(Context, "Language"))
            .withChoices({{QStringLiteral("E"), QT_TRANSLATE_NOOP(Context, "English")},
                          {QStringLiteral("F"), QT_TRANSLATE_NOOP(Context, "French")}})
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_adr1"), QT_TRANSLATE_NOOP(Context, "Address")).formOnly(),
        FieldLayout(QStringLiteral("Sup_adr2"), QT_TRANSLATE_NOOP(Context, "Address (continued)"))
            .formOnly(),
        {QStringLiteral("Sup_city"), QT_TRANSLATE_NOOP(Context, "City")},
        FieldLayout(QStringLiteral("Sup_prov"), QT_TRANSLATE_NOOP(Context, "Province")).formOnly(),
        FieldLayout(QStringLiteral("Sup_country"), QT_TRANSLATE_NOOP(Context, "Country"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_postal_code"), QT_TRANSLATE_NOOP(Context, "Postal code"))
            .formOnly(),
        {QStringLiteral("Sup_tel"), QT_TRANSLATE_NOOP(Context, "Telephone")},
        FieldLayout(QStringLiteral("Sup_fax"), QT_TRANSLATE_NOOP(Context, "Fax")).formOnly(),
        FieldLayout(QStringLiteral("Sup_contact"), QT_TRANSLATE_NOOP(Context, "Contact"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_contact_tel"),
                    QT_TRANSLATE_NOOP(Context, "Contact's telephone"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_email"), QT_TRANSLATE_NOOP(Context, "Email")).formOnly(),
        FieldLayout(QStringLiteral("Sup_du_days"), QT_TRANSLATE_NOOP(Context, "Days due"))
            .withRange(0, 365)
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_credit_limit"), QT_TRANSLATE_NOOP(Context, "Credit limit"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_pmt_discount"),
                    QT_TRANSLATE_NOOP(Context, "Payment discount"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_purch_discount"),
                    QT_TRANSLATE_NOOP(Context, "Purchase discount"))
            .formOnly(),
        {QStringLiteral("Sup_current_bal"), QT_TRANSLATE_NOOP(Context, "Current balance")},
        FieldLayout(QStringLiteral("Sup_last_purch"), QT_TRANSLATE_NOOP(Context, "Last purchase"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_purch_mth"),
                    QT_TRANSLATE_NOOP(Context, "Purchases this month"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_purch_ytd"),
                    QT_TRANSLATE_NOOP(Context, "Purchases this year"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_date_created"), QT_TRANSLATE_NOOP(Context, "Created on"))
            .formOnly(),
    };
    // Figures and dates the user may see but not type. The creation date is among them, so the
    // form has to supply it itself, which the clearExtra hook below does.
    const QStringList readOnly{QStringLiteral("Sup_current_bal"), QStringLiteral("Sup_last_purch"),
                               QStringLiteral("Sup_purch_mth"), QStringLiteral("Sup_purch_ytd"),
                               QStringLiteral("Sup_date_created")};
    // The layout and the read-only list are locals of this function and are handed over together
    // with a callback that completes the window.
    toolkit::runMaintenance(
        session, schemas::sup(), layout, readOnly,
        [&](toolkit::MaintenanceWindow &window, platform::Table &) {
            // The four tabs together hold all 23 fields of the layout, each exactly once. The
            // order within a tab differs from the layout in places: the creation date comes last
            // in the layout but sits on the first tab.
            toolkit::arrangeOnTabs(
                window, Context,
                {{QT_TRANSLATE_NOOP(Context, "Identity"),
                  {QStringLiteral("Sup_code"), QStringLiteral("Sup_name"),
                   QStringLiteral("Sup_language"), QStringLiteral("Sup_date_created")}},
                 {QT_TRANSLATE_NOOP(Context, "Address"),
                  {QStringLiteral("Sup_adr1"), QStringLiteral("Sup_adr2"),
                   QStringLiteral("Sup_city"), QStringLiteral("Sup_prov"),
                   QStringLiteral("Sup_country"), QStringLiteral("Sup_postal_code")}},
                 {QT_TRANSLATE_NOOP(Context, "Contact"),
                  {QStringLiteral("Sup_tel"), QStringLiteral("Sup_fax"),
                   QStringLiteral("Sup_contact"), QStringLiteral("Sup_contact_tel"),
                   QStringLiteral("Sup_email")}},
                 {QT_TRANSLATE_NOOP(Context, "Terms and balances"),
                  {QStringLiteral("Sup_du_days"), QStringLiteral("Sup_credit_limit"),
                   QStringLiteral("Sup_pmt_discount"), QStringLiteral("Sup_purch_discount"),
                   QStringLiteral("Sup_current_bal"), QStringLiteral("Sup_last_purch"),
                   QStringLiteral("Sup_purch_mth"), QStringLiteral("Sup_purch_ytd")}}});
            // The hook is stored in the window it refers to, so the captured reference stays valid
            // as long as the hook itself. Code that copies it elsewhere must not outlive the
            // window.
            window.clearExtra = [&window] {
                // Only a new supplier gets today's date. Without this test, clearing the form in
                // another mode would put today's date in the creation field. The text is in ISO
                // order, year first, independent of the user's locale.
                if (window.inserting())
                    window.setEditorText(QStringLiteral("Sup_date_created"),
                                         platform::today().toString(Qt::ISODate));
            };
        });
    // Returned whatever the user did in the window; only an exception leaves this function another
    // way.
    return true;
}

} // namespace

// Entry point of the module. The name and signature are the same in the other option modules, so
// each has to be built into a binary of its own, while run can share its name because it is local
// to the file.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
