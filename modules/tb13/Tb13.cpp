// Maintenance of employees: every field of the employee table, arranged on tabs; the
// year-to-date figures are shown only. Built twice, as tb13 and as the payroll's pa101.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

#include <QHash>
#include <QRegularExpression>

#ifndef EMPLOYEE_OPTION
// Stands in when the build does not define the option name. A build that does must give a quoted
// string literal, because run() passes it to QStringLiteral. It sets only the layout's object
// name; captions do not depend on it.
#define EMPLOYEE_OPTION "tb13"
#endif

namespace {

// Both builds look up their texts under this one context, so a caption is translated once and not
// again for pa101.
const char *const Context = "tb13";

// QT_TRANSLATE_NOOP only marks a text for extraction and hands it back unchanged, so the
// translating itself has to be done by a call such as this one when the text is needed.
QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// The English caption of a field: named ones from the table, numbered groups by pattern.
QString captionOf(const QString &field)
{
    // Built on the first call and kept for later ones. The lookup is exact and respects case, so a
    // key must be spelled just as the schema spells the field, as in Emp_Commision_Rate; a key
    // that differs is never found, and the field falls through to the patterns below.
    static const QHash<QString, QString> named = [] {
        // Each pair is a field name and its English caption. The captions stay in English here
        // because the table is built once, and checkFields translates the caption each time it
        // words a message; translating here would freeze the language in use at the first call.
        const char *const pairs[][2] = {
            {"Emp_Code", QT_TRANSLATE_NOOP(Context, "Employee #")},
            {"Emp_Name", QT_TRANSLATE_NOOP(Context, "Name")},
            {"Emp_Adr1", QT_TRANSLATE_NOOP(Context, "Address")},
            {"Emp_Adr2", QT_TRANSLATE_NOOP(Context, "Address (continued)")},
            {"Emp_City", QT_TRANSLATE_NOOP(Context, "City")},
            {"Emp_province", QT_TRANSLATE_NOOP(Context, "Province")},
            {"Emp_prov_code", QT_TRANSLATE_NOOP(Context, "Province code")},
            {"Emp_Postal_code", QT_TRANSLATE_NOOP(Context, "Postal code")},
            {"Emp_Telephone", QT_TRANSLATE_NOOP(Context, "Telephone")},
            {"Emp_Occupation", QT_TRANSLATE_NOOP(Context, "Occupation")},
            {"Emp_SIN", QT_TRANSLATE_NOOP(Context, "Social insurance number")},
            {"Emp_Birth_Date", QT_TRANSLATE_NOOP(Context, "Birth date")},
            {"Emp_Start_Date", QT_TRANSLATE_NOOP(Context, "Start date")},
            {"Emp_End_Date", QT_TRANSLATE_NOOP(Context, "End date")},
            {"Emp_Pension", QT_TRANSLATE_NOOP(Context, "Pension plan")},
            {"Emp_Dept", QT_TRANSLATE_NOOP(Context, "Department")},
            {"Emp_Bank_Accnt", QT_TRANSLATE_NOOP(Context, "Bank account")},
            {"Emp_Active", QT_TRANSLATE_NOOP(Context, "Active")},
            {"Emp_Fixed_Calc", QT_TRANSLATE_NOOP(Context, "Fixed calculation")},
            {"Emp_Hourly", QT_TRANSLATE_NOOP(Context, "Paid by the hour")},
            {"Emp_pay_periods", QT_TRANSLATE_NOOP(Context, "Pay periods")},
            {"Emp_period_comm", QT_TRANSLATE_NOOP(Context, "Commission periods")},
            {"Emp_Hours", QT_TRANSLATE_NOOP(Context, "Hours")},
            {"Emp_Hourly_Rate", QT_TRANSLATE_NOOP(Context, "Hourly rate")},
            {"Emp_hours_per", QT_TRANSLATE_NOOP(Context, "Hours per period")},
            {"Emp_UIC_Rate", QT_TRANSLATE_NOOP(Context, "Employment insurance rate")},
            {"Emp_Vacation_Rate", QT_TRANSLATE_NOOP(Context, "Vacation rate")},
            {"Emp_Gross", QT_TRANSLATE_NOOP(Context, "Gross pay")},
            {"Emp_Tax_Ben", QT_TRANSLATE_NOOP(Context, "Taxable benefits")},
            {"Emp_TD1", QT_TRANSLATE_NOOP(Context, "TD1 amount")},
            {"Emp_MR_19_17", QT_TRANSLATE_NOOP(Context, "MR-19 line 17")},
            {"Emp_MR_19C", QT_TRANSLATE_NOOP(Context, "Time clock rate")},
            {"Emp_MR19_12", QT_TRANSLATE_NOOP(Context, "MR-19 line 12")},
            {"Emp_TD3", QT_TRANSLATE_NOOP(Context, "TD3 amount")},
            {"Emp_MR19_23", QT_TRANSLATE_NOOP(Context, "MR-19 line 23")},
            {"Emp_YTD_Alimony", QT_TRANSLATE_NOOP(Context, "Alimony this year")},
            {"Emp_Alimony", QT_TRANSLATE_NOOP(Context, "Alimony")},
            {"Emp_Tax_Code", QT_TRANSLATE_NOOP(Context, "Tax code")},
            {"Emp_Commision_Rate", QT_TRANSLATE_NOOP(Context, "Commission rate")},
            {"Emp_Fed_Ben", QT_TRANSLATE_NOOP(Context, "Federal benefits")},
            {"Emp_Pro_Ben", QT_TRANSLATE_NOOP(Context, "Provincial benefits")},
            {"Emp_YTD_Fed_Ben", QT_TRANSLATE_NOOP(Context, "Federal benefits this year")},
            {"Emp_YTD_Tax_Ben", QT_TRANSLATE_NOOP(Context, "Taxable benefits this year")},
            {"Emp_YTD_Pro_Ben", QT_TRANSLATE_NOOP(Context, "Provincial benefits this year")},
            {"Emp_YTD_TD3", QT_TRANSLATE_NOOP(Context, "TD3 this year")},
            {"Emp_YTD_MR19_23", QT_TRANSLATE_NOOP(Context, "MR-19 line 23 this year")},
            {"Emp_YTD_Gross", QT_TRANSLATE_NOOP(Context, "Gross pay this year")},
            {"Emp_YTD_Hours", QT_TRANSLATE_NOOP(Context, "Hours this year")},
            {"Emp_YTD_No_Tax", QT_TRANSLATE_NOOP(Context, "Non-taxable this year")},
            {"Emp_YTD_Comissions", QT_TRANSLATE_NOOP(Context, "Commissions this year")},
            {"Emp_YTD_UIC", QT_TRANSLATE_NOOP(Context, "Employment insurance this year")},
            {"Emp_YTD_RRQ", QT_TRANSLATE_NOOP(Context, "QPP this year")},
            {"Emp_YTD_CPP", QT_TRANSLATE_NOOP(Context, "CPP this year")},
            {"Emp_YTD_UIC_Earn", QT_TRANSLATE_NOOP(Context, "Insurable earnings this year")},
            {"Emp_YTD_RRQ_Earn", QT_TRANSLATE_NOOP(Context, "QPP earnings this year")},
            {"Emp_YTD_CPP_Earn", QT_TRANSLATE_NOOP(Context, "CPP earnings this year")},
            {"Emp_YTD_Net_Sal", QT_TRANSLATE_NOOP(Context, "Net pay this year")},
            {"Emp_YTD_Pension", QT_TRANSLATE_NOOP(Context, "Pension this year")},
            {"Emp_YTD_Fed_Tax", QT_TRANSLATE_NOOP(Context, "Federal tax this year")},
            {"Emp_YTD_Pro_Tax", QT_TRANSLATE_NOOP(Context, "Provincial tax this year")},
            {"Emp_YTD_Vacation", QT_TRANSLATE_NOOP(Context, "Vacation pay this year")},
            {"Emp_sex", QT_TRANSLATE_NOOP(Context, "Female")},
            {"Emp_highschool", QT_TRANSLATE_NOOP(Context, "High school")},
            {"Emp_college", QT_TRANSLATE_NOOP(Context, "College")},
            {"Emp_universite", QT_TRANSLATE_NOOP(Context, "University")},
            {"Emp_masters", QT_TRANSLATE_NOOP(Context, "Master's")},
            {"Emp_phd", QT_TRANSLATE_NOOP(Context, "Doctorate")},
            {"Emp_college_degree", QT_TRANSLATE_NOOP(Context, "College diploma")},
            {"Emp_universite_degree", QT_TRANSLATE_NOOP(Context, "University degree")},
            {"Emp_master_degree", QT_TRANSLATE_NOOP(Context, "Master's degree")},
            {"Emp_phd_degree", QT_TRANSLATE_NOOP(Context, "Doctoral degree")},
            {"Emp_spouse", QT_TRANSLATE_NOOP(Context, "Spouse")},
            {"Emp_#_children", QT_TRANSLATE_NOOP(Context, "Children")},
            {"Emp_Emergency_tel", QT_TRANSLATE_NOOP(Context, "Emergency telephone")},
            {"Emp_starting_pay", QT_TRANSLATE_NOOP(Context, "Starting pay")},
            {"Emp_starting_hourly", QT_TRANSLATE_NOOP(Context, "Started by the hour")},
            {"Emp_starting_position", QT_TRANSLATE_NOOP(Context, "Starting position")},
            {"Emp_current_pay", QT_TRANSLATE_NOOP(Context, "Current pay")},
            {"Emp_current_hourly", QT_TRANSLATE_NOOP(Context, "Now by the hour")},
            {"Emp_current_position", QT_TRANSLATE_NOOP(Context, "Current position")},
            {"Emp_vacation_entitlement", QT_TRANSLATE_NOOP(Context, "Vacation entitlement")},
            {"Emp_carrer_objectives", QT_TRANSLATE_NOOP(Context, "Career objectives")},
            {"Emp_next_review", QT_TRANSLATE_NOOP(Context, "Next review")},
            {"Emp_current_review", QT_TRANSLATE_NOOP(Context, "Current review")},
            {"Emp_curr_excellent", QT_TRANSLATE_NOOP(Context, "Current: excellent")},
            {"Emp_curr_verygood", QT_TRANSLATE_NOOP(Context, "Current: very good")},
            {"Emp_curr_good", QT_TRANSLATE_NOOP(Context, "Current: good")},
            {"Emp_curr_satisfactory", QT_TRANSLATE_NOOP(Context, "Current: satisfactory")},
            {"Emp_curr_other", QT_TRANSLATE_NOOP(Context, "Current: other")},
            {"Emp_curr_memo", QT_TRANSLATE_NOOP(Context, "Current review notes")},
            {"Emp_prev_review", QT_TRANSLATE_NOOP(Context, "Previous review")},
            {"Emp_prev_excellent", QT_TRANSLATE_NOOP(Context, "Previous: excellent")},
            {"Emp_prev_verygood", QT_TRANSLATE_NOOP(Context, "Previous: very good")},
            {"Emp_prev_good", QT_TRANSLATE_NOOP(Context, "Previous: good")},
            {"Emp_prev_satisfactory", QT_TRANSLATE_NOOP(Context, "Previous: satisfactory")},
            {"Emp_prev_other", QT_TRANSLATE_NOOP(Context, "Previous: other")},
            {"Emp_prev_memo", QT_TRANSLATE_NOOP(Context, "Previous review notes")},
            {"Emp_no_pay", QT_TRANSLATE_NOOP(Context, "Pay number")},
            {"Emp_ytd_bonus", QT_TRANSLATE_NOOP(Context, "Bonus this year")},
            {"Emp_ytd_mr19_17", QT_TRANSLATE_NOOP(Context, "MR-19 line 17 this year")},
        };
        QHash<QString, QString> out;
        for (const auto &p : pairs)
            out.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return out;
    }();
    // A caption in this table wins over the patterns, so one numbered field can be given a text of
    // its own by adding it above.
    if (const auto it = named.constFind(field); it != named.constEnd())
        return *it;
    // Fields that differ only by a number share one caption. The patterns are anchored at both
    // ends, so a name fits at most one of them and their order does not matter: Emp_Ded3_Type
    // matches the second and not the first, which would need the name to end after the 3.
    static const struct
    {
        const char *pattern;
        const char *caption;
    } groups[] = {
        {"^Emp_Ded(\\d+)$", QT_TRANSLATE_NOOP(Context, "Deduction %1")},
        {"^Emp_Ded(\\d+)_Type$", QT_TRANSLATE_NOOP(Context, "Deduction %1: percentage")},
        {"^Emp_Ded(\\d+)_Taxable$", QT_TRANSLATE_NOOP(Context, "Deduction %1: before tax")},
        {"^Emp_YTD_Ded(\\d+)$", QT_TRANSLATE_NOOP(Context, "Deduction %1 this year")},
        {"^Emp_vacation_from_(\\d+)$", QT_TRANSLATE_NOOP(Context, "Vacation %1 from")},
        {"^Emp_vacation_to_(\\d+)$", QT_TRANSLATE_NOOP(Context, "Vacation %1 to")},
        {"^Emp_training_course_(\\d+)$", QT_TRANSLATE_NOOP(Context, "Course %1")},
        {"^Emp_training_date_(\\d+)$", QT_TRANSLATE_NOOP(Context, "Course %1 date")},
        {"^Emp_training_hours_(\\d+)$", QT_TRANSLATE_NOOP(Context, "Course %1 hours")},
        {"^Emp_training_inhouse_(\\d+)$", QT_TRANSLATE_NOOP(Context, "Course %1 in house")},
        {"^Emp_training_completed_(\\d+)$", QT_TRANSLATE_NOOP(Context, "Course %1 completed")},
    };
    for (const auto &g : groups) {
        // Case is ignored here, unlike in the table above, so Emp_YTD_Ded4 and Emp_ytd_ded4 both
        // become "Deduction 4 this year".
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(g.pattern),
                               QRegularExpression::CaseInsensitiveOption)
                .match(field);
        // The captured digits replace %1 as they are written: Emp_training_date_2 gives "Course 2
        // date", and a leading zero would be kept. The pattern is translated before the number
        // goes in, because the finished text is not among the marked ones.
        if (m.hasMatch())
            // Translated by pattern here; the window finds no French for the result and
            // shows it as it is.
            return tx(QString::fromLatin1(g.caption)).arg(m.captured(1));
    }
    // A field known to neither list is captioned with its own database name, so a field added to
    // the schema still shows up on the form before anyone words a caption for it.
    return field;
}

// This one test decides both the tab in tabOf and the read-only list in run(), so a field placed
// with the year-to-date figures is also one that cannot be typed over.
bool yearToDate(const QString &field)
{
    // The letters may stand anywhere in the name and in either case, since both Emp_YTD_Gross and
    // Emp_ytd_bonus occur. A new field whose name contains them becomes shown-only with no other
    // change.
    return field.contains(QStringLiteral("ytd"), Qt::CaseInsensitive);
}

// The tab a field is shown on.
int tabOf(const QString &field)
{
    // The values are used as indexes into the tabs list in run(), so the two must keep the same
    // order and the same length. Taxes is 3, for example, and tabs[3] is "Taxes and deductions";
    // moving one without the other would put fields under the wrong title.
    enum { Identity, Address, Employment, Taxes, YearToDate, Training };
    // Answered before the other tests so that a shown-only figure cannot end up among the editable
    // fields: Emp_YTD_Alimony stops here, while Emp_Alimony goes on to the tax list.
    if (yearToDate(field))
        return YearToDate;
    // These three lists are compared exactly, case included. A name misspelled in them raises no
    // error: the field simply falls through to a later test, in the end to Employment. The order
    // inside a list has no effect, since run() fills the tabs in schema order.
    static const QStringList address{"Emp_Adr1",      "Emp_Adr2",         "Emp_City",
                                     "Emp_province",  "Emp_prov_code",    "Emp_Postal_code",
                                     "Emp_Telephone", "Emp_Emergency_tel"};
    static const QStringList taxes{"Emp_Tax_Ben", "Emp_TD1",     "Emp_MR_19_17", "Emp_MR19_12",
                                   "Emp_TD3",     "Emp_MR19_23", "Emp_Alimony",  "Emp_Tax_Code",
                                   "Emp_Fed_Ben", "Emp_Pro_Ben"};
    static const QStringList identity{"Emp_Code",
                                      "Emp_Name",
                                      "Emp_SIN",
                                      "Emp_Birth_Date",
                                      "Emp_sex",
                                      "Emp_spouse",
                                      "Emp_#_children",
                                      "Emp_highschool",
                                      "Emp_college",
                                      "Emp_universite",
                                      "Emp_masters",
                                      "Emp_phd",
                                      "Emp_college_degree",
                                      "Emp_universite_degree",
                                      "Emp_master_degree",
                                      "Emp_phd_degree"};
    if (identity.contains(field))
        return Identity;
    if (address.contains(field))
        return Address;
    // The prefix takes in the amount, the type and the before-tax flag of a deduction whatever its
    // number, so Emp_Ded2, Emp_Ded2_Type and Emp_Ded2_Taxable all come here without being listed.
    if (taxes.contains(field) || field.startsWith(QStringLiteral("Emp_Ded"), Qt::CaseInsensitive))
        return Taxes;
    // The closing underscore in "Emp_curr_" matters. It takes Emp_curr_memo, a review field, but
    // leaves Emp_current_pay and Emp_current_position to Employment; Emp_current_review still
    // comes here through the test for "review".
    if (field.contains(QStringLiteral("training")) || field.contains(QStringLiteral("review")) ||
        field.startsWith(QStringLiteral("Emp_curr_")) ||
        field.startsWith(QStringLiteral("Emp_prev_")) ||
        field == QStringLiteral("Emp_carrer_objectives"))
        return Training;
    // The tab for whatever no test above has claimed, such as rates, hours, start and end dates
    // and vacation periods. Because of it each field of the schema has a tab, including one added
    // later.
    return Employment;
}

// Builds the layout by walking the schema, not from a list written by hand, so the form follows
// the table's definition. The layout, the tabs and the read-only names are complete before
// runMaintenance opens the window, and the callback given to it adds the rules that belong to
// employees alone.
bool run(const toolkit::Session &session)
{
    const platform::TableSchema schema = schemas::emp();
    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral(EMPLOYEE_OPTION);
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of employees");
    layout.keyField = QStringLiteral("Emp_Code");
    layout.nameField = QStringLiteral("Emp_Name");
    // Fields outside this short list are marked form-only in the loop below, which keeps a table
    // of well over a hundred possible columns readable as a grid.
    const QStringList inGrid{QStringLiteral("Emp_Code"), QStringLiteral("Emp_Name"),
                             QStringLiteral("Emp_Telephone"), QStringLiteral("Emp_City")};
    // The field lists start empty and the loop fills them; the order of the titles is fixed by the
    // enum in tabOf. The titles stay in English because arrangeOnTabs uses them as object names
    // for the pages and translates them only for display.
    QList<QPair<QString, QStringList>> tabs{
        {QT_TRANSLATE_NOOP(Context, "Identity"), {}},
        {QT_TRANSLATE_NOOP(Context, "Address"), {}},
        {QT_TRANSLATE_NOOP(Context, "Employment and rates"), {}},
        {QT_TRANSLATE_NOOP(Context, "Taxes and deductions"), {}},
        {QT_TRANSLATE_NOOP(Context, "Year to date"), {}},
        {QT_TRANSLATE_NOOP(Context, "Training and reviews"), {}}};
    QStringList readOnly;
    for (const platform::FieldDef &def : schema.fields) {
        toolkit::FieldLayout f(def.name, captionOf(def.name),
                               def.name == QStringLiteral("Emp_Code") ||
                                   def.name == QStringLiteral("Emp_Name"));
        if (!inGrid.contains(def.name))
            f.formOnly();
        // The untranslated words False and True are the values, and No and Yes are what they are
        // called on screen. clearExtra below therefore sets "True" and not a translated word.
        if (def.type == platform::FieldType::Logical)
            f.withChoices({{QStringLiteral("False"), QT_TRANSLATE_NOOP(Context, "No")},
                           {QStringLiteral("True"), QT_TRANSLATE_NOOP(Context, "Yes")}});
        layout.fields << f;
        // A field goes on exactly one tab, because arrangeOnTabs moves its one editor there.
        // Emp_TD1, for instance, gives 3 and joins the tax fields after those the schema names
        // earlier.
        tabs[tabOf(def.name)].second << def.name;
        // These fields stay in the layout and on their tab as well; being in readOnly only makes
        // runMaintenance mark them as shown-only once the window exists.
        if (yearToDate(def.name))
            readOnly << def.name;
    }
    // The callback runs once, when the window has its editors but before the first load. The
    // functions it stores refer to window and session, and both outlast them: the functions belong
    // to the window, and the session belongs to the caller of run(). The tabs are used only while
    // the callback itself runs.
    toolkit::runMaintenance(
        session, schema, layout, readOnly,
        [&](toolkit::MaintenanceWindow &window, platform::Table &) {
            toolkit::arrangeOnTabs(window, Context, tabs);
            // Employees are added to be paid and to book time: active until told otherwise.
            window.clearExtra = [&window] {
                window.setEditorText(QStringLiteral("Emp_Active"), QStringLiteral("True"));
            };
            // Called after checkFields has passed the typed values, because runMaintenance wraps
            // this function in its own. It refuses by throwing, so returning normally lets the
            // save go on.
            window.validate = [&window, &session](bool inserting) {
                // The code the record had before the edit, to be compared with the one now in the
                // editor. Time sheets hold the employee code itself, so changing E10 to E11 would
                // leave the entries booked under E10 without an employee.
                const QString old = window.currentKey().toString();
                // A new employee has no earlier code to protect, and an unchanged code skips the
                // search through two time sheet tables. The comparison is exact, so a change of
                // case alone counts as a new code.
                if (!inserting && old != window.editorText(QStringLiteral("Emp_Code")))
                    toolkit::refuseKeyChangeWhenReferenced(
                        tx(QStringLiteral("employee %1")).arg(old),
                        toolkit::employeeReferences(session, old));
            };
            window.beforeDelete = [&session](platform::Table &t) {
                // Read from the row about to be deleted and not from the editor, where a code
                // typed but not saved would turn the check to another employee.
                const QString code = t.fieldByName(QStringLiteral("Emp_Code")).asString();
                // The text begins the message here, hence the capital; the key change message has
                // it in mid-sentence and takes "employee" in lower case. The two are separate
                // texts to translate.
                toolkit::refuseWhenReferenced(tx(QStringLiteral("Employee %1")).arg(code),
                                              toolkit::employeeReferences(session, code));
            };
        });
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
