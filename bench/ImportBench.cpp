// The import of a company of 100,000 clients from its Paradox table file, beside the raw
// baseline: the same file read by pxlib record by record and its values inserted by sqlite3
// with one prepared statement in one transaction.
#include "tools/import/Importer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

extern "C" {
#include <paradox.h>
}

namespace {

// Where the old installation and the imports go; TESS_BENCH_FOLDER keeps the old
// installation, which takes pxlib long to write, from one run to the next.
QString root;
// Rows written to cli.DB, and the figure both benchmarks report as their row counter.
constexpr int clients = 100000;

// One Paradox field. The length is its width in bytes within the record, and the writer adds these
// widths up to find where each field starts.
struct Column
{
    const char *name;
    char type;
    int length;
};

// The order fixes the record layout, the raw table's columns and the parameter numbers of its
// INSERT. The first entry has to stay the unique code, as the raw table makes column 0 its primary
// key.
const Column columns[] = {
    {"Cli_code", pxfAlpha, 10},        {"Cli_name", pxfAlpha, 60},
    {"Cli_adr1", pxfAlpha, 40},        {"Cli_city", pxfAlpha, 40},
    {"Cli_prov", pxfAlpha, 40},        {"Cli_postal_code", pxfAlpha, 30},
    {"Cli_tel", pxfAlpha, 30},         {"Cli_terms", pxfLong, 4},
    {"Cli_date_created", pxfDate, 4},  {"Cli_tax_fed", pxfLogical, 1},
    {"Cli_discount", pxfNumber, 8},    {"Cli_current_bal", pxfCurrency, 8},
    {"Cli_comments", pxfMemoBLOb, 40},
};
constexpr int columnCount = int(std::size(columns));

// The old installation, once: one user, company 1, and its clients.
QString oldInstallation()
{
    const QString old = QDir(root).filePath(QStringLiteral("old/data"));
    // cli.DB is written last, after the user and company tables, so its presence stands for the
    // whole installation and the slow writing is skipped. The second benchmark takes this path
    // too.
    if (QFile::exists(old + QStringLiteral("1/cli.DB")))
        return old;
    QDir().mkpath(old);
    QDir().mkpath(old + u'1');
    // Creates one Paradox table and fills it row by row. For each field it calls value with the
    // field's address in the record buffer, the field's index and the row number, so the callers
    // below decide only the contents.
    auto write = [](const QString &path, const std::vector<Column> &fields, int rows,
                    const std::function<void(pxdoc_t *, char *, int, int)> &value) {
        pxdoc_t *px = PX_new();
        // The field list and the names in it come from pxlib's own allocator, not from new or a
        // vector, and are handed to PX_create_file; nothing here frees them.
        auto *defs =
            static_cast<pxfield_t *>(px->malloc(px, fields.size() * sizeof(pxfield_t), "fields"));
        for (size_t i = 0; i < fields.size(); ++i)
            defs[i] = {PX_strdup(px, fields[i].name), fields[i].type, fields[i].length, 0};
        if (PX_create_file(px, defs, int(fields.size()), QFile::encodeName(path).constData(),
                           pxfFileTypNonIndexDB) < 0)
            qFatal("cannot write %s", qPrintable(path));
        std::vector<char> record(size_t(PX_get_recordsize(px)));
        for (int r = 0; r < rows; ++r) {
            // The buffer is shared by all rows. Zeroing it keeps bytes of the previous row out of
            // fields where value writes less than the full width.
            std::fill(record.begin(), record.end(), '\0');
            int offset = 0;
            for (size_t i = 0; i < fields.size(); ++i) {
                value(px, record.data() + offset, int(i), r);
                // With the client columns, Cli_name starts at byte 10 and Cli_adr1 at 10 + 60 =
                // 70. A width that differs from what value writes would shift every later field.
                offset += fields[i].length;
            }
            PX_put_record(px, record.data());
        }
        PX_close(px);
        PX_delete(px);
    };
    // Cuts the text to one byte less than the field, so a field of 10 holds at most 9 bytes. The
    // local copy also supplies the writable pointer that data() gives.
    auto text = [](pxdoc_t *px, char *at, int length, const QByteArray &value) {
        QByteArray bytes = value.left(length - 1);
        PX_put_data_alpha(px, at, length, bytes.data());
    };
    write(old + QStringLiteral("/user.db"),
          {{"User_password", pxfAlpha, 10},
           {"User_code", pxfAlpha, 10},
           {"User_name", pxfAlpha, 30},
           {"User_language", pxfShort, 2},
           {"User_company", pxfShort, 2}},
          1, [&](pxdoc_t *px, char *at, int field, int) {
              // Fields 0 to 2 are the alpha ones and take the same short text, so the width of 10
              // serves even the 30-byte name. Field 3 gets 0 and field 4 gets 1, the code of the
              // one company written next.
              if (field < 3)
                  text(px, at, 10, QByteArray("MARIE"));
              else
                  PX_put_data_short(px, at, 2, short(field == 3 ? 0 : 1));
          });
    write(old + QStringLiteral("/comp.db"),
          {{"Comp_Code", pxfLong, 4}, {"Comp_Name", pxfAlpha, 60}}, 1,
          [&](pxdoc_t *px, char *at, int field, int) {
              if (field == 0)
                  PX_put_data_long(px, at, 4, 1);
              else
                  text(px, at, 60, QByteArray("Company"));
          });
    write(old + QStringLiteral("1/cli.DB"),
          std::vector<Column>(std::begin(columns), std::end(columns)), clients,
          [&](pxdoc_t *px, char *at, int field, int r) {
              const Column &c = columns[field];
              switch (c.type) {
              case pxfAlpha:
                  // Codes run from C0 to C99999 and are unique, as the primary key requires. Other
                  // texts take the column name without its first four characters, so client 7 has
                  // the city "city of client 7".
                  text(px, at, c.length,
                       field == 0 ? QByteArray("C") + QByteArray::number(r)
                                  : QByteArray(c.name + 4) + " of client " + QByteArray::number(r));
                  break;
              case pxfLong:
                  PX_put_data_long(px, at, 4, 30);
                  break;
              case pxfDate:
                  // Dates are put as whole numbers, 730000 to 732999, starting over every 3000
                  // clients.
                  PX_put_data_long(px, at, 4, 730000 + r % 3000);
                  break;
              case pxfLogical:
                  PX_put_data_byte(px, at, 1, char(r % 2));
                  break;
              case pxfMemoBLOb: {
                  QByteArray note = "Pays late";
                  PX_put_data_blob(px, at, c.length, note.data(), int(note.size()));
                  break;
              }
              // Number and currency fields both hold doubles. Quarters are exact in binary, so
              // client 3 gets precisely 0.75.
              default:
                  PX_put_data_double(px, at, 8, r * 0.25);
                  break;
              }
          });
    return old;
}

// The baseline: pxlib's own record reading and sqlite3's inserts, nothing between them.
void BM_RawPxlibAndSqlite(benchmark::State &state)
{
    // Called before the loop, so writing the old installation on a first run isn't timed.
    const QString cli = oldInstallation() + QStringLiteral("1/cli.DB");
    int run = 0;
    for (auto _ : state) {
        const QString target = QDir(root).filePath(QStringLiteral("raw%1.db").arg(++run));
        // A root kept between runs may still hold this file from last time, and CREATE TABLE would
        // then fail on the existing table.
        QFile::remove(target);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(target).constData(), &db);
        QByteArray create = "CREATE TABLE cli (";
        QByteArray insert = "INSERT INTO cli VALUES (";
        for (int i = 0; i < columnCount; ++i) {
            // Columns after the first are declared without a type, which SQLite allows; each value
            // keeps the type it is bound with.
            create +=
                QByteArray(i ? ", " : "") + columns[i].name + (i == 0 ? " TEXT PRIMARY KEY" : "");
            insert += i ? ", ?" : "?";
        }
        sqlite3_exec(db, (create + ")").constData(), nullptr, nullptr, nullptr);
        // One transaction spans all the inserts. Without it SQLite would commit, and sync to disk,
        // once per row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, (insert + ")").constData(), -1, &statement, nullptr);
        pxdoc_t *px = PX_new();
        PX_open_file(px, QFile::encodeName(cli).constData());
        const int rows = PX_get_num_records(px);
        for (int r = 0; r < rows; ++r) {
            // pxlib allocates the array, each value and each text separately, and the caller has
            // to free them. They are released from the inside out: the text while its value still
            // points to it, then the value, then the array.
            pxval_t **values = PX_retrieve_record(px, r);
            for (int i = 0; i < columnCount; ++i) {
                pxval_t *v = values[i];
                if (v->isnull)
                    sqlite3_bind_null(statement, i + 1);
                else if (v->type == pxfAlpha || v->type == pxfMemoBLOb)
                    sqlite3_bind_text(statement, i + 1, v->value.str.val, v->value.str.len,
                                      SQLITE_TRANSIENT);
                else if (v->type == pxfNumber || v->type == pxfCurrency)
                    sqlite3_bind_double(statement, i + 1, v->value.dval);
                else
                    sqlite3_bind_int64(statement, i + 1, v->value.lval);
                if ((v->type == pxfAlpha || v->type == pxfMemoBLOb) && v->value.str.val)
                    px->free(px, v->value.str.val);
                FREE_PXVAL(px, v);
            }
            px->free(px, values);
            sqlite3_step(statement);
            // A stepped statement has to be reset before it can be bound again. Old bindings
            // needn't be cleared, since each row binds every parameter, nulls included.
            sqlite3_reset(statement);
        }
        PX_close(px);
        PX_delete(px);
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.counters["rows"] = clients;
}

// The import of the whole installation, the clients being nearly all of it.
void BM_Import(benchmark::State &state)
{
    const QString old = oldInstallation();
    for (auto _ : state) {
        // Each iteration imports into a new, empty home, so none finds the settings or tables of
        // the one before. Creating the folder and deleting it at the end of the iteration fall
        // within the measured time.
        QTemporaryDir home(QDir(root).filePath(QStringLiteral("home-XXXXXX")));
        // Both variables are set before the import starts, pointing settings and data at the
        // temporary home instead of the user's own folders.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        ImportOptions options;
        options.sourceFolder = old;
        options.dataFolder = home.filePath(QStringLiteral("tsdesk/data"));
        options.programFolderInstalled = true;
        const ImportReport report = importInstallation(options);
        // An incomplete import did less work, so its time would mislead; the benchmark is reported
        // with this error instead.
        if (!report.complete())
            state.SkipWithError("the import left something out");
    }
    state.counters["rows"] = clients;
}

// Three fixed iterations, since each run handles 100,000 rows and the library would otherwise
// choose the number itself.
BENCHMARK(BM_RawPxlibAndSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the benchmarks run, as both build their paths from it. The temporary folder is
    // the fallback and goes when main returns, while a folder named by the variable stays, with
    // the old installation and the raw databases in it.
    root = qEnvironmentVariable("TESS_BENCH_FOLDER", dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
