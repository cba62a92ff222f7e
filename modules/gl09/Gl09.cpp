// General ledger: for each account of a range (all by default), its balance before the first
// period asked, every line posted in the periods with the balance after it, and the closing
// balance, as a printed list.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/PrintedList.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Accounts.h"
#include "ledger/Ledger.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <optional>

namespace {

// The translation context that tx passes with each text of the dialog and of the list.
const char *const Context = "gl09";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// The opening, running and closing balances come here with their sign, and a line's amount without
// it, since its column tells the side.
QString amount(ledger::Cents cents)
{
    return toolkit::amountText(ledger::storedFromCents(cents));
}

// What ask gives to run. Both ends of each range are included, so equal ends mean a single account
// or a single period.
struct Choice
{
    std::optional<qint32> fromAccount, toAccount; // unset: from the first, to the last
    int fromPeriod = 1;
    int toPeriod = 1;
};

// An empty field gives no value rather than 0, because 0 is a number that the field accepts and
// would be a real limit.
std::optional<qint32> accountOf(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<qint32>(text.toInt());
}

// Asks for the accounts and the periods; false when the user gives up.
bool ask(const toolkit::Session &session, ledger::Ledger &books, Choice &choice)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("gl09"));
    dialog.setWindowTitle(tx(QStringLiteral("General ledger")));
    auto *form = new QFormLayout(&dialog);
    auto account = [&](const char *name, const QString &hint) {
        auto *edit = new QLineEdit(&dialog);
        edit->setObjectName(QString::fromLatin1(name));
        // The upper limit fits in 32 bits, so toInt in accountOf cannot overflow on a number the
        // validator accepts. The field owns its validator and the dialog owns the field.
        edit->setValidator(new QIntValidator(0, 999999999, edit));
        edit->setPlaceholderText(tx(QStringLiteral("All")));
        edit->setToolTip(hint);
        return edit;
    };
    QLineEdit *fromAccount = account("FromAccount", tx(QStringLiteral("The first account listed; "
                                                                      "empty for the first one")));
    QLineEdit *toAccount =
        account("ToAccount", tx(QStringLiteral("The last account listed; empty for the last one")));
    const int periods = ledger::periodCount(session.companyFolder());
    auto period = [&](const char *name, int value, const QString &hint) {
        auto *box = new QSpinBox(&dialog);
        box->setObjectName(QString::fromLatin1(name));
        // Set before the value, which the spin box would otherwise limit to its default range.
        box->setRange(1, periods);
        box->setValue(value);
        box->setToolTip(hint);
        return box;
    };
    // Unless changed, the list runs from period 1 to the current period, which is moved into range
    // if it lies outside.
    QSpinBox *fromPeriod = period("FromPeriod", 1, tx(QStringLiteral("The first period listed")));
    QSpinBox *toPeriod = period("ToPeriod", qBound(1, books.currentPeriod(), periods),
                                tx(QStringLiteral("The last period listed")));
    form->addRow(tx(QStringLiteral("From &account")), fromAccount);
    form->addRow(tx(QStringLiteral("&To account")), toAccount);
    form->addRow(tx(QStringLiteral("From &period")), fromPeriod);
    form->addRow(tx(QStringLiteral("T&o period")), toPeriod);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tx(QStringLiteral("Cancel")));
    form->addRow(buttons);
    // A range the wrong way round is refused with the dialog kept open on its first field.
    auto inOrder = [=] {
        // The accounts are compared only when both are given, as an empty end cannot be the wrong
        // way round. From 1000 to 1000 passes and asks for one account.
        const std::optional<qint32> from = accountOf(fromAccount), to = accountOf(toAccount);
        if (from && to && *from > *to) {
            platform::ui().message(tx(QStringLiteral("The first account is after the last.")));
            fromAccount->setFocus();
            fromAccount->selectAll();
            return false;
        }
        if (fromPeriod->value() > toPeriod->value()) {
            platform::ui().message(tx(QStringLiteral("The first period is after the last.")));
            fromPeriod->setFocus();
            fromPeriod->selectAll();
            return false;
        }
        return true;
    };
    // The check runs before accept, so a refused range leaves the dialog open with what was typed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, inOrder] {
        if (inOrder())
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    fromAccount->setFocus();
    // The ranges are checked once more after the dialog is accepted, and it is shown again if they
    // are the wrong way round. After OK they have already passed, so the loop ends at once.
    do {
        if (platform::ui().execDialog(dialog) != QDialog::Accepted)
            return false;
    } while (!inOrder());
    // Written only when the dialog was accepted, so giving up leaves the caller's choice as it
    // was. The values follow the order of the fields in Choice.
    choice = {accountOf(fromAccount), accountOf(toAccount), fromPeriod->value(), toPeriod->value()};
    return true;
}

// Asks for the ranges, walks the chart of accounts once to collect the rows, and shows them as a
// printed list.
bool run(const toolkit::Session &session)
{
    ledger::Ledger books(session.companyFolder(), {session.userName, {}});
    Choice choice;
    // Giving up is no failure: it returns the same result as a list that was shown.
    if (!ask(session, books, choice))
        return true;
    platform::Table glm;
    // Names the two fields that the walk below reads.
    toolkit::openCompanyTable(glm, session, schemas::glm(), true,
                              {QStringLiteral("Glm_account"), QStringLiteral("Glm_Description")});
    // The two fields are looked up by name once and then read again on each row, after glm has
    // moved.
    const platform::Field &number = glm.fieldByName(QStringLiteral("Glm_account"));
    const platform::Field &description = glm.fieldByName(QStringLiteral("Glm_Description"));
    // In French, the accounts' French descriptions where the company keeps them.
    const QHash<qint32, QString> french = session.french()
                                              ? ledger::frenchDescriptions(session.companyFolder())
                                              : QHash<qint32, QString>();
    QList<QStringList> rows;
    // Becomes false when findNearest finds no place to start. The loop is then not entered, and
    // the list is shown without rows.
    bool on = true;
    if (choice.fromAccount)
        on = glm.findNearest({*choice.fromAccount});
    else
        glm.first();
    for (; on && !glm.eof(); glm.next()) {
        const qint32 account = number.asInteger();
        // The walk stops at the first account past the end, which relies on glm giving the
        // accounts in ascending order.
        if (choice.toAccount && account > *choice.toAccount)
            break;
        const ledger::AccountLedger l =
            books.accountLedger(account, choice.fromPeriod, choice.toPeriod);
        // Leaves out accounts with nothing to show. One that opens at zero but has lines is kept,
        // even if those lines cancel out.
        if (l.opening == 0 && l.lines.isEmpty())
            continue;
        // Only this row has the account number and its name, so it also serves as the heading of
        // the lines below it.
        rows << QStringList{QString::number(account),
                            QString(),
                            QString(),
                            tx(QStringLiteral("%1: opening balance"))
                                .arg(french.value(account, description.asString())),
                            QString(),
                            QString(),
                            amount(l.opening)};
        // Started again for each account and shown in its closing row. Lines of 5000, -3000 and
        // 2000 cents give debits of 7000 and credits of 3000.
        ledger::Cents debits = 0, credits = 0;
        for (const ledger::LedgerLine &line : l.lines) {
            (line.amount > 0 ? debits : credits) += line.amount > 0 ? line.amount : -line.amount;
            // The first cell stays empty, as the account is named above. A line without a text of
            // its own takes the description of its entry.
            rows << QStringList{QString(),
                                toolkit::dateText(line.date),
                                QString::number(line.entry),
                                line.text.isEmpty() ? line.entryDescription : line.text,
                                line.amount > 0 ? amount(line.amount) : QString(),
                                line.amount < 0 ? amount(-line.amount) : QString(),
                                amount(line.running)};
        }
        // The two totals are those added up here, while the closing balance is taken as the ledger
        // gives it.
        rows << QStringList{QString(),        QString(),
                            QString(),        tx(QStringLiteral("Closing balance")),
                            amount(debits),   amount(credits),
                            amount(l.closing)};
    }
    // A single period is named once, so that the title does not read as a range from a period to
    // itself.
    const QString title = choice.fromPeriod == choice.toPeriod
                              ? tx(QStringLiteral("General ledger - %1, period %2"))
                                    .arg(session.companyName)
                                    .arg(choice.fromPeriod)
                              : tx(QStringLiteral("General ledger - %1, periods %2 to %3"))
                                    .arg(session.companyName)
                                    .arg(choice.fromPeriod)
                                    .arg(choice.toPeriod);
    toolkit::PrintedList list(title,
                              {tx(QStringLiteral("Account #")), tx(QStringLiteral("Date")),
                               tx(QStringLiteral("Entry")), tx(QStringLiteral("Text")),
                               tx(QStringLiteral("Debit")), tx(QStringLiteral("Credit")),
                               tx(QStringLiteral("Balance"))},
                              rows);
    // The account and entry numbers are numeric columns too; the date and the text are not.
    list.setNumericColumns({0, 2, 4, 5, 6});
    list.setObjectName(QStringLiteral("gl09"));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

// The only function here with external linkage, since a name inside the unnamed namespace could
// not be found from outside.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
