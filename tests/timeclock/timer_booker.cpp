// A second workstation booking time: opens the store on a company folder, says "ready",
// waits for "go" on its input so that two of them start at the same moment, books `count`
// entries for one employee and prints one line per entry: "ok", "refused" or the error.
// With --tell-edit it also prints "editing" once the header row is in edit or insert
// state, before its transaction begins, so that a test can order the two workstations.
// --lock-wait=MS shortens how long it waits for a header row held elsewhere.
#include "platform/Error.h"
#include "timeclock/Timer_dm_u.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const QStringList options = args.mid(7);
    args = args.mid(0, 7);
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: timer_booker dataFolder company employee count hours rate"
                             " [--tell-edit] [--lock-wait=MS]\n");
        return 2;
    }
    TTimer_dm store;
    store.Open(args[1], args[2]);
    for (const QString &option : options)
        if (option.startsWith(QLatin1String("--lock-wait=")))
            store.Table1.setLockWait(option.section(u'=', 1).toInt());
    if (options.contains(QLatin1String("--tell-edit"))) {
        store.DataSource1.onStateChange = [&store, begin = store.DataSource1.onStateChange] {
            const platform::Table::State state = store.Table1.state();
            if (state == platform::Table::State::Edit || state == platform::Table::State::Insert) {
                std::printf("editing\n");
                std::fflush(stdout);
            }
            begin();
        };
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16] = {};
    if (!std::fgets(line, sizeof line, stdin) || std::strncmp(line, "go", 2) != 0)
        return 3;
    const int count = args[4].toInt();
    for (int i = 0; i < count; ++i) {
        try {
            const bool booked =
                store.RecordEntry(args[3], QStringLiteral("C00001"), QStringLiteral("1"),
                                  QStringLiteral("1"), args[5], args[6]);
            std::printf("%s\n", booked ? "ok" : "refused");
        } catch (const platform::Error &e) {
            std::printf("%s\n", qPrintable(QString(e.message()).replace(u'\n', u' ')));
        }
    }
    std::fflush(stdout);
    store.Close();
    return 0;
}
