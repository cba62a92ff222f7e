/*
 * Keeps a company's general ledger in a folder of tables: entries go into a journal and a line
 * table, and the same amounts are added to 14 slots held on the account's chart record. Posting
 * runs validate, then write, inside one transaction; batches are drafts that take the same path
 * when posted. Month end and year end move the open period and the fiscal year that validate tests
 * dates against. Trial balances come from the slots, account ledgers from slots and lines
 * together, and check compares the two. Amounts are added up in cents, debits positive and credits
 * negative, and converted where they enter or leave a table.
 */
#include "Ledger.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSysInfo>

#include <array>
#include <map>

namespace ledger {

namespace {

// The English text is itself what the translation is looked up by, under the context "Ledger", so
// rewording a message here also changes its lookup.
QString trText(const char *english)
{
    return platform::tr2("Ledger", QString::fromLatin1(english));
}

QString dateText(QDate date)
{
    return date.toString(Qt::ISODate);
}

using Slots = std::array<Cents, 14>;

// Slots count from 1 in field names and from 0 in the Slots array: slotField("Glm_current", 3)
// gives "Glm_current3", which readSlots puts at index 2.
QString slotField(const char *group, int slot)
{
    return QString::fromLatin1(group) + QString::number(slot);
}

// The field objects of one table, looked up once rather than at every row.
struct Fields
{
    // Keeps a reference to the table, and the cache holds pointers to its fields, so a Fields must
    // not be used after its table is gone.
    explicit Fields(platform::Table &table) : table(table) {}
    platform::Field &operator[](const char *name)
    {
        const QString key = QString::fromLatin1(name);
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.insert(key, &table.fieldByName(key));
        return **it;
    }
    platform::Table &table;
    QHash<QString, platform::Field *> cache;
};

// Reads the 14 fields of one group from the record the table stands on; the caller positions the
// table first.
Slots readSlots(platform::Table &glm, const char *group)
{
    Slots s{};
    for (int i = 0; i < 14; ++i)
        s[i] = centsFromStored(glm.fieldByName(slotField(group, i + 1)).asFloat());
    return s;
}

} // namespace

// validate accepts these codes spelled exactly so, and its message writes the list out: a code
// added here has to be added to that text too.
const QStringList &journals()
{
    static const QStringList list{QStringLiteral("GL"), QStringLiteral("AR"), QStringLiteral("AP"),
                                  QStringLiteral("TB"), QStringLiteral("PA")};
    return list;
}

// Zero means the entry balances. Lines of 10000, -6000 and -4000 cents sum to 0; with -3000 as the
// last line the result is 1000, an excess of debits.
Cents imbalance(const Entry &entry)
{
    Cents sum = 0;
    for (const Line &l : entry.lines)
        sum += l.amount;
    return sum;
}

// Just the first letter decides, after trimming and in either case. A blank type gives a null
// character, which matches none of the letters, and so counts as balance sheet.
bool isBalanceSheetType(const QString &glmType)
{
    const QString type = glmType.trimmed();
    const QChar c = type.isEmpty() ? QChar() : type.at(0).toUpper();
    // Revenue / Revenu, Expense, Dépense: the income statement; all else the balance sheet.
    return !(c == u'R' || c == u'E' || c == u'D');
}

struct Ledger::Impl
{
    Poster poster;
    // Set when the ledger opened the database itself, and null when the caller lent one; the other
    // methods go through db, which is valid in both cases.
    std::unique_ptr<platform::Database> own;
    platform::Database *db = nullptr;

    std::unique_ptr<platform::Table> open(const platform::TableSchema &schema)
    {
        // The table finds its database by name, and its schema is declared before it is opened.
        // The caller owns the result, and many callers put it in a block of its own so that it is
        // gone before the next step opens tables.
        auto table = std::make_unique<platform::Table>(schema.fileName);
        table->setDatabaseName(db->databaseName());
        schemas::declare(*table, schema);
        table->open();
        return table;
    }

    // Runs `work` in one transaction of the folder: all of it is written or none. Inside a
    // transaction of the caller's, the caller commits or rolls back.
    template <typename Work> auto inTransaction(Work work)
    {
        // Reached when the caller lent a database with a transaction already running. An exception
        // then passes straight through, and the caller has to roll back.
        if (db->inTransaction())
            return work();
        platform::Database &database = *db;
        database.startTransaction();
        try {
            // A void result cannot be kept in a variable, so work that returns nothing needs its
            // own branch; otherwise the result is held until the commit has succeeded.
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                database.commit();
            } else {
                auto result = work();
                database.commit();
                return result;
            }
        } catch (...) {
            // The commit itself may be what threw, so the transaction is checked for before it is
            // rolled back. The exception goes on to the caller either way.
            if (database.inTransaction())
                database.rollback();
            throw;
        }
    }

    Parameters readParameters()
    {
        auto t = open(schemas::glpar());
        Parameters p;
        // Without a record the defaults of Parameters are returned, and calendar() then refuses if
        // the year start is not a valid date.
        if (!t->isEmpty()) {
            t->first();
            p.yearStart = t->fieldByName(QStringLiteral("Glpar_year_start")).asDate();
            p.retainedEarnings =
                t->fieldByName(QStringLiteral("Glpar_retained_earnings")).asInteger();
            p.tax1Collected = t->fieldByName(QStringLiteral("Glpar_tax1_collected")).asInteger();
            p.tax2Collected = t->fieldByName(QStringLiteral("Glpar_tax2_collected")).asInteger();
            p.tax1Input = t->fieldByName(QStringLiteral("Glpar_tax1_input")).asInteger();
            p.tax2Input = t->fieldByName(QStringLiteral("Glpar_tax2_input")).asInteger();
            p.tax1Rate = t->fieldByName(QStringLiteral("Glpar_tax1_rate")).asInteger();
            p.tax2Rate = t->fieldByName(QStringLiteral("Glpar_tax2_rate")).asInteger();
        }
        return p;
    }

    // Entries may go into glPeriod and later periods of the open year. allClosed is needed because
    // glPeriod stays on the last period once that one is closed too.
    struct Control
    {
        int periods = 12;
        int glPeriod = 1;
        bool allClosed = false;
    };

    Control readControl()
    {
        auto t = open(schemas::ctrl());
        Control c;
        if (!t->isEmpty()) {
            t->first();
            const int periods = t->fieldByName(QStringLiteral("Ctrl_periods")).asInteger();
            // Anything other than 13 is read as 12, and the open period is then clamped to that
            // count: with 12 periods a stored 0 becomes 1 and a stored 13 becomes 12.
            c.periods = periods == 13 ? 13 : 12;
            c.glPeriod =
                qBound(1, t->fieldByName(QStringLiteral("Ctrl_gl_period")).asInteger(), c.periods);
            c.allClosed = t->fieldByName(QStringLiteral("Ctrl_eom_gl")).asBoolean();
        }
        return c;
    }

    void writeControl(int glPeriod, bool allClosed)
    {
        auto t = open(schemas::ctrl());
        if (t->isEmpty()) {
            t->append();
            // The number of periods is written when the record is first made; later calls leave
            // the stored value as it is.
            t->fieldByName(QStringLiteral("Ctrl_periods")).setValue(12);
        } else {
            t->first();
            t->edit();
        }
        t->fieldByName(QStringLiteral("Ctrl_gl_period")).setValue(glPeriod);
        t->fieldByName(QStringLiteral("Ctrl_eom_gl")).setValue(allClosed);
        t->post();
    }

    FiscalCalendar calendar()
    {
        const Parameters p = readParameters();
        if (!p.yearStart.isValid())
            throw LedgerError(trText("The fiscal year start of the ledger is not set."));
        return FiscalCalendar(p.yearStart, readControl().periods);
    }

    // Takes the next numbers of a counter of glpar.db under its record lock.
    qint32 takeNumbers(const char *counter, int count)
    {
        auto t = open(schemas::glpar());
        if (t->isEmpty())
            throw LedgerError(trText("The fiscal year start of the ledger is not set."));
        t->first();
        t->edit();
        platform::Field &f = t->fieldByName(QString::fromLatin1(counter));
        // Returns the first number of the block and leaves the counter just past it: at 41, a call
        // for 3 hands out 41, 42 and 43 and stores 44. A counter below 1 starts at 1.
        const qint32 first = qMax(1, f.asInteger());
        f.setValue(first + count);
        t->post();
        return first;
    }

    // The chart: each account's type, read once per operation.
    QHash<qint32, bool> chart()
    {
        // The value is true for a balance-sheet account. A missing account also reads as false
        // through value(), so whether an account exists has to be asked with contains().
        auto glm = open(schemas::glm());
        QHash<qint32, bool> accounts;
        platform::Field &account = glm->fieldByName(QStringLiteral("Glm_account"));
        platform::Field &type = glm->fieldByName(QStringLiteral("Glm_type"));
        for (glm->first(); !glm->eof(); glm->next())
            accounts.insert(account.asInteger(), isBalanceSheetType(type.asString()));
        return accounts;
    }

    // The fiscal year and slot an entry is posted to. The list of these runs parallel to the list
    // of entries, by index.
    struct Placed
    {
        int year = 0;
        int period = 0;
    };

    // Refuses what cannot be posted; where each entry goes when it can.
    QList<Placed> validate(const QList<Entry> &entries, bool opening = false)
    {
        const FiscalCalendar cal = calendar();
        const Control control = readControl();
        // One fiscal year is open at a time, the one that begins at the stored year start; yearEnd
        // moves that date on.
        const int year = cal.yearOf(cal.yearStart());
        const QHash<qint32, bool> accounts = chart();
        QList<Placed> placed;
        for (const Entry &e : entries) {
            // Entries have no number before they are written, so messages name them by reference,
            // or by date when there is none.
            const QString name = e.reference.isEmpty() ? dateText(e.date) : e.reference;
            if (e.lines.size() < 2)
                throw LedgerError(trText("Entry %1 has fewer than two lines.").arg(name));
            if (!journals().contains(e.journal))
                throw LedgerError(
                    trText("Entry %1 names journal %2, which is none of GL, AR, AP, TB, PA.")
                        .arg(name, e.journal));
            for (const Line &l : e.lines) {
                if (!accounts.contains(l.account))
                    throw LedgerError(
                        trText("Entry %1: account %2 is not in the chart of accounts.")
                            .arg(name)
                            .arg(l.account));
                // Revenue and expense start a year at zero because yearEnd closes them into
                // retained earnings, so an opening amount on one has no place.
                if (opening && !accounts.value(l.account))
                    throw LedgerError(trText("Account %1 is a revenue or expense account: it "
                                             "has no opening balance.")
                                          .arg(l.account));
            }
            const Cents difference = imbalance(e);
            if (difference != 0)
                throw LedgerError(
                    trText("The debits and credits of entry %1 differ by %2.")
                        .arg(name, formatCents(difference < 0 ? -difference : difference)));
            // An opening entry goes to the brought-forward slot whatever its date, so the date and
            // closed-period tests below are passed over.
            if (opening) {
                placed.append({year, broughtForwardPeriod});
                continue;
            }
            if (!e.date.isValid())
                throw LedgerError(trText("Entry %1 has no date.").arg(name));
            const int y = cal.yearOf(e.date);
            const int p = cal.periodOf(e.date);
            if (y > year)
                throw LedgerError(
                    trText("Entry %1 is dated %2, in a fiscal year that is not open yet.")
                        .arg(name, dateText(e.date)));
            if (y < year)
                throw LedgerError(
                    trText("Entry %1 is dated %2, in fiscal year %3, which is closed.")
                        .arg(name, dateText(e.date))
                        .arg(y));
            // With glPeriod at 4, a date in period 3 is refused while periods 4 and 7 are
            // accepted. After the last month end, allClosed shuts that last period as well, which
            // leaves none open.
            if (p < control.glPeriod || (control.allClosed && p == control.glPeriod))
                throw LedgerError(trText("Entry %1 is dated %2, in period %3, which is closed.")
                                      .arg(name, dateText(e.date))
                                      .arg(p));
            placed.append({y, p});
        }
        return placed;
    }

    // Writes validated entries: their header and lines, and the same amounts into glm.DB's
    // slots. Inside the caller's transaction.
    QList<qint32> write(const QList<Entry> &entries, const QList<Placed> &placed)
    {
        // One block of numbers covers the whole list, so entry i is numbered first + i in the
        // header rows and the line rows alike. If the transaction is rolled back, the counter goes
        // back with it.
        const qint32 first = takeNumbers("Glpar_next_entry", int(entries.size()));
        const QString postedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        const QString workstation =
            poster.workstation.isEmpty() ? QSysInfo::machineHostName() : poster.workstation;
        QList<qint32> numbers;
        {
            auto jrn = open(schemas::gljrn());
            int i = 0;
            // The callback fills one row per call and ends the run by returning false. Values are
            // given by position, so their order has to follow the columns of the table's schema.
            jrn->appendRows([&](QVariantList &row) {
                if (i == entries.size())
                    return false;
                const Entry &e = entries[i];
                row = {first + i,      e.date.isValid() ? e.date : QDate(),
                       placed[i].year, placed[i].period,
                       e.journal,      e.reference,
                       e.description,  e.reverses ? QVariant(e.reverses) : QVariant(),
                       poster.user,    postedAt,
                       workstation};
                numbers.append(first + i);
                ++i;
                return true;
            });
        }
        // Changes are gathered per account first, so an account's record is edited once however
        // many lines touch it. A new element starts with zeros in its slots.
        std::map<qint32, Slots> moved;
        {
            auto lin = open(schemas::gllin());
            int i = 0;
            int j = 0;
            lin->appendRows([&](QVariantList &row) {
                // j reaching the line count moves on to the next entry and starts its lines again
                // at 1; the end test has to come after this step.
                while (i < entries.size() && j == entries[i].lines.size()) {
                    ++i;
                    j = 0;
                }
                if (i == entries.size())
                    return false;
                const Line &l = entries[i].lines[j];
                row = {first + i,
                       j + 1,
                       l.account,
                       placed[i].year,
                       placed[i].period,
                       entries[i].date,
                       storedFromCents(l.amount),
                       l.text};
                // Lines of 5000 and -2000 cents on one account in period 3 leave 3000 at index 2,
                // which is added to Glm_current3 below.
                moved[l.account][placed[i].period - 1] += l.amount;
                ++j;
                return true;
            });
        }
        auto glm = open(schemas::glm());
        for (const auto &[account, delta] : moved) {
            // The year end calls write without validate, so the account is checked again here;
            // throwing undoes the rows already appended, as they belong to the same transaction.
            if (!glm->findKey({account}))
                throw LedgerError(
                    trText("Account %1 is not in the chart of accounts.").arg(account));
            glm->edit();
            for (int s = 0; s < 14; ++s) {
                if (delta[s] == 0)
                    continue;
                platform::Field &f = glm->fieldByName(slotField("Glm_current", s + 1));
                // The stored value is turned into cents before adding, so repeated postings do not
                // pile up floating-point error in the slot.
                f.setValue(storedFromCents(centsFromStored(f.asFloat()) + delta[s]));
            }
            glm->post();
        }
        return numbers;
    }

    QList<qint32> postEntries(const QList<Entry> &entries, bool opening = false)
    {
        // Checked inside the transaction: another workstation may close a period meanwhile.
        return inTransaction([&] { return write(entries, validate(entries, opening)); });
    }

    QList<qint32> batchNumbers()
    {
        auto t = open(schemas::glbat());
        QList<qint32> numbers;
        platform::Field &n = t->fieldByName(QStringLiteral("Glbat_batch"));
        for (t->first(); !t->eof(); t->next())
            numbers.append(n.asInteger());
        return numbers;
    }

    void removeBatch(qint32 number)
    {
        auto bat = open(schemas::glbat());
        // A number with no batch is no error: saveBatch calls this for a new number as well,
        // before anything exists under it.
        if (bat->findKey({number}))
            bat->deleteRecord();
        auto bln = open(schemas::glbln());
        platform::Field &b = bln->fieldByName(QStringLiteral("Glbln_batch"));
        // The search is made afresh after each deletion, since the record found is gone. It stops
        // when nothing is left at or after the key, or when the nearest line belongs to a later
        // batch.
        while (bln->findNearest({number}) && b.asInteger() == number)
            bln->deleteRecord();
    }
};

namespace {

// Company folders made before the ledger lack its tables: it makes them at first use.
void makeTables(const QString &companyFolder)
{
    for (const platform::TableSchema &schema : schemas::ledgerSchemas()) {
        // Tables that exist are left untouched, so this can run each time a ledger is constructed.
        if (platform::Table::exists(companyFolder, schema.fileName))
            continue;
        try {
            platform::Table::createTable(companyFolder, schema);
        } catch (const platform::EngineError &) {
            // Another workstation made it meanwhile.
            if (!platform::Table::exists(companyFolder, schema.fileName))
                throw;
        }
    }
}

} // namespace

Ledger::Ledger(const QString &companyFolder, Poster poster) : d(std::make_unique<Impl>())
{
    static int serial = 0;
    d->own = std::make_unique<platform::Database>(QStringLiteral("LedgerDatabase"));
    d->db = d->own.get();
    // Tables look their database up by name, so ledgers open together on different folders need
    // different names; the serial number keeps them apart.
    d->db->setDatabaseName(QStringLiteral("tessellan-ledger-%1").arg(++serial));
    d->db->params() = {QStringLiteral("path=") + companyFolder};
    d->db->open();
    makeTables(companyFolder);
    d->poster = std::move(poster);
}

// The database remains the caller's and has to outlive the ledger. Sharing it lets the caller put
// ledger postings and its own writes into one transaction.
Ledger::Ledger(platform::Database &database, Poster poster) : d(std::make_unique<Impl>())
{
    d->db = &database;
    if (!database.connected())
        database.open();
    makeTables(database.folder());
    d->poster = std::move(poster);
}

// Defined here rather than in the class because destroying the unique_ptr needs the complete Impl.
Ledger::~Ledger() = default;

Parameters Ledger::parameters()
{
    return d->readParameters();
}

void Ledger::setParameters(const Parameters &p)
{
    d->inTransaction([&] {
        auto t = d->open(schemas::glpar());
        if (t->isEmpty()) {
            t->append();
            // The counters are set when the record is created and not on later saves, so changing
            // the parameters does not restart the numbering of entries or batches.
            t->fieldByName(QStringLiteral("Glpar_id")).setValue(1);
            t->fieldByName(QStringLiteral("Glpar_next_entry")).setValue(1);
            t->fieldByName(QStringLiteral("Glpar_next_batch")).setValue(1);
        } else {
            t->first();
            t->edit();
        }
        t->fieldByName(QStringLiteral("Glpar_year_start")).setValue(p.yearStart);
        t->fieldByName(QStringLiteral("Glpar_retained_earnings")).setValue(p.retainedEarnings);
        t->fieldByName(QStringLiteral("Glpar_tax1_collected")).setValue(p.tax1Collected);
        t->fieldByName(QStringLiteral("Glpar_tax2_collected")).setValue(p.tax2Collected);
        t->fieldByName(QStringLiteral("Glpar_tax1_input")).setValue(p.tax1Input);
        t->fieldByName(QStringLiteral("Glpar_tax2_input")).setValue(p.tax2Input);
        t->fieldByName(QStringLiteral("Glpar_tax1_rate")).setValue(p.tax1Rate);
        t->fieldByName(QStringLiteral("Glpar_tax2_rate")).setValue(p.tax2Rate);
        t->post();
    });
}

FiscalCalendar Ledger::calendar()
{
    return d->calendar();
}

// Stays on the last period after that one is closed, so this number alone does not tell whether
// postings are still accepted.
int Ledger::currentPeriod()
{
    return d->readControl().glPeriod;
}

int Ledger::currentYear()
{
    const FiscalCalendar cal = d->calendar();
    return cal.yearOf(cal.yearStart());
}

QList<qint32> Ledger::post(const QList<Entry> &entries)
{
    return d->postEntries(entries);
}

qint32 Ledger::postOpeningBalances(const QList<Line> &lines, const QString &description)
{
    {
        auto jrn = d->open(schemas::gljrn());
        // One posted entry of any kind is enough to refuse, so opening balances have to come
        // before other postings.
        if (!jrn->isEmpty())
            throw LedgerError(trText("Opening balances go into a ledger where nothing is posted."));
    }
    Entry e;
    // The day before the year starts would fail the date tests of an ordinary posting; the opening
    // flag passed below skips them and sends the amounts to the brought-forward slot.
    e.date = d->calendar().yearStart().addDays(-1);
    e.journal = QStringLiteral("GL");
    e.reference = QStringLiteral("OPENING");
    e.description = description;
    e.lines = lines;
    return d->postEntries({e}, true).constFirst();
}

qint32 Ledger::reverse(qint32 entry, QDate date, const QString &description)
{
    Entry e;
    {
        auto jrn = d->open(schemas::gljrn());
        if (!jrn->findKey({entry}))
            throw LedgerError(trText("Entry %1 was never posted.").arg(entry));
        // Journal and reference are read before the index is switched, because the next search
        // moves the table off this record.
        e.journal = jrn->fieldByName(QStringLiteral("Gljrn_journal")).asString();
        e.reference = jrn->fieldByName(QStringLiteral("Gljrn_reference")).asString();
        // Searching by this index asks whether some posted entry already names this one as the
        // entry it reverses, which keeps an entry from being reversed twice.
        jrn->setIndexName(QStringLiteral("Gljrn_reverses"));
        if (jrn->findKey({entry}))
            throw LedgerError(
                trText("Entry %1 is already reversed by entry %2.")
                    .arg(entry)
                    .arg(jrn->fieldByName(QStringLiteral("Gljrn_entry")).asInteger()));
    }
    {
        auto lin = d->open(schemas::gllin());
        Fields f(*lin);
        // The original's lines are copied with their signs turned, so its accounts return to where
        // they were: a debit of 5000 cents comes back as -5000.
        for (bool on = lin->findNearest({entry});
             on && !lin->eof() && f["Gllin_entry"].asInteger() == entry; lin->next())
            e.lines.append({f["Gllin_account"].asInteger(),
                            -centsFromStored(f["Gllin_amount"].asFloat()),
                            f["Gllin_text"].asString()});
    }
    e.date = date;
    e.reverses = entry;
    e.description = description.isEmpty() ? trText("Reversal of entry %1").arg(entry) : description;
    // Goes through the ordinary checks, so the reversal's date must fall in an open period even
    // when the original's period is closed.
    return post(e);
}

// A batch number of 0 means a new batch; another number replaces that batch and keeps its number.
// Nothing is validated here, so an unbalanced draft can be saved and is refused when it is posted.
qint32 Ledger::saveBatch(const Batch &batch)
{
    return d->inTransaction([&] {
        // Read again inside the transaction: a batch another workstation posted or deleted
        // meanwhile must not come back to be posted a second time.
        if (batch.number && !d->open(schemas::glbat())->findKey({batch.number}))
            throw LedgerError(trText("Batch %1 was posted or deleted meanwhile; nothing was saved.")
                                  .arg(batch.number));
        const qint32 number = batch.number ? batch.number : d->takeNumbers("Glpar_next_batch", 1);
        // The old header and lines go first; otherwise a batch saved with fewer lines would keep
        // leftovers of the earlier version.
        d->removeBatch(number);
        auto bat = d->open(schemas::glbat());
        bat->append();
        bat->fieldByName(QStringLiteral("Glbat_batch")).setValue(number);
        bat->fieldByName(QStringLiteral("Glbat_journal")).setValue(batch.journal);
        bat->fieldByName(QStringLiteral("Glbat_description")).setValue(batch.description);
        bat->fieldByName(QStringLiteral("Glbat_user")).setValue(d->poster.user);
        bat->fieldByName(QStringLiteral("Glbat_saved_at"))
            .setValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        bat->post();
        auto bln = d->open(schemas::glbln());
        int i = 0;
        int j = 0;
        bln->appendRows([&](QVariantList &row) {
            while (i < batch.entries.size() && j == batch.entries[i].lines.size()) {
                ++i;
                j = 0;
            }
            if (i == batch.entries.size())
                return false;
            const Entry &e = batch.entries[i];
            const Line &l = e.lines[j];
            // The entry's date, reference and description are repeated on each of its lines, as a
            // batch has no separate entry table. An entry without lines therefore leaves no row.
            row = {number,
                   i + 1,
                   j + 1,
                   e.date,
                   e.reference,
                   e.description,
                   e.reverses ? QVariant(e.reverses) : QVariant(),
                   l.account,
                   storedFromCents(l.amount),
                   l.text};
            ++j;
            return true;
        });
        return number;
    });
}

Batch Ledger::loadBatch(qint32 number)
{
    Batch batch;
    {
        auto bat = d->open(schemas::glbat());
        if (!bat->findKey({number}))
            throw LedgerError(trText("Batch %1 does not exist.").arg(number));
        batch.number = number;
        batch.journal = bat->fieldByName(QStringLiteral("Glbat_journal")).asString();
        batch.description = bat->fieldByName(QStringLiteral("Glbat_description")).asString();
    }
    auto bln = d->open(schemas::glbln());
    Fields f(*bln);
    int current = 0;
    for (bool on = bln->findNearest({number});
         on && !bln->eof() && f["Glbln_batch"].asInteger() == number; bln->next()) {
        const int entry = f["Glbln_entry"].asInteger();
        // Lines arrive in entry order, and a change of entry number starts a new Entry. Saved
        // numbers begin at 1, so the first line differs from the initial 0 and the list is not
        // empty when a line is added below.
        if (entry != current) {
            current = entry;
            Entry e;
            e.date = f["Glbln_date"].asDate();
            // The journal is stored once for the batch, so its entries take it from there.
            e.journal = batch.journal;
            e.reference = f["Glbln_reference"].asString();
            e.description = f["Glbln_description"].asString();
            e.reverses = f["Glbln_reverses"].asInteger();
            batch.entries.append(e);
        }
        batch.entries.last().lines.append({f["Glbln_account"].asInteger(),
                                           centsFromStored(f["Glbln_amount"].asFloat()),
                                           f["Glbln_text"].asString()});
    }
    return batch;
}

QList<qint32> Ledger::unpostedBatches()
{
    return d->batchNumbers();
}

void Ledger::deleteBatch(qint32 number)
{
    d->inTransaction([&] { d->removeBatch(number); });
}

QList<qint32> Ledger::postBatch(qint32 number)
{
    // Loading, checking, writing and removing share one transaction: a refused entry leaves the
    // batch as it was, and a batch that was posted cannot remain to be posted again.
    return d->inTransaction([&] {
        const Batch batch = loadBatch(number);
        QList<qint32> numbers = d->write(batch.entries, d->validate(batch.entries));
        d->removeBatch(number);
        return numbers;
    });
}

TrialBalance Ledger::trialBalance(int period)
{
    TrialBalance tb;
    tb.period = period;
    auto glm = d->open(schemas::glm());
    Fields f(*glm);
    for (glm->first(); !glm->eof(); glm->next()) {
        // Slot 14 counts whatever the period asked for, then the periods up to it are added:
        // period 3 takes slots 14, 1, 2 and 3. The limit of 13 keeps slot 14 from being counted
        // twice.
        Cents balance = centsFromStored(glm->fieldByName(slotField("Glm_current", 14)).asFloat());
        for (int s = 1; s <= qMin(period, 13); ++s)
            balance += centsFromStored(glm->fieldByName(slotField("Glm_current", s)).asFloat());
        if (balance == 0)
            continue;
        // A row keeps its sign, while the two totals are both positive: balances of 7000 and -7000
        // cents give 7000 in debits and 7000 in credits.
        tb.rows.append({f["Glm_account"].asInteger(), f["Glm_Description"].asString(), balance});
        (balance > 0 ? tb.debits : tb.credits) += balance > 0 ? balance : -balance;
    }
    return tb;
}

AccountLedger Ledger::accountLedger(qint32 account, int fromPeriod, int toPeriod)
{
    AccountLedger result;
    result.account = account;
    const int year = currentYear();
    {
        auto glm = d->open(schemas::glm());
        if (!glm->findKey({account}))
            throw LedgerError(trText("Account %1 is not in the chart of accounts.").arg(account));
        const Slots current = readSlots(*glm, "Glm_current");
        // The opening is the brought-forward slot plus the periods before the first one shown:
        // from period 4, that slot and slots 1 to 3. It comes from the slots, the movements below
        // from the lines.
        result.opening = current[broughtForwardPeriod - 1];
        for (int s = 1; s < fromPeriod; ++s)
            result.opening += current[s - 1];
    }
    auto lin = d->open(schemas::gllin());
    lin->setIndexName(QStringLiteral("Gllin_by_account"));
    Fields f(*lin);
    auto jrn = d->open(schemas::gljrn());
    QHash<qint32, QString> descriptions;
    Cents running = result.opening;
    // The index orders lines by account, year and period, so the search lands on the first line
    // wanted and the loop can stop at the first one outside the range.
    for (bool on = lin->findNearest({account, year, fromPeriod}); on && !lin->eof(); lin->next()) {
        if (f["Gllin_account"].asInteger() != account || f["Gllin_year"].asInteger() != year)
            break;
        const int period = f["Gllin_period"].asInteger();
        if (period > toPeriod)
            break;
        LedgerLine l;
        l.entry = f["Gllin_entry"].asInteger();
        l.line = f["Gllin_line"].asInteger();
        l.date = f["Gllin_date"].asDate();
        l.period = period;
        l.amount = centsFromStored(f["Gllin_amount"].asFloat());
        l.text = f["Gllin_text"].asString();
        // Lines of one entry often share an account, so its description is looked up once per
        // entry; an entry not found in the journal gives an empty text.
        auto description = descriptions.find(l.entry);
        if (description == descriptions.end())
            description = descriptions.insert(
                l.entry, jrn->findKey({l.entry})
                             ? jrn->fieldByName(QStringLiteral("Gljrn_description")).asString()
                             : QString());
        l.entryDescription = *description;
        running += l.amount;
        l.running = running;
        result.lines.append(l);
    }
    result.closing = running;
    return result;
}

void Ledger::monthEnd()
{
    d->inTransaction([&] {
        const Impl::Control control = d->readControl();
        if (control.allClosed)
            throw LedgerError(
                trText("Every period of the year is closed: the year end comes next."));
        const FiscalCalendar cal = d->calendar();
        const int year = cal.yearOf(cal.yearStart());
        for (qint32 number : d->batchNumbers())
            for (const Entry &e : loadBatch(number).entries)
                if (cal.yearOf(e.date) == year && cal.periodOf(e.date) <= control.glPeriod)
                    throw LedgerError(
                        trText("Batch %1 holds entries of period %2 that are not posted yet.")
                            .arg(number)
                            .arg(control.glPeriod));
        // With 12 periods, closing 11 opens 12; closing 12 leaves the number at 12 and sets the
        // flag, which tells a closed last period from an open one.
        if (control.glPeriod < control.periods)
            d->writeControl(control.glPeriod + 1, false);
        else
            d->writeControl(control.glPeriod, true);
    });
}

void Ledger::yearEnd()
{
    d->inTransaction([&] {
        const QList<qint32> batches = d->batchNumbers();
        // A batch of any date blocks the year end, unlike the month end, which looks at the dates
        // inside.
        if (!batches.isEmpty()) {
            QStringList names;
            for (qint32 n : batches)
                names.append(QString::number(n));
            throw LedgerError(trText("Batches %1 are not posted yet: the year cannot end.")
                                  .arg(names.join(u", ")));
        }
        const Parameters p = d->readParameters();
        const FiscalCalendar cal = d->calendar();
        const QHash<qint32, bool> accounts = d->chart();
        // A missing account and a revenue or expense account both read as false here. Either would
        // leave the year's result without a place to be carried forward.
        if (!accounts.value(p.retainedEarnings, false))
            throw LedgerError(trText("The retained earnings account of the ledger is not set to a "
                                     "balance-sheet account."));
        const int newYear = cal.yearOf(cal.yearStart()) + 1;
        // Closing balances: the balance sheet carried forward, revenue and expense into
        // retained earnings, as the new year's brought-forward entry.
        Entry forward;
        // Dated on the last day of the old year but placed in the new one: the placement given to
        // write decides the slot, not the date.
        forward.date = cal.startOfYear(newYear).addDays(-1);
        forward.journal = QStringLiteral("GL");
        forward.reference = QStringLiteral("YEAR END");
        forward.description = trText("Balances brought forward");
        // Collects revenue, expense and the old retained earnings. Revenue of -50000, expense of
        // 30000 and earlier earnings of -10000 cents make one retained earnings line of -30000.
        Cents income = 0;
        {
            auto glm = d->open(schemas::glm());
            Fields f(*glm);
            for (glm->first(); !glm->eof(); glm->next()) {
                const Slots current = readSlots(*glm, "Glm_current");
                Cents closing = 0;
                // The sum takes in the brought-forward slot as well as the periods, so a
                // balance-sheet account closes at its full balance and not just the year's
                // movement.
                for (Cents c : current)
                    closing += c;
                const qint32 account = f["Glm_account"].asInteger();
                if (!accounts.value(account))
                    income += closing;
                else if (account != p.retainedEarnings && closing != 0)
                    forward.lines.append({account, closing, {}});
                else if (account == p.retainedEarnings)
                    income += closing;
                // The old year's slots move to last year's and the current ones are cleared, for
                // accounts with a zero balance too, so the new year starts empty.
                glm->edit();
                for (int s = 1; s <= 14; ++s) {
                    glm->fieldByName(slotField("Glm_ly", s))
                        .setValue(storedFromCents(current[s - 1]));
                    glm->fieldByName(slotField("Glm_current", s)).setValue(0.0);
                }
                glm->post();
            }
        }
        if (income != 0)
            forward.lines.append({p.retainedEarnings, income, {}});
        // Has to follow the loop, which would otherwise clear the amounts written here. validate
        // is bypassed because the stored year start is still the old one and it would place the
        // entry in the old year.
        if (!forward.lines.isEmpty())
            d->write({forward}, {{newYear, broughtForwardPeriod}});
        auto par = d->open(schemas::glpar());
        par->first();
        par->edit();
        // From here on dates are tested against the new year, and period 1 is opened with the
        // closed flag taken off.
        par->fieldByName(QStringLiteral("Glpar_year_start")).setValue(cal.startOfYear(newYear));
        par->post();
        d->writeControl(1, false);
    });
}

// Changes nothing; an empty list means slots and lines agree for this year and last year.
QList<SlotDifference> Ledger::check()
{
    const int year = currentYear();
    // Per account, this year's and last year's sums of lines per period.
    QHash<qint32, std::array<Slots, 2>> sums;
    {
        auto lin = d->open(schemas::gllin());
        Fields f(*lin);
        for (lin->first(); !lin->eof(); lin->next()) {
            const int y = f["Gllin_year"].asInteger();
            if (y != year && y != year - 1)
                continue;
            const int period = f["Gllin_period"].asInteger();
            // year - y is 0 for this year and 1 for last year, the order in which held is filled
            // below. The period is clamped to 1 to 14 so that an odd value cannot index outside
            // the slots.
            sums[f["Gllin_account"].asInteger()][year - y][qBound(1, period, 14) - 1] +=
                centsFromStored(f["Gllin_amount"].asFloat());
        }
    }
    QList<SlotDifference> differences;
    auto glm = d->open(schemas::glm());
    Fields f(*glm);
    QHash<qint32, bool> seen;
    for (glm->first(); !glm->eof(); glm->next()) {
        const qint32 account = f["Glm_account"].asInteger();
        seen.insert(account, true);
        const std::array<Slots, 2> held{readSlots(*glm, "Glm_current"), readSlots(*glm, "Glm_ly")};
        // An account without lines gives zeros here, so a slot holding an amount that no line
        // supports is reported.
        const std::array<Slots, 2> lines = sums.value(account);
        for (int k = 0; k < 2; ++k)
            for (int s = 0; s < 14; ++s)
                if (held[k][s] != lines[k][s])
                    differences.append({account, year - k, s + 1, held[k][s], lines[k][s]});
    }
    // Accounts that have lines but no chart record were not met in the loop above; their nonzero
    // sums are reported against a held amount of 0.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (!seen.contains(it.key()))
            for (int k = 0; k < 2; ++k)
                for (int s = 0; s < 14; ++s)
                    if (it.value()[k][s] != 0)
                        differences.append({it.key(), year - k, s + 1, 0, it.value()[k][s]});
    return differences;
}

} // namespace ledger
