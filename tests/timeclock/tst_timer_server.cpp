// The time-sheet store on a PostgreSQL server that goes away under it: a session the server
// ends, a commit whose reply is lost. The server is a cluster of this test's own
// (scripts/pg-cluster.sh, sourced by the test's command).
#include "Fixtures.h"
#include "TestMain.h"

#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "timeclock/Timer_dm_u.h"

#include <QTest>

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using platform::CommitOutcome;
using platform::Table;

namespace {

// The server's connection text with an application name the test can find its sessions by.
QString serverText()
{
    const QString server = qEnvironmentVariable("TESS_TEST_PG");
    return server + (server.contains(u'?') ? u'&' : u'?') +
           QStringLiteral("application_name=tess_clock");
}

// One statement on a session of the test's own; the first value of the first row.
QString adminValue(const QByteArray &sql)
{
    PGconn *conn = PQconnectdb(qgetenv("TESS_TEST_PG").constData());
    PQsetNoticeProcessor(
        conn, [](void *, const char *) {}, nullptr);
    PGresult *result = PQexec(conn, sql.constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        qWarning("%s: %s", sql.constData(), PQresultErrorMessage(result));
    const QString text = status == PGRES_TUPLES_OK && PQntuples(result) > 0
                             ? QString::fromUtf8(PQgetvalue(result, 0, 0))
                             : QString();
    PQclear(result);
    PQfinish(conn);
    return text;
}

const QByteArray Sessions =
    "FROM pg_catalog.pg_stat_activity WHERE application_name = 'tess_clock'";

bool book(TTimer_dm &store, const QString &employee)
{
    return store.RecordEntry(employee, QStringLiteral("C00001"), QStringLiteral("1"),
                             QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("40.00"));
}

} // namespace

class TestTimerServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    QByteArray m_schema; // quoted
    const QString m_dataFolder = QStringLiteral("e:\\tsdesk\\data");

    QString entries() const
    {
        return adminValue("SELECT count(*)::text || '/' || coalesce(sum(tbtmpd_hours), 0)::text "
                          "FROM " +
                          m_schema + ".tbtmpd");
    }
    QString headerHours() const
    {
        return adminValue("SELECT tbtmph_total_hrs::text FROM " + m_schema + ".tbtmph");
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("TESS_TEST_PG") ||
            qEnvironmentVariableIsEmpty("TESS_TEST_PG_CTL"))
            QSKIP("needs a server of its own (scripts/pg-cluster.sh)");
    }

    void init()
    {
        platform::Localisation::instance().reset();
        platform::setNow(QDateTime(QDate(2026, 3, 13), QTime(9, 30)));
        m_home = std::make_unique<TempHome>();
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("e:"), serverText());
        const QString folder = m_dataFolder + u'1';
        QString schema;
        platform::driveConnection(folder, &schema);
        m_schema = '"' + schema.toUtf8() + '"';
        adminValue("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
        for (const platform::TableSchema &table :
             {schemas::ctrl(), schemas::glm(), schemas::cli(), schemas::sup(), schemas::emp(),
              schemas::tbtmph(), schemas::tbtmpd(), schemas::tbtask(), schemas::tbdos()})
            Table::createTable(folder, table);
    }

    void cleanup()
    {
        platform::setNow(QDateTime());
        m_home.reset();
    }

    // The server ends the idle store's session: the next entry is booked all the same, not
    // refused once with "Cannot connect".
    void entryAfterTheServerEndedTheSessionIsBooked()
    {
        TTimer_dm store;
        store.Open(m_dataFolder, QStringLiteral("1"));
        QVERIFY(book(store, QStringLiteral("E0001")));
        adminValue("SELECT count(pg_catalog.pg_terminate_backend(pid)) " + Sessions);
        QTRY_COMPARE(adminValue("SELECT count(*) " + Sessions), QStringLiteral("0"));

        QVERIFY(book(store, QStringLiteral("E0001")));
        QCOMPARE(entries(), QStringLiteral("2/3"));
        QCOMPARE(headerHours(), QStringLiteral("3"));
        QVERIFY(!store.Database1.inTransaction());
    }

    // The session is ended while the entry's commit waits for a standby, after the server
    // has written it: the entry is booked, once, and the store says so.
    void entryWhoseCommitReplyIsLostIsBookedOnce()
    {
        TTimer_dm store;
        store.Open(m_dataFolder, QStringLiteral("1"));
        QVERIFY(book(store, QStringLiteral("E0001")));
        adminValue("ALTER SYSTEM SET synchronous_standby_names = 'tess_nobody'");
        adminValue("SELECT pg_catalog.pg_reload_conf()");
        // The server's own sessions have it once a new one does.
        QTRY_COMPARE(adminValue("SHOW synchronous_standby_names"), QStringLiteral("tess_nobody"));
        const auto restore = [] {
            adminValue("ALTER SYSTEM RESET synchronous_standby_names");
            adminValue("SELECT pg_catalog.pg_reload_conf()");
        };
        auto settle = qScopeGuard(restore);
        std::atomic<bool> cut = false;
        std::thread cutter([&cut] {
            for (int i = 0; i < 1000 && !cut; ++i) {
                if (adminValue("SELECT count(pg_catalog.pg_terminate_backend(pid)) " + Sessions +
                               " AND wait_event = 'SyncRep'") == QLatin1String("1"))
                    cut = true;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        bool booked = false;
        QString error;
        try {
            booked = book(store, QStringLiteral("E0001"));
        } catch (const platform::Error &e) {
            error = e.message();
        }
        cutter.join();
        settle.dismiss();
        restore();
        QVERIFY(cut);
        QCOMPARE(error, QString());
        QVERIFY(booked);
        QCOMPARE(store.Database1.lastCommit(), CommitOutcome::Confirmed);
        QCOMPARE(entries(), QStringLiteral("2/3"));
        QCOMPARE(headerHours(), QStringLiteral("3"));

        QVERIFY(book(store, QStringLiteral("E0001")));
        QCOMPARE(entries(), QStringLiteral("3/4.5"));
    }

    // The session is ended while the entry's commit runs a deferred check, before the
    // server has written it: the entry is not booked, the store says so, shows the header as
    // stored and books the next entry.
    void entryWhoseCommitIsCutBeforeItIsWrittenIsNotBooked()
    {
        TTimer_dm store;
        store.Open(m_dataFolder, QStringLiteral("1"));
        QVERIFY(book(store, QStringLiteral("E0001")));
        adminValue("CREATE FUNCTION " + m_schema +
                   ".tess_slow() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN PERFORM "
                   "pg_catalog.pg_sleep(60); RETURN NULL; END $f$");
        adminValue("CREATE CONSTRAINT TRIGGER tess_slow AFTER INSERT ON " + m_schema +
                   ".tbtmpd DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " +
                   m_schema + ".tess_slow()");
        std::atomic<bool> cut = false;
        std::thread cutter([&cut] {
            for (int i = 0; i < 1000 && !cut; ++i) {
                if (adminValue("SELECT count(pg_catalog.pg_terminate_backend(pid)) " + Sessions +
                               " AND wait_event = 'PgSleep'") == QLatin1String("1"))
                    cut = true;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        QString error;
        try {
            book(store, QStringLiteral("E0001"));
        } catch (const platform::Error &e) {
            error = e.message();
        }
        cutter.join();
        adminValue("DROP TRIGGER tess_slow ON " + m_schema + ".tbtmpd");
        QVERIFY(cut);
        QVERIFY2(!error.isEmpty(), "a commit that did not go through was reported as booked");
        QCOMPARE(store.lastCommit(), CommitOutcome::NotCommitted);
        QCOMPARE(entries(), QStringLiteral("1/1.5"));
        QCOMPARE(store.Table1.fieldByName(QStringLiteral("Tbtmph_total_hrs")).asFloat(), 1.5);

        QVERIFY(book(store, QStringLiteral("E0001")));
        QCOMPARE(entries(), QStringLiteral("2/3"));
        QCOMPARE(headerHours(), QStringLiteral("3"));
    }
};

TESS_TEST_GUILESS_MAIN(TestTimerServer)
#include "tst_timer_server.moc"
