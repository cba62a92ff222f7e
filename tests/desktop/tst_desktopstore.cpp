// The saved-desktop rows of Desktop.db, against table files made by the set-up program.
#include "Fixtures.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "desktop/DesktopStore.h"
#include "platform/Error.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

// Only the table layer is given the folder in this form; code that opens the file itself uses
// desktopFile(), which starts from the temporary installation's own path.
const QString dataFolder = QStringLiteral("e:\\tsdesk\\data");

// Runs SQL over a connection of its own, past the table layer, so a test can change the file
// behind the store. A failed check returns from this helper only: the test is marked failed, but
// its next statements still run.
void execSql(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The error text belongs to the connection, so it is copied before sqlite3_close() frees it.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(error));
}

// An installation with a second user, the alias the desktop tables open through, and
// the user data module standing on `user`.
struct Desk
{
    // Members are built in this order and destroyed in reverse: the installation exists before
    // anything opens a table in it and outlasts them all, and the module exists before the store
    // that is built on it.
    TempInstallation install;
    platform::Database menumydb{QStringLiteral("Database2")};
    TUserDataModule module;
    DesktopStore store{module};

    // Only BOB is added here; ADMIN, the other user the tests stand on, comes with the
    // installation. The table used for this is closed again before the module opens its own.
    Desk()
    {
        platform::Table users(QStringLiteral("Users"));
        users.setDatabaseName(dataFolder);
        schemas::declare(users, schemas::user());
        users.open();
        users.append();
        users.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("BOB"));
        users.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("Bob"));
        users.fieldByName(QStringLiteral("User_password")).setValue(QStringLiteral("x"));
        users.fieldByName(QStringLiteral("User_detail")).setValue(0);
        users.fieldByName(QStringLiteral("User_language")).setValue(0);
        users.fieldByName(QStringLiteral("User_company")).setValue(1);
        users.fieldByName(QStringLiteral("User_security")).setValue(QByteArray(200, '\0'));
        users.post();
        users.close();

        menumydb.setDatabaseName(QStringLiteral("menumydb"));
        menumydb.params() = {QStringLiteral("path=") + dataFolder};
        module.User_table.open();
    }

    // Moves the module's current user record, and with it whose rows the store reads and replaces.
    void standOn(const QString &user)
    {
        QVERIFY(module.User_table.locate(QStringLiteral("User_code"), user));
    }
    QString desktopFile() const { return install.dataFolder() + QStringLiteral("/Desktop.db"); }
};

// Rows as component type, component index and data. The salt makes the data of two saves differ,
// and the same salt gives equal rows again for comparing. The third row has a zero byte after
// "TPF0", so a blob handled as a C string would come back 4 bytes long; the last two rows have no
// data.
QList<DesktopRow> sampleRows(int salt)
{
    return {
        {0, 0, QByteArray("TPF0\x0aTWallpaper") + QByteArray::number(salt)},
        {1, 3, QByteArray(5000, char(salt))},
        {2, 4, QByteArray("TPF0", 4) + QByteArray(1, '\0') + QByteArray::number(salt)},
        {7, 2, {}},
        {9, 21062, {}},
    };
}

} // namespace

class TestDesktopStore : public QObject
{
    Q_OBJECT
private slots:
    // Each test's Desk registers the alias, so it must be gone again before the next test starts.
    void init() { QVERIFY(!platform::Database::findByAlias(QStringLiteral("menumydb"))); }

    void replaceAndReadBack()
    {
        Desk d;
        d.standOn(QStringLiteral("BOB"));
        d.store.replaceRows(sampleRows(2));
        d.standOn(QStringLiteral("ADMIN"));
        QCOMPARE(d.store.rows(), QList<DesktopRow>());

        d.store.replaceRows(sampleRows(1));
        QCOMPARE(d.store.rows(), sampleRows(1));

        // A second save replaces, not adds; fewer rows leave none of the old behind.
        const QList<DesktopRow> fewer{{6, -1, {}}, {1, 0, QByteArray("TPF0x")}};
        d.store.replaceRows(fewer);
        QCOMPARE(d.store.rows(), fewer);

        d.standOn(QStringLiteral("BOB"));
        QCOMPARE(d.store.rows(), sampleRows(2));
        // An empty list is a valid save: it clears the current user's rows, and ADMIN's must
        // survive it.
        d.store.replaceRows({});
        QCOMPARE(d.store.rows(), QList<DesktopRow>());
        d.standOn(QStringLiteral("ADMIN"));
        QCOMPARE(d.store.rows(), fewer);
        QVERIFY(!d.menumydb.inTransaction());
    }

    // A save that fails half way keeps the user's previous desktop whole.
    void failureHalfWayKeepsTheOldRows_data()
    {
        // Holds the part of the statement between the trigger's name and its body. The types 0, 2
        // and 9 are those of the first, third and last of the sample rows, so the save breaks off
        // after none, two or four inserts; index 3 belongs to the second of the old rows.
        QTest::addColumn<QByteArray>("trigger");
        QTest::newRow("first new row refused")
            << QByteArray("BEFORE INSERT ON Desktop WHEN NEW.Desktop_user = 'ADMIN' AND "
                          "NEW.Desktop_Component_type = 0");
        QTest::newRow("third new row refused")
            << QByteArray("BEFORE INSERT ON Desktop WHEN NEW.Desktop_user = 'ADMIN' AND "
                          "NEW.Desktop_Component_type = 2");
        QTest::newRow("last new row refused")
            << QByteArray("BEFORE INSERT ON Desktop WHEN NEW.Desktop_user = 'ADMIN' AND "
                          "NEW.Desktop_Component_type = 9");
        QTest::newRow("deleting the second old row refused")
            << QByteArray("BEFORE DELETE ON Desktop WHEN OLD.Desktop_user = 'ADMIN' AND "
                          "OLD.Desktop_ComponentIndex = 3");
    }
    void failureHalfWayKeepsTheOldRows()
    {
        QFETCH(QByteArray, trigger);
        Desk d;
        d.standOn(QStringLiteral("BOB"));
        d.store.replaceRows(sampleRows(2));
        d.standOn(QStringLiteral("ADMIN"));
        const QList<DesktopRow> old{{4, 0, QByteArray("TPF0old")}, {1, 3, QByteArray("TPF0icon")}};
        d.store.replaceRows(old);

        // An open read cursor keeps a lock on a SQLite file, which can block a schema change from
        // a second connection.
        platform::Table::releaseCursors();
        // ABORT undoes only the statement that failed and leaves the transaction open, so the old
        // rows come back only if the store itself rolls back.
        execSql(d.desktopFile(), "CREATE TRIGGER refuse " + trigger +
                                     " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        try {
            d.store.replaceRows(sampleRows(1));
            QFAIL("the rows were written");
        } catch (const platform::EngineError &e) {
            QVERIFY2(e.message().contains("disk full"), qPrintable(e.message()));
        }
        QVERIFY(!d.menumydb.inTransaction());
        // A table left in an insert or edit state would carry the half-made record into the next
        // operation.
        QCOMPARE(d.module.Desktop_table.state(), platform::Table::State::Browse);
        QCOMPARE(d.store.rows(), old);
        d.standOn(QStringLiteral("BOB"));
        QCOMPARE(d.store.rows(), sampleRows(2));

        // The store goes on working once the cause is gone.
        platform::Table::releaseCursors();
        execSql(d.desktopFile(), "DROP TRIGGER refuse;");
        d.standOn(QStringLiteral("ADMIN"));
        // Salt 3 rather than 1, so rows of the refused save could not pass for these.
        d.store.replaceRows(sampleRows(3));
        QCOMPARE(d.store.rows(), sampleRows(3));
    }

    // Without the alias there is no transaction to protect the rows: nothing is written.
    void refusedWithoutTheAlias()
    {
        Desk d;
        d.standOn(QStringLiteral("ADMIN"));
        d.store.replaceRows(sampleRows(1));
        d.module.Desktop_table.close();
        d.module.Desktop_table.setDatabaseName(dataFolder);
        // An empty list would delete every row of the user if the save went ahead, so the rows
        // read next prove that the refusal came first.
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, d.store.replaceRows({}));
        QCOMPARE(d.store.rows(), sampleRows(1));
    }

    void refusedWithoutAUser()
    {
        Desk d;
        // With the user table closed there is no current record to say whose rows are meant, so
        // both reading and an empty save must throw.
        d.module.User_table.close();
        QVERIFY_THROWS_EXCEPTION(platform::Error, d.store.rows());
        QVERIFY_THROWS_EXCEPTION(platform::Error, d.store.replaceRows({}));
    }
};

TESS_TEST_GUILESS_MAIN(TestDesktopStore)
#include "tst_desktopstore.moc"
