/*
 * Builds posted entries and batch totals by joining header rows to their lines, and looks up
 * account names. Both joins walk the two tables side by side: the line cursor moves on through a
 * header's lines and is searched for again only when it does not stand on the wanted number.
 * Tables open read-only through openIfThere, whose null result the callers turn into an empty
 * answer.
 */
#include "Journals.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"

#include <algorithm>
#include <memory>

namespace ledger {

namespace {

// A read-only table of the company folder, or nothing when the folder has none yet (the
// ledger makes its tables at its first use).
std::unique_ptr<platform::Table> openIfThere(const QString &folder,
                                             const platform::TableSchema &schema)
{
    if (!platform::Table::exists(folder, schema.fileName))
        return nullptr;
    auto table = std::make_unique<platform::Table>();
    table->setDatabaseName(folder);
    schemas::declare(*table, schema);
    table->setReadOnly(true);
    table->open();
    return table;
}

platform::Field &field(platform::Table &table, const char *name)
{
    return table.fieldByName(QString::fromLatin1(name));
}

} // namespace

Cents debitsOf(const QList<Line> &lines)
{
    // Debits are positive and credits negative: lines of 500, -300 and -200 give 500 here and 500
    // from creditsOf.
    Cents sum = 0;
    for (const Line &l : lines)
        if (l.amount > 0)
            sum += l.amount;
    return sum;
}

Cents creditsOf(const QList<Line> &lines)
{
    Cents sum = 0;
    for (const Line &l : lines)
        if (l.amount < 0)
            sum -= l.amount;
    return sum;
}

QList<JournalEntry> postedEntries(const QString &companyFolder, const QString &journal, QDate from,
                                  QDate to)
{
    QList<JournalEntry> entries;
    auto jrn = openIfThere(companyFolder, schemas::gljrn());
    auto lin = openIfThere(companyFolder, schemas::gllin());
    if (!jrn || !lin)
        return entries;
    // Headers and lines both come in entry order: one walk of each.
    lin->first();
    // This reference follows the line cursor, so each later read gives the entry number of the
    // line then reached.
    platform::Field &lineEntry = field(*lin, "Gllin_entry");
    for (jrn->first(); !jrn->eof(); jrn->next()) {
        const QDate date = field(*jrn, "Gljrn_date").asDate();
        const QString journalOf = field(*jrn, "Gljrn_journal").asString();
        // Both dates are included, and an empty journal name lets every journal through. A skipped
        // header leaves its lines unread, so the line cursor falls behind.
        if (date < from || date > to || (!journal.isEmpty() && journalOf != journal))
            continue;
        JournalEntry e;
        e.number = field(*jrn, "Gljrn_entry").asInteger();
        e.date = date;
        e.year = field(*jrn, "Gljrn_year").asInteger();
        e.period = field(*jrn, "Gljrn_period").asInteger();
        e.journal = journalOf;
        e.reference = field(*jrn, "Gljrn_reference").asString();
        e.description = field(*jrn, "Gljrn_description").asString();
        e.reverses = field(*jrn, "Gljrn_reverses").asInteger();
        e.user = field(*jrn, "Gljrn_user").asString();
        // If entries 5 and 7 are wanted but 6 is not, the cursor stands on 6 after the lines of 5,
        // and the search moves it to 7. For neighbouring entries no search is needed.
        bool on = !lin->eof() && lineEntry.asInteger() == e.number;
        if (!on)
            on = lin->findNearest({e.number});
        // The number is tested again after a search, which may stop on another entry. An entry
        // without lines is still added to the result.
        for (; on && !lin->eof() && lineEntry.asInteger() == e.number; lin->next())
            e.lines.append({field(*lin, "Gllin_account").asInteger(),
                            centsFromStored(field(*lin, "Gllin_amount").asFloat()),
                            field(*lin, "Gllin_text").asString()});
        entries.append(e);
    }
    // A stable sort keeps the entries of one journal in the order they were read. A journal
    // missing from the list ranks -1 and comes first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) {
                         const auto rank = [](const QString &j) { return journals().indexOf(j); };
                         return rank(a.journal) < rank(b.journal);
                     });
    return entries;
}

bool hasPostedEntries(const QString &companyFolder)
{
    auto jrn = openIfThere(companyFolder, schemas::gljrn());
    // A missing table counts as no entries; the null test must come first.
    return jrn && !jrn->isEmpty();
}

QList<BatchSummary> batchSummaries(const QString &companyFolder)
{
    QList<BatchSummary> batches;
    auto bat = openIfThere(companyFolder, schemas::glbat());
    auto bln = openIfThere(companyFolder, schemas::glbln());
    if (!bat || !bln)
        return batches;
    bln->first();
    platform::Field &lineBatch = field(*bln, "Glbln_batch");
    for (bat->first(); !bat->eof(); bat->next()) {
        BatchSummary b;
        b.number = field(*bat, "Glbat_batch").asInteger();
        b.journal = field(*bat, "Glbat_journal").asString();
        b.description = field(*bat, "Glbat_description").asString();
        b.user = field(*bat, "Glbat_user").asString();
        bool on = !bln->eof() && lineBatch.asInteger() == b.number;
        if (!on)
            on = bln->findNearest({b.number});
        // Entries are counted by changes of number, so lines numbered 1, 1, 2, 2, 2 make two
        // entries. This needs an entry's lines to stand together and its number not to be 0, the
        // starting value.
        int lastEntry = 0;
        for (; on && !bln->eof() && lineBatch.asInteger() == b.number; bln->next()) {
            const int entry = field(*bln, "Glbln_entry").asInteger();
            if (entry != lastEntry) {
                ++b.entries;
                lastEntry = entry;
            }
            // An amount of -250 adds 250 to the credits; zero changes neither total.
            const Cents amount = centsFromStored(field(*bln, "Glbln_amount").asFloat());
            (amount > 0 ? b.debits : b.credits) += amount > 0 ? amount : -amount;
        }
        batches.append(b);
    }
    return batches;
}

QHash<qint32, QString> accountNames(const QString &companyFolder, const QList<qint32> &accounts)
{
    QHash<qint32, QString> names;
    auto glm = openIfThere(companyFolder, schemas::glm());
    if (!glm)
        return names;
    // An account that is not in the chart gets no name in the result, and a repeated one is not
    // looked up again once its name is there.
    for (qint32 account : accounts)
        if (!names.contains(account) && glm->findKey({account}))
            names.insert(account, field(*glm, "Glm_Description").asString());
    return names;
}

} // namespace ledger
