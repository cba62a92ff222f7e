// Recording time entries through the time-sheet store on PostgreSQL beside the same rows
// written with raw libpq prepared statements, one transaction per entry, in one run: 10,000
// entries for 100 employees into empty tables, each variant in a fresh schema. The server is
// the one TESS_TEST_PG names.

#include "TimeEntries.h"
#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/Registry.h"
#include "timeclock/Timer_dm_u.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace timeentries;

PGconn *connectRaw()
{
    PGconn *conn = PQconnectdb(qgetenv("TESS_TEST_PG").constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    PQsetNoticeProcessor(
        conn, [](void *, const char *) {}, nullptr);
    return conn;
}

// Hands the result back so that calls can be nested; the caller still has to clear it. A failure
// ends the program, and the server then rolls back a transaction left open.
PGresult *checked(PGconn *conn, PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    return result;
}

void exec(PGconn *conn, const QByteArray &sql)
{
    PQclear(checked(conn, PQexec(conn, sql.constData())));
}

// A fresh company folder on the server (the schema "timesheet/data1"), its tables empty.
struct Folder
{
    // Joined with the company this gives b:\timesheet\data1, the folder whose schema is
    // "timesheet/data1". The SQL in committedHours() and Raw writes that schema out, so the names
    // must change together.
    const QString dataFolder = QStringLiteral("b:\\timesheet\\data");
    const QString company = QStringLiteral("1");
    const QByteArray schema = "\"timesheet/data1\"";

    // Drops what the previous pass left, then creates the company's tables through the engine.
    // Nothing is dropped afterwards, so verify() can still read the totals when the pass is over.
    Folder()
    {
        PGconn *conn = connectRaw();
        exec(conn, "DROP SCHEMA IF EXISTS " + schema + " CASCADE");
        PQfinish(conn);
        for (const platform::TableSchema &s : schemas::schemasOf(schemas::companyTables()))
            platform::Table::createTable(path(), s);
    }
    QString path() const { return dataFolder + company; }
};

// Reads through a connection of its own, which sees committed rows and nothing of an open
// transaction. The sum over an empty table is NULL, which coalesce turns into 0.
double committedHours()
{
    PGconn *conn = connectRaw();
    PGresult *result = checked(
        conn,
        PQexec(conn, "SELECT coalesce(sum(tbtmph_total_hrs), 0) FROM \"timesheet/data1\".tbtmph"));
    const double hours = QByteArray(PQgetvalue(result, 0, 0)).toDouble();
    PQclear(result);
    PQfinish(conn);
    return hours;
}

void verify(benchmark::State &state)
{
    double expected = 0;
    for (const Entry &e : entries())
        expected += e.hours;
    // An exact comparison of doubles, although the server adds per employee and the loop above in
    // list order. It holds for hours whose sums are exact in binary, such as quarters; tenths
    // could differ in the last digit.
    if (committedHours() != expected)
        state.SkipWithError("the committed totals are wrong");
}

void count(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * Entries);
    // The rate, inverted, is seconds per entry: 10,000 entries in 2.5 s give 4,000 a second, hence
    // 0.00025, shown on the console as 250u.
    state.counters["us_per_entry"] =
        benchmark::Counter(double(Entries) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PgRecordThroughStore(benchmark::State &state)
{
    struct Texts
    {
        QString employee, client, file, task, hours, rate;
    };
    // The store takes its values as text, so they are formatted once here, outside the timed part.
    // A rate of 12.5 becomes 12.50.
    QList<Texts> texts;
    for (const Entry &e : entries())
        texts.append({e.employee, e.client, QString::number(e.file), QString::number(e.task),
                      QString::number(e.hours), QString::number(e.rate, 'f', 2)});
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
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
        // Closed while the clock is stopped, and before verify() looks at the totals from another
        // connection.
        store.Close();
        verify(state);
        state.ResumeTiming();
    }
    count(state);
}

// The statements of one entry: read the header, number and insert the detail, write the
// header, in one transaction.
struct Raw
{
    PGconn *conn = connectRaw();

    Raw()
    {
        // The server looks up tables and columns while preparing, so a Folder must have been built
        // before a Raw.
        const auto prepare = [this](const char *name, const char *sql) {
            PQclear(checked(conn, PQprepare(conn, name, sql, 0, nullptr)));
        };
        prepare("find", "SELECT tbtmph_total_hrs, tbtmph_total_pay FROM "
                        "\"timesheet/data1\".tbtmph WHERE tbtmph_employee = $1");
        // Takes the same four parameters in the same order as the header insert below, so record()
        // can pass one list to either.
        prepare("update",
                "UPDATE \"timesheet/data1\".tbtmph SET tbtmph_total_hrs = $2, "
                "tbtmph_total_pay = $3, tbtmph_date_from = $4 WHERE tbtmph_employee = $1");
        prepare("header", "INSERT INTO \"timesheet/data1\".tbtmph (tbtmph_employee, "
                          "tbtmph_total_hrs, tbtmph_total_pay, tbtmph_date_from) "
                          "VALUES ($1, $2, $3, $4)");
        // Numbers the detail one above the highest in the table: 1 when it is empty, 42 after 41.
        // This counts on a single writer, as here.
        prepare("detail",
                "INSERT INTO \"timesheet/data1\".tbtmpd (tbtmpd_employee, tbtmpd_incr, "
                "tbtmpd_task, tbtmpd_date, tbtmpd_client, tbtmpd_file, tbtmpd_hours, "
                "tbtmpd_rate, tbtmpd_total_pay) VALUES ($1, (SELECT coalesce(max(tbtmpd_incr), "
                "0) + 1 FROM \"timesheet/data1\".tbtmpd), $2, $3, $4, $5, $6, $7, $8)");
    }
    ~Raw() { PQfinish(conn); }

    // The values go as text, in the order of $1, $2 and so on. The pointers reach into the list,
    // which outlives the call; the caller clears the result.
    PGresult *run(const char *name, const QList<QByteArray> &values)
    {
        QList<const char *> pointers;
        for (const QByteArray &value : values)
            pointers.append(value.constData());
        return checked(conn, PQexecPrepared(conn, name, int(values.size()), pointers.constData(),
                                            nullptr, nullptr, 0));
    }

    // One entry, one transaction. With a header at 7.5 hours and 150 pay, 2 hours at 20 add a
    // detail with pay 40 and leave the header at 9.5 and 190; without a header, one is inserted
    // with 2 and 40.
    void record(const Entry &e, const QByteArray &today)
    {
        const QByteArray employee = e.employee.toUtf8();
        const double pay = e.hours * e.rate;
        exec(conn, "BEGIN");
        PGresult *found = run("find", {employee});
        const bool exists = PQntuples(found) == 1;
        const double hours = exists ? QByteArray(PQgetvalue(found, 0, 0)).toDouble() : 0;
        const double total = exists ? QByteArray(PQgetvalue(found, 0, 1)).toDouble() : 0;
        // Freed after both totals were copied out as numbers, since PQgetvalue points into the
        // result.
        PQclear(found);
        // Seventeen significant digits bring a double back unchanged from its text, so the running
        // totals gain no rounding on the way.
        PQclear(
            run("detail", {employee, QByteArray::number(e.task), today, e.client.toUtf8(),
                           QByteArray::number(e.file), QByteArray::number(e.hours, 'g', 17),
                           QByteArray::number(e.rate, 'g', 17), QByteArray::number(pay, 'g', 17)}));
        PQclear(run(exists ? "update" : "header",
                    {employee, QByteArray::number(hours + e.hours, 'g', 17),
                     QByteArray::number(total + pay, 'g', 17), today}));
        exec(conn, "COMMIT");
    }
};

void BM_PgRecordRaw(benchmark::State &state)
{
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto raw = std::make_unique<Raw>();
        state.ResumeTiming();
        for (const Entry &e : entries())
            raw->record(e, today);
        state.PauseTiming();
        // Closes the connection off the clock, and before the next pass drops the schema.
        raw.reset();
        verify(state);
        state.ResumeTiming();
    }
    count(state);
}

} // namespace

// One iteration already records the full list into fresh tables, so three repetitions show the
// spread. Real time is used because the work is largely waiting for the server, which CPU time
// would miss.
BENCHMARK(BM_PgRecordThroughStore)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgRecordRaw)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TESS_TEST_PG")) {
        std::fprintf(stderr, "TESS_TEST_PG names no PostgreSQL server.\n");
        return 2;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Must come before the benchmarks run, as Folder and the store reach the server through the
    // drive b:.
    platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("b:"),
                               qEnvironmentVariable("TESS_TEST_PG"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
