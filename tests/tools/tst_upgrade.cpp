// An installation brought to later table versions, on files and on the test server
// (TESS_TEST_PG): every row kept, what was missing made, a newer one refused untouched.
#include "Fixtures.h"
#include "ServerDatabase.h"
#include "TestMain.h"

#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/Upgrade.h"
#include "data/UserPasswords.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "tools/Setup.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

using schemas::VersionedTable;
using tableversions::Age;
using tableversions::Catalogue;

// A home holding a sample installation made by the set-up program, on files (drive e:) or
// on the test server (drive p:).
class Home : public TempHome
{
public:
    // m_server must be set before the body runs, since data() reads it to choose the drive.
    explicit Home(bool server) : m_server(server)
    {
        if (server) {
            platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"),
                                       serverdb::connection());
            // Clears what an earlier run may have left, because createInstallation refuses to
            // build over an existing installation unless forced.
            dropSchemas();
        }
        SetupOptions o;
        o.programFolder = drive('e') + QStringLiteral("/tsdesk/bin");
        o.dataFolder = data();
        // The sample brings companies 1 and 2, which folders() lists and the tests count on, with
        // 300 rows in cli.DB of company 2.
        o.sample = true;
        createInstallation(o);
    }
    ~Home()
    {
        // The schemas live on the server, so removing the temporary home would not remove them.
        if (m_server)
            dropSchemas();
    }
    QString data() const
    {
        return m_server ? QStringLiteral("p:\\tsdesk\\data") : QStringLiteral("e:\\tsdesk\\data");
    }
    // The data folder holds the common tables and the two others a company's: e:\tsdesk\data, then
    // data1 and data2. contents() tells them apart by comparing with data().
    QStringList folders() const { return {data(), data() + u'1', data() + u'2'}; }

    // The installation as the set-up made it before the versions were recorded, with a
    // company folder older still (no glmfr.db).
    void makeUnrecorded() const
    {
        for (const QString &folder : folders())
            platform::Table::dropTable(folder, schemas::tessver().fileName);
        // Company 1 keeps its glmfr.db, so the upgrade has exactly one of these tables to make.
        platform::Table::dropTable(data() + u'2', schemas::glmfr().fileName);
    }

private:
    static void dropSchemas()
    {
        serverdb::run(serverdb::connection(),
                      "DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                      "WHERE nspname LIKE 'tsdesk/%' LOOP EXECUTE 'DROP SCHEMA ' || "
                      "quote_ident(s) || ' CASCADE'; END LOOP; END$$");
    }
    bool m_server;
};

// Every row of a table as text, in key order, of the fields the program declares.
QStringList rowsOf(const QString &folder, const platform::TableSchema &schema)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    QStringList rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        // The fields come from the schema passed in, not from the table as stored. A column added
        // by an upgrade therefore stays out when the older schema is used, and rows from before
        // and after can be compared.
        for (const platform::Field *field : t.fields())
            values << field->asString();
        rows << values.join(u'|');
    }
    return rows;
}

// Maps the full name of a table to its rows. Tables that do not exist get no entry, so one made by
// an upgrade shows as an extra key. tessver.db is left out because recording the versions changes
// it by design.
QHash<QString, QStringList> contents(const Home &home)
{
    QHash<QString, QStringList> all;
    const QList<VersionedTable> common = schemas::commonTables();
    const QList<VersionedTable> company = schemas::companyTables();
    for (const QString &folder : home.folders())
        for (const VersionedTable &table : folder == home.data() ? common : company)
            if (table.schema.fileName != schemas::tessver().fileName &&
                platform::Table::exists(folder, table.schema.fileName))
                all.insert(platform::joinFolder(folder, table.schema.fileName),
                           rowsOf(folder, table.schema));
    return all;
}

// Not among the program's own tables, so it is known through the catalogue of later() and
// contents() does not see it.
const platform::TableSchema laterTable{
    QStringLiteral("tstnew.db"),
    {schemas::text("Tstnew_code", 10, true),
     schemas::of("Tstnew_amount", platform::FieldType::Money)},
    {platform::IndexDef{{}, {QStringLiteral("Tstnew_code")}, true, true}}};

// The program's tables with what a later program adds: a field of cli.DB (version 2) and a
// table of its own in each company folder.
Catalogue later()
{
    Catalogue c;
    // The reference matters: the schema and the steps are changed inside c itself.
    for (VersionedTable &table : c.company)
        if (table.schema.fileName == schemas::cli().fileName) {
            table.schema.fields.append(schemas::text("Cli_upgrade_note", 40));
            // Goes with the field appended above: the schema says what the table looks like at the
            // end, the step that version 2 is where the field comes in.
            table.steps.append({2, {QStringLiteral("Cli_upgrade_note")}});
        }
    // Appended after the loop, since growing the list while iterating over it would invalidate the
    // iteration.
    c.company.append({laterTable, {}, false});
    return c;
}

// Tells whether the stored table has a column: just that field is declared, and opening fails with
// an EngineError when it is missing. Errors of another type pass through to the test.
bool opensWith(const QString &folder, const platform::TableSchema &schema, const QString &field)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema, {field});
    t.setReadOnly(true);
    try {
        t.open();
    } catch (const platform::EngineError &) {
        return false;
    }
    return true;
}

QString backupOf(const QString &folder)
{
    // cleanPath drops a trailing slash, so the suffix makes a folder beside the original: data2
    // becomes data2.before-upgrade- followed by year, month and day.
    return QDir::cleanPath(platform::nativePath(folder)) + QStringLiteral(".before-upgrade-") +
           QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

// The tests make a sample installation, age it or push it ahead by editing its tables, run
// upgradeInstallation and then read the tables back. The catalogue from later() stands in for a
// newer program, so upgrades can be tried that the program's own tables do not yet call for. Three
// tests run on files and on the server; the one for the set-up program uses files.
class TestUpgrade : public QObject
{
    Q_OBJECT

    static void addBackends()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("files") << false;
        QTest::newRow("server") << true;
    }
    // Returns a bool instead of skipping, because QSKIP leaves only the function it is written in.
    static bool skipped(bool server) { return server && serverdb::connection().isEmpty(); }

private slots:
    void unrecordedInstallationUpgradesKeepingEveryRow_data() { addBackends(); }
    void unrecordedInstallationUpgradesKeepingEveryRow()
    {
        QFETCH(bool, server);
        if (skipped(server))
            QSKIP("TESS_TEST_PG names no server");
        const Home home(server);
        home.makeUnrecorded();
        // A company whose folder was never made is left for its making.
        {
            // The surrounding block closes the table before contents() reads it and the upgrade
            // changes the installation.
            platform::Table comp;
            comp.setDatabaseName(home.data());
            schemas::declare(comp, schemas::comp());
            comp.open();
            comp.append();
            comp.fieldByName(QStringLiteral("Comp_Code")).setValue(9);
            comp.fieldByName(QStringLiteral("Comp_Name")).setValue(QStringLiteral("Nine"));
            comp.post();
        }
        // Includes the new row for company 9, which must survive like the others.
        const QHash<QString, QStringList> before = contents(home);
        // An empty snapshot would make the comparison loop below pass without checking anything.
        QVERIFY(before.size() > 20);
        // Older already by the program's own tables, as the versions are unrecorded and a glmfr.db
        // is missing, not just by the additions of later().
        QCOMPARE(tableversions::installationAge(home.data()), Age::Older);
        const Catalogue catalogue = later();
        QCOMPARE(tableversions::installationAge(home.data(), catalogue), Age::Older);

        const QStringList lines = tableversions::upgradeInstallation(home.data(), catalogue);
        const QString company = home.data() + u'2';
        // A table that exists without a record counts as version 1, so cli.DB goes from 1 to 2
        // here.
        const QString cliLine = platform::joinFolder(company, QStringLiteral("cli.DB")) +
                                QStringLiteral(": from version 1 to version 2");
        QVERIFY2(lines.contains(cliLine), qPrintable(lines.join(u'\n')));
        QCOMPARE(tableversions::installationAge(home.data(), catalogue), Age::Current);
        // Read with the program's own schemas, so neither Cli_upgrade_note nor tstnew.db appears,
        // and the rows must match the earlier ones exactly.
        const QHash<QString, QStringList> after = contents(home);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // The company folder older than glmfr.db has it now, empty.
        QCOMPARE(after.size(), before.size() + 1);
        QVERIFY(after.value(platform::joinFolder(home.data() + u'2', QStringLiteral("glmfr.db")))
                    .isEmpty());
        QCOMPARE(rowsOf(company, schemas::cli()).size(), 300);
        for (const QString &folder : {home.data() + u'1', company}) {
            // Relies on cli.DB being the fourth company table; if the list is reordered, this
            // index and the one in newerInstallationIsRefusedUntouched must follow.
            QVERIFY(
                opensWith(folder, later().company[3].schema, QStringLiteral("Cli_upgrade_note")));
            QVERIFY(rowsOf(folder, laterTable).isEmpty());
            // The versions are keyed by the file name in lower case, although the schema spells it
            // cli.DB.
            QCOMPARE(tableversions::storedVersions(folder, catalogue.company)
                         .value(QStringLiteral("cli.db")),
                     2);
        }
        // The empty row list above would also result from a missing entry, so the table's
        // existence is checked separately.
        QVERIFY(platform::Table::exists(company, schemas::glmfr().fileName));
        QVERIFY(platform::Table::tableFiles(home.data() + u'9').isEmpty());
        if (!server) {
            QVERIFY(!QFileInfo::exists(backupOf(home.data() + u'9')));
            // The backup holds the folder as it was before the upgrade: cli.DB is in it, the newly
            // made tstnew.db is not. The server has no such folder to look for.
            QVERIFY(QFileInfo::exists(backupOf(company) + QStringLiteral("/cli.DB")));
            QVERIFY(!QFileInfo::exists(backupOf(company) + QStringLiteral("/tstnew.db")));
        }
        // Nothing left to do, and nothing done.
        QVERIFY(tableversions::upgradeInstallation(home.data(), catalogue).isEmpty());
        // A second backup on the same day would have been given this name.
        if (!server)
            QVERIFY(!QFileInfo::exists(backupOf(company) + QStringLiteral("-2")));
    }

    // An installation whose user.db predates the password locators: its upgrade adds the
    // column, and the login's lookup writes and uses it.
    void userTableGainsItsLocators_data() { addBackends(); }
    void userTableGainsItsLocators()
    {
        QFETCH(bool, server);
        if (skipped(server))
            QSKIP("TESS_TEST_PG names no server");
        const Home home(server);
        home.makeUnrecorded();
        platform::TableSchema old = schemas::user();
        old.fields.removeIf(
            [&](const platform::FieldDef &f) { return schemas::addedLater(old, f.name); });
        // Makes sure that exactly one field was taken out, the locator; a further field added to
        // the table later will need this count changed.
        QCOMPARE(old.fields.size(), schemas::user().fields.size() - 1);
        // The sample's user goes with the table, so ANNE is the one row expected at the end.
        platform::Table::dropTable(home.data(), old.fileName);
        platform::Table::createTable(home.data(), old);
        const QString hash = platform::hashPassword(QStringLiteral("SECRET"));
        {
            platform::Table t;
            t.setDatabaseName(home.data());
            schemas::declare(t, old);
            t.open();
            t.append();
            t.fieldByName(QStringLiteral("User_password")).setValue(hash);
            t.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("ANNE"));
            t.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("Anne"));
            t.fieldByName(QStringLiteral("User_language")).setValue(1);
            t.fieldByName(QStringLiteral("User_company")).setValue(2);
            t.post();
        }
        // Shows that the old table really lacks the column, without which the check after the
        // upgrade would prove nothing.
        QVERIFY(!opensWith(home.data(), schemas::user(), QStringLiteral("User_locator")));

        QVERIFY(!tableversions::upgradeInstallation(home.data()).isEmpty());
        QCOMPARE(tableversions::installationAge(home.data()), Age::Current);
        QVERIFY(opensWith(home.data(), schemas::user(), QStringLiteral("User_locator")));
        QCOMPARE(tableversions::storedVersions(home.data(), schemas::commonTables())
                     .value(QStringLiteral("user.db")),
                 2);
        // Read with the old schema, whose first fields are password, code and name, so the row
        // must begin with the hash followed by |ANNE|Anne|.
        const QStringList rows = rowsOf(home.data(), old);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().startsWith(hash + QStringLiteral("|ANNE|Anne|")));
        const QByteArray key = userpasswords::makeLocatorKey(home.data());
        // ANNE's row was written before the column existed, so this lookup has to find her hash
        // without a locator; it then stores one, which the last check reads.
        QCOMPARE(userpasswords::findHash(home.data(), QStringLiteral("SECRET"), key), hash);
        platform::Table users;
        users.setDatabaseName(home.data());
        schemas::declare(users, schemas::user(), {QStringLiteral("User_code")});
        // The locator is declared apart from the other fields and before the table is opened.
        QVERIFY(userpasswords::declareLocator(users));
        users.setReadOnly(true);
        users.open();
        QVERIFY(users.locate(QStringLiteral("User_code"), QStringLiteral("ANNE")));
        QVERIFY(!users.fieldByName(QStringLiteral("User_locator")).isNull());
    }

    // A table at a version the program does not know: refused before anything is written,
    // even in the folders that are behind.
    void newerInstallationIsRefusedUntouched_data() { addBackends(); }
    // The installation keeps its version records here, as one of them is raised to 7.
    void newerInstallationIsRefusedUntouched()
    {
        QFETCH(bool, server);
        if (skipped(server))
            QSKIP("TESS_TEST_PG names no server");
        const Home home(server);
        const QString company = home.data() + u'2';
        {
            platform::Table record;
            record.setDatabaseName(company);
            schemas::declare(record, schemas::tessver());
            record.open();
            // The record holds the name in lower case, while the refusal below spells it glm.DB as
            // the schema does.
            QVERIFY(record.locate(QStringLiteral("Tessver_table"), QStringLiteral("glm.db")));
            record.edit();
            record.fieldByName(QStringLiteral("Tessver_version")).setValue(7);
            record.post();
        }
        const Catalogue catalogue = later();
        // cli.DB is behind this catalogue in both companies and glm.DB ahead of it in one; a
        // single newer table decides the answer.
        QCOMPARE(tableversions::installationAge(home.data(), catalogue), Age::Newer);
        QString message;
        try {
            tableversions::upgradeInstallation(home.data(), catalogue);
        } catch (const platform::Error &e) {
            // If nothing is thrown the message stays empty and the checks below fail.
            message = e.message();
        }
        QVERIFY2(message.contains(QStringLiteral("newer than this program")), qPrintable(message));
        QVERIFY2(message.contains(platform::joinFolder(company, QStringLiteral("glm.DB"))) &&
                     message.contains(u'7'),
                 qPrintable(message));
        // In the user's language.
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        try {
            // The language is changed before the call because the text is made when the error is
            // thrown. Should this call not throw, the English message would remain and the French
            // check would fail.
            tableversions::upgradeInstallation(home.data(), catalogue);
        } catch (const platform::Error &e) {
            message = e.message();
        }
        // Restored before the check: a failing QVERIFY2 returns at once, and the language would
        // stay French for the tests that follow.
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        QVERIFY2(message.contains(QStringLiteral("plus r\u00e9cente que ce programme")),
                 qPrintable(message));
        // Company 1 holds nothing newer and is merely behind, so it is the folder that would show
        // an upgrade begun before company 2 was looked at.
        for (const QString &folder : {home.data() + u'1', company}) {
            QVERIFY(!opensWith(folder, catalogue.company[3].schema,
                               QStringLiteral("Cli_upgrade_note")));
            QVERIFY(!platform::Table::exists(folder, laterTable.fileName));
        }
        if (!server)
            QVERIFY(!QFileInfo::exists(backupOf(home.data() + u'1')));
    }

    // The set-up program's --upgrade, as an administrator runs it.
    void setupProgramUpgrades()
    {
        const Home home(false);
        home.makeUnrecorded();
        QProcess process;
        // Errors and normal output arrive in one stream, so a failure shows the program's whole
        // text.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") +
                          QStringLiteral("/tessellan-setup"),
                      {QStringLiteral("--upgrade")});
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAll());
        QVERIFY2(process.exitCode() == 0, qPrintable(output));
        // A missing table counts as version 0, so making company 2's glmfr.db is reported as going
        // from 0 to 1.
        QVERIFY2(output.contains(QStringLiteral("glmfr.db: from version 0 to version 1")) &&
                     output.contains(QStringLiteral("The installation is upgraded.")),
                 qPrintable(output));
        // Judged in this process by the program's own catalogue, not just by what the other
        // program printed.
        QCOMPARE(tableversions::installationAge(home.data()), Age::Current);
        // The same object can be started again because the first run has finished, and its output
        // was read above, so the text checked next is the second run's.
        process.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") +
                          QStringLiteral("/tessellan-setup"),
                      {QStringLiteral("--upgrade")});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY(QString::fromLocal8Bit(process.readAll())
                    .contains(QStringLiteral("The installation is up to date.")));
    }
};

TESS_TEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
