// Maintenance of employees: every field of the employee table, arranged on tabs; the
// year-to-date figures are shown only. Built twice, as tb13 and as the payroll's pa101.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"

#include <QHash>
#include <QRegularExpression>

#ifndef EMPLOYEE_OPTION
#define EMPLOYEE_OPTION "tb13"
#endif

namespace {

const char *const Context = "tb13";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// The English caption of a field: named ones from the table, numbered groups by pattern.
QString captionOf(const QString &field)
{
    static const QHash<QString, QString> named = [] {
        const char *const pairs[][2] = {
            {"Emp_Code", "Employee #"},
            {"Emp_Name", "Name"},
            {"Emp_Adr1", "Address"},
            {"Emp_Adr2", "Address (continued)"},
            {"Emp_City", "City"},
            {"Emp_province", "Province"},
            {"Emp_prov_code", "Province code"},
            {"Emp_Postal_code", "Postal code"},
            {"Emp_Telephone", "Telephone"},
            {"Emp_Occupation", "Occupation"},
            {"Emp_SIN", "Social insurance number"},
            {"Emp_Birth_Date", "Birth date"},
            {"Emp_Start_Date", "Start date"},
            {"Emp_End_Date", "End date"},
            {"Emp_Pension", "Pension plan"},
            {"Emp_Dept", "Department"},
            {"Emp_Bank_Accnt", "Bank account"},
            {"Emp_Active", "Active"},
            {"Emp_Fixed_Calc", "Fixed calculation"},
            {"Emp_Hourly", "Paid by the hour"},
            {"Emp_pay_periods", "Pay periods"},
            {"Emp_period_comm", "Commission periods"},
            {"Emp_Hours", "Hours"},
            {"Emp_Hourly_Rate", "Hourly rate"},
            {"Emp_hours_per", "Hours per period"},
            {"Emp_UIC_Rate", "Employment insurance rate"},
            {"Emp_Vacation_Rate", "Vacation rate"},
            {"Emp_Gross", "Gross pay"},
            {"Emp_Tax_Ben", "Taxable benefits"},
            {"Emp_TD1", "TD1 amount"},
            {"Emp_MR_19_17", "MR-19 line 17"},
            {"Emp_MR_19C", "Time clock rate"},
            {"Emp_MR19_12", "MR-19 line 12"},
            {"Emp_TD3", "TD3 amount"},
            {"Emp_MR19_23", "MR-19 line 23"},
            {"Emp_YTD_Alimony", "Alimony this year"},
            {"Emp_Alimony", "Alimony"},
            {"Emp_Tax_Code", "Tax code"},
            {"Emp_Commision_Rate", "Commission rate"},
            {"Emp_Fed_Ben", "Federal benefits"},
            {"Emp_Pro_Ben", "Provincial benefits"},
            {"Emp_YTD_Fed_Ben", "Federal benefits this year"},
            {"Emp_YTD_Tax_Ben", "Taxable benefits this year"},
            {"Emp_YTD_Pro_Ben", "Provincial benefits this year"},
            {"Emp_YTD_TD3", "TD3 this year"},
            {"Emp_YTD_MR19_23", "MR-19 line 23 this year"},
            {"Emp_YTD_Gross", "Gross pay this year"},
            {"Emp_YTD_Hours", "Hours this year"},
            {"Emp_YTD_No_Tax", "Non-taxable this year"},
            {"Emp_YTD_Comissions", "Commissions this year"},
            {"Emp_YTD_UIC", "Employment insurance this year"},
            {"Emp_YTD_RRQ", "QPP this year"},
            {"Emp_YTD_CPP", "CPP this year"},
            {"Emp_YTD_UIC_Earn", "Insurable earnings this year"},
            {"Emp_YTD_RRQ_Earn", "QPP earnings this year"},
            {"Emp_YTD_CPP_Earn", "CPP earnings this year"},
            {"Emp_YTD_Net_Sal", "Net pay this year"},
            {"Emp_YTD_Pension", "Pension this year"},
            {"Emp_YTD_Fed_Tax", "Federal tax this year"},
            {"Emp_YTD_Pro_Tax", "Provincial tax this year"},
            {"Emp_YTD_Vacation", "Vacation pay this year"},
            {"Emp_sex", "Female"},
            {"Emp_highschool", "High school"},
            {"Emp_college", "College"},
            {"Emp_universite", "University"},
            {"Emp_masters", "Master's"},
            {"Emp_phd", "Doctorate"},
            {"Emp_college_degree", "College diploma"},
            {"Emp_universite_degree", "University degree"},
            {"Emp_master_degree", "Master's degree"},
            {"Emp_phd_degree", "Doctoral degree"},
            {"Emp_spouse", "Spouse"},
            {"Emp_#_children", "Children"},
            {"Emp_Emergency_tel", "Emergency telephone"},
            {"Emp_starting_pay", "Starting pay"},
            {"Emp_starting_hourly", "Started by the hour"},
            {"Emp_starting_position", "Starting position"},
            {"Emp_current_pay", "Current pay"},
            {"Emp_current_hourly", "Now by the hour"},
            {"Emp_current_position", "Current position"},
            {"Emp_vacation_entitlement", "Vacation entitlement"},
            {"Emp_carrer_objectives", "Career objectives"},
            {"Emp_next_review", "Next review"},
            {"Emp_current_review", "Current review"},
            {"Emp_curr_excellent", "Current: excellent"},
            {"Emp_curr_verygood", "Current: very good"},
            {"Emp_curr_good", "Current: good"},
            {"Emp_curr_satisfactory", "Current: satisfactory"},
            {"Emp_curr_other", "Current: other"},
            {"Emp_curr_memo", "Current review notes"},
            {"Emp_prev_review", "Previous review"},
            {"Emp_prev_excellent", "Previous: excellent"},
            {"Emp_prev_verygood", "Previous: very good"},
            {"Emp_prev_good", "Previous: good"},
            {"Emp_prev_satisfactory", "Previous: satisfactory"},
            {"Emp_prev_other", "Previous: other"},
            {"Emp_prev_memo", "Previous review notes"},
            {"Emp_no_pay", "Pay number"},
            {"Emp_ytd_bonus", "Bonus this year"},
            {"Emp_ytd_mr19_17", "MR-19 line 17 this year"},
        };
        QHash<QString, QString> out;
        for (const auto &p : pairs)
            out.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return out;
    }();
    if (const auto it = named.constFind(field); it != named.constEnd())
        return *it;
    static const struct
    {
        const char *pattern;
        const char *caption;
    } groups[] = {
        {"^Emp_Ded(\\d+)$", "Deduction %1"},
        {"^Emp_Ded(\\d+)_Type$", "Deduction %1: percentage"},
        {"^Emp_Ded(\\d+)_Taxable$", "Deduction %1: before tax"},
        {"^Emp_YTD_Ded(\\d+)$", "Deduction %1 this year"},
        {"^Emp_vacation_from_(\\d+)$", "Vacation %1 from"},
        {"^Emp_vacation_to_(\\d+)$", "Vacation %1 to"},
        {"^Emp_training_course_(\\d+)$", "Course %1"},
        {"^Emp_training_date_(\\d+)$", "Course %1 date"},
        {"^Emp_training_hours_(\\d+)$", "Course %1 hours"},
        {"^Emp_training_inhouse_(\\d+)$", "Course %1 in house"},
        {"^Emp_training_completed_(\\d+)$", "Course %1 completed"},
    };
    for (const auto &g : groups) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(g.pattern),
                               QRegularExpression::CaseInsensitiveOption)
                .match(field);
        if (m.hasMatch())
            return QString::fromLatin1(g.caption).arg(m.captured(1));
    }
    return field;
}

bool yearToDate(const QString &field)
{
    return field.contains(QStringLiteral("ytd"), Qt::CaseInsensitive);
}

// The tab a field is shown on.
int tabOf(const QString &field)
{
    enum { Identity, Address, Employment, Taxes, YearToDate, Training };
    if (yearToDate(field))
        return YearToDate;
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
    if (taxes.contains(field) || field.startsWith(QStringLiteral("Emp_Ded"), Qt::CaseInsensitive))
        return Taxes;
    if (field.contains(QStringLiteral("training")) || field.contains(QStringLiteral("review")) ||
        field.startsWith(QStringLiteral("Emp_curr_")) ||
        field.startsWith(QStringLiteral("Emp_prev_")) ||
        field == QStringLiteral("Emp_carrer_objectives"))
        return Training;
    return Employment;
}

bool run(const toolkit::Session &session)
{
    const platform::TableSchema schema = schemas::emp();
    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral(EMPLOYEE_OPTION);
    layout.caption = QStringLiteral("Maintenance of employees");
    layout.keyField = QStringLiteral("Emp_Code");
    layout.nameField = QStringLiteral("Emp_Name");
    const QStringList inGrid{QStringLiteral("Emp_Code"), QStringLiteral("Emp_Name"),
                             QStringLiteral("Emp_Telephone"), QStringLiteral("Emp_City")};
    QList<QPair<QString, QStringList>> tabs{{QStringLiteral("Identity"), {}},
                                            {QStringLiteral("Address"), {}},
                                            {QStringLiteral("Employment and rates"), {}},
                                            {QStringLiteral("Taxes and deductions"), {}},
                                            {QStringLiteral("Year to date"), {}},
                                            {QStringLiteral("Training and reviews"), {}}};
    QStringList readOnly;
    for (const platform::FieldDef &def : schema.fields) {
        toolkit::FieldLayout f(def.name, captionOf(def.name),
                               def.name == QStringLiteral("Emp_Code") ||
                                   def.name == QStringLiteral("Emp_Name"));
        if (!inGrid.contains(def.name))
            f.formOnly();
        if (def.type == platform::FieldType::Logical)
            f.withChoices({{QStringLiteral("False"), QStringLiteral("No")},
                           {QStringLiteral("True"), QStringLiteral("Yes")}});
        layout.fields << f;
        tabs[tabOf(def.name)].second << def.name;
        if (yearToDate(def.name))
            readOnly << def.name;
    }
    toolkit::runMaintenance(
        session, schema, layout, readOnly,
        [&](toolkit::MaintenanceWindow &window, platform::Table &) {
            toolkit::arrangeOnTabs(window, Context, tabs);
            window.validate = [&window, &session](bool inserting) {
                const QString old = window.currentKey().toString();
                if (!inserting && old != window.editorText(QStringLiteral("Emp_Code")))
                    toolkit::refuseKeyChangeWhenReferenced(
                        tx(QStringLiteral("employee %1")).arg(old),
                        toolkit::employeeReferences(session, old));
            };
            window.beforeDelete = [&session](platform::Table &t) {
                const QString code = t.fieldByName(QStringLiteral("Emp_Code")).asString();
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
