// General journal: the edit list of a batch not posted yet, entry by entry with its lines,
// each entry's totals and whether it balances, so it can be checked before the update.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"
#include "toolkit/PrintedList.h"

#include "ledger/Journals.h"
#include "ledger/Ledger.h"
#include "platform/Ui.h"

#include <QLocale>

namespace {

// Builds a read-only listing of one saved batch and shows it in a dialog. The entry point at the
// end hands run to the toolkit. There, the batch summaries lead to a batch number, the number to
// the loaded batch, and batchRows flattens that batch into text rows of eight cells, in the order
// of the headings given to PrintedList. Nothing here changes the batch; an entry that is too short
// or out of balance only gets a note on its total row.
const char *const Context = "gl04";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

QString centsText(ledger::Cents cents)
{
    // Each '.' in the text is swapped, so this relies on formatCents using the point for the
    // decimals alone: 12.50 reads 12,50 where the locale has a decimal comma.
    return ledger::formatCents(cents).replace(u'.', QLocale().decimalPoint());
}

// The batch to list: the only one, else the one the user picks; 0 for none.
qint32 chooseBatch(const QList<ledger::BatchSummary> &batches)
{
    if (batches.size() == 1)
        return batches.constFirst().number;
    QList<QStringList> rows;
    for (const ledger::BatchSummary &b : batches)
        rows << QStringList{QString::number(b.number), b.description, QString::number(b.entries),
                            b.user};
    // The picked code comes back as text. Text that is not a number, the empty one included, turns
    // into 0 here, which run takes as no choice.
    return toolkit::pickCode(
               Context, QStringLiteral("ChooseBatch"), QT_TRANSLATE_NOOP(Context, "Batches"),
               {QT_TRANSLATE_NOOP(Context, "Batch"), QT_TRANSLATE_NOOP(Context, "Description"),
                QT_TRANSLATE_NOOP(Context, "Entries"), QT_TRANSLATE_NOOP(Context, "Saved by")},
               rows)
        .toInt();
}

QList<QStringList> batchRows(const toolkit::Session &session, const ledger::Batch &batch)
{
    // Accounts are gathered first so that one lookup serves the whole batch; an account used on
    // several lines is simply in the list several times.
    QList<qint32> accounts;
    for (const ledger::Entry &e : batch.entries)
        for (const ledger::Line &l : e.lines)
            accounts << l.account;
    const QHash<qint32, QString> names = ledger::accountNames(session.companyFolder(), accounts);
    QList<QStringList> rows;
    ledger::Cents debits = 0, credits = 0;
    for (int i = 0; i < batch.entries.size(); ++i) {
        const ledger::Entry &e = batch.entries[i];
        rows << QStringList{QString::number(i + 1),
                            toolkit::dateText(e.date),
                            e.reference,
                            {},
                            e.description,
                            {},
                            {},
                            {}};
        // The sign of the amount picks the column: -1250 leaves the debit blank and prints 1250
        // cents as a credit, and a zero amount leaves both blank.
        for (const ledger::Line &l : e.lines)
            rows << QStringList{{},
                                {},
                                {},
                                QString::number(l.account),
                                names.contains(l.account)
                                    ? names.value(l.account)
                                    : tx(QStringLiteral("(not in the chart)")),
                                l.text,
                                l.amount > 0 ? centsText(l.amount) : QString(),
                                l.amount < 0 ? centsText(-l.amount) : QString()};
        const ledger::Cents d = ledger::debitsOf(e.lines);
        const ledger::Cents c = ledger::creditsOf(e.lines);
        QString note;
        // The line count is tested first, so an entry with a single line gets this note and not
        // the balance one. Otherwise the difference is shown without a sign: debits of 10000 and
        // credits of 9950 cents give 50 cents.
        if (e.lines.size() < 2)
            note = tx(QStringLiteral("Fewer than two lines"));
        else if (d != c)
            note =
                tx(QStringLiteral("Does not balance by %1")).arg(centsText(d > c ? d - c : c - d));
        rows << QStringList{
            {},   {},           {},          {}, tx(QStringLiteral("Total of entry %1")).arg(i + 1),
            note, centsText(d), centsText(c)};
        // The batch totals can agree while entries do not, one being 50 cents over and another 50
        // under, which is why the balance is judged per entry.
        debits += d;
        credits += c;
    }
    rows << QStringList{{},
                        {},
                        {},
                        {},
                        tx(QStringLiteral("Total of batch %1")).arg(batch.number),
                        {},
                        centsText(debits),
                        centsText(credits)};
    return rows;
}

bool run(const toolkit::Session &session)
{
    ledger::Ledger books(session.companyFolder(), {session.userName, {}});
    const QList<ledger::BatchSummary> batches = ledger::batchSummaries(session.companyFolder());
    if (batches.isEmpty()) {
        platform::ui().message(tx(QStringLiteral("No batch is waiting to be posted.")));
        return true;
    }
    const qint32 number = chooseBatch(batches);
    if (number == 0)
        return true;
    const ledger::Batch batch = books.loadBatch(number);
    QString title = tx(QStringLiteral("General journal: batch %1")).arg(number);
    // The description is appended after arg has done its work, so a percent sign typed in it is
    // left alone.
    if (!batch.description.isEmpty())
        title += QStringLiteral(" - ") + batch.description;
    toolkit::PrintedList list(title,
                              {tx(QStringLiteral("Entry")), tx(QStringLiteral("Date")),
                               tx(QStringLiteral("Reference")), tx(QStringLiteral("Account")),
                               tx(QStringLiteral("Description")), tx(QStringLiteral("Text")),
                               tx(QStringLiteral("Debit")), tx(QStringLiteral("Credit"))},
                              batchRows(session, batch));
    // Positions count from 0 in the headings above: entry, account, debit and credit. They have to
    // move along with any change of columns.
    list.setNumericColumns({0, 3, 6, 7});
    list.setObjectName(QStringLiteral("gl04"));
    platform::ui().execDialog(list);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
