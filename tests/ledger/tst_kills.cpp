#include "LedgerFixture.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>

using ledger::credit;
using ledger::debit;
using ledgerfixture::Company;
using ledgerfixture::entry;

namespace {

constexpr int batchEntries = 40;

// The batch the killed program posts: many lines over a few accounts and periods.
ledger::Batch killedBatch()
{
    ledger::Batch b;
    for (int i = 0; i < batchEntries; ++i)
        b.entries.append(entry(QDate(2026, 1 + i % 3, 10),
                               {debit(1000 + 200 * (i % 2), 100 + i), credit(4000, 100 + i)},
                               QStringLiteral("K%1").arg(i)));
    return b;
}

// The other program: posts batch 1 of the folder; says when it begins.
int postBatch(const QString &folder)
{
    ledger::Ledger books(folder, {QStringLiteral("KILLED"), QStringLiteral("ws-k")});
    std::fputs("posting\n", stdout);
    std::fflush(stdout);
    books.postBatch(1);
    return 0;
}

} // namespace

class TestKills : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TESS_REQUIRE_BACKEND(); }

    // A posting killed at any of its writes (on disk), or at moments through it (on the
    // server, where the program writes no file): the folder then holds the batch wholly
    // posted or wholly unposted, and its slots agree with its lines.
    void killedPostingIsAllOrNothing()
    {
        int posted = 0;
        int unposted = 0;
        if (!fixture::onPostgres()) {
            int writes = 0;
            {
                Company c;
                c.ledger->saveBatch(killedBatch());
                QTemporaryFile count;
                QVERIFY(count.open());
                QVERIFY(run(c.path(), {{"TESS_WRITE_COUNT_FILE", count.fileName()}}, -1));
                writes = QString::fromLatin1(count.readAll()).trimmed().toInt();
                verify(c, posted, unposted);
                QCOMPARE(posted, 1);
            }
            QVERIFY(writes > 5);
            for (int at = 1; at <= writes; ++at) {
                Company c;
                c.ledger->saveBatch(killedBatch());
                QVERIFY(!run(c.path(), {{"TESS_CRASH_AT_WRITE", QString::number(at)}}, -1));
                verify(c, posted, unposted);
            }
        } else {
            for (int delay = 0; delay < 4000; delay += 1 + delay / 4) {
                Company c;
                c.ledger->saveBatch(killedBatch());
                const bool finished = run(c.path(), {}, delay);
                verify(c, posted, unposted);
                if (finished)
                    break;
            }
        }
        qInfo("posted %d, unposted %d", posted, unposted);
        QVERIFY(unposted > 0);
    }

private:
    // Runs the other program; with killAfter >= 0 kills it that many milliseconds after it
    // begins to post. True when it ended by itself, successfully.
    static bool run(const QString &folder, const QList<std::pair<const char *, QString>> &env,
                    int killAfter)
    {
        QProcess child;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        if (!fixture::onPostgres())
            e.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CRASH_AT_WRITE));
        for (const auto &[name, value] : env)
            e.insert(QString::fromLatin1(name), value);
        child.setProcessEnvironment(e);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--post"), folder});
        if (killAfter >= 0) {
            if (!child.waitForReadyRead(30000))
                return false;
            QThread::usleep(ulong(killAfter) * 100);
            if (child.state() == QProcess::Running)
                ::kill(pid_t(child.processId()), SIGKILL);
        }
        child.waitForFinished(60000);
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    static void verify(Company &c, int &posted, int &unposted)
    {
        // A ledger of its own: what the next program to open the folder finds.
        ledger::Ledger after(c.path(), {QStringLiteral("AFTER"), {}});
        const qint64 lines = c.count(QStringLiteral("gllin.db"));
        const qint64 entries = c.count(QStringLiteral("gljrn.db"));
        const QList<qint32> batches = after.unpostedBatches();
        if (batches.isEmpty()) {
            ++posted;
            QCOMPARE(entries, qint64(batchEntries));
            QCOMPARE(lines, qint64(2 * batchEntries));
            QVERIFY(!c.slotsTaken().isEmpty());
        } else {
            ++unposted;
            QCOMPARE(batches, QList<qint32>{1});
            QCOMPARE(after.loadBatch(1).entries.size(), batchEntries);
            QCOMPARE(entries, 0);
            QCOMPARE(lines, 0);
            QCOMPARE(c.slotsTaken(), QStringList());
        }
        QCOMPARE(after.check().size(), 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--post") == 0) {
        QCoreApplication app(argc, argv);
        return postBatch(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    tesstest::CaughtPerCase<TestKills> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kills.moc"
