// The ledger beside raw sqlite3 on the same kind of files, in one run: posting a batch of
// 100,000 lines against the same rows written by prepared statements in one transaction;
// the trial balance of a company with 1,000,000 posted lines against one with 1,000; an
// account's ledger in a 1,000,000-line ledger against the indexed query that reads it.

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Account numbers run from 1000 to 1990 in steps of ten. entries() wraps its picks with this
// count, so every line lands on an account that Company has made.
constexpr int Accounts = 100;
// Must stay even, because entries() adds a debit and a credit per step: a value of 3 would still
// give four lines. BatchLines should stay a multiple of it, or the division in entries() drops the
// remainder.
constexpr int LinesPerEntry = 4;
// 100,000 lines make 25,000 entries. withLines() also fills its companies in pieces of this size.
constexpr int BatchLines = 100000;

// Takes the result of any sqlite3 call here: SQLITE_DONE and SQLITE_ROW are the good answers of a
// step, SQLITE_OK of the rest. Anything else ends the whole process, so no time is reported for
// work that failed.
void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

qint32 accountNumber(int i)
{
    return 1000 + 10 * i;
}

// A company folder of `Accounts` accounts, half balance sheet, half income statement.
struct Company
{
    // Declared before books and therefore destroyed after it: the ledger is gone before its folder
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<ledger::Ledger> books;

    // Only ctrl and glm are created by name here. BM_PostBatchRaw prepares inserts into gljrn and
    // gllin straight after construction, so those tables have to exist once the constructor
    // returns.
    Company()
    {
        const QString f = dir.path();
        platform::Table::createTable(f, schemas::ctrl());
        platform::Table::createTable(f, schemas::glm());
        platform::Table glm;
        glm.setDatabaseName(f);
        schemas::declare(glm, schemas::glm());
        glm.open();
        for (int i = 0; i < Accounts; ++i) {
            glm.append();
            glm.fieldByName(QStringLiteral("Glm_account")).setValue(accountNumber(i));
            glm.fieldByName(QStringLiteral("Glm_Description"))
                .setValue(QStringLiteral("Account %1").arg(i));
            // The first fifty accounts, 1000 to 1490, are assets; 1500 to 1990 are expenses.
            glm.fieldByName(QStringLiteral("Glm_type"))
                .setValue(i < Accounts / 2 ? QStringLiteral("Asset") : QStringLiteral("Expense"));
            glm.fieldByName(QStringLiteral("Glm_summarize")).setValue(QStringLiteral("N"));
            glm.post();
        }
        glm.close();
        books = std::make_unique<ledger::Ledger>(f, ledger::Poster{QStringLiteral("BENCH"), {}});
        ledger::Parameters p;
        // The year is tied to the dates entries() makes and to the 2026 that the raw benchmarks
        // bind; change them together.
        p.yearStart = QDate(2026, 1, 1);
        // Account 1010, one of the assets made above. The generated entries also post to it like
        // any other account.
        p.retainedEarnings = accountNumber(1);
        books->setParameters(p);
    }

    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// `lines` lines in entries of four, spread over the accounts and the twelve periods.
QList<ledger::Entry> entries(int lines, int seed)
{
    QList<ledger::Entry> out;
    for (int e = 0; e < lines / LinesPerEntry; ++e) {
        ledger::Entry entry;
        // The day stays within 1 to 28, so the date is valid in every month. With seed 1, entry 0
        // falls on 1 February and entry 11 on 12 January, as (11 + 1) % 12 is 0.
        entry.date = QDate(2026, 1 + (e + seed) % 12, 1 + e % 28);
        entry.reference = QStringLiteral("B%1").arg(e);
        entry.description = QStringLiteral("Bench entry");
        for (int l = 0; l < LinesPerEntry; l += 2) {
            const ledger::Cents amount = 100 + (e * 7 + l) % 100000;
            // With seed 1, entry 0 debits 1010 and credits 1180, then debits 1630 and credits
            // 1800. The shift of 17 keeps the two accounts of a pair different, and both sides get
            // the same amount, so each entry balances.
            const int a = (e * 13 + l * 31 + seed) % Accounts;
            entry.lines.append(ledger::debit(accountNumber(a), amount));
            entry.lines.append(ledger::credit(accountNumber((a + 17) % Accounts), amount));
        }
        out.append(entry);
    }
    return out;
}

// Keeps one filled company per size for the whole run. The benchmark library may call a function
// several times to settle its iteration count, and the million-line company serves three
// benchmarks, so callers must only read from it.
Company &withLines(int lines)
{
    static std::map<int, std::unique_ptr<Company>> made;
    auto &c = made[lines];
    if (!c) {
        c = std::make_unique<Company>();
        // A million lines are posted as ten batches with seeds 0 to 9; 1,000 lines are one short
        // batch with seed 0.
        for (int done = 0; done < lines; done += BatchLines)
            c->books->post(entries(qMin(BatchLines, lines - done), done / BatchLines));
    }
    return *c;
}

void BM_PostBatchLedger(benchmark::State &state)
{
    Company c;
    // Raised before use, so the five rounds use seeds 1 to 5 here and in BM_PostBatchRaw: both
    // sides post the same entries.
    int round = 0;
    for (auto _ : state) {
        // Building the 25,000 entries is kept out of the time; only the posting counts.
        state.PauseTiming();
        const QList<ledger::Entry> batch = entries(BatchLines, ++round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(c.books->post(batch));
    }
    state.counters["lines"] = BatchLines;
}

// The same rows through prepared statements: the headers, the lines, and each account's
// period slot moved, in one transaction.
void BM_PostBatchRaw(benchmark::State &state)
{
    Company c;
    sqlite3 *db = nullptr;
    check(sqlite3_open(c.file("gllin.db").toUtf8().constData(), &db), db);
    // One connection holds all three files, so a single BEGIN and COMMIT covers headers, lines and
    // balances. gllin.db is the main database, which is why its table needs no prefix.
    check(sqlite3_exec(db,
                       ("ATTACH '" + c.file("gljrn.db").toUtf8() + "' AS j; ATTACH '" +
                        c.file("glm.DB").toUtf8() + "' AS g;")
                           .constData(),
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *header = nullptr;
    check(
        sqlite3_prepare_v2(db,
                           "INSERT INTO j.gljrn (Gljrn_entry, Gljrn_date, Gljrn_year, "
                           "Gljrn_period, Gljrn_journal, Gljrn_reference, Gljrn_description, "
                           "Gljrn_user, Gljrn_posted_at, Gljrn_workstation) VALUES "
                           "(?1, ?2, ?3, ?4, 'GL', ?5, ?6, 'BENCH', '2027-01-04T00:00:00Z', 'ws')",
                           -1, &header, nullptr),
        db);
    sqlite3_stmt *line = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO gllin (Gllin_entry, Gllin_line, Gllin_account, "
                             "Gllin_year, Gllin_period, Gllin_date, Gllin_amount, Gllin_text) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, NULL)",
                             -1, &line, nullptr),
          db);
    // A column name cannot be bound as a parameter, so each period has its own statement: index 0
    // moves Glm_current1, index 11 Glm_current12. The coalesce is needed because adding to a NULL
    // slot would leave it NULL.
    sqlite3_stmt *slotUpdates[12] = {};
    for (int s = 0; s < 12; ++s)
        check(sqlite3_prepare_v2(db,
                                 QStringLiteral("UPDATE g.glm SET Glm_current%1 = "
                                                "coalesce(Glm_current%1, 0) + ?1 WHERE "
                                                "Glm_account = ?2")
                                     .arg(s + 1)
                                     .toUtf8()
                                     .constData(),
                                 -1, &slotUpdates[s], nullptr),
              db);
    int round = 0;
    // Lives outside the loop so that entry numbers run on: the second batch starts at 25001.
    qint32 next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<ledger::Entry> batch = entries(BatchLines, ++round);
        state.ResumeTiming();
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        // Gathers the amounts per account and period, so at most 1,200 updates follow instead of
        // one per line. The sums stay in cents and are converted once, when the slot is written.
        std::map<std::pair<qint32, int>, ledger::Cents> moved;
        for (const ledger::Entry &e : batch) {
            // These byte arrays must outlive the steps below: SQLITE_STATIC tells sqlite to keep
            // the pointer without copying, and the date is bound again for each line.
            const QByteArray date = e.date.toString(Qt::ISODate).toUtf8();
            const QByteArray reference = e.reference.toUtf8();
            const QByteArray description = e.description.toUtf8();
            const int period = e.date.month();
            sqlite3_bind_int(header, 1, next);
            sqlite3_bind_text(header, 2, date.constData(), int(date.size()), SQLITE_STATIC);
            sqlite3_bind_int(header, 3, 2026);
            sqlite3_bind_int(header, 4, period);
            sqlite3_bind_text(header, 5, reference.constData(), int(reference.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(header, 6, description.constData(), int(description.size()),
                              SQLITE_STATIC);
            check(sqlite3_step(header), db);
            sqlite3_reset(header);
            int n = 0;
            for (const ledger::Line &l : e.lines) {
                sqlite3_bind_int(line, 1, next);
                sqlite3_bind_int(line, 2, ++n);
                sqlite3_bind_int(line, 3, l.account);
                sqlite3_bind_int(line, 4, 2026);
                sqlite3_bind_int(line, 5, period);
                sqlite3_bind_text(line, 6, date.constData(), int(date.size()), SQLITE_STATIC);
                sqlite3_bind_double(line, 7, ledger::storedFromCents(l.amount));
                check(sqlite3_step(line), db);
                sqlite3_reset(line);
                moved[{l.account, period}] += l.amount;
            }
            ++next;
        }
        for (const auto &[key, cents] : moved) {
            // Periods count from 1 and the array from 0.
            sqlite3_stmt *u = slotUpdates[key.second - 1];
            sqlite3_bind_double(u, 1, ledger::storedFromCents(cents));
            sqlite3_bind_int(u, 2, key.first);
            check(sqlite3_step(u), db);
            sqlite3_reset(u);
        }
        // The commit belongs to the timed work, as it is part of posting a batch.
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so they
    // all go first.
    for (sqlite3_stmt *s : slotUpdates)
        sqlite3_finalize(s);
    sqlite3_finalize(line);
    sqlite3_finalize(header);
    sqlite3_close(db);
    state.counters["lines"] = BatchLines;
}

void BM_TrialBalance(benchmark::State &state)
{
    // Filling the company happens before the loop and is not timed.
    Company &c = withLines(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.books->trialBalance(12));
    state.counters["lines"] = double(state.range(0));
}

void BM_AccountLedger(benchmark::State &state)
{
    Company &c = withLines(1000000);
    // Declared outside the loop so that the line count can be read after the last round.
    ledger::AccountLedger l;
    for (auto _ : state) {
        l = c.books->accountLedger(accountNumber(7), 1, 12);
        benchmark::DoNotOptimize(l.closing);
    }
    // In each batch of 25,000 entries an account gets 500 debits and 500 credits, so ten batches
    // put 10,000 of the million lines on account 1070.
    state.counters["lines"] = double(l.lines.size());
}

// The same lines by the index, with the running balance.
void BM_AccountLedgerRaw(benchmark::State &state)
{
    Company &c = withLines(1000000);
    sqlite3 *db = nullptr;
    check(sqlite3_open(c.file("gllin.db").toUtf8().constData(), &db), db);
    sqlite3_stmt *q = nullptr;
    // Account and year are fixed by the WHERE clause, so the rows effectively come by period,
    // entry and line, the order in which the running balance is added up.
    check(sqlite3_prepare_v2(db,
                             "SELECT Gllin_entry, Gllin_line, Gllin_date, Gllin_period, "
                             "Gllin_amount, Gllin_text FROM gllin WHERE Gllin_account = ?1 AND "
                             "Gllin_year = ?2 AND Gllin_period BETWEEN ?3 AND ?4 ORDER BY "
                             "Gllin_account, Gllin_year, Gllin_period, Gllin_entry, Gllin_line",
                             -1, &q, nullptr),
          db);
    int rows = 0;
    for (auto _ : state) {
        QList<ledger::LedgerLine> lines;
        ledger::Cents running = 0;
        sqlite3_bind_int(q, 1, accountNumber(7));
        sqlite3_bind_int(q, 2, 2026);
        sqlite3_bind_int(q, 3, 1);
        sqlite3_bind_int(q, 4, 12);
        while (sqlite3_step(q) == SQLITE_ROW) {
            ledger::LedgerLine l;
            l.entry = sqlite3_column_int(q, 0);
            l.line = sqlite3_column_int(q, 1);
            // The pointer from sqlite3_column_text holds only until the next step, so the text is
            // turned into a value of its own at once.
            l.date = QDate::fromString(
                QString::fromLatin1(reinterpret_cast<const char *>(sqlite3_column_text(q, 2))),
                Qt::ISODate);
            l.period = sqlite3_column_int(q, 3);
            l.amount = ledger::centsFromStored(sqlite3_column_double(q, 4));
            // For a NULL text sqlite gives a null pointer, which fromUtf8 turns into a null
            // string.
            l.text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 5)));
            running += l.amount;
            l.running = running;
            lines.append(l);
        }
        sqlite3_reset(q);
        rows = int(lines.size());
        benchmark::DoNotOptimize(lines);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    state.counters["lines"] = rows;
}

} // namespace

// The count is fixed because every round makes the ledger larger: both sides then grow by the same
// 500,000 lines, and neither is timed on a fuller ledger than the other.
BENCHMARK(BM_PostBatchLedger)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PostBatchRaw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TrialBalance)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccountLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountLedgerRaw)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Companies are made only when a benchmark asks for one, so a filter that leaves out the
    // million-line cases also saves the time to fill them.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
