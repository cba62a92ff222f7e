// Eight workstations booking 200 time-sheet entries each for one employee at the same
// moment, on PostgreSQL and on SQLite files in one folder, in one run. Prints entries per
// second for both; the run fails when an entry failed or the committed header totals are
// not exactly the entries booked. The server is the one TESS_TEST_PG names.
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
        PQfinish(conn);
    }
    const QString files = home.filePath(QStringLiteral("data"));
    QDir().mkpath(files + u'1');

    const Run onServer = run(QStringLiteral("b:\\booking\\data"), processes, each);
    const Run onFiles = run(files, processes, each);
    std::printf("%d processes x %d entries for one employee\n", processes, each);
    const bool serverOk = report("PostgreSQL", onServer, processes * each);
    const bool filesOk = report("SQLite", onFiles, processes * each);
    return serverOk && filesOk ? 0 : 1;
}
