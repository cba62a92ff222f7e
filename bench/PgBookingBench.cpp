// Eight workstations booking 200 time-sheet entries each for one employee at the same
// moment, on PostgreSQL and on SQLite files in one folder, beside one workstation booking
// all 1,600 on each, in one run. Prints entries per second for all four and the ratio of
// eight to one on each backend; the run fails when an entry failed or the committed header
// totals are not exactly the entries booked. The server is the one TESS_TEST_PG names.
//
// Usage: PgBookingBench [processes entries-each]   (default 8 200)
// The program starts copies of itself to book: PgBookingBench --book folder company count.

#include "BookingRun.h"

#include "platform/Registry.h"

#include <QDir>
#include <QTemporaryDir>

#include <libpq-fe.h>

using namespace booking;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--book"))
        return book(args[2], args[3], args[4].toInt());
    const int processes = args.size() == 3 ? args[1].toInt() : 8;
    const int each = args.size() == 3 ? args[2].toInt() : 200;
    const QString server = qEnvironmentVariable("TESS_TEST_PG");
    if (server.isEmpty()) {
        std::fprintf(stderr, "TESS_TEST_PG names no PostgreSQL server.\n");
        return 2;
    }
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("b:"), server);
    {
        PGconn *conn = PQconnectdb(server.toUtf8().constData());
        PQsetNoticeProcessor(
            conn, [](void *, const char *) {}, nullptr);
        PQclear(PQexec(conn, "DROP SCHEMA IF EXISTS \"booking/data1\" CASCADE"));
        PQclear(PQexec(conn, "DROP SCHEMA IF EXISTS \"booking/serial1\" CASCADE"));
        PQfinish(conn);
    }
    const QString files = home.filePath(QStringLiteral("data"));
    const QString serialFiles = home.filePath(QStringLiteral("serial"));
    QDir().mkpath(files + u'1');
    QDir().mkpath(serialFiles + u'1');

    const int entries = processes * each;
    const Run onServer = run(QStringLiteral("b:\\booking\\data"), processes, each);
    const Run serialServer = run(QStringLiteral("b:\\booking\\serial"), 1, entries);
    const Run onFiles = run(files, processes, each);
    const Run serialFiles1 = run(serialFiles, 1, entries);
    std::printf("%d processes x %d entries for one employee, against 1 x %d\n", processes, each,
                entries);
    bool ok = report("PostgreSQL", onServer, entries);
    ok = report("PG, 1 proc", serialServer, entries) && ok;
    ok = report("SQLite", onFiles, entries) && ok;
    ok = report("SQLite, 1", serialFiles1, entries) && ok;
    std::printf("ratio %d to 1: PostgreSQL %.2f, SQLite %.2f\n", processes,
                double(onServer.ms) / double(qMax<qint64>(serialServer.ms, 1)),
                double(onFiles.ms) / double(qMax<qint64>(serialFiles1.ms, 1)));
    return ok ? 0 : 1;
}
