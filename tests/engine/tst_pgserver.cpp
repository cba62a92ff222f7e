#include "TableFixture.h"
#include "TestMain.h"

#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"

#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

// The PostgreSQL backend when the server goes away under a running program: stopped and
// started again, or a session ended by the server. The server is a cluster of this test's
// own (scripts/pg-cluster.sh, sourced by the test's command), which it stops and starts.

using platform::CommitOutcome;
using platform::Database;
using platform::EngineError;
using platform::FieldType;
using platform::Localisation;
using platform::Table;
using platform::TableSchema;

namespace {

TableSchema sessions()
{
    return {QStringLiteral("session.DB"),
            {fixture::field(QStringLiteral("Session_id"), FieldType::Int32),
             fixture::field(QStringLiteral("Session_lock"), FieldType::Logical)},
            {fixture::primary({QStringLiteral("Session_id")})}};
}

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EngineError &e) {
        return e.message();
    }
    return QString();
}

// Stops, starts or restarts the test's own server; false if pg_ctl failed.
bool serverControl(const QByteArray &how)
{
    const QByteArray command = qgetenv("TESS_TEST_PG_CTL") + ' ' + how + " >/dev/null";
    return std::system(command.constData()) == 0;
}

// A plain session of the test's own, beside the engine's (the fixture's one session would
// not outlive a restart).
class Admin
{
public:
    Admin() : m_conn(PQconnectdb(fixture::postgresConnection().toUtf8().constData())) {}
    ~Admin() { PQfinish(m_conn); }
    Admin(const Admin &) = delete;
    Admin &operator=(const Admin &) = delete;
    // The first column of the first row, as text; empty when there is none.
    QString value(const QByteArray &sql)
    {
        PGresult *result = PQexec(m_conn, sql.constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            qWarning("%s: %s", sql.constData(), PQresultErrorMessage(result));
        const QString text = status == PGRES_TUPLES_OK && PQntuples(result) > 0
                                 ? QString::fromUtf8(PQgetvalue(result, 0, 0))
                                 : QString();
        PQclear(result);
        return text;
    }

private:
    PGconn *m_conn;
};

QString adminValue(const QByteArray &sql)
{
    return Admin().value(sql);
}

// Waits on a thread of its own until an engine session waits on `event` during its commit,
// then does `then` to it (the commit blocks the test's thread).
class DuringCommit
{
public:
    DuringCommit(QByteArray event, std::function<void(Admin &, const QByteArray &pid)> then)
        : m_thread([this, event = std::move(event), then = std::move(then)] {
              Admin admin;
              for (int i = 0; i < 1000 && !m_stop; ++i) {
                  const QString pid =
                      admin.value("SELECT pid FROM pg_catalog.pg_stat_activity WHERE "
                                  "wait_event = '" +
                                  event + "' AND application_name LIKE 'tessellan:%'");
                  if (!pid.isEmpty()) {
                      then(admin, pid.toUtf8());
                      m_done = true;
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~DuringCommit()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether it came to that, once what it did is over.
    bool done()
    {
        m_thread.join();
        return m_done;
    }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

} // namespace

class TestPgServer : public QObject
{
    Q_OBJECT

    QString m_folder;
    QByteArray m_schema; // quoted
    int m_case = 0;

    QList<int> storedIds() const
    {
        QList<int> ids;
        const QString text =
            adminValue("SELECT string_agg(session_id::text, ',' ORDER BY session_id) FROM " +
                       m_schema + ".session");
        for (const QString &id : text.split(u',', Qt::SkipEmptyParts))
            ids.append(id.toInt());
        return ids;
    }
    QString storedLock(int id) const
    {
        return adminValue("SELECT session_lock::text FROM " + m_schema +
                          ".session WHERE session_id = " + QByteArray::number(id));
    }
    static void insertRow(Table &table, int id)
    {
        table.insert();
        table.field(0).setValue(id);
        table.field(1).setValue(false);
        table.post();
    }

private slots:
    void initTestCase()
    {
        if (fixture::postgresConnection().isEmpty() ||
            qEnvironmentVariableIsEmpty("TESS_TEST_PG_CTL"))
            QSKIP("needs a server of its own (scripts/pg-cluster.sh)");
        Localisation::instance().setCurrent(Localisation::English);
    }

    void init()
    {
        m_folder = fixture::postgresDrive() + QStringLiteral("\\srv%1").arg(++m_case);
        QString schema;
        platform::driveConnection(m_folder, &schema);
        m_schema = '"' + schema.toUtf8() + '"';
        adminValue("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
        Table::createTable(m_folder, sessions());
        adminValue("INSERT INTO " + m_schema + ".session VALUES (1, FALSE), (2, FALSE)");
    }

    void cleanup() { Localisation::instance().setCurrent(Localisation::English); }

    // After the server stopped and started again, the program goes on as it was: the next
    // use connects again, a transaction can begin, and the row held in edit state (the
    // workstation's session row) is held again.
    void serverRestartIsTakenUp_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("fast") << QByteArray("fast");
        QTest::newRow("immediate") << QByteArray("immediate");
    }
    void serverRestartIsTakenUp()
    {
        QFETCH(QByteArray, mode);
        Database database(QStringLiteral("Database2"));
        database.setDatabaseName(QStringLiteral("srvdb"));
        database.params() = {QStringLiteral("path=") + m_folder};
        Table session;
        fixture::declare(session, QStringLiteral("srvdb"), sessions());
        session.open();
        QVERIFY(session.findKey({1}));
        session.edit();
        Table list;
        fixture::declare(list, QStringLiteral("srvdb"), sessions());
        list.open();

        QVERIFY(serverControl("stop -m " + mode));
        QVERIFY(serverControl("start"));

        // The company box's read, then a save in a transaction of its own.
        list.first();
        QCOMPARE(list.field(0).asInteger(), 1);
        QCOMPARE(errorOf([&] { database.startTransaction(); }), QString());
        insertRow(list, 3);
        database.commit();
        QCOMPARE(storedIds(), QList<int>({1, 2, 3}));

        Table other;
        fixture::declare(other, m_folder, sessions());
        other.open();
        QVERIFY(other.findKey({1}));
        QVERIFY(errorOf([&] {
                    other.edit();
                }).startsWith(QStringLiteral("Record locked by another user.")));
        QVERIFY(session.recordLockKept());
        session.cancel();
        QVERIFY(!session.recordLockKept());
        other.edit();
        other.cancel();
    }

    // The row held in edit state is taken again as soon as the server is back, not only at
    // the program's next use of the table: no other workstation gets it meanwhile.
    void heldRowIsTakenAgainWhileIdle()
    {
        Table session;
        fixture::declare(session, m_folder, sessions());
        session.open();
        QVERIFY(session.findKey({1}));
        session.edit();
        const QByteArray held = "SELECT count(*) FROM pg_catalog.pg_locks WHERE locktype = "
                                "'advisory' AND granted";
        QCOMPARE(adminValue(held), QStringLiteral("1"));

        QVERIFY(serverControl("restart -m fast"));
        QTRY_COMPARE(adminValue(held), QStringLiteral("1"));
        Database elsewhere(QStringLiteral("Elsewhere"));
        elsewhere.setDatabaseName(QStringLiteral("idleheld"));
        elsewhere.params() = {QStringLiteral("path=") + m_folder};
        Table other;
        fixture::declare(other, QStringLiteral("idleheld"), sessions());
        other.open();
        QVERIFY(other.findKey({1}));
        QVERIFY(errorOf([&] {
                    other.edit();
                }).startsWith(QStringLiteral("Record locked by another user.")));
        QVERIFY(session.recordLockKept());
        session.field(1).setValue(true);
        session.post();
        QCOMPARE(storedLock(1), QStringLiteral("true"));
    }

    // A server still down is reported in the user's language, libpq's own text on a line
    // of its own, and the next use after it is back goes through.
    void serverDownIsReportedAndTriedAgain_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English")
            << Localisation::English
            << "Cannot connect to the database server (the server does not answer; it may be "
               "stopped).";
        QTest::newRow("French") << Localisation::French
                                << QString::fromUtf8(
                                       "Impossible de se connecter au serveur de bases de "
                                       "donn\xc3\xa9"
                                       "es (le serveur ne r\xc3\xa9pond pas ; il "
                                       "est peut-\xc3\xaatre arr\xc3\xaat\xc3\xa9).");
    }
    void serverDownIsReportedAndTriedAgain()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        Table table;
        fixture::declare(table, m_folder, sessions());
        table.open();
        Localisation::instance().setCurrent(language);

        QVERIFY(serverControl("stop -m fast"));
        table.insert();
        table.field(0).setValue(3);
        const QString error = errorOf([&] { table.post(); });
        QVERIFY(serverControl("start"));
        const QStringList lines = error.split(u'\n');
        QCOMPARE(lines.value(0), message);
        QVERIFY2(lines.size() >= 2 && !lines[1].isEmpty() && !lines[1].startsWith(u'('),
                 qPrintable(error));
        QCOMPARE(table.state(), Table::State::Insert);
        table.post();
        QCOMPARE(storedIds(), QList<int>({1, 2, 3}));
    }

    // A transaction in progress when the server goes away is rolled back and said so; nothing
    // of it is written (a row still in edit is not written alone), its rollback adds no
    // message, and whatever its owner does next (roll back, commit, or simply begin again)
    // leaves the connection usable.
    void lostTransactionIsRolledBackAndSaidSo_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("rollback") << "rollback";
        QTest::newRow("commit") << "commit";
        QTest::newRow("begin again") << "begin";
    }
    void lostTransactionIsRolledBackAndSaidSo()
    {
        QFETCH(QString, next);
        const QString lost = QStringLiteral(
            "The connection to the database server was lost; the transaction in progress "
            "was rolled back.");
        Database database(QStringLiteral("Database1"));
        database.setDatabaseName(QStringLiteral("lostdb"));
        database.params() = {QStringLiteral("path=") + m_folder};
        Table table;
        fixture::declare(table, QStringLiteral("lostdb"), sessions());
        table.open();
        Table header;
        fixture::declare(header, QStringLiteral("lostdb"), sessions());
        header.open();

        database.startTransaction();
        insertRow(table, 3);
        QVERIFY(header.findKey({2}));
        header.edit();
        header.field(1).setValue(true);

        QVERIFY(serverControl("restart -m fast"));
        table.insert();
        table.field(0).setValue(4);
        QVERIFY(errorOf([&] { table.post(); }).startsWith(lost));
        table.cancel();
        // The row in edit went with the transaction; its post is refused, not written alone.
        QVERIFY(errorOf([&] { header.post(); }).startsWith(lost));
        header.cancel();
        QVERIFY(database.inTransaction());
        if (next == QLatin1String("rollback")) {
            QCOMPARE(errorOf([&] { database.rollback(); }), QString());
        } else if (next == QLatin1String("commit")) {
            QVERIFY(errorOf([&] { database.commit(); }).startsWith(lost));
            QCOMPARE(database.lastCommit(), CommitOutcome::NotCommitted);
        }
        QCOMPARE(storedIds(), QList<int>({1, 2}));

        QCOMPARE(errorOf([&] { database.startTransaction(); }), QString());
        insertRow(table, 5);
        QVERIFY(header.findKey({2}));
        header.edit();
        header.field(1).setValue(true);
        header.post();
        database.commit();
        QCOMPARE(database.lastCommit(), CommitOutcome::Committed);
        QCOMPARE(storedIds(), QList<int>({1, 2, 5}));
        QCOMPARE(storedLock(2), QStringLiteral("true"));
    }

    // A commit whose reply is lost is asked after on a new session: committed is no
    // failure, one that did not commit is said so, and so is one nobody can tell about
    // while the server stays away; the row is there once or not at all.
    void lostCommitReplyIsAskedAfter_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<CommitOutcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("session ended after the commit was written")
            << "terminate" << CommitOutcome::Confirmed << QString();
        QTest::newRow("server restarted after the commit was written")
            << "restart" << CommitOutcome::Confirmed << QString();
        QTest::newRow("server away until the asking gives up")
            << "stop" << CommitOutcome::Unknown
            << "The connection to the database server was lost during the commit; whether the "
               "transaction was committed cannot be told.";
        QTest::newRow("session ended before the commit was written")
            << "before" << CommitOutcome::NotCommitted
            << "The connection to the database server was lost during the commit; the "
               "transaction was not committed.";
    }
    void lostCommitReplyIsAskedAfter()
    {
        QFETCH(QString, cut);
        QFETCH(CommitOutcome, outcome);
        QFETCH(QString, message);
        const QByteArray &s = m_schema;
        const bool written = cut != QLatin1String("before");
        QByteArray event;
        if (written) {
            // Written here, the commit then waits for a standby that never comes.
            adminValue("ALTER SYSTEM SET synchronous_standby_names = 'tess_nobody'");
            adminValue("SELECT pg_catalog.pg_reload_conf()");
            // The server's own sessions have it once a new one does.
            QTRY_COMPARE(adminValue("SHOW synchronous_standby_names"),
                         QStringLiteral("tess_nobody"));
            event = "SyncRep";
        } else {
            // The commit runs a deferred check first, which takes its time.
            adminValue("CREATE FUNCTION " + s +
                       ".tess_slow() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN PERFORM "
                       "pg_catalog.pg_sleep(60); RETURN NULL; END $f$");
            adminValue("CREATE CONSTRAINT TRIGGER tess_slow AFTER INSERT ON " + s +
                       ".session DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " + s +
                       ".tess_slow()");
            event = "PgSleep";
        }
        const auto restore = [&] {
            if (cut == QLatin1String("stop"))
                serverControl("start");
            if (written) {
                adminValue("ALTER SYSTEM RESET synchronous_standby_names");
                adminValue("SELECT pg_catalog.pg_reload_conf()");
            } else {
                adminValue("DROP TRIGGER IF EXISTS tess_slow ON " + s + ".session");
            }
        };
        auto settle = qScopeGuard(restore);

        Database database(QStringLiteral("Database1"));
        database.setDatabaseName(QStringLiteral("commitdb"));
        database.params() = {QStringLiteral("path=") + m_folder};
        Table table;
        fixture::declare(table, QStringLiteral("commitdb"), sessions());
        table.open();
        database.startTransaction();
        insertRow(table, 3);
        QString error;
        {
            DuringCommit cutter(event, [cut](Admin &admin, const QByteArray &pid) {
                if (cut == QLatin1String("restart") || cut == QLatin1String("stop"))
                    serverControl("stop -m immediate");
                if (cut == QLatin1String("restart"))
                    serverControl("start");
                if (cut == QLatin1String("terminate") || cut == QLatin1String("before"))
                    admin.value("SELECT pg_catalog.pg_terminate_backend(" + pid + ")");
            });
            error = errorOf([&] { database.commit(); });
            QVERIFY(cutter.done());
        }
        // Back, and commits wait for nothing from here on.
        settle.dismiss();
        restore();
        QVERIFY(!database.inTransaction());
        QCOMPARE(error.section(u'\n', 0, 0), message);
        QCOMPARE(database.lastCommit(), outcome);
        // Written or not, once: what the server made of it after all.
        QCOMPARE(storedIds(), written ? QList<int>({1, 2, 3}) : QList<int>({1, 2}));

        // The connection goes on.
        database.startTransaction();
        insertRow(table, 4);
        database.commit();
        QCOMPARE(database.lastCommit(), CommitOutcome::Committed);
        QCOMPARE(storedIds().last(), 4);
    }

    // Sessions ended at random while entries are booked: whatever the engine says of each
    // entry is what the server holds, and every failure leaves the connection usable.
    void randomEndsNeverReportFalsely()
    {
        fixture::postgresDrive();
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("r:"),
                                   fixture::postgresConnection() +
                                       QStringLiteral("&application_name=tess_random"));
        const QString folder = QStringLiteral("r:\\random%1").arg(m_case);
        QString schemaName;
        platform::driveConnection(folder, &schemaName);
        const QByteArray schema = '"' + schemaName.toUtf8() + '"';
        adminValue("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
        Table::createTable(folder, sessions());
        Database database(QStringLiteral("Database1"));
        database.setDatabaseName(QStringLiteral("randomdb"));
        database.params() = {QStringLiteral("path=") + folder};
        Table table;
        fixture::declare(table, QStringLiteral("randomdb"), sessions());
        table.open();

        std::atomic<bool> stop = false;
        std::atomic<int> ended = 0;
        std::thread ender([&] {
            Admin admin;
            quint32 seed = 12345;
            while (!stop) {
                seed = seed * 1103515245u + 12345u;
                std::this_thread::sleep_for(std::chrono::microseconds(200 + (seed >> 16) % 3000));
                if (admin.value("SELECT count(pg_catalog.pg_terminate_backend(pid)) FROM "
                                "pg_catalog.pg_stat_activity WHERE application_name = "
                                "'tess_random'") == QLatin1String("1"))
                    ++ended;
            }
        });
        QList<int> booked;
        QList<int> unknown;
        for (int id = 1; id <= 300; ++id) {
            bool committed = false;
            try {
                database.startTransaction();
                insertRow(table, id);
                database.commit();
                committed = true;
            } catch (const EngineError &) {
                if (table.state() == Table::State::Insert)
                    table.cancel();
                if (database.inTransaction())
                    database.rollback();
            }
            if (committed)
                booked.append(id);
            else if (database.lastCommit() == CommitOutcome::Unknown)
                unknown.append(id);
        }
        stop = true;
        ender.join();
        database.startTransaction();
        insertRow(table, 301);
        database.commit();
        booked.append(301);
        QList<int> stored;
        const QString text = adminValue("SELECT string_agg(session_id::text, ',' ORDER BY "
                                        "session_id) FROM " +
                                        schema + ".session");
        for (const QString &id : text.split(u',', Qt::SkipEmptyParts))
            stored.append(id.toInt());
        for (const int id : std::as_const(unknown))
            stored.removeOne(id);
        QCOMPARE(stored, booked);
        QVERIFY(ended > 0);
        adminValue("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    }

    // A row held in edit state whose lock another session took while ours was gone is not
    // written over: its post says so, and the row can be edited again once it is free.
    void lockTakenMeanwhileIsNotWrittenOver()
    {
        Table mine;
        fixture::declare(mine, m_folder, sessions());
        mine.open();
        QVERIFY(mine.findKey({2}));
        mine.edit();
        mine.field(1).setValue(true);

        QVERIFY(serverControl("restart -m fast"));
        Database elsewhere(QStringLiteral("Elsewhere"));
        elsewhere.setDatabaseName(QStringLiteral("elsewhere"));
        elsewhere.params() = {QStringLiteral("path=") + m_folder};
        Table theirs;
        fixture::declare(theirs, QStringLiteral("elsewhere"), sessions());
        theirs.open();
        QVERIFY(theirs.findKey({2}));
        theirs.edit();

        QVERIFY(!mine.recordLockKept());
        QVERIFY(theirs.recordLockKept());
        QCOMPARE(errorOf([&] { mine.post(); }).section(u'\n', 0, 0),
                 QStringLiteral("Another user locked the record while the connection to the "
                                "database server was lost."));
        mine.cancel();
        QCOMPARE(storedLock(2), QStringLiteral("false"));
        theirs.cancel();
        QVERIFY(mine.findKey({2}));
        mine.edit();
        mine.field(1).setValue(true);
        mine.post();
        QCOMPARE(storedLock(2), QStringLiteral("true"));
    }
};

TESS_TEST_GUILESS_MAIN(TestPgServer)
#include "tst_pgserver.moc"
