// List of time sheet entries: what the time clock booked, for one employee or all, between two
// dates, with each employee's total of hours and pay and the list's total.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/PrintedList.h"

#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>

namespace {

// Asks for an employee and a range of dates, walks the time sheet table once, and shows the
// matching entries as a printed list. The walk builds text rows directly, adding a total row
// whenever the employee code changes and a grand total at the end. That works only because the
// table delivers each employee's entries next to each other; in another order an employee would be
// split into several groups, each with its own total.
const char *const Context = "tb04";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

QString amount(double value)
{
    return toolkit::amountText(value);
}

struct Choice
{
    QString employee; // empty: every employee
    QDate from;
    QDate to;
};

// Asks for the employee and the dates; false when the user gives up.
bool ask(const toolkit::Session &session, Choice &choice)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("tb04"));
    dialog.setWindowTitle(tx(QStringLiteral("List of time sheet entries")));
    auto *form = new QFormLayout(&dialog);
    auto *employee = new QComboBox(&dialog);
    employee->setObjectName(QStringLiteral("Employee"));
    employee->addItem(tx(QStringLiteral("All employees")), QString());
    platform::Table emp;
    toolkit::openCompanyTable(emp, session, schemas::emp(), true,
                              {QStringLiteral("Emp_Code"), QStringLiteral("Emp_Name")});
    for (emp.first(); !emp.eof(); emp.next()) {
        const QString code = emp.fieldByName(QStringLiteral("Emp_Code")).asString();
        employee->addItem(QStringLiteral("%1  %2").arg(
                              code, emp.fieldByName(QStringLiteral("Emp_Name")).asString()),
                          code);
    }
    employee->setToolTip(tx(QStringLiteral("The employee whose entries are listed")));
    form->addRow(tx(QStringLiteral("Employee")), employee);
    const QDate today = platform::today();
    auto *from = new QDateEdit(QDate(today.year(), today.month(), 1), &dialog);
    from->setObjectName(QStringLiteral("From"));
    from->setCalendarPopup(true);
    from->setDisplayFormat(toolkit::dateEditFormat());
    from->setToolTip(tx(QStringLiteral("The first date of the entries listed")));
    auto *to = new QDateEdit(today, &dialog);
    to->setObjectName(QStringLiteral("To"));
    to->setCalendarPopup(true);
    to->setDisplayFormat(toolkit::dateEditFormat());
    to->setToolTip(tx(QStringLiteral("The last date of the entries listed")));
    form->addRow(tx(QStringLiteral("From")), from);
    form->addRow(tx(QStringLiteral("To")), to);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tx(QStringLiteral("Cancel")));
    // Dates the wrong way round are refused with the dialog kept open on the first date.
    auto datesInOrder = [from, to] {
        if (from->date() <= to->date())
            return true;
        platform::ui().message(tx(QStringLiteral("The first date is after the last.")));
        from->setFocus();
        from->selectAll();
        return false;
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, datesInOrder] {
        if (datesInOrder())
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // A dialog closed with OK by other means than the button is asked again the same way.
    do {
        if (platform::ui().execDialog(dialog) != QDialog::Accepted)
            return false;
    } while (!datesInOrder());
    choice = {employee->currentData().toString(), from->date(), to->date()};
    return true;
}

bool run(const toolkit::Session &session)
{
    Choice choice;
    if (!ask(session, choice))
        return true;
    platform::Table detail;
    toolkit::openCompanyTable(detail, session, schemas::tbtmpd(), true);
    const platform::Field &employee = detail.fieldByName(QStringLiteral("Tbtmpd_employee"));
    const platform::Field &date = detail.fieldByName(QStringLiteral("Tbtmpd_date"));
    const platform::Field &hours = detail.fieldByName(QStringLiteral("Tbtmpd_hours"));
    const platform::Field &pay = detail.fieldByName(QStringLiteral("Tbtmpd_total_pay"));

    QList<QStringList> rows;
    QString current;
    double employeeHours = 0, employeePay = 0, allHours = 0, allPay = 0;
    auto closeEmployee = [&] {
        if (current.isEmpty())
            return;
        rows << QStringList{current, tx(QStringLiteral("Total")),
                            {},      {},
                            {},      QLocale().toString(employeeHours, 'g', 15),
                            {},      amount(employeePay)};
        employeeHours = employeePay = 0;
    };
    // Rows come in the primary index's order: by employee, then as they were booked.
    for (detail.first(); !detail.eof(); detail.next()) {
        const QString code = employee.asString();
        if (!choice.employee.isEmpty() && code != choice.employee.left(10))
            continue;
        if (date.asDate() < choice.from || date.asDate() > choice.to)
            continue;
        if (code != current) {
            closeEmployee();
            current = code;
        }
        rows << QStringList{code,
                            toolkit::listText(date),
                            detail.fieldByName(QStringLiteral("Tbtmpd_client")).asString(),
                            detail.fieldByName(QStringLiteral("Tbtmpd_file")).asString(),
                            detail.fieldByName(QStringLiteral("Tbtmpd_task")).asString(),
                            QLocale().toString(hours.asFloat(), 'g', 15),
                            amount(detail.fieldByName(QStringLiteral("Tbtmpd_rate")).asFloat()),
                            amount(pay.asFloat())};
        employeeHours += hours.asFloat();
        employeePay += pay.asFloat();
        allHours += hours.asFloat();
        allPay += pay.asFloat();
    }
    closeEmployee();
    rows << QStringList{tx(QStringLiteral("All employees")),
                        tx(QStringLiteral("Total")),
                        {},
                        {},
                        {},
                        QLocale().toString(allHours, 'g', 15),
                        {},
                        amount(allPay)};
    const QString title = tx(QStringLiteral("List of time sheet entries from %1 to %2"))
                              .arg(toolkit::dateText(choice.from), toolkit::dateText(choice.to));
    toolkit::PrintedList list(title,
                              {tx(QStringLiteral("Employee")), tx(QStringLiteral("Date")),
                               tx(QStringLiteral("Client")), tx(QStringLiteral("File")),
                               tx(QStringLiteral("Task")), tx(QStringLiteral("Hours")),
                               tx(QStringLiteral("Rate")), tx(QStringLiteral("Pay"))},
                              rows);
    list.setNumericColumns({3, 4, 5, 6, 7});
    list.setObjectName(QStringLiteral("tb04"));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
