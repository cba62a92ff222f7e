// tessellan-setup --upgrade killed part way: the installation it leaves is the old one,
// usable as it was, or the upgraded one, never a mixture; the next --upgrade finishes it.
// TESS_KILLS sets how many kills (default 24).
#include "ServerDatabase.h"
#include "SetupRun.h"
#include "TestMain.h"

#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/Upgrade.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "tools/Setup.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace {

// Both paths are the same in every home; the HomeEnvironment in force decides which installation
// they reach. Company folders are these paths with the company's digit added, as in
// "e:\\tsdesk\\data2".
const QString onFiles = QStringLiteral("e:\\tsdesk\\data");
const QString onServer = QStringLiteral("p:\\tsdesk\\data");

// user.db as it was before the password locators.
platform::TableSchema oldUser()
{
    // Starts from the current schema and takes away the fields added later, so the remaining ones
    // keep their order; makeOld relies on that when it copies rows by position.
    platform::TableSchema old = schemas::user();
    old.fields.removeIf(
        [&](const platform::FieldDef &f) { return schemas::addedLater(old, f.name); });
    return old;
}

// Turns the sample installation of `home` into one made before the version record and the
// locators, with a company folder older than glmfr.db.
void makeOld(const QString &home, const QString &data = onFiles)
{
    // Must stand before the first table call, since the folder names alone do not say which home
    // is meant.
    const HomeEnvironment env(home);
    for (const QString &folder : {data, data + u'1', data + u'2'})
        platform::Table::dropTable(folder, schemas::tessver().fileName);
    // Company 2 alone loses this table, and fault later demands it back in that folder once the
    // upgrade has run.
    platform::Table::dropTable(data + u'2', schemas::glmfr().fileName);
    const platform::TableSchema old = oldUser();
    // The rows are held in memory because the table has to be dropped and created anew to lose its
    // columns. They are read through the old schema, so the locators never get into them.
    QList<QVariantList> rows;
    {
        platform::Table t;
        t.setDatabaseName(data);
        schemas::declare(t, old);
        t.setReadOnly(true);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            QVariantList row;
            for (const platform::Field *field : t.fields())
                row << field->value();
            rows << row;
        }
    }
    platform::Table::dropTable(data, old.fileName);
    platform::Table::createTable(data, old);
    // Reading and writing declare the same schema, so the value at index i goes back into the
    // field it came from.
    platform::Table t;
    t.setDatabaseName(data);
    schemas::declare(t, old);
    t.open();
    for (const QVariantList &row : std::as_const(rows)) {
        t.append();
        for (int i = 0; i < row.size(); ++i)
            t.fields()[i]->setValue(row[i]);
        t.post();
    }
}

// The part of each path after `from` is appended to `to`: with /a and /b, /a/x/y goes to /b/x/y.
// Hidden entries are included so that dot folders of a home come along, and empty folders are made
// too.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// The column is found by trying: the table is declared with User_locator named as well, and an
// EngineError on opening is taken to mean that it is absent.
bool hasLocators(const QString &data)
{
    platform::Table probe;
    probe.setDatabaseName(data);
    schemas::declare(probe, schemas::user(), {QStringLiteral("User_locator")});
    probe.setReadOnly(true);
    try {
        probe.open();
    } catch (const platform::EngineError &) {
        return false;
    }
    return true;
}

// What is wrong with the installation of `home`; empty when it is the old one or the
// upgraded one, whole. `upgraded`: it must be the upgraded one.
QString fault(const QString &home, bool upgraded, const QString &data = onFiles)
{
    // The checks run from coarse to fine: state, readable tables, row counts, login, version
    // record, and last what only an upgraded installation has. The first one that fails gives the
    // text returned.
    const HomeEnvironment env(home);
    try {
        SetupOptions options;
        options.dataFolder = data;
        if (installationState(options) != InstallationState::Complete)
            return QStringLiteral("not finished");
        // Each table present is read through its current schema, and an error on the way becomes
        // the answer in the catch below. Absent tables are passed over because the old
        // installation rightly lacks some.
        for (const auto &schema : schemas::schemasOf(schemas::commonTables()))
            if (platform::Table::exists(data, schema.fileName))
                rowsOf(data, schema);
        for (const QString &folder : {data + u'1', data + u'2'})
            for (const auto &schema : schemas::schemasOf(schemas::companyTables()))
                if (platform::Table::exists(folder, schema.fileName))
                    rowsOf(folder, schema);
        // These are the row counts of the sample, so a table that was being rebuilt when the kill
        // came and lost rows shows up here even though it can be opened.
        if (rowsOf(data, schemas::session()) != 10 || rowsOf(data, schemas::comp()) != 2 ||
            rowsOf(data + u'2', schemas::cli()) != 300 ||
            rowsOf(data + u'2', schemas::emp()) != 300)
            return QStringLiteral("rows missing");
        // The user table is the one makeOld rebuilds without locators, so its one row is checked
        // by content: the code must be found and the stored password must still verify.
        platform::Table users;
        users.setDatabaseName(data);
        schemas::declare(users, schemas::user());
        users.setReadOnly(true);
        users.open();
        if (users.recordCount() != 1 || !users.locate(QStringLiteral("User_code"), "ADMIN") ||
            !platform::verifyPassword(users.fieldByName(QStringLiteral("User_password")).asString(),
                                      QStringLiteral("KIVU")))
            return QStringLiteral("the administrator cannot log in");
        // The record never runs ahead of the tables, nor behind them once it says so.
        const int userVersion = tableversions::storedVersions(data, schemas::commonTables())
                                    .value(QStringLiteral("user.db"));
        // Locators under a lower recorded version pass, because the next upgrade can still bring
        // the record up; a record of version 2 without the column would make it believe the work
        // done.
        if (userVersion == 2 && !hasLocators(data))
            return QStringLiteral("user.db is recorded at version 2 without its locators");
        const tableversions::Age age = tableversions::installationAge(data);
        if (age == tableversions::Age::Newer)
            return QStringLiteral("newer than the program");
        // Asked for after a run that went to its end, not after a kill, where an untouched old
        // installation is just as good.
        if (upgraded && (age != tableversions::Age::Current || !hasLocators(data) ||
                         !platform::Table::exists(data + u'2', schemas::glmfr().fileName)))
            return QStringLiteral("not upgraded");
    } catch (const platform::Error &e) {
        return e.message();
    }
    return {};
}

const QStringList upgrade{QStringLiteral("--upgrade")};

} // namespace

class TestUpgradeKills : public QObject
{
    Q_OBJECT

    QTemporaryDir m_old; // a home holding the installation to upgrade
    // Number of write calls in one undisturbed upgrade, measured by initTestCase;
    // killedAtWriteCalls spreads its kills over the range from 1 to this.
    long m_writes = 0;

    // Works in two rounds for each batch: all upgrades are started with a kill point and the
    // remains checked, then all are started again without one and must end upgraded. The list
    // returned has one text for each kill that failed either round.
    QStringList killAndRerun(const QList<long> &atWrites)
    {
        QStringList broken;
        // One run for each processor thread, but at least 2 and at most 16: 8 threads give batches
        // of 8, a single thread still gives 2.
        const int batch = qBound(2, QThread::idealThreadCount(), 16);
        for (int from = 0; from < atWrites.size(); from += batch) {
            const int to = qMin(from + batch, int(atWrites.size()));
            std::vector<std::unique_ptr<Run>> runs;
            for (int i = from; i < to; ++i) {
                runs.push_back(std::make_unique<Run>());
                copyTree(m_old.path(), runs.back()->home.path());
                // The preloaded library ends the program at the given write call. The variables
                // are passed to this start alone, so the rerun below is not killed.
                runs.back()->start(upgrade,
                                   {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                                    QStringLiteral("TESS_CRASH_AT_WRITE=%1").arg(atWrites[i])});
            }
            QStringList left;
            for (auto &run : runs) {
                // The result of finish is ignored on purpose, since a killed run is expected to
                // fail; what counts is the state of the files.
                run->finish();
                left << fault(run->home.path(), false);
            }
            for (auto &run : runs)
                run->start(upgrade);
            for (int i = 0; i < int(runs.size()); ++i) {
                QString why = left[i];
                // A fault found after the kill is kept as the reason, as a rerun that happens to
                // repair it would otherwise hide it.
                if (why.isEmpty())
                    why = runs[i]->finish() ? fault(runs[i]->home.path(), true)
                                            : QStringLiteral("the rerun failed");
                if (!why.isEmpty())
                    broken << QStringLiteral("kill at write %1: %2\n%3")
                                  .arg(atWrites[from + i])
                                  .arg(why, runs[i]->output);
            }
        }
        return broken;
    }

private slots:
    void initTestCase()
    {
        {
            // The sample is built once and copied from then on, which spares every kill the cost
            // of a new set-up.
            Run made;
            made.start({QStringLiteral("--sample")});
            QVERIFY2(made.finish(), qPrintable(made.output));
            copyTree(made.home.path(), m_old.path());
        }
        makeOld(m_old.path());
        // The starting point itself must pass, so that a fault reported later comes from the kill;
        // and it must lack the locators, so that the upgrade has work to do.
        QVERIFY2(fault(m_old.path(), false).isEmpty(), qPrintable(fault(m_old.path(), false)));
        {
            const HomeEnvironment env(m_old.path());
            QVERIFY(!hasLocators(onFiles));
        }

        // The same library, told to count instead of to kill, gives the number of writes; the run
        // also proves that an undisturbed upgrade succeeds.
        Run counted;
        copyTree(m_old.path(), counted.home.path());
        const QString count = counted.home.path() + QStringLiteral("/writes");
        counted.start(upgrade, {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                                QStringLiteral("TESS_WRITE_COUNT_FILE=") + count});
        QVERIFY2(counted.finish(), qPrintable(counted.output));
        QVERIFY2(fault(counted.home.path(), true).isEmpty(),
                 qPrintable(fault(counted.home.path(), true)));
        QFile f(count);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_writes = f.readAll().trimmed().toLong();
        // An empty or unreadable count turns into 0 in toLong and would put every kill at the
        // first write.
        QVERIFY(m_writes > 10);
    }

    void killedAtWriteCalls()
    {
        QList<long> list;
        // Spreads the kills evenly with both ends included: 100 writes and 4 kills give 1, 34, 67
        // and 100. The qMax in the divisor keeps a single kill from dividing by zero.
        const int n = kills();
        for (int i = 0; i < n; ++i)
            list << 1 + long(double(i) * double(m_writes - 1) / double(qMax(1, n - 1)));
        const QStringList broken = killAndRerun(list);
        qInfo("%d kills at write calls (of %ld), %d broken", n, m_writes, int(broken.size()));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }

    // On a server the folder's one transaction is all there is: the upgrade is killed after
    // random delays, since its writes go to the server, not to files of its own.
    void killedOnTheServer()
    {
        const QString server = serverdb::connection();
        if (server.isEmpty())
            QSKIP("TESS_TEST_PG names no server");
        // Builds a new old-style installation on the server for each run. The drive has to be in
        // the registry before --sample starts, or the sample would not go to the server.
        auto fresh = [&](Run &run) {
            {
                const HomeEnvironment env(run.home.path());
                platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"), server);
                platform::Registry().write(QStringLiteral("tsdesk"), QStringLiteral("datadrive"),
                                           QStringLiteral("p:"));
            }
            // All homes share one server, so the schemas left by the previous kill are dropped
            // first; quote_ident is needed for the slash in their names.
            serverdb::run(server, "DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM "
                                  "pg_namespace WHERE nspname LIKE 'tsdesk/%' LOOP EXECUTE "
                                  "'DROP SCHEMA ' || quote_ident(s) || ' CASCADE'; END LOOP; "
                                  "END$$");
            run.start({QStringLiteral("--sample")});
            if (!run.finish())
                return false;
            makeOld(run.home.path(), onServer);
            return fault(run.home.path(), false, onServer).isEmpty();
        };
        // The time of an undisturbed upgrade sets the range of the delays, so the test suits slow
        // and fast servers alike.
        qint64 durationMs = 0;
        {
            Run run;
            QVERIFY(fresh(run));
            QElapsedTimer timer;
            timer.start();
            run.start(upgrade);
            QVERIFY2(run.finish(), qPrintable(run.output));
            durationMs = timer.elapsed();
            QVERIFY2(fault(run.home.path(), true, onServer).isEmpty(),
                     qPrintable(fault(run.home.path(), true, onServer)));
        }
        // The fixed seed repeats the same sequence of draws in every run of the test; the delays
        // still scale with the measured time.
        QRandomGenerator random(20270104);
        QStringList broken;
        int upgraded = 0; // kills that came too late to stop it
        // Every kill needs a whole new sample here, so a third of the usual number is made, but at
        // least 4: 24 become 8.
        const int n = qMax(4, kills() / 3);
        for (int i = 0; i < n; ++i) {
            Run run;
            QVERIFY(fresh(run));
            // Past its end too, so that every phase of the run is hit.
            const int delay = int(random.bounded(quint32(durationMs * 13 / 10 + 1)));
            run.start(upgrade);
            // With a measured 1000 ms the delay lies between 0 and 1300 ms, as bounded leaves out
            // its upper limit of 1301.
            QThread::msleep(ulong(delay));
            run.process->kill();
            run.finish();
            QString why = fault(run.home.path(), false, onServer);
            {
                const HomeEnvironment env(run.home.path());
                // Counted for the report alone: it shows how many kills missed the work and does
                // not change the verdict.
                if (why.isEmpty() &&
                    tableversions::installationAge(onServer) == tableversions::Age::Current)
                    ++upgraded;
            }
            // Also rerun when the upgrade had already finished, since a second upgrade must leave
            // a current installation whole.
            if (why.isEmpty()) {
                run.start(upgrade);
                why = run.finish() ? fault(run.home.path(), true, onServer)
                                   : QStringLiteral("the rerun failed");
            }
            if (!why.isEmpty())
                broken
                    << QStringLiteral("kill after %1 ms: %2\n%3").arg(delay).arg(why, run.output);
        }
        qInfo("%d kills after random delays (0 to %lld ms), %d after the upgrade, %d broken", n,
              durationMs * 13 / 10, upgraded, int(broken.size()));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    }
};

TESS_TEST_GUILESS_MAIN(TestUpgradeKills)
#include "tst_upgradekills.moc"
