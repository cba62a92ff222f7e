// Aging of accounts: each supplier's open items at a chosen date, by the days since their
// document's date, with the total set against the payable control account's balance.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/PrintedList.h"

#include "ledger/Payables.h"
#include "platform/Clock.h"
#include "platform/Ui.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>

namespace {

// run() drives one pass: ask() collects a date, ledger::Payables works out the aging for it, and
// the figures become rows of text for a PrintedList shown as a dialog. No amount is computed here;
// the buckets, total, control balance and difference arrive ready from the ledger, and amounts()
// lays out five amounts in the order of the list's columns. ShowDllForm hands run() to the
// toolkit, which supplies the session.
const char *const Context = "ap06";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

// Asks for the date; false when the user gives up.
bool ask(QDate &at)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ap06"));
    dialog.setWindowTitle(tx(QStringLiteral("Aging of accounts")));
    auto *form = new QFormLayout(&dialog);
    auto *atEdit = new QDateEdit(platform::today(), &dialog);
    atEdit->setObjectName(QStringLiteral("At"));
    atEdit->setCalendarPopup(true);
    atEdit->setDisplayFormat(toolkit::dateEditFormat());
    atEdit->setToolTip(tx(QStringLiteral("The date the items are aged at")));
    form->addRow(tx(QStringLiteral("Aged at")), atEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tx(QStringLiteral("Cancel")));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The caller's date is written only on acceptance, so a cancelled dialog leaves it as it was
    // and run() must look at the result before using it.
    if (platform::ui().execDialog(dialog) != QDialog::Accepted)
        return false;
    at = atEdit->date();
    return true;
}

// The order must match the amount headings in run(): the two leading text cells put these five in
// columns 2 to 6.
QStringList amounts(const ledger::PayableAgingRow &row)
{
    return {centsText(row.current), centsText(row.days31to60), centsText(row.days61to90),
            centsText(row.over90), centsText(row.total)};
}

bool run(const toolkit::Session &session)
{
    QDate at;
    // Giving up ends the option with the same true as a finished listing, before the ledger is
    // opened.
    if (!ask(at))
        return true;
    ledger::Payables payables(session.companyFolder(), {session.userName, {}});
    const ledger::PayableAging aging = payables.aging(at);
    QList<QStringList> rows;
    for (const ledger::PayableAgingRow &r : aging.rows)
        rows << QStringList{r.supplier, r.name} + amounts(r);
    rows << QStringList{{}, tx(QStringLiteral("Total"))} + amounts(aging.total);
    // Four blanks carry the single amount under Balance: two text cells, four blanks and the
    // amount make seven cells, the width of the supplier rows.
    const QStringList blank{{}, {}, {}, {}};
    rows << QStringList{{}, tx(QStringLiteral("Payable control account"))} + blank +
                QStringList{centsText(aging.control)};
    rows << QStringList{{}, tx(QStringLiteral("Difference"))} + blank +
                QStringList{centsText(aging.difference)};
    toolkit::PrintedList list(
        tx(QStringLiteral("Aging of accounts at %1")).arg(toolkit::dateText(at)),
        {tx(QStringLiteral("Supplier")), tx(QStringLiteral("Name")), tx(QStringLiteral("Current")),
         tx(QStringLiteral("31 to 60 days")), tx(QStringLiteral("61 to 90 days")),
         tx(QStringLiteral("Over 90 days")), tx(QStringLiteral("Balance"))},
        rows);
    list.setNumericColumns({2, 3, 4, 5, 6});
    list.setObjectName(QStringLiteral("ap06"));
    list.setWindowTitle(tx(QStringLiteral("Aging of accounts")));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
