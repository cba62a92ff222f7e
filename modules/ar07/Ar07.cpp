// Aging of accounts: what each client owed at a chosen date, by the age of its items (by due
// date or by document date), and the total set against the receivable control account.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/PrintedList.h"

#include "ledger/Receivables.h"
#include "platform/Clock.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>

namespace {

// Prints an aged list of what clients owe, from two answers given in a small dialog. ask() fills
// in the date and the basis, a single call to Receivables::aging() returns the client rows, their
// totals and the control account's balance, and run() turns these into lines of text. Two lines on
// the control account follow the clients, and the result is shown as a PrintedList. Each line must
// have seven cells to match the headings.
const char *const Context = "ar07";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

// Asks for the date and the basis; false when the user gives up.
bool ask(QDate &asOf, ledger::AgingBasis &basis)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ar07"));
    dialog.setWindowTitle(tx(QStringLiteral("Aging of accounts")));
    auto *form = new QFormLayout(&dialog);
    auto *date = new QDateEdit(platform::today(), &dialog);
    date->setObjectName(QStringLiteral("AsOf"));
    date->setCalendarPopup(true);
    date->setDisplayFormat(toolkit::dateEditFormat());
    form->addRow(tx(QStringLiteral("Aged at")), date);
    // Each entry carries its AgingBasis as item data, so the captions can be translated or
    // reordered without changing what is read back.
    auto *by = new QComboBox(&dialog);
    by->setObjectName(QStringLiteral("Basis"));
    by->addItem(tx(QStringLiteral("By due date")), int(ledger::AgingBasis::DueDate));
    by->addItem(tx(QStringLiteral("By document date")), int(ledger::AgingBasis::DocumentDate));
    form->addRow(tx(QStringLiteral("Age")), by);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tx(QStringLiteral("Cancel")));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // On a cancel the function returns before writing to asOf or basis, so the caller's values
    // stay as they were.
    if (platform::ui().execDialog(dialog) != QDialog::Accepted)
        return false;
    asOf = date->date();
    basis = ledger::AgingBasis(by->currentData().toInt());
    return true;
}

// Gives the last five cells of a line: four age buckets, then the total. Client rows and the
// totals line both use it, which keeps their columns aligned.
QStringList figures(const ledger::AgingRow &row)
{
    return {centsText(row.buckets[0]), centsText(row.buckets[1]), centsText(row.buckets[2]),
            centsText(row.buckets[3]), centsText(row.total)};
}

bool run(const toolkit::Session &session)
{
    QDate asOf;
    ledger::AgingBasis basis = ledger::AgingBasis::DueDate;
    // Giving up in the dialog ends the option normally, with the same result as a printed list.
    if (!ask(asOf, basis))
        return true;
    ledger::Receivables ar(session.companyFolder(), ledger::Poster{session.userName, {}});
    const ledger::Aging aging = ar.aging(asOf, basis);
    QList<QStringList> rows;
    for (const ledger::AgingRow &row : aging.rows)
        rows << (QStringList{row.client, row.name} + figures(row));
    // The control account's line, then whether the total agrees with it.
    const QStringList blanks{QString(), QString(), QString(), QString()};
    rows << (QStringList{QString(), tx(QStringLiteral("Receivable control account"))} + blanks +
             QStringList{centsText(aging.control)});
    // Positive when the clients' items add up to more than the control account: a total of
    // 1,250.00 against a control of 1,200.00 prints a difference of 50.00. At zero, the line says
    // that they agree and its last cell is blank.
    const ledger::Cents difference = aging.totals.total - aging.control;
    rows << (difference == 0
                 ? QStringList{QString(),
                               tx(QStringLiteral("The total equals the control account."))} +
                       blanks + QStringList{QString()}
                 : QStringList{QString(), tx(QStringLiteral("Difference"))} + blanks +
                       QStringList{centsText(difference)});
    // arg() is applied to whichever title was chosen, so both texts, and their translations, need
    // the %1 for the date.
    const QString title =
        (basis == ledger::AgingBasis::DueDate ? tx(QStringLiteral("Aging of accounts at %1, by "
                                                                  "due date"))
                                              : tx(QStringLiteral("Aging of accounts at %1, by "
                                                                  "document date")))
            .arg(toolkit::dateText(asOf));
    toolkit::PrintedList list(title,
                              {tx(QStringLiteral("Client #")), tx(QStringLiteral("Name")),
                               tx(QStringLiteral("Current")), tx(QStringLiteral("31-60 days")),
                               tx(QStringLiteral("61-90 days")), tx(QStringLiteral("Over 90 days")),
                               tx(QStringLiteral("Total"))},
                              rows);
    // Columns count from zero: 2 to 5 are the buckets and 6 is the total. The list must change if
    // a column is added before them.
    list.setNumericColumns({2, 3, 4, 5, 6});
    // The totals come from the ledger's result and are not summed from the rows here, as those
    // also hold the control account and difference lines.
    list.setTotalsLine(QStringList{QString(), tx(QStringLiteral("Total"))} + figures(aging.totals));
    list.setObjectName(QStringLiteral("ar07"));
    list.setWindowTitle(tx(QStringLiteral("Aging of accounts")));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

// Link goes straight to runOption(), and run() works from the session it is given.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
