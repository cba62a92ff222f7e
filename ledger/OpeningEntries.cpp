/*
 * Posts journal entries that account for the amounts in glm.DB's slots which posted lines do not
 * explain, for one company or a whole installation. The differences come from Ledger::check, are
 * grouped by fiscal year and slot, and become one entry per group, provided the group sums to zero
 * and its accounts are in the chart. Checking and writing share one transaction, because an entry
 * worked out from a stale reading would be wrong. The entries go straight into the tables and not
 * through Ledger::post, since the slots must stay as they are.
 */
#include "OpeningEntries.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"

#include <QDateTime>
#include <QSet>
#include <QSysInfo>

#include <map>
#include <memory>
#include <utility>

namespace ledger {

namespace {

QString trText(const char *english)
{
    return platform::tr2("OpeningEntries", QString::fromLatin1(english));
}

// Tables find their connection through the database name, so what is opened here reads and writes
// inside the transaction held on db.
std::unique_ptr<platform::Table> openTable(platform::Database &db,
                                           const platform::TableSchema &schema)
{
    auto table = std::make_unique<platform::Table>(schema.fileName);
    table->setDatabaseName(db.databaseName());
    schemas::declare(*table, schema);
    table->open();
    return table;
}

QSet<qint32> chartAccounts(platform::Database &db)
{
    auto glm = openTable(db, schemas::glm());
    platform::Field &account = glm->fieldByName(QStringLiteral("Glm_account"));
    QSet<qint32> accounts;
    for (glm->first(); !glm->eof(); glm->next())
        accounts.insert(account.asInteger());
    return accounts;
}

using Slot = std::pair<int, int>; // fiscal year, slot

struct Opening
{
    Slot slot;
    QDate date;
    QList<Line> lines;
};

// Appends the entries' headers and lines, numbered from glpar.db's counter as the ledger
// numbers its own, without moving glm.DB: its slots already hold these amounts.
void writeEntries(platform::Database &db, const QList<Opening> &entries, const Poster &poster)
{
    qint32 first = 0;
    {
        auto par = openTable(db, schemas::glpar());
        par->first();
        par->edit();
        platform::Field &next = par->fieldByName(QStringLiteral("Glpar_next_entry"));
        // The counter holds the next free number, and 1 is the lowest one given. With the counter
        // at 41 and three entries, they become 41 to 43 and the counter moves to 44.
        first = qMax(1, next.asInteger());
        next.setValue(first + int(entries.size()));
        par->post();
    }
    const QString postedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QString workstation =
        poster.workstation.isEmpty() ? QSysInfo::machineHostName() : poster.workstation;
    const QString description = trText("Balances carried over from the earlier books");
    {
        auto jrn = openTable(db, schemas::gljrn());
        int i = 0;
        // Called once per row until it returns false. The values go in by position, so their order
        // must follow the fields of the schema.
        jrn->appendRows([&](QVariantList &row) {
            if (i == entries.size())
                return false;
            const Opening &e = entries[i];
            row = {first + i,
                   e.date,
                   e.slot.first,
                   e.slot.second,
                   QStringLiteral("GL"),
                   QStringLiteral("OPENING"),
                   description,
                   QVariant(),
                   poster.user,
                   postedAt,
                   workstation};
            ++i;
            return true;
        });
    }
    auto lin = openTable(db, schemas::gllin());
    int i = 0;
    int j = 0;
    lin->appendRows([&](QVariantList &row) {
        // Steps on to the next entry once the lines of this one are used up. The bound on i is
        // tested first, or entries[i] would be read past the end after the last line.
        while (i < entries.size() && j == entries[i].lines.size()) {
            ++i;
            j = 0;
        }
        if (i == entries.size())
            return false;
        const Opening &e = entries[i];
        const Line &l = e.lines[j];
        // Lines count from 1 within their entry, and first + i must give the same number as the
        // entry's header row above.
        row = {first + i,
               j + 1,
               l.account,
               e.slot.first,
               e.slot.second,
               e.date,
               storedFromCents(l.amount),
               l.text};
        ++j;
        return true;
    });
}

QString slotName(const Slot &slot)
{
    return slot.second == broughtForwardPeriod
               ? trText("year %1, the balance brought forward (period 14)").arg(slot.first)
               : trText("year %1, period %2").arg(slot.first).arg(slot.second);
}

} // namespace

Poster upgradePoster()
{
    // The workstation stays empty, so writeEntries puts in the machine's host name.
    return {QStringLiteral("upgrade"), {}};
}

OpeningReport explainBalances(const QString &companyFolder, const QString &company,
                              const Poster &poster)
{
    OpeningReport report;
    // Asking the ledger would make its tables: a folder that never had them has no books.
    if (!platform::Table::exists(companyFolder, schemas::glpar().fileName) ||
        !platform::Table::exists(companyFolder, schemas::glm().fileName)) {
        report.lines << trText("%1: no general ledger, nothing to explain.").arg(company);
        return report;
    }
    static int serial = 0;
    platform::Database db(QStringLiteral("OpeningEntriesDatabase"));
    // The serial gives each call a database name of its own, so that tables opened by name reach
    // this connection and not an earlier one.
    db.setDatabaseName(QStringLiteral("tessellan-opening-%1").arg(++serial));
    db.params() = {QStringLiteral("path=") + companyFolder};
    db.open();
    Ledger books(db, poster);
    // Tested before the transaction starts, so this return leaves nothing to roll back.
    if (!books.parameters().yearStart.isValid()) {
        report.lines << trText("%1: the ledger's fiscal year start is not set, so its balances "
                               "are not explained yet; run tessellan-setup --upgrade once it is.")
                            .arg(company);
        return report;
    }
    db.startTransaction();
    try {
        // Read under the transaction: nothing posts between the reading and the writing.
        const QList<SlotDifference> differences = books.check();
        const FiscalCalendar calendar = books.calendar();
        const QSet<qint32> chart = chartAccounts(db);
        std::map<Slot, Opening> openings;
        QStringList refused;
        for (const SlotDifference &d : differences) {
            // A refusal does not end the loop: the report names the other problems too. The
            // account's amount is left out of its group, so the same slot may also be reported as
            // out of balance.
            if (!chart.contains(d.account)) {
                refused << trText("%1: posted lines of %2 name account %3, which is not in the "
                                  "chart of accounts; nothing was posted for this company.")
                               .arg(company, slotName({d.year, d.slot}))
                               .arg(d.account);
                continue;
            }
            // The map makes a group at its first difference and keeps the groups sorted by year,
            // then slot. Entries are therefore numbered in that order, with slot 14 of one year
            // before slot 1 of the next.
            Opening &o = openings[{d.year, d.slot}];
            o.slot = {d.year, d.slot};
            // A slot holding 500.00 over lines that sum to 120.00 gets a line of 380.00, a debit;
            // a negative result is a credit.
            o.lines.append({d.account, d.held - d.lines, {}});
        }
        QList<Opening> entries;
        for (auto &[slot, opening] : openings) {
            Cents difference = 0;
            for (const Line &l : opening.lines)
                difference += l.amount;
            // An entry must balance by itself, so 500.00 against -480.00 is refused with a
            // difference of 20.00. Another slot of the same company cannot make up for it.
            if (difference != 0) {
                refused << trText("%1: the balances of %2 do not balance: their debits and "
                                  "credits differ by %3; nothing was posted for this company.")
                               .arg(company, slotName(slot),
                                    formatCents(difference < 0 ? -difference : difference));
                continue;
            }
            // The balance brought forward is dated the day before its year begins: for a year
            // starting 1 January 2024, 31 December 2023. Other slots take the last day of their
            // period.
            opening.date = slot.second == broughtForwardPeriod
                               ? calendar.startOfYear(slot.first).addDays(-1)
                               : calendar.periodEnd(slot.first, slot.second);
            entries.append(opening);
        }
        // One refusal holds back the sound groups of the company as well. With neither refusals
        // nor entries, the lines stay empty.
        if (!refused.isEmpty() || entries.isEmpty()) {
            db.rollback();
            report.lines << refused;
            report.refusals << refused;
            return report;
        }
        writeEntries(db, entries, poster);
        db.commit();
        report.entries = int(entries.size());
        report.lines << (entries.size() == 1
                             ? trText("%1: one opening entry explains the balances of its "
                                      "earlier books.")
                                   .arg(company)
                             : trText("%1: %2 opening entries explain the balances of its "
                                      "earlier books.")
                                   .arg(company)
                                   .arg(entries.size()));
    } catch (...) {
        // The failure may come from the commit itself, so the transaction is looked at before it
        // is rolled back. The exception then goes on to the caller.
        if (db.inTransaction())
            db.rollback();
        throw;
    }
    return report;
}

OpeningReport explainInstallationBalances(const QString &dataFolder, const Poster &poster)
{
    // The list is read in full and comp.db let go before the first company's books are opened.
    QList<std::pair<int, QString>> companies;
    {
        platform::Table comp;
        comp.setDatabaseName(dataFolder);
        schemas::declare(comp, schemas::comp());
        comp.setReadOnly(true);
        comp.open();
        for (comp.first(); !comp.eof(); comp.next())
            companies.append({comp.fieldByName(QStringLiteral("Comp_Code")).asInteger(),
                              comp.fieldByName(QStringLiteral("Comp_Name")).asString().trimmed()});
    }
    OpeningReport report;
    for (const auto &[code, name] : companies) {
        // No separator is added: "/books/" and code 12 give "/books/12", so dataFolder has to end
        // with its own.
        const QString folder = dataFolder + QString::number(code);
        // A company whose folder was never made, or that has no ledger, has no books to
        // explain; --check says so.
        if (platform::Table::tableFiles(folder).isEmpty() ||
            !platform::Table::exists(folder, schemas::glpar().fileName))
            continue;
        // Companies commit one by one. An exception here ends the loop, and the companies done
        // before it keep their entries.
        const OpeningReport one =
            explainBalances(folder, trText("Company %1 (%2)").arg(code).arg(name), poster);
        report.lines << one.lines;
        report.refusals << one.refusals;
        report.entries += one.entries;
    }
    return report;
}

} // namespace ledger
