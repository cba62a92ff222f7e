/*
 * Defines the shared field helpers, the tables of users, companies, accounts, clients, suppliers
 * and employees, and the step that puts a schema's fields on a platform::Table. Each table
 * function builds its TableSchema anew on every call, so callers get their own copy. declare()
 * takes such a schema, finds requested fields through field(), and asks addedLater() which ones to
 * leave out when no names are given. That last answer comes from the upgrade steps in
 * TableVersions, so a schema and its steps must agree on field names.
 */
#include "Schemas.h"
#include "TableVersions.h"

#include "platform/Error.h"

namespace schemas {

using platform::FieldDef;
using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

// The name is read as Latin-1, so it must not hold characters outside that set. Size is the width
// of the text column.
FieldDef text(const char *name, int size, bool required)
{
    return {QString::fromLatin1(name), FieldType::Text, size, required};
}

// Required comes before size here, while FieldDef takes size before required. of("User_security",
// FieldType::Bytes, false, 200) therefore gives an optional field of size 200; a size passed third
// would be taken as the required flag.
FieldDef of(const char *name, FieldType type, bool required, int size)
{
    return {QString::fromLatin1(name), type, size, required};
}

// Passwords are stored as hashes, hence the width of the password fields. User_locator
// came with version 2 (data/UserPasswords.h); user.db files older than it may lack it.
TableSchema user()
{
    return {
        QStringLiteral("user.db"),
        {text("User_password", 128, true), text("User_code", 10, true), text("User_name", 30, true),
         of("User_detail", FieldType::Int16), of("User_language", FieldType::Int16, true),
         of("User_company", FieldType::Int16, true), text("User_printer", 128),
         of("User_security", FieldType::Bytes, false, 200), of("User_locator", FieldType::Int32)},
        {IndexDef{{}, {QStringLiteral("User_password")}, true, true}}};
}

// The AutoInc key numbers the rows, so a user can have many of them; the second index collects the
// rows of one user.
TableSchema desktop()
{
    return {
        QStringLiteral("Desktop.db"),
        {text("Desktop_user", 10), of("Desktop_index", FieldType::AutoInc),
         of("Desktop_ComponentIndex", FieldType::Int32),
         of("Desktop_Component_type", FieldType::Int32),
         of("Desktop_Component", FieldType::Blob, false, 240)},
        {IndexDef{{}, {QStringLiteral("Desktop_index")}, true, true},
         IndexDef{QStringLiteral("Desktop_user"), {QStringLiteral("Desktop_user")}, false, false}}};
}

// Only the code is required, so even the company's name may be blank. Comp_Passwd has the same
// width as User_password.
TableSchema comp()
{
    return {QStringLiteral("comp.db"),
            {of("Comp_Code", FieldType::Int32, true), text("Comp_Name", 60), text("Comp_Adr1", 40),
             text("Comp_adr2", 40), text("Comp_city", 40), text("Comp_Prov", 40),
             text("Comp_Country", 40), text("Comp_Postal_code", 30), text("Comp_telephone", 30),
             text("Comp_Contact", 40), text("Comp_Passwd", 128),
             of("Comp_Ret_Earn_accnt", FieldType::Int32), of("Comp_profit_line", FieldType::Int32)},
            {IndexDef{{}, {QStringLiteral("Comp_Code")}, true, true}}};
}

TableSchema session()
{
    return {QStringLiteral("session.DB"),
            {of("Session_id", FieldType::Int32, true), of("Session_lock", FieldType::Logical)},
            {IndexDef{{}, {QStringLiteral("Session_id")}, true, true}}};
}

// The empty list at the end leaves this table without a key or any other index, unlike the other
// tables in this file, and no field is marked required.
TableSchema ctrl()
{
    // The union of what the two table objects declare; the module libraries add more.
    return {QStringLiteral("ctrl.DB"),
            {of("Ctrl_periods", FieldType::Int32), of("Ctrl_gl_period", FieldType::Int32),
             of("Ctrl_ar_period", FieldType::Int32), of("Ctrl_ap_period", FieldType::Int32),
             of("Ctrl_fa_period", FieldType::Int32), of("Ctrl_eom_gl", FieldType::Logical),
             of("Ctrl_eom_ar", FieldType::Logical), of("Ctrl_eom_ap", FieldType::Logical),
             of("Ctrl_eom_fa", FieldType::Logical), of("Ctrl_eom_pa", FieldType::Logical),
             of("Ctrl_date_fmt", FieldType::Int32)},
            {}};
}

// Glm_account is the number that the account fields of the ledger tables carry, and has the same
// Int32 type.
TableSchema glm()
{
    TableSchema s{QStringLiteral("glm.DB"),
                  {of("Glm_account", FieldType::Int32, true), text("Glm_Description", 60, true),
                   text("Glm_type", 15), text("Glm_summarize", 1, true)},
                  {IndexDef{{}, {QStringLiteral("Glm_account")}, true, true}}};
    // Appends 3 x 14 = 42 Money fields after the four named ones, group by group: Glm_budget1 to
    // Glm_budget14, then Glm_current1 and so on, ending with Glm_ly14. Changing the 14 changes the
    // stored layout of every group.
    for (const char *group : {"Glm_budget", "Glm_current", "Glm_ly"})
        for (int i = 1; i <= 14; ++i)
            s.fields.append(
                {QString::fromLatin1(group) + QString::number(i), FieldType::Money, 0, false});
    return s;
}

// Beside glm.DB rather than in it: the desktop and older company folders know glm.DB
// without the French.
TableSchema glmfr()
{
    return {QStringLiteral("glmfr.db"),
            {of("Glmfr_account", FieldType::Int32, true), text("Glmfr_description", 60)},
            {IndexDef{{}, {QStringLiteral("Glmfr_account")}, true, true}}};
}

// Only Cli_code is required. Its width of 10 is repeated in Ardoc_client, so widening one without
// the other would leave codes that do not fit a document.
TableSchema cli()
{
    return {QStringLiteral("cli.DB"),
            {text("Cli_code", 10, true),
             text("Cli_name", 60),
             text("Cli_adr1", 40),
             text("Cli_adr2", 40),
             text("Cli_city", 40),
             text("Cli_prov", 40),
             text("Cli_country", 40),
             text("Cli_postal_code", 30),
             text("Cli_tel", 30),
             text("Cli_fax", 30),
             text("Cli_contact", 40),
             text("Cli_contact_tel", 30),
             text("Cli_email", 60),
             text("Cli_charge_to", 12),
             text("Cli_salesrep", 12),
             text("Cli_terr", 12),
             text("Cli_language", 1),
             text("Cli_bank", 40),
             text("Cli_bank_manager", 40),
             text("Cli_bank_tel", 30),
             of("Cli_terms", FieldType::Int32),
             of("Cli_ship_via", FieldType::Memo, false, 40),
             of("Cli_date_created", FieldType::Date),
             of("Cli_date_last_sale", FieldType::Date),
             of("Cli_date_last_pmt", FieldType::Date),
             of("Cli_tax_fed", FieldType::Logical),
             of("Cli_tax_pro", FieldType::Logical),
             of("Cli_po_req", FieldType::Logical),
             of("Cli_du_days", FieldType::Int32),
             of("Cli_credit_limit", FieldType::Int32),
             of("Cli_price_list", FieldType::Int32),
             of("Cli_discount", FieldType::Float),
             of("Cli_current_bal", FieldType::Money),
             of("Cli_nsf_date", FieldType::Date),
             of("Cli_last_sale", FieldType::Money),
             of("Cli_sales_mth", FieldType::Money),
             of("Cli_sales_ytd", FieldType::Money),
             of("Cli_comments", FieldType::Memo, false, 200)},
            {IndexDef{{}, {QStringLiteral("Cli_code")}, true, true}}};
}

// Sup_code is the counterpart of Apdoc_supplier, with the same width of 10. As in cli(),
// everything but the code may be blank.
TableSchema sup()
{
    return {QStringLiteral("sup.db"),
            {text("Sup_code", 10, true),
             text("Sup_name", 60),
             text("Sup_adr1", 40),
             text("Sup_adr2", 40),
             text("Sup_city", 40),
             text("Sup_prov", 40),
             text("Sup_country", 40),
             text("Sup_postal_code", 30),
             text("Sup_tel", 30),
             text("Sup_fax", 30),
             text("Sup_contact", 40),
             text("Sup_contact_tel", 30),
             text("Sup_email", 60),
             text("Sup_terr", 12),
             text("Sup_language", 1),
             of("Sup_date_created", FieldType::Date),
             of("Sup_date_last_purch", FieldType::Date),
             of("Sup_date_last_pmt", FieldType::Date),
             of("Sup_po_req", FieldType::Logical),
             of("Sup_du_days", FieldType::Int32),
             of("Sup_credit_limit", FieldType::Int32),
             of("Sup_pmt_discount", FieldType::Float),
             of("Sup_purch_discount", FieldType::Float),
             of("Sup_current_bal", FieldType::Money),
             of("Sup_last_purch", FieldType::Money),
             of("Sup_purch_mth", FieldType::Money),
             of("Sup_purch_ytd", FieldType::Money),
             of("Sup_comments", FieldType::Memo, false, 200)},
            {IndexDef{{}, {QStringLiteral("Sup_code")}, true, true}}};
}

// The fields are appended in stages because many come in numbered series. The order of the calls
// is the order of the fields in the schema, so a line moved here moves its columns too.
TableSchema emp()
{
    // The index can name Emp_Code before the field exists, since it refers to it only by its text;
    // the field itself must still be appended below.
    TableSchema s{
        QStringLiteral("emp.DB"), {}, {IndexDef{{}, {QStringLiteral("Emp_Code")}, true, true}}};
    // This has to be a reference: appending to a copy would leave s.fields empty.
    QList<FieldDef> &f = s.fields;
    // Appends several optional fields of one type and size. Size stays 0 for types that are given
    // no width.
    auto add = [&f](std::initializer_list<const char *> names, FieldType type, int size = 0) {
        for (const char *name : names)
            f.append({QString::fromLatin1(name), type, size, false});
    };
    // Goes through text() because add() always marks its fields as optional, and the key field is
    // required.
    f.append(text("Emp_Code", 12, true));
    add({"Emp_Name", "Emp_Adr1", "Emp_Adr2", "Emp_City", "Emp_province"}, FieldType::Text, 40);
    add({"Emp_prov_code"}, FieldType::Int32);
    add({"Emp_Postal_code", "Emp_Telephone", "Emp_Occupation"}, FieldType::Text, 30);
    add({"Emp_SIN"}, FieldType::Text, 9);
    add({"Emp_Birth_Date", "Emp_Start_Date", "Emp_End_Date"}, FieldType::Date);
    add({"Emp_Pension"}, FieldType::Text, 30);
    add({"Emp_Dept"}, FieldType::Int32);
    add({"Emp_Bank_Accnt"}, FieldType::Text, 30);
    add({"Emp_Active", "Emp_Fixed_Calc", "Emp_Hourly"}, FieldType::Logical);
    add({"Emp_pay_periods", "Emp_period_comm"}, FieldType::Int32);
    add({"Emp_Hours", "Emp_Hourly_Rate", "Emp_hours_per"}, FieldType::Float);
    add({"Emp_UIC_Rate"}, FieldType::Int32);
    add({"Emp_Vacation_Rate"}, FieldType::Float);
    add({"Emp_Gross", "Emp_Tax_Ben", "Emp_TD1", "Emp_MR_19_17", "Emp_MR_19C", "Emp_MR19_12",
         "Emp_TD3", "Emp_MR19_23", "Emp_YTD_Alimony", "Emp_Alimony"},
        FieldType::Money);
    add({"Emp_Tax_Code"}, FieldType::Int32);
    add({"Emp_Commision_Rate"}, FieldType::Float);
    add({"Emp_Fed_Ben",      "Emp_Pro_Ben",     "Emp_YTD_Fed_Ben",    "Emp_YTD_Tax_Ben",
         "Emp_YTD_Pro_Ben",  "Emp_YTD_TD3",     "Emp_YTD_MR19_23",    "Emp_YTD_Gross",
         "Emp_YTD_Hours",    "Emp_YTD_No_Tax",  "Emp_YTD_Comissions", "Emp_YTD_UIC",
         "Emp_YTD_RRQ",      "Emp_YTD_CPP",     "Emp_YTD_UIC_Earn",   "Emp_YTD_RRQ_Earn",
         "Emp_YTD_CPP_Earn", "Emp_YTD_Net_Sal", "Emp_YTD_Pension",    "Emp_YTD_Fed_Tax",
         "Emp_YTD_Pro_Tax",  "Emp_YTD_Vacation"},
        FieldType::Money);
    // Each pass appends four fields, 40 in all, keeping those of one deduction together. Pass 3
    // gives Emp_Ded3, Emp_Ded3_Type, Emp_Ded3_Taxable and Emp_YTD_Ded3.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        f.append({QStringLiteral("Emp_Ded") + n, FieldType::Money, 0, false});
        f.append({QStringLiteral("Emp_Ded") + n + QStringLiteral("_Type"), FieldType::Logical, 0,
                  false});
        // The seventh flag has always been spelled this way in the stored tables.
        f.append({(i == 7 ? QStringLiteral("EMP_Ded") : QStringLiteral("Emp_Ded")) + n +
                      QStringLiteral("_Taxable"),
                  FieldType::Logical, 0, false});
        // The first two totals have a small d: Emp_YTD_ded1 and Emp_YTD_ded2, then Emp_YTD_Ded3
        // onwards. field() ignores case, but code comparing names exactly must use these
        // spellings.
        f.append({(i <= 2 ? QStringLiteral("Emp_YTD_ded") : QStringLiteral("Emp_YTD_Ded")) + n,
                  FieldType::Money, 0, false});
    }
    add({"Emp_sex", "Emp_highschool", "Emp_college", "Emp_universite", "Emp_masters", "Emp_phd"},
        FieldType::Logical);
    add({"Emp_college_degree", "Emp_universite_degree", "Emp_master_degree", "Emp_phd_degree"},
        FieldType::Text, 20);
    add({"Emp_spouse"}, FieldType::Text, 40);
    // The # is not allowed in a plain SQL identifier, so the name must be quoted wherever it goes
    // into a statement.
    add({"Emp_#_children"}, FieldType::Int16);
    add({"Emp_Emergency_tel"}, FieldType::Text, 20);
    add({"Emp_starting_pay"}, FieldType::Money);
    add({"Emp_starting_hourly"}, FieldType::Logical);
    add({"Emp_starting_position"}, FieldType::Text, 20);
    add({"Emp_current_pay"}, FieldType::Money);
    add({"Emp_current_hourly"}, FieldType::Logical);
    add({"Emp_current_position"}, FieldType::Text, 20);
    add({"Emp_vacation_entitlement"}, FieldType::Text, 10);
    add({"Emp_vacation_from_1", "Emp_vacation_to_1", "Emp_vacation_from_2", "Emp_vacation_to_2",
         "Emp_vacation_from_3", "Emp_vacation_to_3"},
        FieldType::Date);
    // Each pair is a name prefix and a letter for the field type, which the loop below decodes.
    const char *groups[][2] = {{"Emp_training_course_", "t"},
                               {"Emp_training_date_", "d"},
                               {"Emp_training_hours_", "f"},
                               {"Emp_training_inhouse_", "l"},
                               {"Emp_training_completed_", "l"}};
    // Makes 5 x 5 = 25 fields, one whole series after another: the five courses, then the five
    // dates, and so on. "Emp_training_hours_" with f yields Emp_training_hours_1 to
    // Emp_training_hours_5 as Float.
    for (const auto &g : groups) {
        const char kind = g[1][0];
        // Any letter other than t, d or f ends up as Logical, so a new type needs its own branch
        // here. Only text gets a width, 20; the others get 0.
        const FieldType type = kind == 't'   ? FieldType::Text
                               : kind == 'd' ? FieldType::Date
                               : kind == 'f' ? FieldType::Float
                                             : FieldType::Logical;
        for (int i = 1; i <= 5; ++i)
            f.append({QString::fromLatin1(g[0]) + QString::number(i), type, kind == 't' ? 20 : 0,
                      false});
    }
    add({"Emp_carrer_objectives"}, FieldType::Memo, 40);
    add({"Emp_next_review", "Emp_current_review"}, FieldType::Date);
    add({"Emp_curr_excellent", "Emp_curr_verygood", "Emp_curr_good", "Emp_curr_satisfactory",
         "Emp_curr_other"},
        FieldType::Logical);
    add({"Emp_curr_memo"}, FieldType::Memo, 40);
    add({"Emp_prev_review"}, FieldType::Date);
    add({"Emp_prev_excellent", "Emp_prev_verygood", "Emp_prev_good", "Emp_prev_satisfactory",
         "Emp_prev_other"},
        FieldType::Logical);
    add({"Emp_prev_memo"}, FieldType::Memo, 40);
    add({"Emp_no_pay"}, FieldType::Int16);
    add({"Emp_ytd_bonus", "Emp_ytd_mr19_17"}, FieldType::Money);
    return s;
}

// Returns a reference into the schema's own list, so the schema must outlive it: a reference taken
// from field(glm(), name) would dangle once the statement ends. Case is ignored, so
// "glm_description" finds Glm_Description.
const platform::FieldDef &field(const TableSchema &schema, const QString &name)
{
    for (const FieldDef &f : schema.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    // Passing both values to one arg() call fills the two places in a single pass, so a % sequence
    // in the file name is not taken for a place to fill.
    throw platform::Error(QStringLiteral("%1 has no field %2").arg(schema.fileName, name));
}

// Tells whether an upgrade step added the field, which means that a table file from before that
// step may lack it. The name is compared without regard to case, as in field().
bool addedLater(const TableSchema &schema, const QString &name)
{
    // A null pointer means the table has no recorded versions, so none of its fields counts as
    // added later.
    if (const VersionedTable *table = versionedTable(schema.fileName))
        for (const UpgradeStep &step : table->steps)
            if (step.addedFields.contains(name, Qt::CaseInsensitive))
                return true;
    return false;
}

// Sets the table's name and adds its fields. With names, the fields are added in the order given,
// and a repeated name is added again. An unknown name raises platform::Error partway, when the
// table name and the fields before it are already set.
void declare(platform::Table &table, const TableSchema &schema, const QStringList &names)
{
    table.setTableName(schema.fileName);
    if (names.isEmpty()) {
        // Without names the table gets the schema's fields in order, except those from upgrade
        // steps, so that a file not yet upgraded is not asked for columns it lacks.
        for (const FieldDef &f : schema.fields)
            if (!addedLater(schema, f.name))
                table.addField(f);
        return;
    }
    // A field named outright is added even if it came with an upgrade; the caller must know that
    // the file has it.
    for (const QString &name : names)
        table.addField(field(schema, name));
}

} // namespace schemas
