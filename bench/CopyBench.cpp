// The copy of an installation from its files onto the PostgreSQL server TESS_TEST_PG names
// (`tessellan-setup --copy-to`, checks included), against the raw load of the same tables:
// `sqlite3 -csv` of each table file piped into psql's `\copy` (Debian's sqlite3 and psql).
// A company of N clients (N suppliers, accounts and employees too) is filled on files first,
// untimed. Prints both times and their ratio per N; the run fails when a copy fails.
//
// Usage: CopyBench [clients...]   (default 10000 100000; 1000000 for the large company)

#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// tessellan-setup is looked for in the folder of the running benchmark, not on PATH, so the two
// programs have to sit side by side.
QString setupProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tessellan-setup");
}

// Runs a program to its end; false (with its output shown) when it fails.
bool runProgram(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    // With both channels merged, the single readAll below shows the program's standard output and
    // its errors in the order they arrived.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // The order of the tests matters: a program that never started has no exit status, and an exit
    // code means something only after a normal exit. The -1 lifts QProcess's default limit of 30
    // seconds, which a large fill or copy would exceed.
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

// Owns one libpq connection, for asking whether the server answers and for creating and dropping
// schemas. The timed loads don't go through it, they run as separate programs. It can't be copied,
// since two owners would each call PQfinish on the same connection.
class Server
{
public:
    // PQconnectdb blocks until the attempt succeeds or fails and hands back a connection object in
    // either case, so failure shows in ok() and not here.
    explicit Server(const QString &conninfo) : m_conn(PQconnectdb(conninfo.toUtf8().constData()))
    {
        // DROP SCHEMA ... CASCADE raises notices about what it takes along, and libpq prints
        // notices on stderr by default. The empty processor keeps them out of the benchmark's
        // output.
        PQsetNoticeProcessor(
            m_conn, [](void *, const char *) {}, nullptr);
    }
    ~Server() { PQfinish(m_conn); }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    bool ok() const { return PQstatus(m_conn) == CONNECTION_OK; }
    // Runs SQL text and answers whether the server accepted it, printing the statement and the
    // server's message if not. Statements without rows end as PGRES_COMMAND_OK and queries as
    // PGRES_TUPLES_OK, so both count as success. The result is cleared on either path, as libpq
    // leaves that to the caller.
    bool exec(const QByteArray &sql)
    {
        PGresult *r = PQexec(m_conn, sql.constData());
        const bool done =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!done)
            std::fprintf(stderr, "%s: %s\n", sql.constData(), PQerrorMessage(m_conn));
        PQclear(r);
        return done;
    }
    // Drops each schema named prefix, slash, anything: "copyraw" matches copyraw/data1. DROP
    // SCHEMA takes no pattern, hence the loop on the server, and quote_ident is needed because of
    // the slash in the names. With no match it does nothing. The prefix goes into the SQL text as
    // it is, so pass a plain literal without quotes or LIKE wildcards.
    void dropSchemas(const char *prefix)
    {
        exec(QByteArray("DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                        "WHERE nspname LIKE '") +
             prefix +
             "/%' LOOP EXECUTE 'DROP SCHEMA ' || quote_ident(s) || ' CASCADE'; END LOOP; END$$");
    }

private:
    PGconn *m_conn;
};

// Quotes a name for SQL, doubling quotes inside it, in the form both SQLite and PostgreSQL accept.
// Without the quotes a schema such as copyraw/data1 would be a syntax error, and PostgreSQL would
// fold the name to lower case.
QByteArray ident(const QString &name)
{
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

// One table file's raw load: its SELECT for sqlite3 and its \copy for psql.
struct RawTable
{
    QString file;
    // The file's base name in its own letter case; callers lower it for the server.
    QString table;
    QByteArray select;
    // Lists the same columns in the same order as select, which has to stay so because the CSV
    // between the two programs matches values by position.
    QByteArray columns;
};

// Builds the load of each .db file in the folder from the file's own column list. It relies on the
// table bearing the name of its file: cli.db is asked for table cli.
QList<RawTable> rawTables(const QString &folder)
{
    QList<RawTable> tables;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
        RawTable t{QDir(folder).filePath(name), QFileInfo(name).completeBaseName(), {}, {}};
        sqlite3 *db = nullptr;
        // Opened read-only, so a wrong path can't leave a new empty database among the files being
        // measured.
        sqlite3_open_v2(t.file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        const QByteArray info = "PRAGMA table_info(" + ident(t.table) + ")";
        sqlite3_prepare_v2(db, info.constData(), -1, &st, nullptr);
        // A row of table_info describes one column, with its name at index 1 and its declared type
        // at index 2. If the prepare failed, st is still null and the loop is passed over.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            // Copied at once into a QByteArray, because SQLite's text pointer is good only until
            // the next step or finalize.
            const QByteArray column = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            const QByteArray type = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
            const QByteArray quoted = ident(QString::fromUtf8(column));
            // Blobs travel as hex text behind \x, the form PostgreSQL reads as bytea: the bytes 01
            // AB become \x01AB. Other columns are selected as they are.
            t.select += (t.select.isEmpty() ? "" : ", ") +
                        (type == "BLOB" ? "'\\x' || hex(" + quoted + ")" : quoted);
            t.columns +=
                (t.columns.isEmpty() ? "" : ", ") + ident(QString::fromUtf8(column).toLower());
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        t.select = "SELECT " + t.select + " FROM " + ident(t.table);
        tables << t;
    }
    return tables;
}

// Both times are in seconds.
struct Figures
{
    double copy = 0;
    double raw = 0;
};

// The copy into b:\copybench\data, then the raw load of the same tables into copyraw/.
bool measure(const QString &server, const QString &files, Figures *figures)
{
    // Schemas left by a run that returned early are dropped first; otherwise CREATE SCHEMA would
    // meet names already taken.
    Server pg(server);
    pg.dropSchemas("copybench");
    pg.dropSchemas("copyraw");
    QElapsedTimer timer;
    timer.start();
    // The b: drive resolves through the registry entry that main writes, and the program finds it
    // because it inherits XDG_CONFIG_HOME.
    if (!runProgram(setupProgram(),
                    {QStringLiteral("--data-folder"), files, QStringLiteral("--copy-to"),
                     QStringLiteral("b:\\copybench\\data")}))
        return false;
    figures->copy = double(timer.nsecsElapsed()) / 1e9;

    // The raw tables are the copy's, empty: the same columns, keys and indexes.
    struct Load
    {
        RawTable table;
        QByteArray schema;
    };
    // Schemas and empty tables are prepared and gathered here before the clock restarts, so the
    // raw time holds the loading alone.
    QList<Load> loads;
    const QDir parent = QFileInfo(files).dir();
    // Takes the data folder and its siblings by pattern, such as data and data1, each becoming a
    // schema of its own name under copyraw/.
    for (const QString &folder : parent.entryList({QStringLiteral("data*")}, QDir::Dirs)) {
        const QByteArray schema = ident(QStringLiteral("copyraw/") + folder);
        const QByteArray copied = ident(QStringLiteral("copybench/") + folder);
        pg.exec("CREATE SCHEMA " + schema);
        for (const RawTable &t : rawTables(parent.filePath(folder))) {
            const QByteArray table = ident(t.table.toLower());
            // LIKE reads the table made by the copy, so this can run only after the copy succeeded
            // and before copybench is dropped. INCLUDING ALL makes the raw load maintain the same
            // indexes and so do comparable work.
            if (!pg.exec("CREATE TABLE " + schema + '.' + table + " (LIKE " + copied + '.' + table +
                         " INCLUDING ALL)"))
                return false;
            loads.append({t, schema});
        }
    }
    timer.restart();
    for (const Load &load : std::as_const(loads)) {
        // The path, the query and the \copy command reach bash as environment variables, expanded
        // inside double quotes. Their own quotes and backslashes then need no escaping for the
        // shell.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("COPYBENCH_DB"), load.table.file);
        env.insert(QStringLiteral("COPYBENCH_SELECT"), QString::fromUtf8(load.table.select));
        env.insert(QStringLiteral("COPYBENCH_SERVER"), server);
        // pstdin is psql's own standard input, here the pipe from sqlite3. The null marker \N has
        // to equal the -nullvalue given to sqlite3, which keeps nulls apart from empty text.
        env.insert(QStringLiteral("COPYBENCH_COPY"),
                   QString::fromUtf8("\\copy " + load.schema + '.' +
                                     ident(load.table.table.toLower()) + " (" + load.table.columns +
                                     ") FROM pstdin WITH (FORMAT csv, NULL '\\N')"));
        // Without pipefail bash would answer with psql's status alone, and a failing sqlite3 would
        // pass for a short but successful load. Option -X keeps a user's psqlrc from altering the
        // session. Each table starts its own pair of programs, and that cost is part of the raw
        // time.
        if (!runProgram(QStringLiteral("/bin/bash"),
                        {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"),
                         QStringLiteral("sqlite3 -csv -nullvalue '\\N' \"$COPYBENCH_DB\" "
                                        "\"$COPYBENCH_SELECT\" | psql -X -q -v ON_ERROR_STOP=1 "
                                        "\"$COPYBENCH_SERVER\" -c \"$COPYBENCH_COPY\"")},
                        env))
            return false;
    }
    // Read before the schemas are dropped, so the clean-up isn't counted.
    figures->raw = double(timer.nsecsElapsed()) / 1e9;
    pg.dropSchemas("copybench");
    pg.dropSchemas("copyraw");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString &arg : app.arguments().mid(1))
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    const QString server = qEnvironmentVariable("TESS_TEST_PG");
    // Emptiness is tested first because libpq takes an empty string as a request for its default
    // server. The temporary Server closes its connection at the end of the condition.
    if (server.isEmpty() || !Server(server).ok()) {
        std::fprintf(stderr, "TESS_TEST_PG names no PostgreSQL server that answers.\n");
        return 2;
    }
    QTemporaryDir home;
    // Has to precede the registry write, so that the b: drive is recorded under the temporary
    // home; programs started later inherit the variable.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("b:"), server);

    std::printf("%10s %12s %12s %8s\n", "clients", "copy s", "raw s", "ratio");
    bool ok = true;
    for (const int clients : std::as_const(sizes)) {
        // Each size gets its own parent folder, such as files10000/data, because measure takes in
        // every data* folder beside the one it is given.
        const QString root = home.filePath(QStringLiteral("files%1").arg(clients));
        const QString files = root + QStringLiteral("/data");
        QElapsedTimer fill;
        fill.start();
        if (!runProgram(setupProgram(),
                        {QStringLiteral("--program-folder"), root + QStringLiteral("/bin"),
                         QStringLiteral("--data-folder"), files, QStringLiteral("--size"),
                         QString::number(clients)})) {
            // A size that fails prints no row, but the remaining sizes still run and the exit code
            // becomes 1.
            ok = false;
            continue;
        }
        // Goes to stderr, leaving stdout to the table of results.
        std::fprintf(stderr, "filled %d clients in %.1f s\n", clients,
                     double(fill.nsecsElapsed()) / 1e9);
        Figures f;
        if (!measure(server, files, &f)) {
            ok = false;
            continue;
        }
        // A ratio above 1 means the copy was slower than the raw load: 12 s against 8 s prints
        // 1.50.
        std::printf("%10d %12.3f %12.3f %8.2f\n", clients, f.copy, f.raw, f.copy / f.raw);
        std::fflush(stdout);
        // Removed before the next size is filled, so the disk holds one company at a time.
        QDir(root).removeRecursively();
    }
    return ok ? 0 : 1;
}
