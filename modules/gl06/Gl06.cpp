// Transaction journals: the posted entries of one source journal, or of all of them, between
// two dates, with their lines and each journal's totals.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/PrintedList.h"

#include "ledger/Journals.h"
#include "ledger/Ledger.h"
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

// Asks for a journal and a period, then lists the matching posted entries in a dialog. The answers
// travel in a Choice, which ask fills and both the title and journalRows read. journalRows makes
// one pass over the entries, writing a total row whenever the journal code changes and a grand
// total at the end. Its rows have nine cells, matching the headings set in run. Cancelling the
// question ends the option without a listing.
const char *const Context = "gl06";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

QString centsText(ledger::Cents cents)
{
    // The result is for display only: with the locale's decimal sign in it, the text is no longer
    // in the form formatCents produced.
    return ledger::formatCents(cents).replace(u'.', QLocale().decimalPoint());
}

// The journals' names, in the order of ledger::journals().
const char *const JournalNames[] = {
    QT_TRANSLATE_NOOP("gl06", "General ledger"), QT_TRANSLATE_NOOP("gl06", "Accounts receivable"),
    QT_TRANSLATE_NOOP("gl06", "Accounts payable"), QT_TRANSLATE_NOOP("gl06", "Time and billing"),
    QT_TRANSLATE_NOOP("gl06", "Payroll")};

QString journalName(const QString &code)
{
    // The position in journals() is used directly as the index into JournalNames, so a journal
    // added there needs its name at the same place in the array. A code that journals() does not
    // know is shown as it is. The names are only marked for translation above and are translated
    // here, at each use.
    const qsizetype i = ledger::journals().indexOf(code);
    return i < 0 ? code : tx(QString::fromLatin1(JournalNames[i]));
}

struct Choice
{
    QString journal; // empty: every journal
    QDate from;
    QDate to;
};

// Returns false when the user cancels, and leaves choice untouched in that case. On true, from is
// not later than to.
bool ask(ledger::Ledger &books, Choice &choice)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("gl06"));
    dialog.setWindowTitle(tx(QStringLiteral("Transaction journals")));
    auto *form = new QFormLayout(&dialog);
    auto *journal = new QComboBox(&dialog);
    journal->setObjectName(QStringLiteral("Journal"));
    // Each item carries its code as data, so the choice does not depend on the translated text.
    // The empty code of this first item is what later stands for all the journals.
    journal->addItem(tx(QStringLiteral("All journals")), QString());
    for (const QString &code : ledger::journals())
        journal->addItem(QStringLiteral("%1  %2").arg(code, journalName(code)), code);
    journal->setToolTip(tx(QStringLiteral("The journal whose entries are listed")));
    form->addRow(tx(QStringLiteral("&Journal")), journal);
    const QDate today = platform::today();
    const QDate yearStart = books.parameters().yearStart;
    auto dateEdit = [&](const char *name, QDate date, const QString &hint) {
        auto *edit = new QDateEdit(date, &dialog);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(toolkit::dateEditFormat());
        edit->setToolTip(hint);
        return edit;
    };
    // The period starts as the financial year to date. With a year start of 1 January and today 15
    // March, From is 1 January; if the year start is missing or still ahead, From is today, so the
    // two dates begin in order.
    QDateEdit *from =
        dateEdit("From", yearStart.isValid() && yearStart <= today ? yearStart : today,
                 tx(QStringLiteral("The first date of the entries listed")));
    QDateEdit *to =
        dateEdit("To", today, tx(QStringLiteral("The last date of the entries listed")));
    form->addRow(tx(QStringLiteral("&From")), from);
    form->addRow(tx(QStringLiteral("&To")), to);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tx(QStringLiteral("Cancel")));
    // Reports the problem itself and puts the focus on the first date, so callers only need the
    // result. Equal dates pass and give a period of one day.
    auto datesInOrder = [from, to] {
        if (from->date() <= to->date())
            return true;
        platform::ui().message(tx(QStringLiteral("The first date is after the last.")));
        from->setFocus();
        return false;
    };
    // The dialog is accepted only when the dates are in order, so a wrong period keeps it open
    // with what the user entered.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, datesInOrder] {
        if (datesInOrder())
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The dates are checked again after the dialog returns, so the order holds even if it was
    // accepted without going through the OK handler. On failure the same dialog object is shown
    // again, with its values kept.
    do {
        if (platform::ui().execDialog(dialog) != QDialog::Accepted)
            return false;
    } while (!datesInOrder());
    choice = {journal->currentData().toString(), from->date(), to->date()};
    return true;
}

QList<QStringList> journalRows(const toolkit::Session &session, const Choice &choice)
{
    const QList<ledger::JournalEntry> entries =
        ledger::postedEntries(session.companyFolder(), choice.journal, choice.from, choice.to);
    // Collected over all the entries so that the names are fetched in one call rather than line by
    // line.
    QList<qint32> accounts;
    for (const ledger::JournalEntry &e : entries)
        for (const ledger::Line &l : e.lines)
            accounts << l.account;
    const QHash<qint32, QString> names = ledger::accountNames(session.companyFolder(), accounts);
    QList<QStringList> rows;
    QString current;
    ledger::Cents debits = 0, credits = 0, allDebits = 0, allCredits = 0;
    // Writes the total of the journal just finished and clears its sums for the next one. An empty
    // current means no journal has been started, as before the first entry or when the period has
    // none, and then no row is written.
    auto closeJournal = [&] {
        if (current.isEmpty())
            return;
        rows << QStringList{current,
                            {},
                            {},
                            {},
                            {},
                            tx(QStringLiteral("Total of the journal %1")).arg(journalName(current)),
                            {},
                            centsText(debits),
                            centsText(credits)};
        debits = credits = 0;
    };
    for (const ledger::JournalEntry &e : entries) {
        // Journals are told apart only by a change from one entry to the next, so the entries must
        // arrive grouped by journal; otherwise one journal would get several partial totals.
        if (e.journal != current) {
            closeJournal();
            current = e.journal;
        }
        rows << QStringList{e.journal,
                            QString::number(e.number),
                            toolkit::dateText(e.date),
                            e.reference,
                            {},
                            e.description,
                            {},
                            {},
                            {}};
        // Amounts are signed: above zero goes to debit, below zero to credit with the sign
        // removed. An account without a known name gets an empty cell.
        for (const ledger::Line &l : e.lines)
            rows << QStringList{{},
                                {},
                                {},
                                {},
                                QString::number(l.account),
                                names.value(l.account),
                                l.text,
                                l.amount > 0 ? centsText(l.amount) : QString(),
                                l.amount < 0 ? centsText(-l.amount) : QString()};
        debits += ledger::debitsOf(e.lines);
        credits += ledger::creditsOf(e.lines);
        // Kept apart from the journal sums, which closeJournal resets. Debits of 100 and 50 in one
        // journal and 30 in the next give totals of 150 and 30, and 180 at the end.
        allDebits += ledger::debitsOf(e.lines);
        allCredits += ledger::creditsOf(e.lines);
    }
    // The last journal has no following entry to trigger its total, so it is closed here, before
    // the grand total. That row is written even when no entry was found, with zero amounts.
    closeJournal();
    rows << QStringList{{},
                        {},
                        {},
                        {},
                        {},
                        tx(QStringLiteral("Total")),
                        {},
                        centsText(allDebits),
                        centsText(allCredits)};
    return rows;
}

bool run(const toolkit::Session &session)
{
    ledger::Ledger books(session.companyFolder(), {session.userName, {}});
    Choice choice;
    if (!ask(books, choice))
        return true;
    QString title = tx(QStringLiteral("Transaction journals from %1 to %2"))
                        .arg(toolkit::dateText(choice.from), toolkit::dateText(choice.to));
    // A single journal is named in the title; for all of them the general wording above stays.
    if (!choice.journal.isEmpty())
        title = tx(QStringLiteral("Journal %1 from %2 to %3"))
                    .arg(journalName(choice.journal), toolkit::dateText(choice.from),
                         toolkit::dateText(choice.to));
    toolkit::PrintedList list(title,
                              {tx(QStringLiteral("Journal")), tx(QStringLiteral("Entry")),
                               tx(QStringLiteral("Date")), tx(QStringLiteral("Reference")),
                               tx(QStringLiteral("Account")), tx(QStringLiteral("Description")),
                               tx(QStringLiteral("Text")), tx(QStringLiteral("Debit")),
                               tx(QStringLiteral("Credit"))},
                              journalRows(session, choice));
    // Counted from 0: entry number, account, debit and credit. The journal code in column 0 is
    // text and is left out.
    list.setNumericColumns({1, 4, 7, 8});
    list.setObjectName(QStringLiteral("gl06"));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
