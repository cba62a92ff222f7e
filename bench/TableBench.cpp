// The table engine beside raw sqlite3 prepared statements on the same file, in one run:
// a scan of the client table reading four fields per row, primary-key finds, and the
// cost of opening a small and a very large table.

#include "EngineRuns.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "tools/Setup.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using platform::FieldDef;
using platform::FieldType;
using platform::Table;
using platform::TableSchema;

namespace {

// Also the upper bound of the codes drawn for the finds, so the scan table must hold at least this
// many clients.
constexpr int ScanRows = 100000;
constexpr int Finds = 10000;

// The client table as the desktop declares it: 38 fields, primary index on Cli_code.
TableSchema clientSchema()
{
    return schemas::cli();
}

// The codes the set-up program gives its clients: C00001, C00002 ...
QByteArray clientCode(int n)
{
    // The number is padded to five digits and grows past them: 7 gives C00007, 100000 gives
    // C100000. The longest int, sign included, needs 13 bytes with the C and the terminator, so 16
    // always hold it.
    char code[16];
    std::snprintf(code, sizeof code, "C%05d", n);
    return code;
}

void check(int rc, sqlite3 *db)
{
    // SQLITE_DONE and SQLITE_ROW are the normal results of a step, so they pass along with
    // SQLITE_OK. Anything else ends the whole run, since timings taken after a failed call would
    // mean nothing.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Fills cli.DB with `rows` clients in key order, four fields each: only the open cost is
// measured on these tables.
void fillClients(const QString &folder, int rows)
{
    // The engine creates the file and its cli table first; the plain INSERT below relies on both.
    Table::createTable(folder, clientSchema());
    sqlite3 *db = nullptr;
    check(sqlite3_open((folder + QStringLiteral("/cli.DB")).toUtf8().constData(), &db), db);
    // One transaction around all the inserts. Without it SQLite would commit every row by itself,
    // which for a million rows would dominate the preparation.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    const char *sql = "INSERT INTO cli (Cli_code, Cli_name, Cli_city, Cli_current_bal) "
                      "VALUES (?1, ?2, ?3, ?4)";
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &insert, nullptr), db);
    for (int i = 0; i < rows; ++i) {
        const QByteArray code = clientCode(i);
        const QByteArray name = "Client " + QByteArray::number(i) + " Inc.";
        // Every third client, starting with number 0, is in Quebec and the others in Montreal.
        const QByteArray city = i % 3 ? "Montreal" : "Quebec";
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the byte arrays may go
        // at the end of each pass.
        sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, city.constData(), int(city.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, i * 1.25);
        check(sqlite3_step(insert), db);
        // A stepped statement has to be reset before it can be bound again. The reset keeps the
        // old bindings, but the next pass replaces all four.
        sqlite3_reset(insert);
    }
    // Finalized before the close: sqlite3_close refuses a connection that still has statements.
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The three databases and the keys shared by all the benchmarks. The temporary folder lives as
// long as this object and is removed with it.
struct Fixture
{
    QTemporaryDir dir;
    QString scanFolder;
    QString smallFolder;
    QString largeFolder;
    int largeRows = 1000000;
    // The engine and the raw benchmarks look up this same list in the same order, so their find
    // times compare like with like.
    QList<QByteArray> findCodes;

    Fixture()
    {
        // A smaller count shortens the preparation. The text goes through atoi, so a value that is
        // not a number gives 0 rows.
        if (const char *rows = std::getenv("TESS_BENCH_LARGE_ROWS"))
            largeRows = std::atoi(rows);
        scanFolder = dir.filePath(QStringLiteral("scan"));
        smallFolder = dir.filePath(QStringLiteral("small"));
        largeFolder = dir.filePath(QStringLiteral("large"));
        for (const QString &folder : {scanFolder, smallFolder, largeFolder})
            QDir().mkpath(folder);
        // The measured table is the set-up program's own: a company filled with realistic rows.
        createCompanyTables(scanFolder);
        fillCompany(scanFolder, ScanRows, 20240601);
        fillClients(smallFolder, 1000);
        fillClients(largeFolder, largeRows);
        // The fixed seed gives the same codes in every run. bounded() excludes its limit, so
        // adding 1 draws from 1 to 100000, matching codes that start at C00001; a code may come up
        // more than once.
        QRandomGenerator random(20240601);
        for (int i = 0; i < Finds; ++i)
            findCodes.append(clientCode(1 + int(random.bounded(ScanRows))));
    }

    // The argument is a choice rather than a count: 1000 picks the small table and any other value
    // the large one, whatever number of rows that was given.
    QString folderFor(int rows) const { return rows == 1000 ? smallFolder : largeFolder; }
};

// The benchmark library may call a benchmark function several times while it settles the iteration
// count. The static object keeps the tables from being filled again on each call.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void openClients(Table &table, const QString &folder)
{
    table.setDatabaseName(folder);
    table.setTableName(QStringLiteral("cli.DB"));
    for (const FieldDef &def : clientSchema().fields)
        table.addField(def);
    table.setReadOnly(true);
    table.open();
}

// Owns a read-only connection. Every statement from prepare() belongs to the caller, who must
// finalize it before this object goes and closes the connection.
struct RawDb
{
    sqlite3 *db = nullptr;
    explicit RawDb(const QString &folder)
    {
        check(sqlite3_open_v2((folder + QStringLiteral("/cli.DB")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              db);
    }
    ~RawDb() { sqlite3_close(db); }
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db);
        return statement;
    }
};

QString columnText(sqlite3_stmt *statement, int column)
{
    // The byte count comes from SQLite, so no terminator is searched for. A NULL column gives a
    // null pointer and 0 bytes, which becomes an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// (a) Scans: four fields of every row, in key order.

void BM_ScanEngine(benchmark::State &state)
{
    // Opened before the state is handed on, so opening the table stays out of the scan's timing.
    Table table(QStringLiteral("Ar_Table"));
    openClients(table, fixture().scanFolder);
    engineruns::scan(state, table);
}

// The same values into the same types (QString, double).
void BM_ScanRaw(benchmark::State &state)
{
    RawDb raw(fixture().scanFolder);
    // Prepared once outside the timed loop; the reset after each pass rewinds it to the first row.
    sqlite3_stmt *scan = raw.prepare(
        "SELECT Cli_code, Cli_name, Cli_city, Cli_current_bal FROM cli ORDER BY Cli_code");
    qint64 rows = 0;
    for (auto _ : state) {
        double sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(scan) == SQLITE_ROW) {
            chars += columnText(scan, 0).size() + columnText(scan, 1).size() +
                     columnText(scan, 2).size();
            sum += sqlite3_column_double(scan, 3);
            ++rows;
        }
        sqlite3_reset(scan);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(scan);
    // The count runs over all iterations: 3 passes over 100000 rows report 300000 items, from
    // which the library derives rows per second.
    state.SetItemsProcessed(rows);
}

// Raw again, leaving the text in SQLite's buffers: the floor under any C++ caller.
void BM_ScanRawNoCopy(benchmark::State &state)
{
    RawDb raw(fixture().scanFolder);
    sqlite3_stmt *scan = raw.prepare(
        "SELECT Cli_code, Cli_name, Cli_city, Cli_current_bal FROM cli ORDER BY Cli_code");
    qint64 rows = 0;
    for (auto _ : state) {
        double sum = 0;
        qsizetype bytes = 0;
        while (sqlite3_step(scan) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                // Fetching the pointer and the length makes SQLite produce the value, while no
                // QString is built from it.
                benchmark::DoNotOptimize(sqlite3_column_text(scan, c));
                bytes += sqlite3_column_bytes(scan, c);
            }
            sum += sqlite3_column_double(scan, 3);
            ++rows;
        }
        sqlite3_reset(scan);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(scan);
    state.SetItemsProcessed(rows);
}

// (b) Primary-key finds, reading two fields of the row found.

void BM_FindEngine(benchmark::State &state)
{
    Table table(QStringLiteral("Table6"));
    openClients(table, fixture().scanFolder);
    engineruns::find(state, table, fixture().findCodes);
}

void BM_FindRaw(benchmark::State &state)
{
    RawDb raw(fixture().scanFolder);
    sqlite3_stmt *find =
        raw.prepare("SELECT Cli_name, Cli_current_bal FROM cli WHERE Cli_code = ?1");
    QList<QString> keys;
    for (const QByteArray &code : std::as_const(fixture().findCodes))
        keys.append(QString::fromLatin1(code));
    qint64 finds = 0;
    for (auto _ : state) {
        double sum = 0;
        for (const QString &key : std::as_const(keys)) {
            // The keys are held as QString and converted inside the timed loop, so each find pays
            // for its own conversion to UTF-8.
            const QByteArray utf8 = key.toUtf8();
            // SQLITE_STATIC means SQLite keeps only the pointer. The array must therefore outlive
            // the step and the reading of the row, which it does by lasting to the end of this
            // pass.
            sqlite3_bind_text(find, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
            if (sqlite3_step(find) == SQLITE_ROW) {
                sum += sqlite3_column_double(find, 1) + double(columnText(find, 0).size());
                // Only keys that were found count as items.
                ++finds;
            }
            sqlite3_reset(find);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(find);
    state.SetItemsProcessed(finds);
}

// Raw finds inside one read transaction, as the engine's cursor holds one between finds:
// the file lock is taken once, not once per find.
void BM_FindRawInTransaction(benchmark::State &state)
{
    RawDb raw(fixture().scanFolder);
    sqlite3_stmt *find =
        raw.prepare("SELECT Cli_name, Cli_current_bal FROM cli WHERE Cli_code = ?1");
    QList<QString> keys;
    for (const QByteArray &code : std::as_const(fixture().findCodes))
        keys.append(QString::fromLatin1(code));
    qint64 finds = 0;
    for (auto _ : state) {
        double sum = 0;
        // A plain BEGIN takes no lock yet; the first find does, and the resets between finds no
        // longer release it. BEGIN and COMMIT are both timed, spread over 10000 finds.
        check(sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr), raw.db);
        for (const QString &key : std::as_const(keys)) {
            const QByteArray utf8 = key.toUtf8();
            sqlite3_bind_text(find, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
            if (sqlite3_step(find) == SQLITE_ROW) {
                sum += sqlite3_column_double(find, 1) + double(columnText(find, 0).size());
                ++finds;
            }
            sqlite3_reset(find);
        }
        check(sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr), raw.db);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(find);
    state.SetItemsProcessed(finds);
}

// (c) Opening (and closing) a table, reading its first row: the size of the file must not show.

void BM_OpenTable(benchmark::State &state)
{
    const QString folder = fixture().folderFor(int(state.range(0)));
    for (auto _ : state) {
        // Made inside the loop so that its destruction at the end of each pass is timed too.
        Table table(QStringLiteral("Ar_Table"));
        openClients(table, folder);
        benchmark::DoNotOptimize(table.fieldByName(QStringLiteral("Cli_code")).asString());
    }
    // Reports the real size. With TESS_BENCH_LARGE_ROWS=50000 the benchmark is still named after
    // its argument 1000000, but this counter shows 50000.
    state.counters["rows"] = double(state.range(0) == 1000 ? 1000 : fixture().largeRows);
}

void BM_OpenRaw(benchmark::State &state)
{
    const QString folder = fixture().folderFor(int(state.range(0)));
    for (auto _ : state) {
        RawDb raw(folder);
        // SQLite opens a file lazily, so much of the opening cost, such as reading the schema,
        // falls on this prepare. LIMIT 1 stops after the first row in key order.
        sqlite3_stmt *first = raw.prepare("SELECT * FROM cli ORDER BY Cli_code LIMIT 1");
        sqlite3_step(first);
        benchmark::DoNotOptimize(sqlite3_column_text(first, 0));
        sqlite3_finalize(first);
    }
    state.counters["rows"] = double(state.range(0) == 1000 ? 1000 : fixture().largeRows);
}

} // namespace

BENCHMARK(BM_ScanEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanRawNoCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRawInTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTable)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRaw)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Comes first so that the library takes its own options out of the argument list.
    benchmark::Initialize(&argc, argv);
    fixture(); // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
