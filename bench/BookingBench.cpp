// Writers of one folder taking turns: 8 processes booking 200 time-sheet entries each on one
// employee at the same moment, beside one process booking all 1,600, each in a fresh company
// folder. Prints both wall times, their ratio and the entries that failed; the run fails
// when an entry failed or the committed totals are not the 1,600 entries.
//
// Usage: BookingBench [processes entries-each]   (default 8 200)
// The program starts copies of itself to book: BookingBench --book folder company count.

#include "data/Schemas.h"
#include "platform/Error.h"
#include "platform/Table.h"
#include "timeclock/TimerSchemas.h"
#include "timeclock/Timer_dm_u.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const QString Employee = QStringLiteral("E0001");
constexpr double Hours = 0.25;
constexpr double Rate = 50;

// Books `count` entries after "go" on stdin; prints the number that failed, then each error.
int book(const QString &dataFolder, const QString &company, int count)
{
    TTimer_dm store;
    store.Open(dataFolder, company);
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16] = {};
    if (!std::fgets(line, sizeof line, stdin) || std::strncmp(line, "go", 2) != 0)
        return 3;
    QStringList errors;
    for (int i = 0; i < count; ++i) {
        try {
            if (!store.RecordEntry(Employee, QStringLiteral("C00001"), QStringLiteral("1"),
                                   QStringLiteral("1"), QString::number(Hours),
                                   QString::number(Rate)))
                errors.append(QStringLiteral("refused"));
        } catch (const platform::Error &e) {
            errors.append(QString(e.message()).replace(u'\n', u' '));
        }
    }
    store.Close();
    std::printf("%d\n", int(errors.size()));
    for (const QString &error : std::as_const(errors))
        std::printf("%s\n", qPrintable(error));
    return 0;
}

struct Run
{
    qint64 ms = 0;
    int errors = 0;
    QStringList samples; // a few of the errors
    bool totalsRight = false;
};

// The committed header total and number of detail rows, read on a connection of its own.
bool totalsAre(const QString &folder, int entries)
{
    sqlite3 *db = nullptr;
    const QByteArray header = (folder + QStringLiteral("/tbtmph.db")).toUtf8();
    if (sqlite3_open_v2(header.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    const QByteArray detail =
        "ATTACH '" + (folder + QStringLiteral("/tbtmpd.db")).toUtf8() + "' AS d";
    sqlite3_exec(db, detail.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *query = nullptr;
    double hours = -1;
    int rows = -1;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT total(Tbtmph_total_hrs) FROM tbtmph), "
                           "(SELECT count(*) FROM d.tbtmpd)",
                           -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        hours = sqlite3_column_double(query, 0);
        rows = sqlite3_column_int(query, 1);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows == entries && hours == entries * Hours;
}

Run run(int processes, int each)
{
    QTemporaryDir dir;
    const QString dataFolder = dir.filePath(QStringLiteral("data"));
    const QString company = QStringLiteral("1");
    const QString folder = dataFolder + company;
    QDir().mkpath(folder);
    for (const platform::TableSchema &s : {schemas::cli(), schemas::emp(), schemas::tbtmph(),
                                           schemas::tbtmpd(), schemas::tbtask(), schemas::tbdos()})
        platform::Table::createTable(folder, s);

    std::vector<std::unique_ptr<QProcess>> bookers;
    for (int i = 0; i < processes; ++i) {
        auto booker = std::make_unique<QProcess>();
        booker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        booker->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--book"), dataFolder, company, QString::number(each)});
        bookers.push_back(std::move(booker));
    }
    for (auto &booker : bookers) {
        while (!booker->canReadLine() && booker->waitForReadyRead(30000)) {
        }
        booker->readLine(); // "ready"
    }
    QElapsedTimer wall;
    wall.start();
    for (auto &booker : bookers)
        booker->write("go\n");
    Run result;
    for (auto &booker : bookers) {
        booker->waitForFinished(-1);
        const QList<QByteArray> lines = booker->readAllStandardOutput().split('\n');
        result.errors += lines.value(0).toInt();
        for (int i = 1; i < lines.size() && result.samples.size() < 5; ++i) {
            if (!lines[i].isEmpty() && !result.samples.contains(QString::fromUtf8(lines[i])))
                result.samples.append(QString::fromUtf8(lines[i]));
        }
    }
    result.ms = wall.elapsed();
    result.totalsRight = totalsAre(folder, processes * each - result.errors);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--book"))
        return book(args[2], args[3], args[4].toInt());
    const int processes = args.size() == 3 ? args[1].toInt() : 8;
    const int each = args.size() == 3 ? args[2].toInt() : 200;

    const Run serial = run(1, processes * each);
    const Run parallel = run(processes, each);
    std::printf("1 x %d entries:  %6lld ms, %d errors\n", processes * each,
                static_cast<long long>(serial.ms), serial.errors);
    std::printf("%d x %d entries: %6lld ms, %d errors\n", processes, each,
                static_cast<long long>(parallel.ms), parallel.errors);
    std::printf("ratio %.2f\n", double(parallel.ms) / double(qMax<qint64>(serial.ms, 1)));
    for (const QString &sample : parallel.samples)
        std::printf("  e.g. %s\n", qPrintable(sample));
    const bool ok =
        serial.errors == 0 && parallel.errors == 0 && serial.totalsRight && parallel.totalsRight;
    if (!serial.totalsRight || !parallel.totalsRight)
        std::printf("the committed totals do not match the entries booked\n");
    return ok ? 0 : 1;
}
