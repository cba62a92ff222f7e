// The table engine on PostgreSQL beside raw libpq on the same server, in one run: a scan of
// 100,000 clients reading four fields per row, and 10,000 primary-key finds. The server is
// the one TESS_TEST_PG names (scripts/bench-pg starts a throwaway one).

#include "EngineRuns.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using platform::FieldDef;
using platform::Table;

namespace {

constexpr int ScanRows = 100000;
constexpr int Finds = 10000;
// The same place named twice: Folder as the engine takes it, on the drive b: that the fixture
// registers, and Schema as the server knows it. Schema carries its own double quotes because the
// name holds a slash and is pasted straight into SQL. The raw queries below spell the name out
// again, so a rename has to reach them too.
const char *const Folder = "b:\\bench\\data1";
const char *const Schema = "\"bench/data1\"";

// The width is a minimum: 42 gives C00042, while 100000 gives C100000, one character longer.
QByteArray clientCode(int n)
{
    char code[16];
    std::snprintf(code, sizeof code, "C%05d", n);
    return code;
}

// Ends the program when the server can't be reached, so callers get a usable connection, which
// they must close with PQfinish.
PGconn *connectRaw()
{
    PGconn *conn = PQconnectdb(qgetenv("TESS_TEST_PG").constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    // libpq prints notices to stderr by default, and DROP SCHEMA ... CASCADE sends them; the empty
    // handler keeps them out of the benchmark's output.
    PQsetNoticeProcessor(
        conn, [](void *, const char *) {}, nullptr);
    return conn;
}

// For statements whose rows nobody needs: the result is checked and freed here, and a failure ends
// the program.
void run(PGconn *conn, const char *sql)
{
    PGresult *result = PQexec(conn, sql);
    if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, PQresultErrorMessage(result));
        std::exit(1);
    }
    PQclear(result);
}

struct Fixture
{
    QTemporaryDir config;
    QList<QByteArray> findCodes;

    Fixture()
    {
        if (qEnvironmentVariableIsEmpty("TESS_TEST_PG")) {
            std::fprintf(stderr, "TESS_TEST_PG names no PostgreSQL server.\n");
            std::exit(1);
        }
        // Set before the Registry is written, so that the drive b: goes into the temporary
        // folder's configuration.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("b:"),
                                   qEnvironmentVariable("TESS_TEST_PG"));
        PGconn *conn = connectRaw();
        run(conn,
            QByteArray("DROP SCHEMA IF EXISTS ").append(Schema).append(" CASCADE").constData());
        // The engine builds the table itself, so both sides read the same layout and indexes. It
        // needs the drive b: registered above and the old schema already dropped.
        Table::createTable(QString::fromLatin1(Folder), schemas::cli());
        run(conn, "BEGIN");
        // SET LOCAL lasts until the transaction ends. The fill statement names cli without a
        // schema, so it has to be prepared after this line and run before the COMMIT.
        run(conn, QByteArray("SET LOCAL search_path TO ").append(Schema).constData());
        PGresult *prepared = PQprepare(conn, "fill",
                                       "INSERT INTO cli (cli_code, cli_name, cli_city, "
                                       "cli_current_bal) VALUES ($1, $2, $3, $4)",
                                       0, nullptr);
        PQclear(prepared);
        // Inserted out of key order, so that the scan's order is the index's work.
        for (int i = 0; i < ScanRows; ++i) {
            // 7919 shares no factor with 100000, so the remainders visit 0 to 99999 once each and
            // no code repeats: i = 0 gives 1, i = 1 gives 7920, i = 13 gives 2948. A new ScanRows
            // must keep that property.
            const int n = 1 + int((qint64(i) * 7919) % ScanRows);
            const QByteArray code = clientCode(n);
            const QByteArray name = "Client " + QByteArray::number(n) + " Inc.";
            const QByteArray city = n % 3 ? "Montreal" : "Quebec";
            // number() keeps six significant digits: client 3 gets 3.75, client 80001 gets 100001.
            const QByteArray balance = QByteArray::number(n * 1.25);
            const char *values[] = {code.constData(), name.constData(), city.constData(),
                                    balance.constData()};
            PGresult *result = PQexecPrepared(conn, "fill", 4, values, nullptr, nullptr, 0);
            if (PQresultStatus(result) != PGRES_COMMAND_OK) {
                std::fprintf(stderr, "fill: %s\n", PQresultErrorMessage(result));
                std::exit(1);
            }
            PQclear(result);
        }
        run(conn, "COMMIT");
        // Gives the planner fresh statistics after the bulk insert. The schema is written out
        // because the search path ended with the COMMIT.
        run(conn, QByteArray("ANALYZE ").append(Schema).append(".cli").constData());
        PQfinish(conn);
        // The fixed seed repeats the same codes from run to run. bounded() stays below 100000, so
        // 1 + it gives 1 to 100000: the codes exist, though some may come twice.
        QRandomGenerator random(20240601);
        for (int i = 0; i < Finds; ++i)
            findCodes.append(clientCode(1 + int(random.bounded(ScanRows))));
    }
};

// Built on the first call, which main makes; the scan benchmarks and the raw connections rely on
// the table being there by then.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void openClients(Table &table)
{
    table.setDatabaseName(QString::fromLatin1(Folder));
    table.setTableName(QStringLiteral("cli.DB"));
    for (const FieldDef &def : schemas::cli().fields)
        table.addField(def);
    table.setReadOnly(true);
    table.open();
}

// Reads a float8 from a binary result: eight bytes, most significant first, whatever the machine's
// own order. 3F F8 and six zero bytes give 1.5. The value must not be NULL, since eight bytes are
// read without a length check.
double binaryDouble(const char *data)
{
    quint64 bits = 0;
    // The cast to quint8 stops a byte of 0x80 or more from being sign-extended over the bits
    // already gathered.
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | quint8(data[i]);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void BM_PgScanEngine(benchmark::State &state)
{
    Table table(QStringLiteral("Ar_Table"));
    openClients(table);
    engineruns::scan(state, table);
}

// The same values into the same types (QString, double), binary results like the engine's.
void BM_PgScanRaw(benchmark::State &state)
{
    PGconn *conn = connectRaw();
    PQclear(PQprepare(conn, "scan",
                      "SELECT cli_code, cli_name, cli_city, cli_current_bal FROM "
                      "\"bench/data1\".cli ORDER BY cli_code",
                      0, nullptr));
    // Adds up over the iterations, as SetItemsProcessed wants the total: three scans of 100,000
    // rows report 300,000.
    qint64 rows = 0;
    for (auto _ : state) {
        double sum = 0;
        qsizetype chars = 0;
        // The last argument asks for binary results, which binaryDouble depends on. The whole
        // result is in memory before the first row is read.
        PGresult *result = PQexecPrepared(conn, "scan", 0, nullptr, nullptr, nullptr, 1);
        const int count = PQntuples(result);
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < 3; ++c)
                chars +=
                    QString::fromUtf8(PQgetvalue(result, r, c), PQgetlength(result, r, c)).size();
            sum += binaryDouble(PQgetvalue(result, r, 3));
            ++rows;
        }
        PQclear(result);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    PQfinish(conn);
    state.SetItemsProcessed(rows);
}

void BM_PgFindEngine(benchmark::State &state)
{
    Table table(QStringLiteral("Table6"));
    openClients(table);
    engineruns::find(state, table, fixture().findCodes);
}

void BM_PgFindRaw(benchmark::State &state)
{
    PGconn *conn = connectRaw();
    PQclear(PQprepare(conn, "find",
                      "SELECT cli_name, cli_current_bal FROM \"bench/data1\".cli "
                      "WHERE cli_code = $1",
                      0, nullptr));
    qint64 finds = 0;
    for (auto _ : state) {
        double sum = 0;
        for (const QByteArray &code : std::as_const(fixture().findCodes)) {
            const char *values[] = {code.constData()};
            PGresult *result = PQexecPrepared(conn, "find", 1, values, nullptr, nullptr, 1);
            // Counts a find when exactly one row came back, so the reported rate is of hits, not
            // of attempts.
            if (PQntuples(result) == 1) {
                sum += binaryDouble(PQgetvalue(result, 0, 1)) +
                       double(QString::fromUtf8(PQgetvalue(result, 0, 0), PQgetlength(result, 0, 0))
                                  .size());
                ++finds;
            }
            PQclear(result);
        }
        benchmark::DoNotOptimize(sum);
    }
    PQfinish(conn);
    state.SetItemsProcessed(finds);
}

} // namespace

BENCHMARK(BM_PgScanEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgScanRaw)->Unit(benchmark::kMillisecond);
// One iteration is the whole list of 10,000 finds: 500 ms here means 50 microseconds a find.
BENCHMARK(BM_PgFindEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgFindRaw)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture(); // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
