// Financial statements: a stored statement printed for a period, with the period's figures,
// the year to date, last year's and the budget, from the accounts' period slots.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/Mnemonics.h"
#include "toolkit/PrintedList.h"

#include "ledger/Statements.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Lets the user pick a stored statement and a period, works the statement out from the chart of
// accounts and shows it as a printable list. ShowDllForm hands run to toolkit::runOption, and run
// does the rest in one pass: the definitions fill the choice, the chosen one goes with the chart
// to the ledger functions, and the rows they return become text. The same chart serves the warning
// about accounts left out and the figures, so the two agree.
const char *const Context = "gl10";

// The English wording itself is passed for translation, so markers such as %1 must stay in it and
// are filled with arg on the text that comes back.
QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// amountText takes the stored form of an amount, not cents, hence the conversion first.
QString amount(ledger::Cents cents)
{
    return toolkit::amountText(ledger::storedFromCents(cents));
}

// A French title that is empty or only blanks falls back to the main title, so a statement never
// translated still has a name in a French session.
QString titleOf(const ledger::StatementDefinition &d, bool french)
{
    return french && !d.titleFr.trimmed().isEmpty() ? d.titleFr : d.title;
}

bool run(const toolkit::Session &session)
{
    const bool french = session.french();
    ledger::Statements statements(session.companyFolder());
    const QList<ledger::StatementDefinition> list = statements.definitions();

    QDialog ask;
    ask.setObjectName(QStringLiteral("StatementChoice"));
    ask.setWindowTitle(tx(QStringLiteral("Financial statements")));
    auto *form = new QFormLayout(&ask);
    auto *choice = new QComboBox(&ask);
    choice->setObjectName(QStringLiteral("Statement"));
    // The titles go in unsorted, in the order of the list, because the index chosen is used below
    // to pick the definition out of that list.
    for (const ledger::StatementDefinition &d : list)
        choice->addItem(titleOf(d, french));
    form->addRow(tx(QStringLiteral("Statement")), choice);
    auto *period = new QSpinBox(&ask);
    period->setObjectName(QStringLiteral("Period"));
    period->setRange(1, statements.periods());
    // A current period beyond the last one starts at the last: with 12 periods, 13 would show as
    // 12.
    period->setValue(qMin(statements.currentPeriod(), statements.periods()));
    period->setToolTip(tx(QStringLiteral("The period the statement is printed for")));
    form->addRow(tx(QStringLiteral("Period")), period);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(buttons);
    toolkit::assignMnemonics(ask, {});
    // With no statement stored the index is -1, so even OK ends here, before the list is indexed.
    if (platform::ui().execDialog(ask) != QDialog::Accepted || choice->currentIndex() < 0)
        return true;

    const ledger::StatementDefinition &definition = list[choice->currentIndex()];
    const int p = period->value();
    const QList<ledger::StatementAccount> chart = statements.chart();
    const QList<qint32> leftOut = ledger::accountsLeftOut(definition, chart, p);
    // The warning only informs: the statement is still printed after it.
    if (!leftOut.isEmpty()) {
        QStringList numbers;
        for (qint32 a : leftOut)
            numbers << QString::number(a);
        platform::ui().message(tx(QStringLiteral("Accounts %1 have amounts but lie outside every "
                                                 "range of the statement, whose totals leave "
                                                 "them out."))
                                   .arg(numbers.join(QStringLiteral(", "))));
    }

    QList<QStringList> rows;
    for (const ledger::StatementRow &r : ledger::statementRows(definition, chart, p, french)) {
        // An account of 0 marks a row that belongs to no single account, and its first cell is
        // left blank.
        QStringList row{r.account ? QString::number(r.account) : QString(), r.text};
        // A heading gets a blank cell for each figure rather than none, which keeps its row as
        // wide as the others.
        for (ledger::Cents c : r.figures)
            row << (r.kind == ledger::StatementRow::Kind::Heading ? QString() : amount(c));
        rows << row;
    }
    const QDate end = statements.periodEnd(p);
    // The ending date is named only when the period has a valid one; otherwise the title stops at
    // the period number.
    const QString title = end.isValid() ? tx(QStringLiteral("%1 - %2, period %3 ending %4"))
                                              .arg(titleOf(definition, french), session.companyName)
                                              .arg(p)
                                              .arg(toolkit::dateText(end))
                                        : tx(QStringLiteral("%1 - %2, period %3"))
                                              .arg(titleOf(definition, french), session.companyName)
                                              .arg(p);
    toolkit::PrintedList printed(title,
                                 {tx(QStringLiteral("Account")), tx(QStringLiteral("Description")),
                                  tx(QStringLiteral("Current period")),
                                  tx(QStringLiteral("Year to date")),
                                  tx(QStringLiteral("Last year")), tx(QStringLiteral("Budget"))},
                                 rows);
    // Counted from 0 in the order of the headings above: the account and the four figures, but not
    // the description in column 1. A column added there shifts these numbers.
    printed.setNumericColumns({0, 2, 3, 4, 5});
    printed.setObjectName(QStringLiteral("gl10"));
    platform::ui().execDialog(printed);
    return true;
}

} // namespace

// The result of run is true after a cancelled choice as well as after printing, so giving up is
// not passed on as a failure.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
