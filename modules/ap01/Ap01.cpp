// Maintenance of suppliers: identity, address, contact, terms and credit; balances shown only.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"
#include "platform/Clock.h"

namespace {

const char *const Context = "ap01";

bool run(const toolkit::Session &session)
{
    using toolkit::FieldLayout;
    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral("ap01");
    layout.caption = QStringLiteral("Maintenance of suppliers");
    layout.keyField = QStringLiteral("Sup_code");
    layout.nameField = QStringLiteral("Sup_name");
    layout.fields = {
        {QStringLiteral("Sup_code"), QStringLiteral("Supplier #"), true},
        {QStringLiteral("Sup_name"), QStringLiteral("Name"), true},
        FieldLayout(QStringLiteral("Sup_language"), QStringLiteral("Language"))
            .withChoices({{QStringLiteral("E"), QStringLiteral("English")},
                          {QStringLiteral("F"), QStringLiteral("French")}})
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_adr1"), QStringLiteral("Address")).formOnly(),
        FieldLayout(QStringLiteral("Sup_adr2"), QStringLiteral("Address (continued)")).formOnly(),
        {QStringLiteral("Sup_city"), QStringLiteral("City")},
        FieldLayout(QStringLiteral("Sup_prov"), QStringLiteral("Province")).formOnly(),
        FieldLayout(QStringLiteral("Sup_country"), QStringLiteral("Country")).formOnly(),
        FieldLayout(QStringLiteral("Sup_postal_code"), QStringLiteral("Postal code")).formOnly(),
        {QStringLiteral("Sup_tel"), QStringLiteral("Telephone")},
        FieldLayout(QStringLiteral("Sup_fax"), QStringLiteral("Fax")).formOnly(),
        FieldLayout(QStringLiteral("Sup_contact"), QStringLiteral("Contact")).formOnly(),
        FieldLayout(QStringLiteral("Sup_contact_tel"), QStringLiteral("Contact's telephone"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_email"), QStringLiteral("Email")).formOnly(),
        FieldLayout(QStringLiteral("Sup_du_days"), QStringLiteral("Days due")).formOnly(),
        FieldLayout(QStringLiteral("Sup_credit_limit"), QStringLiteral("Credit limit")).formOnly(),
        FieldLayout(QStringLiteral("Sup_pmt_discount"), QStringLiteral("Payment discount"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_purch_discount"), QStringLiteral("Purchase discount"))
            .formOnly(),
        {QStringLiteral("Sup_current_bal"), QStringLiteral("Current balance")},
        FieldLayout(QStringLiteral("Sup_last_purch"), QStringLiteral("Last purchase")).formOnly(),
        FieldLayout(QStringLiteral("Sup_purch_mth"), QStringLiteral("Purchases this month"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_purch_ytd"), QStringLiteral("Purchases this year"))
            .formOnly(),
        FieldLayout(QStringLiteral("Sup_date_created"), QStringLiteral("Created on")).formOnly(),
    };
    const QStringList readOnly{QStringLiteral("Sup_current_bal"), QStringLiteral("Sup_last_purch"),
                               QStringLiteral("Sup_purch_mth"), QStringLiteral("Sup_purch_ytd"),
                               QStringLiteral("Sup_date_created")};
    toolkit::runMaintenance(
        session, schemas::sup(), layout, readOnly,
        [&](toolkit::MaintenanceWindow &window, platform::Table &) {
            toolkit::arrangeOnTabs(
                window, Context,
                {{QStringLiteral("Identity"),
                  {QStringLiteral("Sup_code"), QStringLiteral("Sup_name"),
                   QStringLiteral("Sup_language"), QStringLiteral("Sup_date_created")}},
                 {QStringLiteral("Address"),
                  {QStringLiteral("Sup_adr1"), QStringLiteral("Sup_adr2"),
                   QStringLiteral("Sup_city"), QStringLiteral("Sup_prov"),
                   QStringLiteral("Sup_country"), QStringLiteral("Sup_postal_code")}},
                 {QStringLiteral("Contact"),
                  {QStringLiteral("Sup_tel"), QStringLiteral("Sup_fax"),
                   QStringLiteral("Sup_contact"), QStringLiteral("Sup_contact_tel"),
                   QStringLiteral("Sup_email")}},
                 {QStringLiteral("Terms and balances"),
                  {QStringLiteral("Sup_du_days"), QStringLiteral("Sup_credit_limit"),
                   QStringLiteral("Sup_pmt_discount"), QStringLiteral("Sup_purch_discount"),
                   QStringLiteral("Sup_current_bal"), QStringLiteral("Sup_last_purch"),
                   QStringLiteral("Sup_purch_mth"), QStringLiteral("Sup_purch_ytd")}}});
            window.clearExtra = [&window] {
                if (window.inserting())
                    window.setEditorText(QStringLiteral("Sup_date_created"),
                                         platform::today().toString(Qt::ISODate));
            };
        });
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
