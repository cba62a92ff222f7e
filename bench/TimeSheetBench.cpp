// Recording time entries through the time-sheet store beside the same rows written with raw
// sqlite3 statements, one transaction per entry, in one run: 10,000 entries for 100
// employees into empty tables, each variant in a fresh company folder.
//
// Both sides commit the same way: a deferred BEGIN, a rollback journal (journal_mode=DELETE,
// which the engine sets) and synchronous=FULL (the engine leaves SQLite's default, FULL in
// this build, and the raw side sets it), header and detail in two files attached to one
// connection whose main file lies in the folder, so each commit is SQLite's atomic commit
// over several files.
// Argument 0 puts the folder on disk (the system's temporary folder), 1 in memory
// (/dev/shm), where the sync calls cost nothing and only the work around them shows.
// BM_RecordRaw's second argument 1 attaches the four reference tables too, as the store's
// connection does: it tells the cost of that shape from the cost of the engine's code.

#include "TimeEntries.h"
#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "timeclock/Timer_dm_u.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace timeentries;

// A fresh company folder with the tables the store opens, empty.
struct Folder
{
    std::unique_ptr<QTemporaryDir> dir;
    QString dataFolder; // the store adds the company code
    QString company;

    explicit Folder(bool memory)
    {
        dir = memory ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tessbench-XXXXXX"))
                     : std::make_unique<QTemporaryDir>();
        dataFolder = dir->filePath(QStringLiteral("data"));
        company = QStringLiteral("1");
        QDir().mkpath(path());
        for (const platform::TableSchema &s : schemas::schemasOf(schemas::companyTables()))
            platform::Table::createTable(path(), s);
    }
    QString path() const { return dataFolder + company; }
};

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Sum of the header totals, read on a connection of its own: both variants must agree.
double committedHours(const QString &folder)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open((folder + QStringLiteral("/tbtmph.db")).toUtf8().constData(), &db), db);
    sqlite3_stmt *sum = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT total(Tbtmph_total_hrs), count(*) FROM tbtmph", -1, &sum,
                             nullptr),
          db);
    check(sqlite3_step(sum), db);
    const double hours = sqlite3_column_double(sum, 0);
    sqlite3_finalize(sum);
    sqlite3_close(db);
    return hours;
}

double expectedHours()
{
    double hours = 0;
    for (const Entry &e : entries())
        hours += e.hours;
    return hours;
}

void verify(benchmark::State &state, const QString &folder)
{
    if (committedHours(folder) != expectedHours())
        state.SkipWithError("the committed totals are wrong");
}

void count(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * Entries);
    state.counters["us_per_entry"] =
        benchmark::Counter(double(Entries) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RecordThroughStore(benchmark::State &state)
{
    const bool memory = state.range(0) == 1;
    // The texts the dialog passes, made before timing.
    struct Texts
    {
        QString employee, client, file, task, hours, rate;
    };
    QList<Texts> texts;
    for (const Entry &e : entries())
        texts.append({e.employee, e.client, QString::number(e.file), QString::number(e.task),
                      QString::number(e.hours), QString::number(e.rate, 'f', 2)});
    QString last;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>(memory);
        TTimer_dm store;
        store.Open(folder->dataFolder, folder->company);
        state.ResumeTiming();
        for (const Texts &t : std::as_const(texts)) {
            if (!store.RecordEntry(t.employee, t.client, t.file, t.task, t.hours, t.rate)) {
                state.SkipWithError("an entry was refused");
                break;
            }
        }
        state.PauseTiming();
        store.Close();
        verify(state, folder->path());
        state.ResumeTiming();
    }
    count(state);
}

struct Raw
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *find = nullptr, *update = nullptr,
                 *insertHeader = nullptr, *insertDetail = nullptr;

    // With `references`, the four tables the store reads are attached as well, as on the
    // store's connection (a deferred transaction locks only the files it reads or writes).
    Raw(const QString &folder, bool references)
    {
        check(sqlite3_open((folder + QStringLiteral("/.raw.db")).toUtf8().constData(), &db), db);
        QByteArray attach = "ATTACH '" + (folder + QStringLiteral("/tbtmph.db")).toUtf8() +
                            "' AS h; ATTACH '" + (folder + QStringLiteral("/tbtmpd.db")).toUtf8() +
                            "' AS d;";
        if (references) {
            int n = 0;
            for (const char *file : {"/cli.DB", "/emp.DB", "/tbtask.db", "/tbdos.db"})
                attach += "ATTACH '" + (folder + QString::fromLatin1(file)).toUtf8() + "' AS r" +
                          QByteArray::number(++n) + ";";
        }
        check(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), db);
        check(sqlite3_exec(db,
                           "PRAGMA journal_mode=DELETE; PRAGMA h.journal_mode=DELETE; "
                           "PRAGMA d.journal_mode=DELETE; PRAGMA synchronous=FULL; "
                           "PRAGMA h.synchronous=FULL; PRAGMA d.synchronous=FULL;",
                           nullptr, nullptr, nullptr),
              db);
        // Deferred, as the engine begins (its writers take turns on a lock of its own).
        begin = prepare("BEGIN");
        commit = prepare("COMMIT");
        find = prepare("SELECT Tbtmph_total_hrs, Tbtmph_total_pay FROM h.tbtmph "
                       "WHERE Tbtmph_employee = ?1");
        update = prepare("UPDATE h.tbtmph SET Tbtmph_total_hrs = ?2, Tbtmph_total_pay = ?3, "
                         "Tbtmph_date_from = ?4 WHERE Tbtmph_employee = ?1");
        insertHeader = prepare("INSERT INTO h.tbtmph (Tbtmph_employee, Tbtmph_total_hrs, "
                               "Tbtmph_total_pay, Tbtmph_date_from) VALUES (?1, ?2, ?3, ?4)");
        insertDetail = prepare(
            "INSERT INTO d.tbtmpd (Tbtmpd_employee, Tbtmpd_incr, Tbtmpd_task, Tbtmpd_date, "
            "Tbtmpd_client, Tbtmpd_file, Tbtmpd_hours, Tbtmpd_rate, Tbtmpd_total_pay) VALUES "
            "(?1, (SELECT coalesce(max(Tbtmpd_incr), 0) + 1 FROM d.tbtmpd), ?2, ?3, ?4, ?5, ?6, "
            "?7, ?8)");
    }
    ~Raw()
    {
        for (sqlite3_stmt *s : {begin, commit, find, update, insertHeader, insertDetail})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db);
        return statement;
    }
    void run(sqlite3_stmt *statement)
    {
        check(sqlite3_step(statement), db);
        sqlite3_reset(statement);
    }
    static void text(sqlite3_stmt *s, int index, const QByteArray &value)
    {
        sqlite3_bind_text(s, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }

    void record(const Entry &e, const QByteArray &today)
    {
        const QByteArray employee = e.employee.toUtf8();
        const double pay = e.hours * e.rate;
        run(begin);
        text(find, 1, employee);
        const bool found = sqlite3_step(find) == SQLITE_ROW;
        const double hours = found ? sqlite3_column_double(find, 0) : 0;
        const double total = found ? sqlite3_column_double(find, 1) : 0;
        sqlite3_reset(find);

        text(insertDetail, 1, employee);
        sqlite3_bind_int(insertDetail, 2, e.task);
        text(insertDetail, 3, today);
        text(insertDetail, 4, e.client.toUtf8());
        sqlite3_bind_int(insertDetail, 5, e.file);
        sqlite3_bind_double(insertDetail, 6, e.hours);
        sqlite3_bind_double(insertDetail, 7, e.rate);
        sqlite3_bind_double(insertDetail, 8, pay);
        run(insertDetail);

        sqlite3_stmt *header = found ? update : insertHeader;
        text(header, 1, employee);
        sqlite3_bind_double(header, 2, hours + e.hours);
        sqlite3_bind_double(header, 3, total + pay);
        text(header, 4, today);
        run(header);
        run(commit);
    }
};

void BM_RecordRaw(benchmark::State &state)
{
    const bool memory = state.range(0) == 1;
    const bool references = state.range(1) == 1;
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>(memory);
        auto raw = std::make_unique<Raw>(folder->path(), references);
        state.ResumeTiming();
        for (const Entry &e : entries())
            raw->record(e, today);
        state.PauseTiming();
        raw.reset();
        verify(state, folder->path());
        state.ResumeTiming();
    }
    count(state);
}

} // namespace

BENCHMARK(BM_RecordThroughStore)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Second argument 1: the explanatory variant with the reference tables attached.
BENCHMARK(BM_RecordRaw)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
