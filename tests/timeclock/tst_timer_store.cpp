// The time-sheet store against table files made by the set-up program. What an entry
// leaves behind is read back through a connection of its own, which sees only what was
// committed.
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
#include "tools/Setup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

using platform::Table;

namespace {

// The two dates differ so that secondEntryAddsToTheHeader can tell which booking a stored date
// came from: its detail rows keep Day1 and Day2, while the header ends with Day2.
const QDate Day1(2026, 3, 13);
const QDate Day2(2026, 3, 16);

// The clock is set by hand and stands still, so a test moves from one day to the next by calling
// this between two bookings. The tests compare dates and leave the time of day alone.
void setToday(const QDate &day)
{
    platform::setNow(QDateTime(day, QTime(9, 30)));
}

// The run on PostgreSQL (TESS_TEST_BACKEND=postgresql): drive e: maps to the server that
// TESS_TEST_PG names, and the company folder is a schema made afresh for each test.
bool onPostgres()
{
    // The match is exact. With the variable unset, or holding any other text, the tests run on
    // table files.
    return qEnvironmentVariable("TESS_TEST_BACKEND") == QLatin1String("postgresql");
}

// The order matters here. The drive must be mapped before driveConnection() can turn the folder
// into a schema name, and the old schema must be gone before the tables are created. The caller's
// TempHome must already exist, because the mapping is written to the registry.
void makeCompanyOnServer(const QString &folder)
{
    platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("e:"),
                               qEnvironmentVariable("TESS_TEST_PG"));
    QString schema;
    platform::driveConnection(folder, &schema);
    PGconn *conn = PQconnectdb(qgetenv("TESS_TEST_PG").constData());
    // libpq prints notices to stderr by default, and DROP SCHEMA raises them both when the schema
    // is absent and when CASCADE removes tables. The empty processor keeps them out of the test
    // output.
    PQsetNoticeProcessor(
        conn, [](void *, const char *) {}, nullptr);
    // The double quotes make the server take the schema name exactly as driveConnection() gave it,
    // without folding its case. CASCADE is needed because the schema of an earlier test still
    // holds its tables.
    const QByteArray drop = "DROP SCHEMA IF EXISTS \"" + schema.toUtf8() + "\" CASCADE";
    PQclear(PQexec(conn, drop.constData()));
    PQfinish(conn);
    for (const platform::TableSchema &table :
         {schemas::ctrl(), schemas::glm(), schemas::cli(), schemas::sup(), schemas::emp(),
          schemas::tbtmph(), schemas::tbtmpd(), schemas::tbtask(), schemas::tbdos()})
        Table::createTable(folder, table);
}

// An empty company folder e:\tsdesk\data1 in a private home.
class Company
{
public:
    // The parameters have the same names as the members and are moved from, so the constructor
    // body must not read them. It goes through folder(), which uses the members: "e:\tsdesk\data"
    // and "1" give "e:\tsdesk\data1".
    explicit Company(QString dataFolder = QStringLiteral("e:\\tsdesk\\data"),
                     QString code = QStringLiteral("1"))
        : dataFolder(std::move(dataFolder)), code(std::move(code))
    {
        if (onPostgres())
            makeCompanyOnServer(folder());
        else
            createCompanyTables(folder());
    }
    QString folder() const { return dataFolder + code; }
    // Gives the real path of one table file, for tests that remove it or open it with SQLite
    // directly. It has a meaning only in a run on table files.
    QString nativeFile(const QString &name) const
    {
        return QDir(platform::nativePath(folder())).filePath(name);
    }

    // This must stay the first member. Members are built in the order they are declared, before
    // the constructor body, so the home exists when the tables are created in it, and it is
    // destroyed last. Tests declare their Company before the store for the same reason: the store
    // then goes away first.
    TempHome home;
    const QString dataFolder;
    const QString code;
};

// Every committed row of a table file, field by field.
QList<QVariantMap> committedRows(const QString &folder, const platform::TableSchema &schema)
{
    // The table is given the folder instead of the store's Database1, so it has no part in the
    // store's transaction. The folder, the declared fields and the read-only flag are all set
    // before open().
    Table table(QStringLiteral("Reader"));
    table.setDatabaseName(folder);
    schemas::declare(table, schema);
    table.setReadOnly(true);
    table.open();
    QList<QVariantMap> rows;
    for (table.first(); !table.eof(); table.next()) {
        QVariantMap row;
        for (platform::Field *f : table.fields())
            row.insert(f->name(), f->value());
        // Rows are looked up by field name later. A name that is not in the map gives an invalid
        // QVariant, which reads as 0, as an empty string and as null, so a null check on a
        // mistyped name would pass.
        rows << row;
    }
    return rows;
}

// Each call opens the file again and reads all of it, so headers(c) written after a booking shows
// that booking. A list kept in a variable stays as it was when read.
QList<QVariantMap> headers(const Company &c)
{
    return committedRows(c.folder(), schemas::tbtmph());
}
QList<QVariantMap> details(const Company &c)
{
    return committedRows(c.folder(), schemas::tbtmpd());
}

// Works on the file through SQLite itself, past the table engine, to plant triggers the engine
// knows nothing of. A failed check here marks the test as failed but returns only from this
// function; the calling test carries on.
void execSql(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The message belongs to the connection, so it is copied before sqlite3_close() frees it. The
    // result is checked after the close, so that a failing statement does not leave the file open.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(error));
}

// Books for client C00001, file 1 and task 1, so tests vary only what they are about. The result
// is that of RecordEntry(): true when booked, false for a blank employee. Other refusals come as
// exceptions, which pass through.
bool book(TTimer_dm &store, const QString &employee, const QString &hours,
          const QString &rate = QStringLiteral("50.00"))
{
    return store.RecordEntry(employee, QStringLiteral("C00001"), QStringLiteral("1"),
                             QStringLiteral("1"), hours, rate);
}

// Nothing of an entry in progress is left: no row in edit or insert state, no transaction.
void verifyAtRest(TTimer_dm &store)
{
    // Table1 holds the employee's header and Table2 the detail rows. This is checked after
    // failures as well as successes, because a row left in edit or an open transaction would be
    // carried into the next booking on the same store.
    QVERIFY(!store.Database1.inTransaction());
    QCOMPARE(store.Table1.state(), Table::State::Browse);
    QCOMPARE(store.Table2.state(), Table::State::Browse);
}

} // namespace

// Most tests follow one pattern: make a Company, open a store on it, book, check that the store is
// at rest, then read the committed rows back through headers() and details(). No test relies on
// what another one left, since the tables are made anew for each data row.
class TestTimerStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Skipping in initTestCase() skips every test of the class, so a run without a server is
        // reported as skipped and not as a row of connection failures.
        if (onPostgres() && qEnvironmentVariableIsEmpty("TESS_TEST_PG"))
            QSKIP("TESS_TEST_PG names no PostgreSQL server");
    }
    void init()
    {
        // Localisation is one object for the whole process, and storedValues and hoursOutOfRange
        // change its separator. Without the reset, the comma of one data row would still be in
        // force for the next, where "1.5" is meant to be read with a point.
        platform::Localisation::instance().reset();
        setToday(Day1);
    }
    void cleanup() { platform::setNow(QDateTime()); }

    void connectionPath_data()
    {
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("nativeFolder"); // under the home's drive folders
        // The company code is appended to the folder text with nothing between them, so "data" and
        // "12" give data12. On disk the drive letter becomes a directory: d:\tsdesk\data12 is
        // found at d/tsdesk/data12 under the home's drives.
        QTest::newRow("default drive, company 1") << "e:\\tsdesk\\data"
                                                  << "1"
                                                  << "path=e:\\tsdesk\\data1"
                                                  << "e/tsdesk/data1";
        QTest::newRow("drive d, company 12") << "d:\\tsdesk\\data"
                                             << "12"
                                             << "path=d:\\tsdesk\\data12"
                                             << "d/tsdesk/data12";
    }
    void connectionPath()
    {
        QFETCH(QString, dataFolder);
        QFETCH(QString, company);
        QFETCH(QString, param);
        QFETCH(QString, nativeFolder);
        Company c(dataFolder, company);
        TTimer_dm store;
        QVERIFY(!store.IsOpen());
        store.Open(dataFolder, company);
        QVERIFY(store.IsOpen());
        QCOMPARE(store.Database1.params(), QStringList{param});
        // Open() must bring up all seven tables, not just the two it books into. The table's name
        // is passed as the message, so a failure says which one stayed closed.
        for (Table *t : {&store.Table1, &store.Table2, &store.Table3, &store.Table4, &store.Table5,
                         &store.Table6, &store.Table7})
            QVERIFY2(t->active(), qPrintable(t->name()));
        QVERIFY(book(store, QStringLiteral("E0001"), QStringLiteral("1")));
        const QString root = c.home.path() + QStringLiteral("/data/tessellan/drives/");
        QVERIFY(QFile::exists(root + nativeFolder + QStringLiteral("/tbtmph.db")));
        // The rows are read through the native directory and not through the drive path. That
        // shows the booking landed in this very folder, and not merely where the same drive
        // mapping would look for it again.
        QCOMPARE(committedRows(QStringLiteral("%1/%2").arg(root, nativeFolder), schemas::tbtmph())
                     .size(),
                 1);

        store.Close();
        QVERIFY(!store.IsOpen());
        for (Table *t : {&store.Table1, &store.Table2, &store.Table3, &store.Table4, &store.Table5,
                         &store.Table6, &store.Table7})
            QVERIFY2(!t->active(), qPrintable(t->name()));
        // A store that was closed on purpose does not open itself again for a booking: it raises
        // an error. Compare storeReadyAfterAFailedRollback, where the store closes the connection
        // itself and is open again afterwards.
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, book(store, "E0001", "1"));
    }

    // Company c only makes company 1, so opening company 7 meets no folder at all. The other rows
    // open company 1 after one of its files was removed, or made again with a field short.
    void openIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("company");   // opened
        QTest::addColumn<QString>("file");      // removed from company 1
        QTest::addColumn<QString>("dropField"); // else: the file made again without this field
        QTest::addColumn<QString>("named");     // in the message
        QTest::newRow("no company folder") << "7"
                                           << ""
                                           << ""
                                           << "data7";
        QTest::newRow("header file missing") << "1"
                                             << "tbtmph.db"
                                             << ""
                                             << "tbtmph.db";
        QTest::newRow("files file missing") << "1"
                                            << "tbdos.db"
                                            << ""
                                            << "tbdos.db";
        QTest::newRow("employee rate missing") << "1"
                                               << "emp.DB"
                                               << "Emp_MR_19C"
                                               << "Emp_MR_19C";
    }
    void openIsAllOrNothing()
    {
        QFETCH(QString, company);
        QFETCH(QString, file);
        QFETCH(QString, dropField);
        QFETCH(QString, named);
        Company c;
        if (!file.isEmpty()) {
            // The file is removed even when only a field is to go, so that createTable() makes it
            // from the shortened schema. The field is taken out of a local copy, which leaves
            // schemas::emp() whole for the store's own declaration.
            QVERIFY(QFile::remove(c.nativeFile(file)));
            if (!dropField.isEmpty()) {
                platform::TableSchema schema = schemas::emp();
                schema.fields.removeIf(
                    [&](const platform::FieldDef &f) { return f.name == dropField; });
                Table::createTable(c.folder(), schema);
            }
        }
        TTimer_dm store;
        try {
            store.Open(c.dataFolder, company);
            // QFAIL returns from the test, so the checks after the try block run only when Open()
            // threw. The message must name the folder, file or field concerned, which is what a
            // user needs to find the cause.
            QFAIL("the store opened");
        } catch (const platform::EngineError &e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
        // Whatever tables Open() had reached before the faulty one must be closed again. A
        // half-open store would report itself as closed while still holding files.
        QVERIFY(!store.IsOpen());
        for (Table *t : {&store.Table1, &store.Table2, &store.Table3, &store.Table4, &store.Table5,
                         &store.Table6, &store.Table7})
            QVERIFY2(!t->active(), qPrintable(t->name()));
    }

    void firstEntryCreatesTheHeader()
    {
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        // File 3 and task 4 differ on purpose: were the two arguments swapped on their way to the
        // row, the checks below would show it. The pay is 1.5 hours at 40.00, or 60, in both the
        // header and the detail row.
        QVERIFY(store.RecordEntry("E0001", "C00042", "3", "4", "1.5", "40.00"));
        verifyAtRest(store);

        const QList<QVariantMap> h = headers(c);
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0]["Tbtmph_employee"].toString(), QStringLiteral("E0001"));
        QCOMPARE(h[0]["Tbtmph_total_hrs"].toDouble(), 1.5);
        QCOMPARE(h[0]["Tbtmph_total_pay"].toDouble(), 60.0);
        QCOMPARE(h[0]["Tbtmph_date_from"].toDate(), Day1);
        // A new header gets only its start date. The end date stays null, and so do the total
        // hours and the memo of the detail row below: these are fields left unset, not fields set
        // to zero or to empty text.
        QVERIFY(h[0]["Tbtmph_date_to"].isNull());

        const QList<QVariantMap> d = details(c);
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0]["Tbtmpd_employee"].toString(), QStringLiteral("E0001"));
        QCOMPARE(d[0]["Tbtmpd_incr"].toInt(), 1);
        QCOMPARE(d[0]["Tbtmpd_task"].toInt(), 4);
        QCOMPARE(d[0]["Tbtmpd_date"].toDate(), Day1);
        QCOMPARE(d[0]["Tbtmpd_client"].toString(), QStringLiteral("C00042"));
        QCOMPARE(d[0]["Tbtmpd_file"].toInt(), 3);
        QCOMPARE(d[0]["Tbtmpd_hours"].toDouble(), 1.5);
        QCOMPARE(d[0]["Tbtmpd_rate"].toDouble(), 40.0);
        QCOMPARE(d[0]["Tbtmpd_total_pay"].toDouble(), 60.0);
        QVERIFY(d[0]["Tbtmpd_total_hrs"].isNull());
        QVERIFY(d[0]["Tbtmpd_memo"].isNull());
    }

    void secondEntryAddsToTheHeader_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("stored");
        QTest::newRow("same code") << "E0001"
                                   << "E0001"
                                   << "E0001";
        // The employee field holds 10 characters, so ABCDEFGHIJKL is stored as ABCDEFGHIJ. The
        // second booking passes all 12 again and must still find that row; a search on the uncut
        // text alone would end in a second header.
        QTest::newRow("12 characters, cut to 10") << "ABCDEFGHIJKL"
                                                  << "ABCDEFGHIJKL"
                                                  << "ABCDEFGHIJ";
        // Searched as given, not found, then found under its trimmed form in the transaction.
        QTest::newRow("blanks around the second") << "E0001"
                                                  << " E0001 "
                                                  << "E0001";
    }
    void secondEntryAddsToTheHeader()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, stored);
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        // The pay is worked out per entry and then added: 1.25 × 40 = 50 and 0.5 × 60 = 30 make
        // 80, with 1.75 hours. The two rates differ so that applying one rate to the summed hours
        // would give another figure.
        QVERIFY(book(store, first, "1.25", "40.00"));
        setToday(Day2);
        QVERIFY(book(store, second, "0.5", "60.00"));
        verifyAtRest(store);

        const QList<QVariantMap> h = headers(c);
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0]["Tbtmph_employee"].toString(), stored);
        QCOMPARE(h[0]["Tbtmph_total_hrs"].toDouble(), 1.75);
        QCOMPARE(h[0]["Tbtmph_total_pay"].toDouble(), 80.0);
        // Each booking writes its own day into the header's start date, so it moves from Day1 to
        // Day2. The day of the first entry survives only in its detail row.
        QCOMPARE(h[0]["Tbtmph_date_from"].toDate(), Day2);

        const QList<QVariantMap> d = details(c);
        QCOMPARE(d.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(d[i]["Tbtmpd_employee"].toString(), stored);
            // The detail rows are numbered from 1 in the order of booking, so the row at index 0
            // has number 1.
            QCOMPARE(d[i]["Tbtmpd_incr"].toInt(), i + 1);
            QCOMPARE(d[i]["Tbtmpd_date"].toDate(), i ? Day2 : Day1);
        }
    }

    void storedValues_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("storedEmployee");
        QTest::addColumn<QString>("storedClient");
        QTest::addColumn<int>("storedFile");
        QTest::addColumn<int>("storedTask");
        QTest::addColumn<double>("storedHours");
        QTest::addColumn<double>("storedRate");
        QTest::addColumn<double>("storedPay");
        QTest::newRow("quarter hour at 80.00") << "."
                                               << "E1"
                                               << "C1"
                                               << "1"
                                               << "2"
                                               << "0.25"
                                               << "80.00"
                                               << "E1"
                                               << "C1" << 1 << 2 << 0.25 << 80.0 << 20.0;
        // A task that is not a whole number is booked as 0 and not refused, so the entry still
        // goes through. FindTask() is stricter with the same text: "12a" raises a ConversionError
        // there, as findByKey shows.
        QTest::newRow("task 12a is 0") << "."
                                       << "E1"
                                       << "C1"
                                       << "1"
                                       << "12a"
                                       << "1"
                                       << "10"
                                       << "E1"
                                       << "C1" << 1 << 0 << 1.0 << 10.0 << 10.0;
        QTest::newRow("file with blanks around") << "."
                                                 << "E1"
                                                 << "C1"
                                                 << " 7 "
                                                 << " 3 "
                                                 << "1"
                                                 << "10"
                                                 << "E1"
                                                 << "C1" << 7 << 3 << 1.0 << 10.0 << 10.0;
        // 99999999999 is above 2147483647, the largest 32-bit signed value, and is stored as 0
        // instead of a wrapped number. A negative task such as -4 does fit and is kept as it is.
        QTest::newRow("file beyond 32 bits is 0") << "."
                                                  << "E1"
                                                  << "C1"
                                                  << "99999999999"
                                                  << "-4"
                                                  << "1"
                                                  << "10"
                                                  << "E1"
                                                  << "C1" << 0 << -4 << 1.0 << 10.0 << 10.0;
        // The two codes are cut to different lengths: the employee from 12 characters to 10, the
        // client from 10 to 8. The pay is 2 × 45.50 = 91.
        QTest::newRow("employee of 12, client of 10")
            << "."
            << "E12345678901"
            << "CLIENT0001"
            << "1"
            << "1"
            << "2"
            << "45.50"
            << "E123456789"
            << "CLIENT00" << 1 << 1 << 2.0 << 45.5 << 91.0;
        QTest::newRow("codes and rate trimmed, hours read with its blanks")
            << "."
            << "  E1 "
            << " C1 "
            << "1"
            << "1"
            << " 1.5 "
            << " 10.00 "
            << "E1"
            << "C1" << 1 << 1 << 1.5 << 10.0 << 15.0;
        // With a comma as separator, "1,5" and "80,50" are read as 1.5 and 80.5, and 1.5 × 80.5 =
        // 120.75. The same kind of text is refused when the separator is a point, as
        // failedEntryCommitsNothing shows with "50,00".
        QTest::newRow("French decimal comma") << ","
                                              << "E1"
                                              << "C1"
                                              << "1"
                                              << "1"
                                              << "1,5"
                                              << "80,50"
                                              << "E1"
                                              << "C1" << 1 << 1 << 1.5 << 80.5 << 120.75;
    }
    void storedValues()
    {
        QFETCH(QString, separator);
        QFETCH(QString, employee);
        QFETCH(QString, client);
        QFETCH(QString, file);
        QFETCH(QString, task);
        QFETCH(QString, hours);
        QFETCH(QString, rate);
        QFETCH(QString, storedEmployee);
        QFETCH(QString, storedClient);
        QFETCH(int, storedFile);
        QFETCH(int, storedTask);
        QFETCH(double, storedHours);
        QFETCH(double, storedRate);
        QFETCH(double, storedPay);
        // The separator has to be in place before RecordEntry() reads the hours and the rate.
        // init() puts the default back before the next row, so nothing is restored here.
        platform::Localisation::instance().programFormat().decimalSeparator = separator[0];
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        QVERIFY(store.RecordEntry(employee, client, file, task, hours, rate));

        const QList<QVariantMap> d = details(c);
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0]["Tbtmpd_employee"].toString(), storedEmployee);
        QCOMPARE(d[0]["Tbtmpd_client"].toString(), storedClient);
        QCOMPARE(d[0]["Tbtmpd_file"].toInt(), storedFile);
        QCOMPARE(d[0]["Tbtmpd_task"].toInt(), storedTask);
        QCOMPARE(d[0]["Tbtmpd_hours"].toDouble(), storedHours);
        QCOMPARE(d[0]["Tbtmpd_rate"].toDouble(), storedRate);
        QCOMPARE(d[0]["Tbtmpd_total_pay"].toDouble(), storedPay);
        const QList<QVariantMap> h = headers(c);
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0]["Tbtmph_employee"].toString(), storedEmployee);
        QCOMPARE(h[0]["Tbtmph_total_pay"].toDouble(), storedPay);
    }

    // The header refuses an empty code silently; the detail row already posted goes too.
    void blankEmployeeCommitsNothing_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void blankEmployeeCommitsNothing()
    {
        QFETCH(QString, employee);
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        QVERIFY(book(store, "E0001", "1", "50.00"));
        // A blank employee is the one refusal that comes back as false and not as an exception. A
        // caller that only catches errors would take the entry as booked.
        QVERIFY(!book(store, employee, "2", "50.00"));
        verifyAtRest(store);
        QCOMPARE(headers(c).size(), 1);
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), 1.0);
        // The one detail row left is that of the first booking.
        QCOMPARE(details(c).size(), 1);

        // The store goes on working; the refused row took no number.
        QVERIFY(book(store, "E0001", "2", "50.00"));
        QCOMPARE(details(c).size(), 2);
        QCOMPARE(details(c)[1]["Tbtmpd_incr"].toInt(), 2);
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), 3.0);
    }

    // An entry that fails half way is rolled back at once and its error raised.
    void failedEntryCommitsNothing_data()
    {
        QTest::addColumn<bool>("existingHeader");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("conversion"); // else the engine's error
        // The rows cover both ways to fail: text that cannot be read as a number, and a header
        // post that the table file refuses. Each is tried with and without a header already there,
        // since creating a header and updating one take different paths.
        QTest::newRow("hours not a number, new header") << false << "abc"
                                                        << "50" << true;
        QTest::newRow("hours empty, existing header") << true << ""
                                                      << "50" << true;
        QTest::newRow("rate not a number, existing header") << true << "1"
                                                            << "5o" << true;
        QTest::newRow("rate with a comma for separator") << true << "1"
                                                         << "50,00" << true;
        QTest::newRow("hours not finite") << false << "nan"
                                          << "50" << true;
        // A rule of the header file refuses the post after the detail row was written.
        QTest::newRow("header post fails, new header") << false << "60"
                                                       << "50" << false;
        // 60 hours is within the 0.01 to 99.99 allowed for one entry, so it gets past the store's
        // own check and meets the trigger instead. With the first booking of 1 hour the header
        // would reach 61, above the trigger's limit of 50.
        QTest::newRow("header post fails, existing header") << true << "60"
                                                            << "50" << false;
    }
    void failedEntryCommitsNothing()
    {
        QFETCH(bool, existingHeader);
        QFETCH(QString, hours);
        QFETCH(QString, rate);
        QFETCH(bool, conversion);
        Company c;
        // One trigger is for a header being inserted, the other for one being updated.
        // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open, so
        // the detail row written before it goes away only if the store rolls back.
        execSql(c.nativeFile("tbtmph.db"),
                "CREATE TRIGGER refuse_insert BEFORE INSERT ON tbtmph "
                "WHEN NEW.Tbtmph_total_hrs > 50 BEGIN SELECT RAISE(ABORT, 'over 50 hours'); END;"
                "CREATE TRIGGER refuse_update BEFORE UPDATE ON tbtmph "
                "WHEN NEW.Tbtmph_total_hrs > 50 BEGIN SELECT RAISE(ABORT, 'over 50 hours'); END;");
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        if (existingHeader)
            QVERIFY(book(store, "E0001", "1"));
        try {
            book(store, "E0001", hours, rate);
            QFAIL("the entry was booked");
        } catch (const platform::ConversionError &e) {
            // Each handler also checks that its kind of error was expected. A range or number
            // error in place of the trigger's refusal would mean that the header post was never
            // reached.
            QVERIFY2(conversion, qPrintable(e.message()));
        } catch (const platform::EngineError &e) {
            QVERIFY2(!conversion, qPrintable(e.message()));
            QVERIFY2(e.message().contains("over 50 hours"), qPrintable(e.message()));
        }
        verifyAtRest(store);
        const int before = existingHeader ? 1 : 0;
        QCOMPARE(headers(c).size(), before);
        QCOMPARE(details(c).size(), before);

        // The same store must book again after the failure, and the detail row gets number before
        // + 1, so the failed entry used none up. Since the first booking was for 1 hour, "before"
        // also serves as the hours already in the header: 1 + 2 = 3.
        QVERIFY(book(store, "E0001", "2"));
        QCOMPARE(details(c).size(), before + 1);
        QCOMPARE(details(c).last()["Tbtmpd_incr"].toInt(), before + 1);
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), before + 2.0);
    }

    // The time field holds 0.01 to 99.99 hours; anything else is refused before a row is
    // written, in the user's language.
    void hoursOutOfRange_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<bool>("booked");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty field as shown") << "00.00" << false;
        QTest::newRow("below a hundredth") << "0.004" << false;
        // Both ends of the range count as valid. Just outside them, 0.004 and 100 are refused, and
        // neither is rounded or cut to fit.
        QTest::newRow("smallest") << "0.01" << true;
        QTest::newRow("largest") << "99.99" << true;
        QTest::newRow("100") << "100" << false;
        QTest::newRow("as typed over an unformatted field") << "10250" << false;
        QTest::newRow("negative") << "-1.5" << false;
        QTest::newRow("infinite") << "inf" << false;
    }
    void hoursOutOfRange()
    {
        QFETCH(QString, hours);
        QFETCH(bool, booked);
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        // Both languages use the same store, so the second round also shows that a refusal in the
        // first left it usable. The separator is set after the language, so that the typed text
        // and the reading of it agree.
        for (int language : {platform::Localisation::English, platform::Localisation::French}) {
            QVERIFY(platform::Localisation::instance().setCurrent(language));
            const bool french = language == platform::Localisation::French;
            platform::Localisation::instance().programFormat().decimalSeparator =
                french ? u',' : u'.';
            // The data rows are written with a point. For French, 0.004 becomes 0,004, and the
            // message must quote it in that form, just as the user typed it.
            const QString typed = QString(hours).replace(
                u'.', platform::Localisation::instance().programFormat().decimalSeparator);
            try {
                // A refused time leaves this line by exception. If it returns instead, the next
                // check fails for the rows that should have been refused.
                QCOMPARE(book(store, "E0001", typed, QStringLiteral("50")), true);
                QVERIFY2(booked, "booked");
            } catch (const platform::ConversionError &e) {
                QVERIFY2(!booked, qPrintable(e.message()));
                const QString expected =
                    !french
                        ? QStringLiteral("The time '%1' is not a number of hours from 0.01 to "
                                         "99.99; nothing was booked.")
                        : QString::fromUtf8("Le temps '%1' n'est pas un nombre d'heures de 0,01 "
                                            "\xc3\xa0 99,99; rien n'a \xc3\xa9t\xc3\xa9 "
                                            "inscrit.");
                QCOMPARE(e.message(), expected.arg(typed));
            }
            verifyAtRest(store);
        }
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        // An accepted time is booked once per language, which makes two detail rows under one
        // header. For 99.99 the header then stands at 199.98: the range limits a single entry, not
        // the employee's total.
        QCOMPARE(details(c).size(), booked ? 2 : 0);
        QCOMPARE(headers(c).size(), booked ? 1 : 0);
    }

    // A failed entry whose rollback fails too closes the connection to drop what is left;
    // the next entry finds the store open on the same folder.
    void storeReadyAfterAFailedRollback()
    {
        Company c;
        execSql(c.nativeFile("tbtmph.db"),
                "CREATE TRIGGER refuse_update BEFORE UPDATE ON tbtmph "
                "WHEN NEW.Tbtmph_total_hrs > 50 BEGIN SELECT RAISE(ABORT, 'over 50 hours'); END;");
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        QVERIFY(book(store, "E0001", "1"));
        // The store's own handler is kept, called first by the wrapper and put back afterwards.
        // The entry's failure therefore starts the usual clean-up, and the added exception breaks
        // it off part way, as a file in use would.
        const auto cancelled = store.Table1.afterCancel;
        store.Table1.afterCancel = [cancelled](Table &t) {
            cancelled(t);
            throw platform::EngineError(QStringLiteral("The table file is in use"));
        };
        // The header already holds 1 hour, so 60 more makes 61 and the trigger refuses the update.
        // That failure leads to the cancel, and the cancel then fails through the wrapper.
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, book(store, "E0001", "60"));
        store.Table1.afterCancel = cancelled;
        QVERIFY(store.IsOpen());
        // The connection must come back on the same company folder, and not merely be open.
        QCOMPARE(store.Database1.params(), QStringList{"path=e:\\tsdesk\\data1"});
        verifyAtRest(store);
        QVERIFY(book(store, "E0001", "2"));
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), 3.0);
        QCOMPARE(details(c).size(), 2);
    }

    // Another program keeps reading the header file for longer than the engine waits to
    // commit: the commit fails after both posts, and the entry is rolled back all the same.
    void commitRefusedRollsBack()
    {
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        QVERIFY(book(store, "E0001", "1"));
        sqlite3 *reader = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(c.nativeFile("tbtmph.db")).constData(), &reader),
                 SQLITE_OK);
        // In SQLite a plain BEGIN takes no lock; it is the SELECT that takes the shared lock,
        // which then lasts until COMMIT. A shared lock lets another connection prepare its changes
        // but not write them to the file, so the refusal comes at the commit.
        QCOMPARE(
            sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM tbtmph;", nullptr, nullptr, nullptr),
            SQLITE_OK);
        try {
            book(store, "E0001", "2");
            QFAIL("the entry was booked");
        } catch (const platform::EngineError &e) {
            QVERIFY2(e.message().contains("in use"), qPrintable(e.message()));
        }
        // The reader has to let go before the last booking below, which would otherwise meet the
        // same refusal.
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        verifyAtRest(store);
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), 1.0);
        QCOMPARE(details(c).size(), 1);
        QVERIFY(book(store, "E0001", "2"));
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), 3.0);
        QCOMPARE(details(c).size(), 2);
    }

    // The header row held in edit elsewhere for longer than the store waits.
    void headerHeldElsewhere()
    {
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        QVERIFY(book(store, "E0001", "1"));
        // A second Table with its own link to the folder plays the other user. The row must be
        // found before edit(), since edit() locks the record the cursor stands on.
        Table holder(QStringLiteral("Holder"));
        holder.setDatabaseName(c.folder());
        schemas::declare(holder, schemas::tbtmph());
        holder.open();
        QVERIFY(holder.findKey({QStringLiteral("E0001")}));
        holder.edit();

        // A wait of 150 ms keeps the test short.
        store.Table1.setLockWait(150);
        QElapsedTimer waited;
        waited.start();
        try {
            book(store, "E0001", "2");
            QFAIL("the entry was booked");
        } catch (const platform::EngineError &e) {
            QVERIFY2(e.message().startsWith("Record locked by another user."),
                     qPrintable(e.message()));
        }
        // Only the lower bound is checked. It shows that the store did wait for the record before
        // giving up; an upper bound would fail on a busy machine.
        QVERIFY(waited.elapsed() >= 150);
        verifyAtRest(store);
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), 1.0);
        QCOMPARE(details(c).size(), 1);

        // Cancelling releases the record without changing it, so the next booking finds 1 hour and
        // makes it 3.
        holder.cancel();
        QVERIFY(book(store, "E0001", "2"));
        QCOMPARE(headers(c)[0]["Tbtmph_total_hrs"].toDouble(), 3.0);
    }

    // Two workstations book for one employee at the same moment; each waits briefly for
    // the header the other holds, and no entry is lost.
    void twoProcessesBookTheSameEmployee_data()
    {
        QTest::addColumn<bool>("existingHeader");
        QTest::newRow("both create the header") << false;
        QTest::newRow("header exists") << true;
    }
    void twoProcessesBookTheSameEmployee()
    {
        QFETCH(bool, existingHeader);
        constexpr int PerProcess = 25;
        Company c;
        if (existingHeader) {
            TTimer_dm store;
            store.Open(c.dataFolder, c.code);
            QVERIFY(book(store, "E0001", "1", "80.00"));
        }
        const int before = existingHeader ? 1 : 0;

        std::vector<std::unique_ptr<QProcess>> bookers;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The arguments are the data folder, company code, employee, number of entries, hours
            // and rate. As used here, the program prints "ready" once it is up, waits for a line
            // on its input, then prints one line for each entry.
            p->start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/timer_booker"),
                     {c.dataFolder, c.code, QStringLiteral("E0001"), QString::number(PerProcess),
                      QStringLiteral("0.25"), QStringLiteral("80.00")});
            bookers.push_back(std::move(p));
        }
        for (auto &p : bookers) {
            // Output can arrive in pieces, so having something to read does not mean a whole line
            // is there. The loop waits until one is complete.
            while (!p->canReadLine())
                QVERIFY2(p->waitForReadyRead(10000), "a booker did not start");
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        // No booker is started off until both have said "ready". Otherwise the first could finish
        // its 25 entries while the second was still loading, and the two would never meet.
        for (auto &p : bookers) {
            p->write("go\n");
            QVERIFY(p->waitForBytesWritten(5000));
        }
        QList<QByteArray> results;
        for (auto &p : bookers) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            results << p->readAllStandardOutput().trimmed().split('\n');
        }
        // The "ready" lines were read earlier, so what is left is one line per entry, 50 in all.
        // An entry refused because of the other process would show here with its message.
        QCOMPARE(results, QList<QByteArray>(2 * PerProcess, "ok"));

        const QList<QVariantMap> h = headers(c);
        QCOMPARE(h.size(), 1);
        // Each entry is 0.25 hours at 80.00, or 20 in pay. Fifty of them add 12.5 hours and 1000,
        // so with a header already there the totals are 13.5 and 1080. A total read before the
        // other's commit and then written back would come out lower.
        QCOMPARE(h[0]["Tbtmph_total_hrs"].toDouble(), before + 2 * PerProcess * 0.25);
        QCOMPARE(h[0]["Tbtmph_total_pay"].toDouble(), before * 80.0 + 2 * PerProcess * 20.0);
        const QList<QVariantMap> d = details(c);
        QCOMPARE(d.size(), before + 2 * PerProcess);
        QList<int> numbers;
        for (const QVariantMap &row : d)
            numbers << row["Tbtmpd_incr"].toInt();
        // The order in which the two processes took their turns is not fixed, so the numbers are
        // sorted first. They must then run 1, 2, 3 and so on: a repeated number or a gap would
        // mean that both took the same one or that one was lost.
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i], i + 1);
    }

    // Another workstation keeps the employee's header a little longer than one wait: the
    // entry is tried again and booked, not refused.
    void entryMeetingAHeldHeaderIsTriedAgain()
    {
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        QVERIFY(book(store, "E0001", "1", "80.00"));
        // The store was needed only to create the header. From here on the lock is held by one
        // Table and wanted by the other process.
        store.Close();

        Table holder;
        holder.setDatabaseName(c.folder());
        schemas::declare(holder, schemas::tbtmph());
        holder.open();
        QVERIFY(holder.findKey({QStringLiteral("E0001")}));
        holder.edit(); // the header's record lock

        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/timer_booker"),
                    {c.dataFolder, c.code, QStringLiteral("E0001"), QStringLiteral("1"),
                     QStringLiteral("0.25"), QStringLiteral("80.00"),
                     QStringLiteral("--lock-wait=300")});
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        other.write("go\n");
        QVERIFY(other.waitForBytesWritten(5000));
        // Past the other's first wait, well within its tries.
        QTest::qWait(450);
        // The other process gives up a single wait after 300 ms and the lock is held for at least
        // 450 ms, so the first try must fail. Only a further try can find the header free.
        holder.cancel();
        // The process may have ended during the wait above, and waitForFinished() returns false
        // for one that is no longer running. The state is therefore looked at first.
        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(30000));
        QCOMPARE(other.readAllStandardOutput().trimmed(), QByteArray("ok"));
        const QList<QVariantMap> h = headers(c);
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0]["Tbtmph_total_hrs"].toDouble(), 1.25);
    }

    // The other workstation tries the header in the moment between this one's post and its
    // commit. A header being created is not locked yet: the other must still add to the
    // totals as committed, not to what it read. An existing header stays locked until the
    // commit: held here past the other's wait, it is refused and writes nothing.
    void headerReadWhileAnotherCommits_data()
    {
        QTest::addColumn<bool>("existingHeader");
        QTest::newRow("header being created") << false;
        QTest::newRow("header being updated") << true;
    }
    void headerReadWhileAnotherCommits()
    {
        QFETCH(bool, existingHeader);
        Company c;
        TTimer_dm store;
        store.Open(c.dataFolder, c.code);
        if (existingHeader)
            QVERIFY(book(store, "E0001", "1", "80.00"));
        const int before = existingHeader ? 1 : 0;

        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/timer_booker"),
                    {c.dataFolder, c.code, QStringLiteral("E0001"), QStringLiteral("1"),
                     QStringLiteral("0.25"), QStringLiteral("80.00"), QStringLiteral("--tell-edit"),
                     QStringLiteral("--lock-wait=200")});
        // Gives the next whole line, or "(nothing)" after ten seconds of silence. Returning a text
        // lets the comparison in the test fail with a readable value, where a check macro could
        // not return from a lambda that has a result.
        auto nextLine = [&other] {
            while (!other.canReadLine())
                if (!other.waitForReadyRead(10000))
                    return QByteArray("(nothing)");
            return other.readLine().trimmed();
        };
        QCOMPARE(nextLine(), QByteArray("ready"));

        bool interleaved = false;
        QByteArray seen;
        // The store's own handler is captured and still called first, so the booking runs as
        // usual. The added part stops inside the store's call, which holds the booking still while
        // the other process acts.
        store.DataSource1.onStateChange = [&, begin = store.DataSource1.onStateChange] {
            begin();
            // Browse state inside an open transaction means that the header has been posted but
            // not committed. The flag is set before anything else, so that later state changes do
            // not start the other process a second time.
            if (store.Table1.state() == Table::State::Browse && store.Database1.inTransaction() &&
                !interleaved) {
                interleaved = true;
                other.write("go\n");
                other.waitForBytesWritten(5000);
                // Waiting here for the other's answer keeps the commit from happening. For an
                // existing header, the other's 200 ms wait runs out while the lock is still held;
                // for a new one it gets as far as editing before this booking commits.
                seen = nextLine();
            }
        };
        QVERIFY(book(store, "E0001", "0.5", "80.00"));
        QVERIFY(interleaved);
        QVERIFY(other.waitForFinished(30000));
        const QList<QByteArray> rest = other.readAllStandardOutput().trimmed().split('\n');
        const QList<QVariantMap> h = headers(c);
        QCOMPARE(h.size(), 1);
        if (existingHeader) {
            QVERIFY2(seen.startsWith("Record locked by another user."), seen.constData());
            // Only this store's entry counts: 1 + 0.5 = 1.5 hours and 80 + 40 = 120 in pay. The
            // refused process leaves no detail row behind either.
            QCOMPARE(h[0]["Tbtmph_total_hrs"].toDouble(), before + 0.5);
            QCOMPARE(h[0]["Tbtmph_total_pay"].toDouble(), before * 80.0 + 40.0);
            QCOMPARE(details(c).size(), before + 1);
        } else {
            QCOMPARE(seen, QByteArray("editing"));
            QCOMPARE(rest.last(), QByteArray("ok"));
            // Both entries count: 0.5 + 0.25 = 0.75 hours and 40 + 20 = 60 in pay. Had the other
            // kept to what it read before the commit, the 0.5 hours would be missing.
            QCOMPARE(h[0]["Tbtmph_total_hrs"].toDouble(), before + 0.75);
            QCOMPARE(h[0]["Tbtmph_total_pay"].toDouble(), before * 80.0 + 60.0);
            QCOMPARE(details(c).size(), before + 2);
        }
    }

    void findByKey()
    {
        // The lookups need tables with rows in them, so this test uses an installation with data
        // in company 2 instead of the empty tables of Company.
        TempInstallation install(true);
        TTimer_dm store;
        store.Open(QStringLiteral("e:\\tsdesk\\data"), QStringLiteral("2"));

        QVERIFY(store.FindEmployee("E0002"));
        QCOMPARE(store.Table4Emp_Code->asString(), QStringLiteral("E0002"));
        QVERIFY(store.Table4Emp_MR_19C->asFloat() > 0);
        const QString name = store.Table4Emp_Name->asString();
        QVERIFY(!name.isEmpty());
        // The lookup takes the text as it is, while RecordEntry() trims the code before storing
        // it. "E0002 " is thus not found here but would be booked under E0002.
        QVERIFY(!store.FindEmployee("E0002 ")); // the text as typed, not trimmed
        QVERIFY(!store.FindEmployee(""));
        // After a failed search the fields still show the last employee found. A caller must go by
        // the result and not by whether the fields are filled.
        QCOMPARE(store.Table4Emp_Name->asString(), name); // not found: the cursor stays

        QVERIFY(store.FindClient("C00003"));
        QVERIFY(!store.Table6Cli_name->asString().isEmpty());
        QVERIFY(!store.FindClient("C99999"));

        QVERIFY(store.FindTask("6"));
        QCOMPARE(store.Table5Tbtask_desc->asString(), QStringLiteral("Overtime"));
        QCOMPARE(store.Table5Tbtask_type->asInteger(), 1);
        QCOMPARE(store.Table5Tbtask_rate_type->asInteger(), 2);
        QCOMPARE(store.Table5Tbtask_rate->asFloat(), 10.0);
        // A task can be asked for by number as well as by text, with the same outcome.
        QVERIFY(store.FindTask(12));
        QCOMPARE(store.Table5Tbtask_task->asInteger(), 12);
        QVERIFY(!store.FindTask(99));
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, store.FindTask("12a"));

        // A file number is looked up together with its client. File 9 of C00001 is simply not
        // found, while "x" cannot be a number and raises an error.
        QVERIFY(store.FindFile("C00001", "1"));
        QCOMPARE(store.Table7Tbdos_client->asString(), QStringLiteral("C00001"));
        QCOMPARE(store.Table7Tbdos_doss->asInteger(), 1);
        QVERIFY(!store.Table7Tbdos_description->asString().isEmpty());
        QVERIFY(!store.FindFile("C00001", "9"));
        QVERIFY(!store.FindFile("C00099", "1")); // clients past the first 50 have no files
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, store.FindFile("C00001", "x"));
    }
};

// The generated .moc file is included after the class because Q_OBJECT is used in a source file,
// not a header. Without it the class's meta-object code would not be linked.
TESS_TEST_GUILESS_MAIN(TestTimerStore)
#include "tst_timer_store.moc"
