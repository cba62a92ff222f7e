// The backup and restore of an installation (`tessellan-setup --backup` / `--restore`,
// checks included) against the raw tools on the same tables: `sqlite3 FILE .backup` and
// `.restore` of every table file, and with TESS_TEST_PG `pg_dump -Fc` / `pg_restore` of the
// same schemas on that server. A company of N rows per list table (clients, suppliers,
// accounts, employees: 4N rows) is made on files first, untimed. Prints each time, the raw
// tool's and their ratio; the run fails when a program fails.
//
// Usage: BackupBench [rows per list table]   (default 250000: a company of 1,000,000 rows)

#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString setupProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tessellan-setup");
}

// Runs a program to its end and answers its time in seconds, negative when it fails.
double timed(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed:\n%s\n", qPrintable(program),
                     qPrintable(arguments.join(u' ')), p.readAll().constData());
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

// The table files of an installation's folders, as paths.
QStringList tableFiles(const QString &root)
{
    QStringList files;
    for (const QString &folder :
         QDir(root).entryList({QStringLiteral("data*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &file :
             QDir(root + u'/' + folder).entryList({QStringLiteral("*.db")}, QDir::Files))
            files << folder + u'/' + file;
    return files;
}

// sqlite3's own copy of every table file from one folder tree to another.
double rawSqlite(const QString &from, const QString &to, const char *command)
{
    double total = 0;
    for (const QString &file : tableFiles(from)) {
        QDir().mkpath(QFileInfo(to + u'/' + file).path());
        const bool backup = qstrcmp(command, ".backup") == 0;
        const QString db = backup ? from + u'/' + file : to + u'/' + file;
        const QString other = backup ? to + u'/' + file : from + u'/' + file;
        const double t = timed(QStringLiteral("sqlite3"),
                               {db, QStringLiteral("%1 '%2'").arg(QLatin1String(command), other)});
        if (t < 0)
            return -1;
        total += t;
    }
    return total;
}

void line(const char *what, double ours, double raw)
{
    std::printf("%-34s %10.3f %10.3f %8.2f\n", what, ours, raw, raw > 0 ? ours / raw : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = app.arguments().size() > 1 ? app.arguments()[1].toInt() : 250000;
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    const QString server = qEnvironmentVariable("TESS_TEST_PG");
    if (!server.isEmpty())
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("b:"), server);
    const QString root = home.filePath(QStringLiteral("files"));
    const QString archive = home.filePath(QStringLiteral("backup.tar"));
    if (timed(setupProgram(), {QStringLiteral("--program-folder"), root + QStringLiteral("/bin"),
                               QStringLiteral("--data-folder"), root + QStringLiteral("/data"),
                               QStringLiteral("--size"), QString::number(rows)}) < 0)
        return 1;
    std::printf("%d rows per list table (%d in the company)\n", rows, 4 * rows);
    std::printf("%-34s %10s %10s %8s\n", "", "ours s", "raw s", "ratio");

    const double backup =
        timed(setupProgram(), {QStringLiteral("--data-folder"), root + QStringLiteral("/data"),
                               QStringLiteral("--backup"), archive});
    const double rawBackup = rawSqlite(root, home.filePath(QStringLiteral("raw")), ".backup");
    if (backup < 0 || rawBackup < 0)
        return 1;
    line("backup from files (sqlite3 .backup)", backup, rawBackup);
    const QString restored = home.filePath(QStringLiteral("restored"));
    const double restore =
        timed(setupProgram(), {QStringLiteral("--data-folder"), restored + QStringLiteral("/data"),
                               QStringLiteral("--restore"), archive});
    const double rawRestore = rawSqlite(home.filePath(QStringLiteral("raw")),
                                        home.filePath(QStringLiteral("raw2")), ".restore");
    if (restore < 0 || rawRestore < 0)
        return 1;
    line("restore onto files (sqlite3 .restore)", restore, rawRestore);
    if (server.isEmpty())
        return 0;

    const QString schemas = QStringLiteral("backupbench/*");
    const QString dump = home.filePath(QStringLiteral("dump"));
    timed(QStringLiteral("psql"),
          {server, QStringLiteral("-qc"),
           QStringLiteral("DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                          "WHERE nspname LIKE 'backupbench/%' LOOP EXECUTE 'DROP SCHEMA ' || "
                          "quote_ident(s) || ' CASCADE'; END LOOP; END$$")});
    const double pgRestore = timed(setupProgram(), {QStringLiteral("--data-folder"),
                                                    QStringLiteral("b:\\backupbench\\data"),
                                                    QStringLiteral("--restore"), archive});
    const double rawDump = timed(QStringLiteral("pg_dump"),
                                 {QStringLiteral("-d"), server, QStringLiteral("-Fc"),
                                  QStringLiteral("-n"), schemas, QStringLiteral("-f"), dump});
    const double pgBackup = timed(
        setupProgram(), {QStringLiteral("--data-folder"), QStringLiteral("b:\\backupbench\\data"),
                         QStringLiteral("--backup"), home.filePath(QStringLiteral("server.tar"))});
    if (pgRestore < 0 || rawDump < 0 || pgBackup < 0)
        return 1;
    line("backup from a server (pg_dump -Fc)", pgBackup, rawDump);
    timed(QStringLiteral("psql"),
          {server, QStringLiteral("-qc"),
           QStringLiteral("DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                          "WHERE nspname LIKE 'backupbench/%' LOOP EXECUTE 'DROP SCHEMA ' || "
                          "quote_ident(s) || ' CASCADE'; END LOOP; END$$")});
    const double rawPgRestore =
        timed(QStringLiteral("pg_restore"), {QStringLiteral("-d"), server, dump});
    if (rawPgRestore < 0)
        return 1;
    line("restore onto a server (pg_restore)", pgRestore, rawPgRestore);
    return 0;
}
