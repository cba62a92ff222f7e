// Writers of one folder taking turns: 8 processes booking 200 time-sheet entries each on one
// employee at the same moment, beside one process booking all 1,600, each in a fresh company
// folder. Prints both wall times, their ratio and the entries that failed; the run fails
// when an entry failed or the committed totals are not the 1,600 entries.
//
// Usage: BookingBench [processes entries-each]   (default 8 200)
// The program starts copies of itself to book: BookingBench --book folder company count.

#include "BookingRun.h"

#include <QDir>
#include <QTemporaryDir>

using namespace booking;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--book"))
        return book(args[2], args[3], args[4].toInt());
    const int processes = args.size() == 3 ? args[1].toInt() : 8;
    const int each = args.size() == 3 ? args[2].toInt() : 200;

    // Each run in a fresh company folder of its own.
    const auto fresh = [](QTemporaryDir &dir) {
        const QString data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data + u'1');
        return data;
    };
    QTemporaryDir serialDir, parallelDir;
    const Run serial = run(fresh(serialDir), 1, processes * each);
    const Run parallel = run(fresh(parallelDir), processes, each);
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
