// The set-up program on a data drive that maps to a PostgreSQL server (TESS_TEST_PG): the
// installation is whole or marked unfinished, and the desktop logs in on it.
#include "Fixtures.h"
#include "ServerDatabase.h"
#include "TestMain.h"

#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "shell/Dialogs.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "shell/StartupSettings.h"
#include "tools/Setup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

// Sets up, damages, copies and logs in on an installation whose data folder lies on a PostgreSQL
// server reached through drive p:. ServerHome maps the drive in a temporary home's settings and
// clears the server's schemas before and after each test, so tests start from a missing
// installation. The same set-up, copy and table calls are used for server and disk paths, the
// drive letter deciding where the data goes. serverTables and filesOf list what stands on each
// side, so that a failed copy can be compared before and after.
const QString data = QStringLiteral("p:\\tsdesk\\data");

int rowsOf(const QString &folder, const platform::TableSchema &schema)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    return t.recordCount();
}

// A home whose drive p: is the test server, with the installation's schemas dropped.
class ServerHome : public TempHome
{
public:
    // The base class has already prepared the temporary home when this body runs, so the settings
    // are written there. The drive mapping must be in place before a p: path is used.
    ServerHome()
    {
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"),
                                   serverdb::connection());
        platform::Registry().write(QStringLiteral("tsdesk"), QStringLiteral("datadrive"),
                                   QStringLiteral("p:"));
        // Also done at the start, because a test process that was stopped never reached its
        // destructor and may have left schemas behind.
        dropSchemas();
    }
    ~ServerHome() { dropSchemas(); }

    SetupOptions options() const
    {
        SetupOptions o;
        // The program folder stays on disk; only the data folder goes to the server.
        o.programFolder = drive('e') + QStringLiteral("/tsdesk/bin");
        o.dataFolder = data;
        return o;
    }

private:
    static void dropSchemas()
    {
        // Drops each schema whose name begins with "tsdesk/", whoever made it, so the test
        // database must not hold an installation worth keeping. quote_ident is needed because the
        // names contain a slash.
        serverdb::run(serverdb::connection(),
                      "DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                      "WHERE nspname LIKE 'tsdesk/%' LOOP EXECUTE 'DROP SCHEMA ' || "
                      "quote_ident(s) || ' CASCADE'; END LOOP; END$$");
    }
};

// An unscoped enum, so that its values pass through the int column of the test data and compare
// directly with what is fetched.
enum Damage { CompanyGone, DamagedTable };

// Every table of the installation's schemas on the server, as schema.table.
QStringList serverTables()
{
    QStringList tables;
    // Asks the server over a connection of its own instead of through platform::Table, so the list
    // does not depend on the code under test.
    PGconn *conn = PQconnectdb(serverdb::connection().toUtf8().constData());
    // pg_class also lists indexes and sequences, so leftovers of those show up as well. The
    // sorting makes two lists comparable.
    PGresult *result =
        PQexec(conn, "SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n "
                     "ON n.oid = c.relnamespace WHERE n.nspname LIKE 'tsdesk/%' ORDER BY 1");
    for (int row = 0; row < PQntuples(result); ++row)
        tables << QString::fromUtf8(PQgetvalue(result, row, 0));
    PQclear(result);
    PQfinish(conn);
    return tables;
}

// The set-up program run as a user runs it, in the current home; its exit code and output.
QPair<int, QString> runSetup(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/tessellan-setup"),
                  arguments);
    if (!process.waitForFinished(60000))
        return {-1, QStringLiteral("tessellan-setup did not finish")};
    const QString output = QString::fromLocal8Bit(process.readAll());
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

// Every file and folder under a folder on disk.
QStringList filesOf(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // The iterator promises no order, so the list is sorted before two of them are compared. A
    // folder that does not exist gives an empty list.
    found.sort();
    return found;
}

} // namespace

class TestSetupPg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips the tests of the whole class, so a machine without a
        // server reports no failures.
        if (serverdb::connection().isEmpty())
            QSKIP("TESS_TEST_PG names no PostgreSQL server");
    }

    void sampleInstallation()
    {
        ServerHome home;
        SetupOptions options = home.options();
        options.sample = true;
        options.sessions = 4;
        QCOMPARE(installationState(options), InstallationState::Missing);
        const SetupReport report = createInstallation(options);
        // The report names tables by their drive path with backslashes, even though there is no
        // such file.
        QVERIFY(report.created.contains(data + "2\\cli.DB"));
        QCOMPARE(installationState(options), InstallationState::Complete);
        QCOMPARE(rowsOf(data, schemas::session()), 4);
        QCOMPARE(rowsOf(data, schemas::user()), 1);
        QCOMPARE(rowsOf(data, schemas::comp()), 2);
        QCOMPARE(rowsOf(data + "1", schemas::cli()), 0);
        QCOMPARE(rowsOf(data + "2", schemas::cli()), 300);
        QCOMPARE(rowsOf(data + "2", schemas::tbtask()), 8);
        QVERIFY(platform::verifyPassword(factoryPasswordHash(data), "KIVU"));
        // No file of the data folder appears on disk, not even in the working folder.
        QVERIFY(!QFileInfo::exists(home.drive('p')));
        // On Unix a backslash is an ordinary character in a file name. A p: path handed to a file
        // call unmapped would create one oddly named file in the working folder, which this looks
        // for.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(data + "\\tessellan.ini")));

        QVERIFY_THROWS_EXCEPTION(platform::Error, createInstallation(options));
        // Replacing empties the tables that stand: the sample rows are not there twice.
        options.force = true;
        // Asking for 2 sessions where 4 stand makes the replacement visible in the count, while
        // the clients must stay at 300 and not become 600.
        options.sessions = 2;
        createInstallation(options);
        QCOMPARE(rowsOf(data, schemas::session()), 2);
        QCOMPARE(rowsOf(data, schemas::user()), 1);
        QCOMPARE(rowsOf(data + "2", schemas::cli()), 300);
    }

    // A set-up that stopped after its mark leaves the installation unfinished, and the next
    // run builds it again without being told to replace anything.
    void interruptedInstallationIsBuiltAgain()
    {
        ServerHome home;
        SetupOptions options = home.options();
        createInstallation(options);
        // Puts the unfinished mark on a complete installation, which gives the same state as a run
        // that stopped before removing it.
        setInstallationSetting(data, "SetupIncomplete", "1");
        QCOMPARE(installationState(options), InstallationState::Incomplete);
        // An unfinished installation does not count as existing although its tables stand; that is
        // why the next call needs no force.
        QVERIFY(!installationExists(options));
        const SetupReport report = createInstallation(options);
        QVERIFY(report.rebuilt);
        QCOMPARE(installationState(options), InstallationState::Complete);
        QCOMPARE(rowsOf(data, schemas::user()), 1);
        // The count is 10 and not 20, so the rebuild emptied the tables of the first run before
        // filling them.
        QCOMPARE(rowsOf(data, schemas::session()), 10);
    }

    void companyTablesWithoutUsersAreRefused()
    {
        ServerHome home;
        SetupOptions options = home.options();
        // One company table with no users table beside it is enough to stand for the remains of a
        // lost installation.
        platform::Table::createTable(data + "1", schemas::cli());
        try {
            createInstallation(options);
            QFAIL("no error");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().contains(data + "1"), qPrintable(e.message()));
        }
        // Missing, not Incomplete: the refusal came before the mark was written, so a later run
        // does not take the remains for its own unfinished work.
        QCOMPARE(installationState(options), InstallationState::Missing);
    }

    void programFolderOnTheServerIsRefused()
    {
        ServerHome home;
        SetupOptions options = home.options();
        // The data folder alone would be acceptable here. The state checked afterwards shows that
        // the refusal came before any of it was made.
        options.programFolder = "p:\\tsdesk\\bin";
        QVERIFY_THROWS_EXCEPTION(platform::Error, createInstallation(options));
        QCOMPARE(installationState(options), InstallationState::Missing);
    }

    // The README's set-up from a build tree: e: maps to the server, pgmdrive keeps the
    // program folder on disk, and the set-up writes it where the program then looks.
    void readmeSetUpFromTheBuildTree()
    {
        ServerHome home;
        platform::Registry().write("Drives", "e:", serverdb::connection());
        const QStringList readme{"--data-folder", "e:\\tsdesk\\data", "--sample"};
        const auto refused = runSetup(readme);
        QCOMPARE(refused.first, 1);
        QVERIFY2(refused.second.contains("pgmdrive=c:"), qPrintable(refused.second));

        platform::Registry().write("tsdesk", "pgmdrive", "c:");
        const auto made = runSetup(readme);
        QVERIFY2(made.first == 0, qPrintable(made.second));
        SetupOptions options;
        options.dataFolder = "e:\\tsdesk\\data";
        QCOMPARE(installationState(options), InstallationState::Complete);
        QCOMPARE(rowsOf("e:\\tsdesk\\data2", schemas::cli()), 300);
        platform::Registry registry;
        const RegistrySettings settings =
            readRegistrySettings(registry, platform::Localisation::instance(), QString());
        QCOMPARE(settings.programFolder, QStringLiteral("c:\\tsdesk\\bin"));
        QVERIFY(QFileInfo::exists(platform::nativePath(settings.programFolder + "\\Exec32.bmp")));
        QVERIFY(!QFileInfo::exists(home.drive('e')));
    }

    // Files to the server and back: every table arrives with its rows and checksum, numbered
    // keys and binary fields included, and the copy logs in like the original.
    void copyBothWays()
    {
        ServerHome home;
        SetupOptions disk;
        disk.sample = true;
        createInstallation(disk);
        const QString files = "e:\\tsdesk\\data";
        platform::Table desktop;
        desktop.setDatabaseName(files);
        schemas::declare(desktop, schemas::desktop());
        desktop.open();
        for (const char *user : {"ADMIN", "PAUL"}) {
            desktop.append();
            desktop.fieldByName("Desktop_user").setValue(QString::fromLatin1(user));
            desktop.post();
        }
        desktop.close();
        // The accounts' French descriptions, as gl01 keeps them; company 1 was made before
        // their table existed.
        platform::Table french;
        french.setDatabaseName(files + "2");
        schemas::declare(french, schemas::glmfr());
        french.open();
        french.append();
        french.fieldByName("Glmfr_account").setValue(1000);
        french.fieldByName("Glmfr_description").setValue(QStringLiteral("Encaisse"));
        french.post();
        french.close();
        platform::Table::dropTable(files + "1", schemas::glmfr().fileName);

        const QStringList there = copyInstallation(files, data);
        QCOMPARE(installationState(home.options()), InstallationState::Complete);
        QCOMPARE(rowsOf(data + "2", schemas::cli()), 300);
        QCOMPARE(rowsOf(data + "2", schemas::glmfr()), 1);
        QCOMPARE(rowsOf(data + "1", schemas::glmfr()), 0);
        QCOMPARE(rowsOf(data, schemas::desktop()), 2);
        QVERIFY(platform::verifyPassword(factoryPasswordHash(data), "KIVU"));
        const QStringList back = copyInstallation(data, "f:\\tsdesk\\data");
        QCOMPARE(back.size(), there.size());
        auto figures = [](QStringList lines) {
            for (QString &line : lines)
                line = line.mid(line.lastIndexOf(u'\\') + 1);
            return lines;
        };
        QCOMPARE(figures(back), figures(there));
        QCOMPARE(rowsOf("f:\\tsdesk\\data2", schemas::emp()), 300);
        QCOMPARE(rowsOf("f:\\tsdesk\\data2", schemas::glmfr()), 1);
        SetupOptions returned;
        returned.dataFolder = "f:\\tsdesk\\data";
        QVERIFY(installationExists(returned));
    }

    void copyRefusesWithoutTouchingTheTarget()
    {
        ServerHome home;
        createInstallation(SetupOptions());
        const QString files = "e:\\tsdesk\\data";
        platform::Table::createTable(data + "1", schemas::cli());
        QVERIFY_THROWS_EXCEPTION(platform::Error, copyInstallation(files, data));
        QCOMPARE(installationState(home.options()), InstallationState::Missing);
        // A table file of a module the copy does not know would be left behind.
        QFile other(home.drive('e') + "/tsdesk/data1/extra.db");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY_THROWS_EXCEPTION(platform::Error, copyInstallation(files, "f:\\tsdesk\\data"));
        QVERIFY(!QFileInfo::exists(home.drive('f')));
        // The same from the server: a table of its company schema that the copy does not know.
        QVERIFY(QFile::remove(home.drive('e') + "/tsdesk/data1/extra.db"));
        platform::Table::dropTable(data + "1", schemas::cli().fileName);
        copyInstallation(files, data);
        platform::TableSchema extra = schemas::ctrl();
        extra.fileName = "extra.db";
        platform::Table::createTable(data + "1", extra);
        try {
            copyInstallation(data, "f:\\tsdesk\\data");
            QFAIL("no error");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().contains(data + "1\\extra.db"), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(home.drive('f')));
    }

    // A copy that fails in a later folder (a company whose folder is gone, a damaged or
    // unreadable table) takes back every table, file and folder it made, on either kind of
    // target; once the source is mended the next copy makes the installation.
    void copyFailingPartWayLeavesTheTargetAsItWas_data()
    {
        QTest::addColumn<bool>("toServer");
        QTest::addColumn<int>("damage");
        QTest::newRow("files to server, company folder gone") << true << int(CompanyGone);
        QTest::newRow("files to server, damaged table") << true << int(DamagedTable);
        QTest::newRow("server to files, company folder gone") << false << int(CompanyGone);
        QTest::newRow("server to files, unreadable table") << false << int(DamagedTable);
    }

    void copyFailingPartWayLeavesTheTargetAsItWas()
    {
        QFETCH(bool, toServer);
        QFETCH(int, damage);
        ServerHome home;
        SetupOptions source;
        // Source and target change places with the direction, so the same steps below serve both.
        source.dataFolder = toServer ? QStringLiteral("e:\\tsdesk\\data") : data;
        const QString target = toServer ? data : QStringLiteral("f:\\tsdesk\\data");
        createInstallation(source);
        if (damage == CompanyGone) {
            platform::Table comp;
            comp.setDatabaseName(source.dataFolder);
            schemas::declare(comp, schemas::comp());
            comp.open();
            comp.append();
            // Company 7 is entered in the table of companies but its folder, data7, was never
            // made, so the copy fails when it gets to that company.
            comp.fieldByName("Comp_Code").setValue(7);
            comp.fieldByName("Comp_Name").setValue("Gone");
            comp.post();
            comp.close();
        } else if (toServer) {
            // The last table of the company folder is no table file any more.
            QFile file(home.drive('e') + "/tsdesk/data1/tbdos.db");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Overwrites the table with 4096 bytes that form no valid table. Damage in the last
            // table lets the copy get through the earlier ones first, so there is something to
            // take back.
            file.write(QByteArray(4096, 'x'));
        } else {
            // A field of the last table has the wrong type.
            platform::Table::dropTable(data + "1", schemas::tbdos().fileName);
            platform::TableSchema wrong = schemas::tbdos();
            // The second field is declared as text of size 10, so the table exists on the server
            // but does not fit the schema the copy expects.
            wrong.fields[1].type = platform::FieldType::Text;
            wrong.fields[1].size = 10;
            platform::Table::createTable(data + "1", wrong);
        }
        // Taken after the damage and before the copy, so the comparison covers the copy's own
        // traces only. One of the two lists also includes the source, which a failed copy must
        // leave standing.
        const QStringList serverBefore = serverTables();
        const QStringList filesBefore = filesOf(home.drive('f'));

        QVERIFY_THROWS_EXCEPTION(platform::Error, copyInstallation(source.dataFolder, target));
        SetupOptions copy;
        copy.dataFolder = target;
        QCOMPARE(installationState(copy), InstallationState::Missing);
        QCOMPARE(serverTables(), serverBefore);
        QCOMPARE(filesOf(home.drive('f')), filesBefore);
        // filesOf returns the same empty list for an empty folder and a missing one, so the
        // drive's folder itself is checked separately.
        if (!toServer)
            QVERIFY(!QFileInfo::exists(home.drive('f')));

        // Each kind of damage is mended at its source, and the same copy is then repeated on the
        // same target. Anything left there by the failed attempt would get in its way.
        if (damage == CompanyGone) {
            createCompanyTables(source.dataFolder + "7");
        } else if (toServer) {
            // The spoilt file has to go first, since it occupies the name of the table to be
            // created.
            QVERIFY(QFile::remove(home.drive('e') + "/tsdesk/data1/tbdos.db"));
            platform::Table::createTable("e:\\tsdesk\\data1", schemas::tbdos());
        } else {
            platform::Table::dropTable(data + "1", schemas::tbdos().fileName);
            platform::Table::createTable(data + "1", schemas::tbdos());
        }
        copyInstallation(source.dataFolder, target);
        QCOMPARE(installationState(copy), InstallationState::Complete);
        // A default installation has one company; the run with the missing folder added company 7,
        // which makes 2.
        QCOMPARE(rowsOf(target, schemas::comp()), damage == CompanyGone ? 2 : 1);
        QCOMPARE(rowsOf(target, schemas::user()), 1);
    }

    // The first run on the server's installation: the factory password, then one of one's own.
    void desktopLogsIn()
    {
        ServerHome home;
        SetupOptions options = home.options();
        createInstallation(options);
        platform::Registry().write("tsdesk", "pgmdrive", "e:");
        platform::Registry().write("tsdesk", "showtips", "N");
        ScriptedUi ui;
        FixedPrinters printers({});
        auto typing = [](const char *dialog, const QString &text) {
            return ScriptedUi::Answer{
                QString::fromLatin1(dialog), QDialog::Accepted, [text](QDialog &d) {
                    auto *edit = d.findChild<QLineEdit *>(QStringLiteral("Password"));
                    edit->clear();
                    QTest::keyClicks(edit, text);
                    if (auto *get = qobject_cast<TGet_password *>(&d)) {
                        QTest::keyClicks(get->Confirm, text); // asked twice
                        get->OKBtnClick();
                    }
                }};
        };
        ui.queueDialog(typing("Get_password", QStringLiteral("mine")));
        ui.queueDialog(typing("PasswordDlg", QStringLiteral("kivu")));
        ui.queueDialog(typing("PasswordDlg", QStringLiteral("mine")));
        resetSession();
        platform::Localisation::instance().reset();
        createApplicationObjects();
        LogoAppForm->FormActivate();
        const bool loggedIn = LogoAppForm->loggedIn();
        const int pending = ui.pendingAnswers();
        destroyApplicationObjects();
        QCOMPARE(ui.messages.join("|"), QString());
        QVERIFY(loggedIn);
        QCOMPARE(pending, 0);
    }
};

TESS_TEST_MAIN(TestSetupPg)
#include "tst_setuppg.moc"
