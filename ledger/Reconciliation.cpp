/*
 * Matches the ledger lines of one account against a bank or other statement and records which
 * lines each statement cleared. Reading joins an account's posted lines with the marks left by
 * earlier reconciliations, so a line comes back already ticked when one of them took it. Saving
 * reads those lines again, adds the new ticks, and writes a reconciliation and its marks only if
 * the cleared sum equals the statement's balance. All tables are opened on one connection per
 * object, so the checks and the writes of a save share a transaction.
 */
#include "Reconciliation.h"

#include "data/LedgerSchemas.h"
#include "data/ReconciliationSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <tuple>

namespace ledger {

namespace {

// Placeholders such as %1 are filled in after translation, so the text looked up stays constant.
QString trText(const char *english)
{
    return platform::tr2("Reconciliation", QString::fromLatin1(english));
}

} // namespace

// Cleared plus outstanding equals book. With ticked lines of 10000 and -3000 cents, an unticked
// one of 2500 and a statement of 7000, cleared is 7000, outstanding 2500, book 9500 and the
// difference 0. No lines leave the whole statement balance as the difference.
ReconciliationFigures reconciliationFigures(const QList<ReconciliationLine> &lines,
                                            Cents statementBalance)
{
    ReconciliationFigures f;
    for (const ReconciliationLine &l : lines) {
        (l.ticked ? f.cleared : f.outstanding) += l.amount;
        f.book += l.amount;
    }
    f.difference = statementBalance - f.cleared;
    return f;
}

struct Reconciliations::Impl
{
    Poster poster;
    platform::Database database{QStringLiteral("ReconciliationDatabase")};

    // The table is tied to this object's connection by its database name, which is what puts reads
    // and writes made during a save inside its transaction. The caller owns the table.
    std::unique_ptr<platform::Table> open(const platform::TableSchema &schema)
    {
        auto table = std::make_unique<platform::Table>(schema.fileName);
        table->setDatabaseName(database.databaseName());
        schemas::declare(*table, schema);
        table->open();
        return table;
    }

    QList<ReconciliationLine> lines(qint32 account)
    {
        // The marks are gathered first, by entry and line, so the pass over the ledger lines needs
        // one hash lookup per line.
        QHash<LineKey, qint32> ticks;
        {
            auto rck = open(schemas::glrck());
            rck->setIndexName(QStringLiteral("Glrck_by_account"));
            platform::Field &acc = rck->fieldByName(QStringLiteral("Glrck_account"));
            platform::Field &entry = rck->fieldByName(QStringLiteral("Glrck_entry"));
            platform::Field &line = rck->fieldByName(QStringLiteral("Glrck_line"));
            platform::Field &number = rck->fieldByName(QStringLiteral("Glrck_number"));
            // The search stops at the nearest key, which may belong to another account when this
            // one has no rows. The account test ends the loop then, as it does after the account's
            // last row.
            for (bool on = rck->findNearest({account}); on && !rck->eof(); rck->next()) {
                if (acc.asInteger() != account)
                    break;
                ticks.insert({entry.asInteger(), line.asInteger()}, number.asInteger());
            }
        }
        QList<ReconciliationLine> out;
        auto lin = open(schemas::gllin());
        lin->setIndexName(QStringLiteral("Gllin_by_account"));
        platform::Field &acc = lin->fieldByName(QStringLiteral("Gllin_account"));
        platform::Field &year = lin->fieldByName(QStringLiteral("Gllin_year"));
        platform::Field &period = lin->fieldByName(QStringLiteral("Gllin_period"));
        platform::Field &entry = lin->fieldByName(QStringLiteral("Gllin_entry"));
        platform::Field &line = lin->fieldByName(QStringLiteral("Gllin_line"));
        platform::Field &date = lin->fieldByName(QStringLiteral("Gllin_date"));
        platform::Field &amount = lin->fieldByName(QStringLiteral("Gllin_amount"));
        platform::Field &text = lin->fieldByName(QStringLiteral("Gllin_text"));
        auto jrn = open(schemas::gljrn());
        // An entry with several lines in the account has its header read once; a header that is
        // not found is kept too, as two empty strings.
        QHash<qint32, QPair<QString, QString>> headers; // reference, description
        // Zero until the first row is read. This relies on the index giving an account's years in
        // ascending order. For an account with lines from 2022 to 2024, the brought-forward line
        // of 2022 is kept, since no earlier lines are listed for it, and those of 2023 and 2024
        // are skipped; counting them would double the book balance.
        int firstYear = 0;
        for (bool on = lin->findNearest({account}); on && !lin->eof(); lin->next()) {
            if (acc.asInteger() != account)
                break;
            const int y = year.asInteger();
            if (firstYear == 0)
                firstYear = y;
            // A later year's brought-forward line sums the lines of the years before.
            if (y != firstYear && period.asInteger() == broughtForwardPeriod)
                continue;
            ReconciliationLine l;
            l.key = {entry.asInteger(), line.asInteger()};
            l.date = date.asDate();
            l.amount = centsFromStored(amount.asFloat());
            auto header = headers.find(l.key.entry);
            if (header == headers.end()) {
                QPair<QString, QString> h;
                if (jrn->findKey({l.key.entry}))
                    h = {jrn->fieldByName(QStringLiteral("Gljrn_reference")).asString(),
                         jrn->fieldByName(QStringLiteral("Gljrn_description")).asString()};
                header = headers.insert(l.key.entry, h);
            }
            l.reference = header->first;
            l.text = text.asString().isEmpty() ? header->second : text.asString();
            // Zero can mean "not reconciled" because save numbers an account's reconciliations
            // from 1.
            l.reconciledBy = ticks.value(l.key, 0);
            l.ticked = l.reconciledBy != 0;
            out.append(l);
        }
        // As a statement lists them; the index puts a year's brought-forward period last.
        std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
            return std::tie(a.date, a.key.entry, a.key.line) <
                   std::tie(b.date, b.key.entry, b.key.line);
        });
        return out;
    }

    // Each row of the account overwrites the one before, so the result is the last in the table's
    // key order, which must run by number within an account. A number of 0 tells save that there
    // is none yet.
    SavedReconciliation last(qint32 account)
    {
        SavedReconciliation r;
        auto rec = open(schemas::glrec());
        platform::Field &acc = rec->fieldByName(QStringLiteral("Glrec_account"));
        for (bool on = rec->findNearest({account}); on && !rec->eof(); rec->next()) {
            if (acc.asInteger() != account)
                break;
            r.number = rec->fieldByName(QStringLiteral("Glrec_number")).asInteger();
            r.statementDate = rec->fieldByName(QStringLiteral("Glrec_statement_date")).asDate();
            r.statementBalance = centsFromStored(
                rec->fieldByName(QStringLiteral("Glrec_statement_balance")).asFloat());
            r.lines = rec->fieldByName(QStringLiteral("Glrec_lines")).asInteger();
        }
        return r;
    }
};

Reconciliations::Reconciliations(const QString &companyFolder, Poster poster)
    : d(std::make_unique<Impl>())
{
    // The ledger makes its tables, these among them, at its first use of a folder.
    {
        // Built and destroyed before this object's own connection opens, and before poster is
        // moved from below.
        const Ledger made(companyFolder, poster);
    }
    // Gives each object a distinct database name, since tables find their connection by that name.
    static int serial = 0;
    d->poster = std::move(poster);
    d->database.setDatabaseName(QStringLiteral("tessellan-reconciliation-%1").arg(++serial));
    d->database.params() = {QStringLiteral("path=") + companyFolder};
    d->database.open();
}

Reconciliations::~Reconciliations() = default;

QList<ReconciliationLine> Reconciliations::lines(qint32 account)
{
    return d->lines(account);
}

SavedReconciliation Reconciliations::last(qint32 account)
{
    return d->last(account);
}

// Returns the new reconciliation's number. `ticked` holds only the lines newly cleared by this
// statement, not those of earlier ones. Any failed check throws and leaves nothing written.
qint32 Reconciliations::save(qint32 account, QDate statementDate, Cents statementBalance,
                             const QList<LineKey> &ticked)
{
    if (!statementDate.isValid())
        throw LedgerError(trText("The statement has no date."));
    d->database.startTransaction();
    try {
        // Read again inside the transaction: what another workstation saved meanwhile counts.
        QList<ReconciliationLine> lines = d->lines(account);
        // Maps each key to its position in the list. A brought-forward line left out by the
        // reading is absent here too, so ticking it is refused.
        QHash<LineKey, qsizetype> where;
        for (qsizetype i = 0; i < lines.size(); ++i)
            where.insert(lines[i].key, i);
        QSet<LineKey> seen;
        for (const LineKey &k : ticked) {
            const auto it = where.constFind(k);
            if (it == where.constEnd())
                throw LedgerError(trText("Line %1 of entry %2 is not a posted line of account %3.")
                                      .arg(k.line)
                                      .arg(k.entry)
                                      .arg(account));
            ReconciliationLine &l = lines[*it];
            // The second test catches a key given twice in `ticked`, which would be summed once
            // but stored and counted twice.
            if (l.reconciledBy != 0 || seen.contains(k))
                throw LedgerError(
                    trText("Line %1 of entry %2 is already reconciled.").arg(k.line).arg(k.entry));
            seen.insert(k);
            l.ticked = true;
        }
        // Lines reconciled earlier are still ticked, so the cleared sum runs over the account's
        // whole history. With 50000 cents cleared before and new ticks of 12000 and -2000, the
        // statement must show 60000.
        const ReconciliationFigures figures = reconciliationFigures(lines, statementBalance);
        if (figures.difference != 0)
            throw LedgerError(trText("The cleared balance differs from the statement's balance by "
                                     "%1: the reconciliation is not saved.")
                                  .arg(formatCents(figures.difference)));
        const SavedReconciliation previous = d->last(account);
        // A second statement of the same date is accepted; only an earlier one is refused.
        if (previous.number != 0 && statementDate < previous.statementDate)
            throw LedgerError(trText("The statement is dated before %1, the date of "
                                     "reconciliation %2 of the account.")
                                  .arg(previous.statementDate.toString(Qt::ISODate))
                                  .arg(previous.number));
        // Numbers run separately for each account. The first gets 0 + 1 = 1.
        const qint32 number = previous.number + 1;
        {
            auto rec = d->open(schemas::glrec());
            rec->append();
            rec->fieldByName(QStringLiteral("Glrec_account")).setValue(account);
            rec->fieldByName(QStringLiteral("Glrec_number")).setValue(number);
            rec->fieldByName(QStringLiteral("Glrec_statement_date")).setValue(statementDate);
            rec->fieldByName(QStringLiteral("Glrec_statement_balance"))
                .setValue(storedFromCents(statementBalance));
            rec->fieldByName(QStringLiteral("Glrec_lines")).setValue(int(ticked.size()));
            rec->fieldByName(QStringLiteral("Glrec_user")).setValue(d->poster.user);
            rec->fieldByName(QStringLiteral("Glrec_saved_at"))
                .setValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            rec->fieldByName(QStringLiteral("Glrec_workstation"))
                .setValue(d->poster.workstation.isEmpty() ? QSysInfo::machineHostName()
                                                          : d->poster.workstation);
            rec->post();
        }
        // A statement with no new lines is still saved, with a line count of 0, when its balance
        // equals what was cleared before.
        if (!ticked.isEmpty()) {
            auto rck = d->open(schemas::glrck());
            qsizetype i = 0;
            // Called for one row at a time until it returns false. The values carry no field
            // names, so their order must match the table's columns.
            rck->appendRows([&](QVariantList &row) {
                if (i == ticked.size())
                    return false;
                row = {ticked[i].entry, ticked[i].line, account, number};
                ++i;
                return true;
            });
        }
        d->database.commit();
        return number;
    } catch (...) {
        // The transaction may already have ended when commit itself throws, hence the test before
        // rolling back. The original error then goes on to the caller.
        if (d->database.inTransaction())
            d->database.rollback();
        throw;
    }
}

} // namespace ledger
