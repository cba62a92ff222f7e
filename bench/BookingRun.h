// The booking race of the booking benchmarks: copies of the benchmark program, started with
// --book, each book entries for one employee through the time-sheet store; the committed
// totals are then read back through the engine, on either backend.
#pragma once

#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "timeclock/Timer_dm_u.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace booking {

inline const QString Employee = QStringLiteral("E0001");
constexpr double Hours = 0.25;
constexpr double Rate = 50;

// Books `count` entries after "go" on stdin; prints the number that failed, then each error.
inline int book(const QString &dataFolder, const QString &company, int count)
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

// The committed header totals and detail rows, read through the engine on either backend.
inline bool totalsAre(const QString &folder, int entries)
{
    platform::Table header(QStringLiteral("Header"));
    header.setDatabaseName(folder);
    schemas::declare(header, schemas::tbtmph());
    header.setReadOnly(true);
    header.open();
    double hours = 0;
    double pay = 0;
    for (header.first(); !header.eof(); header.next()) {
        hours += header.fieldByName(QStringLiteral("Tbtmph_total_hrs")).asFloat();
        pay += header.fieldByName(QStringLiteral("Tbtmph_total_pay")).asFloat();
    }
    platform::Table detail(QStringLiteral("Detail"));
    detail.setDatabaseName(folder);
    schemas::declare(detail, schemas::tbtmpd());
    detail.setReadOnly(true);
    detail.open();
    return detail.recordCount() == entries && header.recordCount() == 1 &&
           hours == entries * Hours && std::abs(pay - entries * Hours * Rate) < 1e-6;
}

struct Run
{
    qint64 ms = 0;
    int errors = 0;
    QStringList samples; // a few of the errors
    bool totalsRight = false;
};

// `processes` copies of this program booking `each` entries at the same moment in company 1
// of `dataFolder`, whose folder exists and holds no time-sheet tables yet.
inline Run run(const QString &dataFolder, int processes, int each)
{
    const QString company = QStringLiteral("1");
    const QString folder = dataFolder + company;
    for (const platform::TableSchema &s : schemas::schemasOf(schemas::companyTables()))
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

inline bool report(const char *name, const Run &r, int entries)
{
    std::printf("%-10s %d entries: %6lld ms, %8.0f entries/s, %d errors, totals %s\n", name,
                entries, static_cast<long long>(r.ms),
                entries * 1000.0 / double(qMax<qint64>(r.ms, 1)), r.errors,
                r.totalsRight ? "exact" : "WRONG");
    for (const QString &sample : r.samples)
        std::printf("  e.g. %s\n", qPrintable(sample));
    return r.errors == 0 && r.totalsRight;
}

} // namespace booking
