// tessellan-setup --import killed part way, then run again: the installation that results is
// whole every time, and no staging folder is left behind. TESS_KILLS sets how many kills of
// each kind (default 24).
#include "Fixtures.h"
#include "ParadoxFixture.h"
#include "SetupRun.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "tools/Setup.h"

#include <QDir>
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

// Used both to write the clients and to check them in fault(), so the row count expected there
// follows any change made here.
constexpr int clientsPerCompany = 120;

// The old installation every run imports: two users, two companies with their clients.
void writeOldInstallation(const QString &old)
{
    QDir().mkpath(old);
    const QList<PxField> userFields{
        {"User_password", pxfAlpha, 10}, {"User_code", pxfAlpha, 10},
        {"User_name", pxfAlpha, 30},     {"User_detail", pxfShort, 2},
        {"User_language", pxfShort, 2},  {"User_company", pxfShort, 2},
        {"User_printer", pxfAlpha, 128}, {"User_security", pxfBytes, 200}};
    writeTable(old + QStringLiteral("/user.db"), userFields,
               {{"MOTDEPASSE", "MARIE", "Marie", 1, 0, 1, {}, QByteArray(200, char(0x0f))},
                {"SOLEIL", "PAUL", "Paul", 1, 0, 2, {}, QByteArray(200, char(0xff))}});
    writeTable(old + QStringLiteral("/comp.db"),
               {{"Comp_Code", pxfLong, 4}, {"Comp_Name", pxfAlpha, 60}},
               {{1, "Premier"}, {2, "Second"}});
    // The company number is added to the path itself, so the folders stand beside the main one:
    // .../DATA gives .../DATA1 and .../DATA2. fault() looks for the imported companies by the same
    // pattern.
    for (const char *n : {"1", "2"}) {
        const QString company = old + QLatin1String(n);
        QDir().mkpath(company);
        QList<QVariantList> clients;
        for (int i = 1; i <= clientsPerCompany; ++i)
            clients.append({QByteArray("C") + QByteArray::number(i), "Client",
                            QByteArray("A comment longer than the part the record holds")});
        writeTable(company + QStringLiteral("/cli.DB"),
                   {{"Cli_code", pxfAlpha, 10},
                    {"Cli_name", pxfAlpha, 60},
                    {"Cli_comments", pxfMemoBLOb, 20}},
                   clients);
        writeTable(company + QStringLiteral("/emp.DB"), {{"Emp_Code", pxfAlpha, 12}}, {{"E1"}});
    }
}

// What is wrong with the imported installation of `home`; empty when it is whole.
QString fault(const QString &home)
{
    // installationState() below gets default options that do not name `home`, so this must be in
    // place before it is called.
    const HomeEnvironment env(home);
    const QString data = QStringLiteral("e:\\tsdesk\\data");
    const QString tsdesk = home + QStringLiteral("/data/tessellan/drives/e/tsdesk");
    try {
        if (installationState(SetupOptions()) != InstallationState::Complete)
            return QStringLiteral("not finished");
        // Names that begin with a dot count as hidden on Unix. Without QDir::Hidden the list would
        // stay empty and a leftover folder would go unnoticed.
        const QStringList left = QDir(tsdesk).entryList({QStringLiteral(".tessellan-import-*")},
                                                        QDir::AllEntries | QDir::Hidden);
        if (!left.isEmpty())
            return QStringLiteral("staging left: ") + left.join(u' ');
        TUserDataModule users;
        users.User_table.setDatabaseName(data);
        users.User_table.setReadOnly(true);
        users.User_table.open();
        // The count is exact, so users imported twice fail here just as missing ones do.
        if (users.User_table.recordCount() != 2 || !users.findByPassword("MOTDEPASSE") ||
            !users.findByPassword("SOLEIL"))
            return QStringLiteral("the users do not log in");
        // writeOldInstallation() makes no session table, so the ten session rows have to come from
        // the setup itself.
        if (rowsOf(data, schemas::comp()) != 2 || rowsOf(data, schemas::session()) != 10)
            return QStringLiteral("companies or sessions missing");
        for (const QString &folder : {data + u'1', data + u'2'})
            if (rowsOf(folder, schemas::cli()) != clientsPerCompany ||
                rowsOf(folder, schemas::emp()) != 1)
                return QStringLiteral("rows missing in ") + folder;
        if (!QFile::exists(tsdesk + QStringLiteral("/bin/Exec32.bmp")))
            return QStringLiteral("no wallpaper");
    } catch (const platform::Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

// initTestCase() runs one import undisturbed and measures it. The two tests turn those
// measurements into lists of kills, which killAndRerun() carries out, each in a home of its own
// but all reading the same old installation.
class TestImportKills : public QObject
{
    Q_OBJECT

    QTemporaryDir m_oldHome;
    QString m_old;
    long m_writes = 0;
    qint64 m_durationMs = 0;

    // One of the two fields is set for each kill. Write calls count from 1, so 0 means none, while
    // a delay of 0 ms is valid and -1 means none.
    struct Kill
    {
        long atWrite = 0;
        int afterMs = -1;
    };

    QStringList importArguments() const { return {QStringLiteral("--import"), m_old}; }

    // Runs the import once per kill, a batch at a time, then again: half of them as a script
    // would (--import with --if-missing), the other half of those left unfinished with a
    // plain --if-missing, which makes the import again from the folder it names.
    QStringList killAndRerun(const QList<Kill> &kills)
    {
        QStringList broken;
        // At least two run side by side even where one thread is reported, and at most 16.
        const int batch = qBound(2, QThread::idealThreadCount(), 16);
        for (int from = 0; from < kills.size(); from += batch) {
            const int to = qMin(from + batch, int(kills.size()));
            // Run is held by pointer, and std::vector is used because QList cannot hold a
            // move-only type.
            std::vector<std::unique_ptr<Run>> runs;
            QElapsedTimer clock;
            // One clock serves the whole batch, so a delay counts from here and not from the start
            // of its own process.
            clock.start();
            for (int i = from; i < to; ++i) {
                runs.push_back(std::make_unique<Run>());
                if (kills[i].atWrite > 0)
                    runs.back()->start(
                        importArguments(),
                        {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                         QStringLiteral("TESS_CRASH_AT_WRITE=%1").arg(kills[i].atWrite)});
                else
                    runs.back()->start(importArguments());
            }
            QList<int> byDelay;
            for (int i = from; i < to; ++i)
                if (kills[i].afterMs >= 0)
                    byDelay << i;
            // One thread does all the waiting, so the kills must go in order of time. Delays of
            // 300, 100 and 200 ms become three sleeps of about 100 ms; unsorted, the last two
            // would come at 300.
            std::sort(byDelay.begin(), byDelay.end(),
                      [&](int a, int b) { return kills[a].afterMs < kills[b].afterMs; });
            for (int i : byDelay) {
                const qint64 wait = kills[i].afterMs - clock.elapsed();
                // A moment already past gives a negative wait, which as an unsigned number would
                // be an enormous sleep.
                if (wait > 0)
                    QThread::msleep(ulong(wait));
                runs[i - from]->process->kill();
            }
            QList<InstallationState> left;
            // The result of finish() is ignored, since a killed run is expected to fail. The state
            // is taken now because the rerun changes it, and both the rerun's arguments and its
            // expected output depend on it.
            for (auto &run : runs) {
                run->finish();
                const HomeEnvironment env(run->home.path());
                left << installationState(SetupOptions());
            }
            for (int i = 0; i < int(runs.size()); ++i) {
                // Parity goes by the index in the whole list. Kill 3 left Incomplete gets the
                // plain --if-missing; in any other state it gets --import too, as there is no
                // unfinished import to take up.
                const bool resume = (from + i) % 2 == 1 && left[i] == InstallationState::Incomplete;
                runs[i]->start(resume ? QStringList{QStringLiteral("--if-missing")}
                                      : importArguments() << QStringLiteral("--if-missing"));
            }
            for (int i = 0; i < int(runs.size()); ++i) {
                QString why = runs[i]->finish() ? fault(runs[i]->home.path())
                                                : QStringLiteral("the rerun failed");
                // The text expected depends on the state the kill left, which shows that the rerun
                // recognised that state and did not merely end well.
                const char *said = left[i] == InstallationState::Incomplete
                                       ? "An unfinished import was cleared away first."
                                   : left[i] == InstallationState::Complete ? "nothing to do"
                                                                            : "Tables:";
                if (why.isEmpty() && !runs[i]->output.contains(QLatin1String(said)))
                    why = QStringLiteral("the rerun did not say \"%1\"").arg(said);
                // The number is the index in `kills`. Both texts go into one arg() call so that a
                // percent sign in the first is not taken for a placeholder.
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
        m_old = m_oldHome.path() + QStringLiteral("/old/DATA");
        writeOldInstallation(m_old);
        Run run;
        const QString count = run.home.path() + QStringLiteral("/writes");
        QElapsedTimer timer;
        timer.start();
        // The same preloaded library is given a file for its count here instead of a write to
        // crash at.
        run.start(importArguments(),
                  {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                   QStringLiteral("TESS_WRITE_COUNT_FILE=") + count});
        QVERIFY2(run.finish(), qPrintable(run.output));
        m_durationMs = timer.elapsed();
        QFile f(count);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_writes = f.readAll().trimmed().toLong();
        // Text that is not a number reads as 0 and stops here, before the kills are spread over
        // the count.
        QVERIFY(m_writes > 20);
        // An undisturbed import must be whole, or faults found later could not be put down to the
        // kills.
        const QString why = fault(run.home.path());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void killedAtWriteCalls()
    {
        QList<Kill> list;
        const int n = kills();
        // Spreads the kills evenly from the first write to the last: 24 kills over 231 writes fall
        // at 1, 11, 21 and so on to 231. qMax avoids dividing by zero when there is one kill.
        for (int i = 0; i < n; ++i)
            list << Kill{1 + long(double(i) * double(m_writes - 1) / double(qMax(1, n - 1))), -1};
        const QStringList broken = killAndRerun(list);
        qInfo("%d kills at write calls (of %ld), %d broken", n, m_writes, int(broken.size()));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }

    void killedAfterRandomDelays()
    {
        // The fixed seed repeats the same random sequence, but the delays still scale with the
        // duration measured in this run.
        QRandomGenerator random(20270104);
        QList<Kill> list;
        const int n = kills();
        // Delays reach up to twice the undisturbed duration, so some can fall after the import has
        // ended; the rerun must then find nothing to do.
        for (int i = 0; i < n; ++i)
            list << Kill{0, int(random.bounded(quint32(2 * m_durationMs)))};
        const QStringList broken = killAndRerun(list);
        qInfo("%d kills after random delays (0 to %lld ms), %d broken", n, 2 * m_durationMs,
              int(broken.size()));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }
};

TESS_TEST_GUILESS_MAIN(TestImportKills)
#include "tst_importkills.moc"
