// tessellan-setup killed part way, then run again as scripts/run does: the installation that
// results is whole every time. TESS_KILLS sets how many kills of each kind (default 24).
#include "Fixtures.h"
#include "SetupRun.h"
#include "TestMain.h"

#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Passwords.h"
#include "tools/Setup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

#include <memory>

namespace {

// What is wrong with the sample installation of `home`; empty when it is whole.
QString fault(const QString &home)
{
    // While this object lives, the calls below look at the installation of `home` instead of the
    // tester's own.
    const HomeEnvironment env(home);
    const QString data = QStringLiteral("e:\\tsdesk\\data");
    try {
        // Asked first, since a set-up that did not finish may lack any of the tables opened below.
        if (installationState(SetupOptions()) != InstallationState::Complete)
            return QStringLiteral("not finished");
        // The row counts are thrown away on purpose: opening each table is the check, and one that
        // is missing or damaged throws platform::Error, whose message becomes the result.
        const QList<platform::TableSchema> common = schemas::schemasOf(schemas::commonTables());
        for (const auto &schema : common)
            rowsOf(data, schema);
        const QList<platform::TableSchema> company = schemas::schemasOf(schemas::companyTables());
        for (const QString &folder : {data + u'1', data + u'2'})
            for (const auto &schema : company)
                rowsOf(folder, schema);
        // The counts of a full sample installation: ten sessions, two companies and 300 clients in
        // the second company's folder. A table that opens but was filled only in part is caught
        // here.
        if (rowsOf(data, schemas::session()) != 10 || rowsOf(data, schemas::comp()) != 2 ||
            rowsOf(data + u'2', schemas::cli()) != 300)
            return QStringLiteral("rows missing");
        platform::Table users;
        users.setDatabaseName(data);
        schemas::declare(users, schemas::user());
        users.setReadOnly(true);
        users.open();
        // locate() also moves to the administrator's row, from which the hash is read next.
        if (users.recordCount() != 1 || !users.locate(QStringLiteral("User_code"), "ADMIN"))
            return QStringLiteral("no administrator");
        const QString hash = users.fieldByName(QStringLiteral("User_password")).asString();
        // The login upper-cases what is typed; the first-run dialog finds the row by this hash.
        if (!platform::verifyPassword(hash, QStringLiteral("kivu").toUpper()) ||
            factoryPasswordHash(data) != hash)
            return QStringLiteral("the factory password does not log in");
        if (!QFile::exists(home + QStringLiteral("/data/tessellan/drives/e/tsdesk/bin/Exec32.bmp")))
            return QStringLiteral("no wallpaper");
    } catch (const platform::Error &e) {
        return e.message();
    }
    return {};
}

const QStringList sample{QStringLiteral("--sample")};
// With --if-missing a complete installation is left as it is, and an incomplete one is built again
// without --force.
const QStringList rerun{QStringLiteral("--sample"), QStringLiteral("--if-missing")};

} // namespace

// Times one undisturbed run and counts its write calls, then uses both figures to place the kills:
// the first test spreads them over the writes, the second over time. Both hand their list to
// killAndRerun(), which judges the results with fault().
class TestSetupKills : public QObject
{
    Q_OBJECT

    long m_writes = 0;
    // Milliseconds taken by the undisturbed run, the start of the process included.
    qint64 m_durationMs = 0;

    // How one run is cut short: by the preload at a write call, or by SIGKILL after a delay.
    struct Kill
    {
        // Counted from 1; 0 means that the run is not cut short at a write.
        long atWrite = 0;
        // -1 means no delayed kill, because 0 is a real delay: at once.
        int afterMs = -1;
    };

    // Runs the set-up program once per kill, a batch at a time, then again as scripts/run
    // does; returns the installations left broken.
    QStringList killAndRerun(const QList<Kill> &kills)
    {
        QStringList broken;
        // At least 2 and at most 16 at a time: one processor gives 2, eight give 8, sixty-four
        // give 16. With 24 kills and batches of 16, the second batch holds the last 8.
        const int batch = qBound(2, QThread::idealThreadCount(), 16);
        for (int from = 0; from < kills.size(); from += batch) {
            const int to = qMin(from + batch, int(kills.size()));
            // Held by pointer because a Run owns a process and a temporary home and cannot be
            // copied into place when the vector grows.
            std::vector<std::unique_ptr<Run>> runs;
            QElapsedTimer clock;
            // Started before the first process, so delays count from the start of the batch and
            // not from that of each single run.
            clock.start();
            for (int i = from; i < to; ++i) {
                runs.push_back(std::make_unique<Run>());
                if (kills[i].atWrite > 0)
                    runs.back()->start(
                        sample, {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                                 QStringLiteral("TESS_CRASH_AT_WRITE=%1").arg(kills[i].atWrite)});
                else
                    runs.back()->start(sample);
            }
            // Each delayed kill at its own moment after the start of the batch.
            QList<int> byDelay;
            for (int i = from; i < to; ++i)
                if (kills[i].afterMs >= 0)
                    byDelay << i;
            // One thread sleeps for all the kills, so they must come in order of time; a long
            // delay taken first would make the shorter ones late. Delays of 100, 300 and 500 ms
            // become waits of about 100, 200 and 200.
            std::sort(byDelay.begin(), byDelay.end(),
                      [&](int a, int b) { return kills[a].afterMs < kills[b].afterMs; });
            for (int i : byDelay) {
                // Negative when the moment has already passed, while starting the batch or during
                // an earlier kill; the kill then follows without a wait.
                const qint64 wait = kills[i].afterMs - clock.elapsed();
                if (wait > 0)
                    QThread::msleep(ulong(wait));
                // `i` counts over the whole list and `runs` only over this batch, hence the
                // subtraction. A run that has already ended is not affected.
                runs[i - from]->process->kill();
            }
            QList<InstallationState> left;
            for (auto &run : runs) {
                // The result is ignored, since a killed run is expected to fail; the call makes
                // sure that the process has ended before its home is examined.
                run->finish();
                const HomeEnvironment env(run->home.path());
                // Noted before the rerun repairs the home, because the message expected from the
                // rerun depends on what it found.
                left << installationState(SetupOptions());
            }
            // All reruns are started before the first is waited for, so they too run side by side.
            for (auto &run : runs)
                run->start(rerun);
            for (int i = 0; i < int(runs.size()); ++i) {
                QString why = runs[i]->finish() ? fault(runs[i]->home.path())
                                                : QStringLiteral("the rerun failed");
                // The rerun says what it found.
                const char *said = left[i] == InstallationState::Incomplete ? "building it again"
                                   : left[i] == InstallationState::Complete ? "nothing to do"
                                                                            : "Created:";
                // The message must fit the state noted after the kill: half built, already whole,
                // or nothing there yet. A rerun that builds a good installation for the wrong
                // reason is reported as broken too.
                if (why.isEmpty() && !runs[i]->output.contains(QLatin1String(said)))
                    why = QStringLiteral("the rerun did not say \"%1\"").arg(said);
                if (!why.isEmpty())
                    broken << QStringLiteral("kill %1: %2\n%3")
                                  .arg(from + i)
                                  .arg(why, runs[i]->output);
            }
        }
        return broken;
    }

private slots:
    void initTestCase()
    {
        Run run;
        const QString count = run.home.path() + QStringLiteral("/writes");
        QElapsedTimer timer;
        timer.start();
        // Here the preload is given only a file for the count and no write to crash at, so the run
        // goes through to its end.
        run.start(sample, {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                           QStringLiteral("TESS_WRITE_COUNT_FILE=") + count});
        QVERIFY2(run.finish(), qPrintable(run.output));
        m_durationMs = timer.elapsed();
        QFile f(count);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Text that is not a number gives 0 and fails the next check.
        m_writes = f.readAll().trimmed().toLong();
        QVERIFY(m_writes > 20);
        // Makes sure that fault() accepts an undisturbed installation; otherwise every kill would
        // be reported as broken.
        QVERIFY(fault(run.home.path()).isEmpty());
    }

    void killedAtWriteCalls()
    {
        QList<Kill> list;
        const int n = kills();
        // Spreads the kills evenly from the first write to the last. With 461 writes and 24 kills
        // the step is 460 / 23 = 20, which gives 1, 21, 41 and so on up to 461. qMax avoids a
        // division by zero when one kill is asked for, which then hits write 1.
        for (int i = 0; i < n; ++i)
            list << Kill{1 + long(double(i) * double(m_writes - 1) / double(qMax(1, n - 1))), -1};
        const QStringList broken = killAndRerun(list);
        qInfo("%d kills at write calls (of %ld), %d broken", n, m_writes, int(broken.size()));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }

    void killedAfterRandomDelays()
    {
        // The fixed seed gives the same random sequence each time; the delays still vary with the
        // measured duration they are scaled to.
        QRandomGenerator random(20261218);
        QList<Kill> list;
        const int n = kills();
        // The upper bound is exclusive: a measured 800 ms gives delays from 0 to 1599. Some kills
        // therefore come after the end of their run, and the rerun must then find a complete
        // installation.
        for (int i = 0; i < n; ++i)
            // Runs side by side take longer than the one timed alone.
            list << Kill{0, int(random.bounded(quint32(2 * m_durationMs)))};
        const QStringList broken = killAndRerun(list);
        qInfo("%d kills after random delays (0 to %lld ms), %d broken", n, 2 * m_durationMs,
              int(broken.size()));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }
};

TESS_TEST_GUILESS_MAIN(TestSetupKills)
#include "tst_setupkills.moc"
