/*
 * Checks how tables are created and opened, by running the real engine against files in temporary
 * folders. The tests share one schema from clients() and turn a thrown engine error into text
 * through errorOf(), so a test compares messages instead of catching exceptions. Slots with a
 * _data partner run once per row that partner adds. Rows are planted and read back with direct SQL
 * beside the Table objects, so a result does not rest on the engine's own view of the file.
 * Environment variables and the current language belong to the whole process, so the order in
 * which a test sets, uses and restores them matters.
 */
#include "TableFixture.h"
#include "TestMain.h"

#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::Database;
using platform::EngineError;
using platform::FieldType;
using platform::Localisation;
using platform::Table;
using platform::TableSchema;

// Opening table files: what must be in them, and what happens when they are not usable.
class TestTableOpen : public QObject
{
    Q_OBJECT

private:
    // Built afresh on each call, so a test may change the file name or append indexes without
    // touching what the next caller gets. The SQL in the tests spells out the table name cli and
    // these column names, so a rename here has to be made there too.
    static TableSchema clients()
    {
        return {QStringLiteral("cli.DB"),
                {fixture::field(QStringLiteral("Cli_code"), FieldType::Text, 10, true),
                 fixture::field(QStringLiteral("Cli_name"), FieldType::Text, 60),
                 fixture::field(QStringLiteral("Cli_terms"), FieldType::Int32),
                 fixture::field(QStringLiteral("Cli_extra"), FieldType::Memo)},
                {fixture::primary({QStringLiteral("Cli_code")})}};
    }

    // An empty result means the action threw no EngineError. Other exception types are not caught
    // and pass through to the caller.
    static QString errorOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EngineError &e) {
            return e.message();
        }
        return QString();
    }

private slots:
    // Qt Test runs this once, before the first test function.
    void initTestCase() { TESS_REQUIRE_BACKEND(); }

    void declaredFieldsBindByName_data()
    {
        QTest::addColumn<QString>("fileOnDisk");
        QTest::addColumn<QStringList>("declared");
        QTest::addColumn<QString>("missing"); // empty: the table opens

        // Leaves out Cli_name and the memo Cli_extra, which are in the file, so opening has to
        // tolerate columns nobody declared.
        const QStringList subset{QStringLiteral("Cli_code"), QStringLiteral("Cli_terms")};
        QTest::newRow("subset, extra columns ignored") << "cli.DB" << subset << QString();
        QTest::newRow("field names in another case")
            << "cli.DB" << QStringList{QStringLiteral("CLI_CODE"), QStringLiteral("cli_name")}
            << QString();
        // Only the file on disk changes case. The test still asks for cli.DB, so the open succeeds
        // only if the name lookup ignores case.
        QTest::newRow("file name in another case") << "CLI.db" << subset << QString();
        QTest::newRow("missing field")
            << "cli.DB" << QStringList{QStringLiteral("Cli_code"), QStringLiteral("Cli_fax")}
            << "Cli_fax";
    }

    void declaredFieldsBindByName()
    {
        QFETCH(QString, fileOnDisk);
        QFETCH(QStringList, declared);
        QFETCH(QString, missing);

        fixture::Folder dir;
        TableSchema schema = clients();
        schema.fileName = fileOnDisk;
        // The file gets all four fields whatever the row declares; only the Table below is limited
        // to the declared ones.
        Table::createTable(dir.path(), schema);
        fixture::query(
            dir.filePath(fileOnDisk),
            "INSERT INTO cli (Cli_code, Cli_name, Cli_terms) VALUES ('A1', 'Alpha', 30)");

        Table table(QStringLiteral("Ar_Table"));
        table.setDatabaseName(dir.path());
        table.setTableName(QStringLiteral("cli.DB"));
        const TableSchema full = clients();
        for (const QString &name : declared) {
            // Takes type and size from the real schema so that the name is the only thing that can
            // fail to bind. CLI_CODE finds Cli_code and stays Text 10, while Cli_fax finds nothing
            // and gets a made-up Text 30 definition.
            const auto known = std::find_if(
                full.fields.begin(), full.fields.end(), [&](const platform::FieldDef &f) {
                    return f.name.compare(name, Qt::CaseInsensitive) == 0;
                });
            platform::FieldDef def =
                known != full.fields.end() ? *known : fixture::field(name, FieldType::Text, 30);
            // Puts back the spelling from the test row, since the copied definition carries the
            // schema's own case.
            def.name = name;
            table.addField(def);
        }
        const QString error = errorOf([&] { table.open(); });
        if (missing.isEmpty()) {
            QCOMPARE(error, QString());
            // Read straight after open with no move, so the table must already stand on its first
            // row.
            QCOMPARE(table.fieldByName(declared.first()).asString(), QStringLiteral("A1"));
            QCOMPARE(table.recordCount(), 1);
        } else {
            // The quotes are part of the match: the message has to name the field as 'Cli_fax',
            // not merely contain those letters.
            QVERIFY(error.contains(u'\'' + missing + u'\''));
            QVERIFY(error.contains(QStringLiteral("cli.DB")));
            QVERIFY(!table.active());
        }
    }

    void fieldOfWrongTypeIsRefused()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), clients());
        Table table;
        table.setDatabaseName(dir.path());
        table.setTableName(QStringLiteral("cli.DB"));
        // The name exists in the file but as Int32, so only the type differs from what is
        // declared.
        table.addField(fixture::field(QStringLiteral("Cli_terms"), FieldType::Text, 10));
        const QString error = errorOf([&] { table.open(); });
        QVERIFY(error.contains(QStringLiteral("'Cli_terms'")));
        QVERIFY(error.contains(QStringLiteral("cli.DB")));
    }

    void unusableFileFailsCleanly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("a folder, not a file") << "folder";
        QTest::newRow("empty file holds no table") << "empty";
    }

    void unusableFileFailsCleanly()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cli.DB"));
        QByteArray garbage;
        if (kind == QLatin1String("garbage")) {
            // Each line is 44 bytes, so the file is 8800 bytes of text. That is well past the
            // 100-byte SQLite header, and it fails for its content rather than for being too
            // short.
            garbage = QByteArray("These are not the rows you are looking for.\n").repeated(200);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cli.DB")));
        } else if (kind == QLatin1String("empty")) {
            // Opening for writing creates the file with zero bytes. SQLite accepts such a file as
            // a valid empty database, so the error has to come from the table not being found in
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Taken before the open, with folders and hidden entries included, so that any leftover
        // shows up. In the "missing" row the list is empty, which also proves that opening did not
        // create the file, as a plain SQLite open would.
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        Table table;
        fixture::declare(table, dir.path(), clients());
        const QString error = errorOf([&] { table.open(); });
        QVERIFY2(error.contains(QStringLiteral("cli.DB")), qPrintable(error));
        QVERIFY(!table.active());
        // Nothing was written: no new files, the bad file as it was.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        if (kind == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), garbage);
        }
    }

    void readOnlyTableRefusesWrites()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), clients());
        const QString path = dir.filePath(QStringLiteral("cli.DB"));
        fixture::query(path, "INSERT INTO cli (Cli_code, Cli_name) VALUES ('A1', 'Alpha')");

        Table table;
        fixture::declare(table, dir.path(), clients());
        // Set before open, while the row was planted by direct SQL, so the table has a record that
        // edit and delete could otherwise act on.
        table.setReadOnly(true);
        table.open();
        QVERIFY(errorOf([&] { table.edit(); }).contains(QStringLiteral("read-only")));
        QVERIFY(errorOf([&] { table.insert(); }).contains(QStringLiteral("read-only")));
        QVERIFY(errorOf([&] { table.deleteRecord(); }).contains(QStringLiteral("read-only")));
        // The three refused calls must leave no half-entered edit or insert state behind.
        QCOMPARE(table.state(), Table::State::Browse);
        // This is refused for another reason than the calls above: the table is still browsing, so
        // the field rejects the value because no edit is under way.
        QVERIFY(errorOf([&] {
                    table.fieldByName(QStringLiteral("Cli_name")).setValue("B");
                }).contains(QStringLiteral("not in edit")));
        QCOMPARE(fixture::scalar(path, "SELECT Cli_name FROM cli").toString(),
                 QStringLiteral("Alpha"));
        QCOMPARE(fixture::scalar(path, "SELECT count(*) FROM cli").toInt(), 1);
    }

    void createTableNeverOverwrites()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), clients());
        const QString path = dir.filePath(QStringLiteral("cli.DB"));
        // A marker row: if either createTable call below replaced the file or its table, KEEP
        // would be gone.
        fixture::query(path, "INSERT INTO cli (Cli_code) VALUES ('KEEP')");

        TableSchema otherCase = clients();
        otherCase.fileName = QStringLiteral("CLI.db");
        // The second pass asks for CLI.db while cli.DB exists. On a case-sensitive file system
        // that would be a separate file, so the clash has to be found by comparing names without
        // case.
        for (const TableSchema &again : {clients(), otherCase}) {
            const QString error = errorOf([&] { Table::createTable(dir.path(), again); });
            QVERIFY(error.contains(QStringLiteral("already exists")));
        }
        QCOMPARE(fixture::scalar(path, "SELECT Cli_code FROM cli").toString(),
                 QStringLiteral("KEEP"));
        // Counts files to show that no second one appeared beside the first. With the Postgres
        // backend the tables are not files in this folder, so the count would mean nothing.
        if (!fixture::onPostgres())
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    void createTableMakesTheDeclaredIndexes()
    {
        QTemporaryDir dir;
        TableSchema schema = clients();
        schema.indexes.append(
            fixture::secondary(QStringLiteral("byName"), {QStringLiteral("Cli_name")}));
        schema.indexes.append(
            {QStringLiteral("byTerms"), {QStringLiteral("Cli_terms")}, false, true});
        Table::createTable(dir.path(), schema);
        const QString path = dir.filePath(QStringLiteral("cli.DB"));
        // The count covers every table in the file, so it also rules out helper tables created
        // next to cli.
        QCOMPARE(
            fixture::scalar(path, "SELECT count(*) FROM sqlite_schema WHERE type='table'").toInt(),
            1);
        QCOMPARE(
            fixture::scalar(path, "SELECT name FROM sqlite_schema WHERE type='table'").toString(),
            QStringLiteral("cli"));
        QCOMPARE(fixture::scalar(path, "SELECT \"unique\" FROM pragma_index_list('cli') "
                                       "WHERE name = 'byTerms'")
                     .toInt(),
                 1);
        QCOMPARE(fixture::scalar(path, "SELECT \"unique\" FROM pragma_index_list('cli') "
                                       "WHERE name = 'byName'")
                     .toInt(),
                 0);
        // The pk column gives a field's place in the primary key counted from 1, and 0 for fields
        // outside it, so 1 means Cli_code comes first in the key.
        QCOMPARE(fixture::scalar(path, "SELECT pk FROM pragma_table_info('cli') "
                                       "WHERE name = 'Cli_code'")
                     .toInt(),
                 1);
    }

    // Another program holds the file in the middle of its write while a table opens: the
    // schema cannot be read for now, which is "in use", not a missing table or field.
    void busySchemaIsReportedAsInUse_data()
    {
        QTest::addColumn<bool>("alreadyAttached");
        QTest::newRow("file attached by an open table") << true;
        QTest::newRow("first table of the file") << false;
    }

    void busySchemaIsReportedAsInUse()
    {
        QFETCH(bool, alreadyAttached);
        QTemporaryDir dir;
        Table::createTable(dir.path(), clients());
        const QString path = dir.filePath(QStringLiteral("cli.DB"));
        Database database;
        database.setDatabaseName(QStringLiteral("busydb"));
        database.params() = {QStringLiteral("path=") + dir.path()};
        // A small timeout, so the open below gives up soon while the lock is held for as long as
        // it tries.
        database.setBusyTimeout(100);
        Table first;
        if (alreadyAttached) {
            fixture::declare(first, QStringLiteral("busydb"), clients());
            first.open();
            // Has to come before the other connection asks for its lock: a read still open on the
            // file could make BEGIN EXCLUSIVE fail as busy. The table itself stays open, which is
            // the case this row is about.
            Table::releaseCursors();
        }

        sqlite3 *other = nullptr;
        // A raw SQLite connection outside the engine plays the other program.
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        // The transaction is left open on purpose, so the lock lasts until the ROLLBACK below and
        // row X is never stored.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO cli (Cli_code) VALUES ('X')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        Table second;
        fixture::declare(second, QStringLiteral("busydb"), clients());
        const QString error = errorOf([&] { second.open(); });
        // Released before any check, because a failing QCOMPARE returns from the function at once
        // and would leave the connection open and the file locked.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        QCOMPARE(error, QStringLiteral("The table file is in use by another program; try "
                                       "again.\nTable: ") +
                            path);
        QVERIFY(!second.active());
        // The same Table object is opened again without declaring its fields anew, so a failed
        // open must leave it fit for a retry.
        second.open();
        QVERIFY(second.active());
    }

    // Messages name a folder in its Windows form and add where it really is; they follow
    // the current language, number conversion included.
    void messagesFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("missingFolder"); // %1 the folder, %2 its native path
        QTest::addColumn<QString>("notANumber");
        QTest::newRow("English") << Localisation::English
                                 << "The folder %1 (%2) does not exist.\nDatabase: menudata"
                                 << "'abc' is not a valid integer value.";
        QTest::newRow("French") << Localisation::French
                                << "Le dossier %1 (%2) n'existe pas.\nBase de données : menudata"
                                << "'abc' n'est pas une valeur entière valide.";
    }

    void messagesFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, missingFolder);
        QFETCH(QString, notANumber);
        QTemporaryDir home;
        // Points the data folder at an empty temporary place, so the folder behind drive e: does
        // not exist and the open fails for that reason.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        Localisation::instance().setCurrent(language);
        const QString folder = QStringLiteral("e:\\tsdesk\\data9");

        Database database;
        database.setDatabaseName(QStringLiteral("menudata"));
        database.params() = {QStringLiteral("path=") + folder};
        Table table;
        fixture::declare(table, QStringLiteral("menudata"), clients());
        const QString error = errorOf([&] { table.open(); });

        QTemporaryDir dir;
        Table::createTable(dir.path(), clients());
        Table numbers;
        fixture::declare(numbers, dir.path(), clients());
        numbers.open();
        // The table must be in insert state first; while browsing, setValue would be refused
        // before it tried to convert the text.
        numbers.insert();
        QString conversion;
        try {
            numbers.fieldByName(QStringLiteral("Cli_terms")).setValue(QStringLiteral("abc"));
        } catch (const platform::ConversionError &e) {
            conversion = e.message();
        }
        // Drops the unfinished record, which was only needed to reach the conversion.
        numbers.cancel();
        // Back to English before the comparisons, since a failing one returns early and would
        // leave French set for the tests that follow, which match English text.
        Localisation::instance().setCurrent(Localisation::English);

        // The two-argument arg() fills both places in one pass, so a percent sign inside the
        // folder text cannot be taken for a place marker.
        QCOMPARE(error, missingFolder.arg(folder, platform::nativePath(folder)));
        QCOMPARE(conversion, notANumber);
    }

    void serverDriveNamesASchema_data()
    {
        QTest::addColumn<QString>("mapped");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("connection"); // empty: a folder on disk
        QTest::addColumn<QString>("path");
        const QString socket = QStringLiteral("postgresql:///tessellan?host=/run/postgresql");
        // The connection text comes back exactly as mapped, while the folder part is lower-cased
        // and its backslashes turned: e:\TSDESK\Data1 gives tsdesk/data1.
        QTest::newRow("socket URI kept as written")
            << socket << "e:\\TSDESK\\Data1" << socket << "tsdesk/data1";
        // The folder names no drive, yet the mapping for e: is expected to apply to it.
        QTest::newRow("host URI, no drive in the text") << "postgresql://accounts.example/tessellan"
                                                        << "\\tsdesk\\data"
                                                        << "postgresql://accounts.example/tessellan"
                                                        << "tsdesk/data";
        QTest::newRow("drive root") << socket << "e:\\" << socket << "";
        // The .. cancels bin and the closing backslash is dropped, leaving tsdesk/data2.
        QTest::newRow("dots resolved")
            << socket << "e:\\tsdesk\\bin\\..\\data2\\" << socket << "tsdesk/data2";
        QTest::newRow("a folder on disk") << "/srv/accounting"
                                          << "e:\\tsdesk\\data1"
                                          << ""
                                          << "";
    }

    // A drive mapped to a server: the folder's path on it names the schema, and no native
    // path is made up from the connection text.
    void serverDriveNamesASchema()
    {
        QFETCH(QString, mapped);
        QFETCH(QString, folder);
        QFETCH(QString, connection);
        QFETCH(QString, path);
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        QTemporaryDir home;
        // Must be set before the Registry write, so that the drive mapping lands in the temporary
        // folder.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("e:"), mapped);
        // A start value that no row expects. For the drive root the right answer is an empty
        // string, so this shows that driveConnection really wrote it.
        QString onDrive = QStringLiteral("unset");
        const QString found = platform::driveConnection(folder, &onDrive);
        const QString native = platform::nativePath(folder);
        // Restored before the checks, because a failing one leaves the function immediately.
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(found, connection);
        // For a drive mapped to a folder there is no connection; only the native path counts, and
        // it must lie below the mapped folder.
        if (connection.isEmpty()) {
            QVERIFY(native.startsWith(QStringLiteral("/srv/accounting/")));
            return;
        }
        QCOMPARE(onDrive, path);
        // A folder on a server has no place on disk, so nativePath gives back the text it was
        // handed.
        QCOMPARE(native, folder);
    }

    // Folder texts keep their Windows form; the drive maps through the data folder.
    void windowsFolderTextReachesTheFile()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        // Drive e: stands for the folder drives/e under the data folder. It is created here in
        // lower case, together with the subfolders that the Windows text names.
        QVERIFY(
            QDir().mkpath(home.filePath(QStringLiteral("data/tessellan/drives/e/tsdesk/data1"))));

        Table::createTable(QStringLiteral("e:\\tsdesk\\data1"), clients());
        const QString native =
            home.filePath(QStringLiteral("data/tessellan/drives/e/tsdesk/data1/cli.DB"));
        QVERIFY(QFile::exists(native));
        fixture::query(native, "INSERT INTO cli (Cli_code) VALUES ('W1')");

        platform::Database database(QStringLiteral("Database1"));
        database.setDatabaseName(QStringLiteral("menudata"));
        // Written in another case than the folder on disk, so E:\TSDESK\Data1 has to reach the
        // same tsdesk/data1 that createTable used.
        database.params() = {QStringLiteral("path=E:\\TSDESK\\Data1")};
        Table byAlias;
        fixture::declare(byAlias, QStringLiteral("menudata"), clients());
        byAlias.open();
        QCOMPARE(byAlias.fieldByName(QStringLiteral("Cli_code")).asString(), QStringLiteral("W1"));
        // Nothing opened the database explicitly; opening a table through its name did.
        QVERIFY(database.connected());

        Table byFolder;
        fixture::declare(byFolder, QStringLiteral("e:\\tsdesk\\data1"), clients());
        byFolder.open();
        QCOMPARE(byFolder.recordCount(), 1);

        // The data2 folder was never made. The error must show the path in the Windows form the
        // caller used, with the file name added.
        Table missing;
        fixture::declare(missing, QStringLiteral("e:\\tsdesk\\data2"), clients());
        const QString error = errorOf([&] { missing.open(); });
        QVERIFY2(error.contains(QStringLiteral("e:\\tsdesk\\data2\\cli.DB")), qPrintable(error));

        // Closing the connection closes its tables.
        database.close();
        QVERIFY(!byAlias.active());
        // This table was opened by folder text, not through menudata, so closing that database
        // must leave it open even though both read the same file.
        QVERIFY(byFolder.active());
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after its
// definition or the test slots would not link.
TESS_TEST_GUILESS_MAIN(TestTableOpen)
#include "tst_tableopen.moc"
