// Bringing an old installation over from its Paradox table files: what is read, how it is
// stored, what is refused, and that nothing is left behind when the import fails.
#include "Fixtures.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "data/UserPasswords.h"
#include "desktop/ComponentStream.h"
#include "desktop/DesktopStore.h"
#include "desktop/TransBtn.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "tools/Setup.h"
#include "tools/import/Importer.h"
#include "tools/import/IsolatedTable.h"

#include "ParadoxFixture.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A file that won't open or a failed seek gives an empty array, and a file that ends early gives
// fewer bytes than asked. The offsets passed in are places in a table's header or blocks.
QByteArray fileBytes(const QString &path, qint64 at, int count)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(at))
        return {};
    return f.read(count);
}

// The first byte is the lowest, so the loop starts from the last one: 34 12 gives 0x12, then 0x12
// << 8 | 0x34 = 0x1234. An empty array gives 0.
int littleEndian(const QByteArray &bytes)
{
    int v = 0;
    // The cast to uchar matters: a plain char of 0x80 or more may be negative, and its sign bits
    // would overwrite what has been gathered so far.
    for (int i = int(bytes.size()) - 1; i >= 0; --i)
        v = v << 8 | uchar(bytes[i]);
    return v;
}

// Overwrites bytes in place and leaves the rest of the file as it was. The QVERIFY macros return
// from this helper only: a failure is recorded, but the calling test runs on.
void patchFile(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile f(path);
    // ReadWrite keeps the existing content; WriteOnly alone would truncate the table before the
    // patch is written.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Where data block `block` (from 1) of a table file begins.
qint64 blockAt(const QString &path, int block)
{
    // The two bytes at 0x02 give the header's length and the byte at 0x05 the block size in units
    // of 1024. With a header of 2048 and a size byte of 2, block 3 begins at 2048 + 2 * 2048 =
    // 6144.
    const int headerSize = littleEndian(fileBytes(path, 0x02, 2));
    const int blockSize = uchar(fileBytes(path, 0x05, 1).at(0)) * 0x400;
    return headerSize + qint64(block - 1) * blockSize;
}

// Rows are lists of QVariant, so a date has to be wrapped before it can stand in a braced row.
QVariant d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// Rows written with these fields are matched by position: password, code, name, detail, language,
// company, printer, security. A change of order here must be made in each USER.DB row below as
// well.
const QList<PxField> userFields{{"User_password", pxfAlpha, 10}, {"User_code", pxfAlpha, 10},
                                {"User_name", pxfAlpha, 30},     {"User_detail", pxfShort, 2},
                                {"User_language", pxfShort, 2},  {"User_company", pxfShort, 2},
                                {"User_printer", pxfAlpha, 128}, {"User_security", pxfBytes, 200}};

// The smallest old installation: one user and company 1, in `old` (the old data folder).
void writeUsersAndCompanies(const QString &old, const QByteArray &password = "MOTDEPASSE")
{
    // mkpath also makes the missing parents, so the caller needs nothing but a temporary home.
    QDir().mkpath(old);
    // Tests that want other users write USER.DB again under this same name, which replaces this
    // row. The password is a parameter with a default that the tests then log in with.
    writeTable(old + "/USER.DB", userFields,
               {{password, "MARIE", cp1252(u"Marie Bélanger"_qs), 1, 21062, 1, "Accueil",
                 QByteArray(200, char(0x0f))}});
    // The company password is in mixed case on purpose: user passwords are matched in upper case,
    // while this one must verify exactly as typed.
    writeTable(old + "/comp.db",
               {{"Comp_Code", pxfLong, 4},
                {"Comp_Name", pxfAlpha, 60},
                {"Comp_city", pxfAlpha, 40},
                {"Comp_Passwd", pxfAlpha, 10}},
               {{1, cp1252(u"Les Services Comptables Lévis"_qs), cp1252(u"Québec"_qs), "Tresor"}});
}

// Gives back the table it was handed, which the caller owns and must keep alive. The folder and
// the schema are set before open, and the table is read-only so that checking a result can't
// change it.
platform::Table &openTable(platform::Table &t, const QString &folder,
                           const platform::TableSchema &schema)
{
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    return t;
}

// Null when the report has no such table. The pointer leads into report.tables, so it holds only
// while that report lives unchanged. Both names are compared with case, and they are the report's
// spelling, not the old file's: a file written as SUP.DB is looked up as sup.db.
const TableImport *tableIn(const ImportReport &report, const QString &folder, const QString &file)
{
    for (const TableImport &t : report.tables)
        if (t.folder == folder && t.fileName == file)
            return &t;
    return nullptr;
}

} // namespace

// The import tests write an old folder tree under a fresh TempHome, import it in this process or
// through the tessellan-setup program, then open the new tables to compare. readingChildIsBounded
// instead feeds a made-up reader to IsolatedTable and needs no files.
class TestImport : public QObject
{
    Q_OBJECT
private slots:
    // One import with a bit of everything: accents, empty values, long memos, gaps in numbering, a
    // row without its key and tables that are absent. The blocks after it read the new
    // installation table by table, then the report in both languages.
    void importsAnInstallation()
    {
        TempHome home;
        // The data folder is in upper case here while the company folder below is data1 in lower
        // case, so the import has to pair them whatever their case.
        const QString old = home.path() + "/old/DATA";
        writeUsersAndCompanies(old);
        // A second user still on the factory password, typed in lower case long ago.
        writeTable(old + "/user.db", userFields,
                   {{"MOTDEPASSE", "MARIE", cp1252(u"Marie Bélanger"_qs), 1, 21062, 1, "Accueil",
                     QByteArray(200, char(0x0f))},
                    {"kivu", "ADMIN", "Administrateur", 0, 0, 1, {}, {}}});
        // On a file system that tells case apart, USER.DB and user.db are two files. The one-user
        // file goes, so that the import can only find the table with both users.
        QFile::remove(old + "/USER.DB");
        // Two rows, unlike the ten the import makes when there is no session file, so the count
        // checked later shows that these were carried over.
        writeTable(old + "/session.DB",
                   {{"Session_id", pxfLong, 4}, {"Session_lock", pxfLogical, 1}},
                   {{1, false}, {2, false}});

        // A real button is streamed to get the blob, so the test can check both that the bytes
        // survive the import and that a button can be rebuilt from them.
        TTransparentButton saved;
        saved.setObjectName("ClientBtn");
        saved.setCaption(u"Clients à facturer, été"_qs);
        saved.setGeometry(40, 72, 89, 89);
        const QByteArray stream = desktop::writeComponentStream(saved);
        QVERIFY(stream.contains(char(0xe0))); // the stream holds cp1252, as old rows do
        // The columns are user, index, component index, type and blob. MARIE has two rows, one
        // with an empty blob, and ADMIN has one that must not show up on her desktop.
        writeTable(old + "/Desktop.db",
                   {{"Desktop_user", pxfAlpha, 10},
                    {"Desktop_index", pxfAutoInc, 4},
                    {"Desktop_ComponentIndex", pxfLong, 4},
                    {"Desktop_Component_type", pxfLong, 4},
                    {"Desktop_Component", pxfBLOb, 250}},
                   {{"MARIE", 1, 3, 1, stream}, {"MARIE", 2, 1, 7, {}}, {"ADMIN", 3, 0, 9, {}}});

        const QString company = home.path() + "/old/data1";
        QDir().mkpath(company);
        // The sentence has 47 characters, one byte each in cp1252, so eight copies make 376 bytes.
        // That is more than the 60-byte memo field can hold, so the text has to be fetched from
        // the blob file; the second client's short memo covers the other case.
        const QByteArray longComment =
            cp1252(u"Payé en retard deux fois; préfère le français. "_qs).repeated(8);
        writeTable(
            company + "/cli.DB",
            {{"Cli_code", pxfAlpha, 10},
             {"Cli_name", pxfAlpha, 60},
             {"Cli_city", pxfAlpha, 40},
             {"Cli_date_created", pxfDate, 4},
             {"Cli_tax_fed", pxfLogical, 1},
             {"Cli_terms", pxfLong, 4},
             {"Cli_discount", pxfNumber, 8},
             {"Cli_current_bal", pxfCurrency, 8},
             {"Cli_comments", pxfMemoBLOb, 60}},
            {{"C00001", cp1252(u"Société Générale de Montréal"_qs), cp1252(u"Trois-Rivières"_qs),
              d(1998, 2, 28), true, 30, 2.5, 1234.56, longComment},
             {"C00002",
              cp1252(u"Bœuf & Œufs — Épicerie"_qs),
              {},
              {},
              false,
              {},
              {},
              -7.25,
              cp1252(u"Court"_qs)}});
        writeTable(company + "/tbtmph.db",
                   {{"Tbtmph_employee", pxfAlpha, 10},
                    {"Tbtmph_date_from", pxfDate, 4},
                    {"Tbtmph_date_to", pxfDate, 4},
                    {"Tbtmph_total_pay", pxfCurrency, 8},
                    {"Tbtmph_total_hrs", pxfNumber, 8}},
                   {{"E0001", d(1999, 12, 27), d(2000, 1, 2), 412.5, 7.5}});
        // The numbers 4 and 9 leave a gap on purpose. The import must keep them as stored;
        // numbering the rows afresh would give 1 and 2, and the findKey calls below would fail.
        writeTable(company + "/tbtmpd.db",
                   {{"Tbtmpd_employee", pxfAlpha, 10},
                    {"Tbtmpd_incr", pxfAutoInc, 4},
                    {"Tbtmpd_task", pxfLong, 4},
                    {"Tbtmpd_date", pxfDate, 4},
                    {"Tbtmpd_client", pxfAlpha, 8},
                    {"Tbtmpd_hours", pxfNumber, 8},
                    {"Tbtmpd_rate", pxfCurrency, 8},
                    {"Tbtmpd_memo", pxfMemoBLOb, 60}},
                   {{"E0001", 4, 1, d(1999, 12, 31), "C00001", 5.0, 55.0,
                     cp1252(u"Fin d'année, réconciliation"_qs)},
                    {"E0001", 9, 2, d(2000, 1, 2), "C00002", 2.5, 55.0, {}}});
        // The second supplier has no code: it is left out and named, the first is kept.
        writeTable(company + "/SUP.DB", {{"Sup_code", pxfAlpha, 10}, {"Sup_name", pxfAlpha, 60}},
                   {{"F001", "Papeterie"}, {{}, "Sans code"}});

        // Only the source is set. The target stays at its default, which the checks below find on
        // drive e: in tsdesk/data.
        ImportOptions options;
        options.sourceFolder = old;
        const ImportReport report = importInstallation(options);
        // The folder on disk behind e:\tsdesk\data. File checks need this path, while the data
        // modules are given the drive form. Company folders sit beside it with the number added:
        // data1.
        const QString data = home.drive('e') + "/tsdesk/data";
        const QString data1 = data + "1";

        // Logging in: the login presents the typed text upper-cased.
        {
            // The braces end the life of the module and its tables before the next block opens
            // others.
            TUserDataModule users;
            users.User_table.setDatabaseName("e:\\tsdesk\\data");
            users.Desktop_table.setDatabaseName("e:\\tsdesk\\data");
            users.User_table.setReadOnly(true);
            users.User_table.open();
            users.Desktop_table.open();
            // The lookup doesn't fold case itself: the lower-case text finds nobody, and the same
            // text in upper case finds the user. The caller must upper-case what was typed.
            QVERIFY(!users.findByPassword("motdepasse"));
            QVERIFY(users.findByPassword(QStringLiteral("motdepasse").toUpper()));
            // A successful findByPassword leaves User_table on the matching row, so these fields
            // are MARIE's. The later checks rely on the same effect.
            QCOMPARE(users.User_tableUser_code->asString(), QStringLiteral("MARIE"));
            QCOMPARE(users.User_tableUser_name->asString(), u"Marie Bélanger"_qs);
            QCOMPARE(users.User_tableUser_language->asInteger(), 21062);
            QCOMPARE(users.User_tableUser_security->asBytes(), QByteArray(200, char(0x0f)));
            // What is stored must not contain the password as plain text.
            QVERIFY(!users.User_tableUser_password->asString().contains("MOTDEPASSE"));

            // The store shows the desktop of the user the module stands on, so it must be read
            // while MARIE's row is current and before the next findByPassword moves to ADMIN.
            DesktopStore store(users);
            const QList<DesktopRow> rows = store.rows();
            QCOMPARE(rows.size(), 2);
            // A DesktopRow lists type, component index and blob, whereas the file has the
            // component index first: the file's 3, 1 becomes {1, 3} and its 1, 7 becomes {7, 1}.
            QCOMPARE(rows[0], (DesktopRow{1, 3, stream}));
            QCOMPARE(rows[1], (DesktopRow{7, 1, {}}));
            TTransparentButton restored;
            desktop::readComponentStream(rows[0].blob, restored);
            QCOMPARE(restored.objectName(), QStringLiteral("ClientBtn"));
            QCOMPARE(restored.Caption(), u"Clients à facturer, été"_qs);
            QCOMPARE(restored.geometry(), QRect(40, 72, 89, 89));

            // The factory row is known by its hash, so the first login asks for a password.
            QVERIFY(users.findByPassword("KIVU"));
            // The old row held kivu in lower case and was found as KIVU, so the import upper-cases
            // user passwords before hashing them. User_table now stands on ADMIN, and the factory
            // hash on record must be the very text in that row.
            QCOMPARE(factoryPasswordHash("e:\\tsdesk\\data"),
                     users.User_tableUser_password->asString());
            // Converted passwords get their locators under the new installation's key.
            const QByteArray key = userpasswords::locatorKey("e:\\tsdesk\\data");
            QCOMPARE(key.size(), 32);
            // A second table, declared with just the two fields compared, reads the locator beside
            // the hash. It finds ADMIN's row by the stored hash, then computes the locator again
            // from the key, that hash and the upper-cased password.
            platform::Table located;
            located.setDatabaseName(data);
            schemas::declare(located, schemas::user(), {"User_password", "User_locator"});
            located.open();
            QVERIFY(located.locate("User_password", users.User_tableUser_password->value()));
            QCOMPARE(
                located.fieldByName("User_locator").value().toInt(),
                platform::passwordLocator(key, users.User_tableUser_password->asString(), "KIVU"));
        }

        {
            platform::Table session;
            openTable(session, data, schemas::session());
            QCOMPARE(session.recordCount(), 2); // as the office had them
            platform::Table comp;
            openTable(comp, data, schemas::comp());
            QCOMPARE(comp.recordCount(), 1);
            QCOMPARE(comp.fieldByName("Comp_Name").asString(), u"Les Services Comptables Lévis"_qs);
            QCOMPARE(comp.fieldByName("Comp_city").asString(), u"Québec"_qs);
            // Company passwords are hashed without changing case, unlike those of users: Tresor
            // verifies and TRESOR does not. Upper-casing both kinds alike would lock the company's
            // users out.
            const QString stored = comp.fieldByName("Comp_Passwd").asString();
            QVERIFY(platform::verifyPassword(stored, "Tresor")); // typed as is
            QVERIFY(!platform::verifyPassword(stored, "TRESOR"));
        }
        {
            platform::Table cli;
            openTable(cli, data1, schemas::cli());
            QCOMPARE(cli.recordCount(), 2);
            QVERIFY(cli.findKey({"C00001"}));
            QCOMPARE(cli.fieldByName("Cli_name").asString(), u"Société Générale de Montréal"_qs);
            QCOMPARE(cli.fieldByName("Cli_city").asString(), u"Trois-Rivières"_qs);
            QCOMPARE(cli.fieldByName("Cli_date_created").asDate(), QDate(1998, 2, 28));
            QCOMPARE(cli.fieldByName("Cli_tax_fed").asBoolean(), true);
            QCOMPARE(cli.fieldByName("Cli_terms").asInteger(), 30);
            QCOMPARE(cli.fieldByName("Cli_discount").value().toDouble(), 2.5);
            QCOMPARE(cli.fieldByName("Cli_current_bal").value().toDouble(), 1234.56);
            // The full 376 characters must come back, not just the part kept in the record.
            QCOMPARE(cli.fieldByName("Cli_comments").asString(),
                     u"Payé en retard deux fois; préfère le français. "_qs.repeated(8));
            QVERIFY(cli.fieldByName("Cli_adr1").isNull()); // not in the file
            QVERIFY(cli.findKey({"C00002"}));
            // The letters œ and Œ and the long dash have codes in cp1252 between 0x80 and 0x9f,
            // where Latin-1 has control characters. Decoding the old text as Latin-1 would pass
            // the other names here but fail on this one.
            QCOMPARE(cli.fieldByName("Cli_name").asString(), u"Bœuf & Œufs — Épicerie"_qs);
            // An empty date or number must stay null and not become a zero, while a logical that
            // was stored as false must arrive as false.
            QVERIFY(cli.fieldByName("Cli_date_created").isNull());
            QVERIFY(cli.fieldByName("Cli_terms").isNull());
            QCOMPARE(cli.fieldByName("Cli_tax_fed").asBoolean(), false);
            QCOMPARE(cli.fieldByName("Cli_current_bal").value().toDouble(), -7.25);
        }
        {
            platform::Table detail;
            openTable(detail, data1, schemas::tbtmpd());
            QCOMPARE(detail.recordCount(), 2);
            // The key is employee plus number, so finding 4 and 9 shows that the automatic numbers
            // were kept.
            QVERIFY(detail.findKey({"E0001", 4}));
            QCOMPARE(detail.fieldByName("Tbtmpd_date").asDate(), QDate(1999, 12, 31));
            QCOMPARE(detail.fieldByName("Tbtmpd_memo").asString(),
                     u"Fin d'année, réconciliation"_qs);
            QVERIFY(detail.findKey({"E0001", 9}));
            QCOMPARE(detail.fieldByName("Tbtmpd_hours").value().toDouble(), 2.5);
            platform::Table header;
            openTable(header, data1, schemas::tbtmph());
            QCOMPARE(header.recordCount(), 1);
            QCOMPARE(header.fieldByName("Tbtmph_total_pay").value().toDouble(), 412.5);
            platform::Table sup;
            openTable(sup, data1, schemas::sup());
            QCOMPARE(sup.recordCount(), 1);
            QVERIFY(sup.findKey({"F001"}));
        }

        // These folders and files hold password hashes and the office's books, so neither the
        // group nor others may read, write or enter them. The list covers folders as well as
        // files, since the two get their permissions in different ways.
        for (const QString &path :
             {data, data + "/user.db", data + "/tessellan.ini", data1, data1 + "/cli.DB"}) {
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther;
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QVERIFY2(!(QFile::permissions(path) & others), qPrintable(path));
        }

        // Two users and one company password: MARIE, ADMIN and company 1.
        QCOMPARE(report.passwordsConverted, 3);
        const TableImport *comp = tableIn(report, "data", "comp.db");
        QVERIFY(comp);
        QCOMPARE(comp->rows, 1);
        // A field counts as missing when the schema has it and the old file does not: Comp_Adr1
        // was not written above, Comp_city was.
        QVERIFY(comp->missingFields.contains("Comp_Adr1"));
        QVERIFY(!comp->missingFields.contains("Comp_city"));
        const TableImport *sup = tableIn(report, "data1", "sup.db");
        // A row left out is not a refusal: the table is found, has no refusal text and keeps its
        // good row.
        QVERIFY(sup && sup->found && sup->refusal.isEmpty());
        QCOMPARE(sup->rows, 1);
        // Rows are counted from 1, and the brackets hold the row's key. An empty key is shown as
        // (empty), hence the doubled brackets.
        QCOMPARE(sup->rowsLeftOut, QStringList{"row 2 ((empty)): Sup_code is empty"});
        QVERIFY(!report.complete());
        const TableImport *emp = tableIn(report, "data1", "emp.DB");
        // A table with no old file still has an entry, with found false, so the report can say
        // that it was left empty.
        QVERIFY(emp && !emp->found);
        QCOMPARE(tableIn(report, "data1", "tbtmpd.db")->rows, 2);

        const QString english = report.text();
        QVERIFY2(english.contains("data/user.db: 2 rows"), qPrintable(english));
        QVERIFY(english.contains("data1/emp.DB: no file; left empty"));
        QVERIFY(english.contains("Comp_Adr1"));
        QVERIFY(english.contains("Passwords converted: 3"));
        // Compared without case, so that the upper-cased form of a password, such as KIVU, is
        // caught as well.
        for (const char *secret : {"MOTDEPASSE", "kivu", "Tresor"})
            QVERIFY(!english.contains(secret, Qt::CaseInsensitive));
        // The report keeps no finished text: text() puts it in the language current at the call,
        // so one report can be read in both.
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        const QString french = report.text();
        // The language is set back before the checks, because a failing QVERIFY returns at once
        // and would leave French on for the tests that follow.
        platform::Localisation::instance().reset();
        QVERIFY2(french.contains("data/user.db: 2 lignes"), qPrintable(french));
        QVERIFY(french.contains("Mots de passe convertis : 3"));
        QVERIFY(french.contains("Tables refusées"));
    }

    // The first column picks the branch that spoils the file; the second is a piece of the refusal
    // expected for it.
    void damagedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a table") << QByteArray("garbage") << "not a table file";
        QTest::newRow("empty file") << QByteArray("empty") << "too short";
        QTest::newRow("truncated") << QByteArray("truncated") << "shorter than its header";
        QTest::newRow("blob file missing") << QByteArray("no blob file") << "blob file is missing";
        // pxlib loops for ever on these, inside its open.
        QTest::newRow("block chain loops") << QByteArray("loop") << "loops back to block 1";
        QTest::newRow("encryption mark") << QByteArray("encrypted") << "password-protected";
        // pxlib reads past its buffers on these.
        QTest::newRow("field longer than the record")
            << QByteArray("field size") << "fields of 110 bytes in records of 90";
        QTest::newRow("field count absurd") << QByteArray("field count") << "(65284 fields)";
        QTest::newRow("record size")
            << QByteArray("record size") << "fields of 90 bytes in records";
        QTest::newRow("fixed field size")
            << QByteArray("fixed size") << "Cli_terms: type 4, size 8";
        QTest::newRow("blob pointer") << QByteArray("blob pointer") << "outside the blob file";
        // pxlib reads the count as it is; the blocks hold 400 rows.
        QTest::newRow("row count") << QByteArray("row count") << "counts -1006866628 rows";
    }

    void damagedFileIsRefused()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QString, reason);
        TempHome home;
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        const QString company = old + "1";
        QDir().mkpath(company);
        // A sound table beside the damaged one: its row must arrive, which shows that one refusal
        // doesn't stop the rest of the company.
        writeTable(company + "/emp.DB", {{"Emp_Code", pxfAlpha, 12}, {"Emp_Name", pxfAlpha, 40}},
                   {{"E0001", cp1252(u"Hélène Côté"_qs)}});
        // The 400 records of 90 bytes take 36000 bytes, enough for the several blocks that the
        // loop case needs. Each note is 44 characters, more than the 10 leading bytes a record
        // keeps of it, so each row depends on cli.MB.
        QList<QVariantList> clients;
        for (int i = 0; i < 400; ++i)
            clients.append({QByteArray("C") + QByteArray::number(i), "Client",
                            QByteArray("A note longer than the part the record holds"), 30});
        const QString cli = company + "/cli.DB";
        writeTable(cli,
                   {{"Cli_code", pxfAlpha, 10},
                    {"Cli_name", pxfAlpha, 56},
                    {"Cli_comments", pxfMemoBLOb, 20},
                    {"Cli_terms", pxfLong, 4}},
                   clients);
        // Not opened yet: some branches open, resize or truncate it here, while the others go
        // through patchFile, which uses its own handle.
        QFile file(cli);
        // Offsets in the header pxlib writes (format version 7): field types and sizes from 0x78.
        if (damage == "garbage") {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else if (damage == "empty") {
            // Opening for writing alone already cuts the file to nothing.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (damage == "truncated") {
            QVERIFY(file.resize(file.size() / 2));
        } else if (damage == "no blob file") {
            QVERIFY(QFile::remove(company + "/cli.MB"));
        } else if (damage == "loop") {
            const int blocks = littleEndian(fileBytes(cli, 0x0C, 2));
            // With a single block there would be no later block to point back to the first.
            QVERIFY(blocks >= 2);
            // A block starts with the number of the next one. Setting it to 1 in the last block
            // sends a reader that follows the chain round for ever.
            patchFile(cli, blockAt(cli, blocks), QByteArray("\x01\x00", 2));
        } else if (damage == "encrypted") {
            patchFile(cli, 0x5C, QByteArray("\x78\x56\x34\x12", 4));
        } else if (damage == "field size") {
            // Each field has two bytes from 0x78, type then size, so this is the size of field 1,
            // Cli_name. Raising it from 56 to 76 makes the fields 10 + 76 + 20 + 4 = 110 bytes in
            // records of 90.
            patchFile(cli, 0x78 + 2 * 1 + 1, QByteArray(1, char(76)));
        } else if (damage == "field count") {
            // The count is 4, with its low byte just before this one. Setting the high byte to
            // 0xff gives 0xff04 = 65284.
            patchFile(cli, 0x22, QByteArray(1, char(0xff)));
        } else if (damage == "record size") {
            // Makes the record size 0x14 = 20 bytes, while the fields still add up to 90.
            patchFile(cli, 0x00, QByteArray("\x14\x00", 2));
        } else if (damage == "fixed size") {
            // The size byte of field 3, Cli_terms: a long must be 4 bytes, and this claims 8.
            patchFile(cli, 0x78 + 2 * 3 + 1, QByteArray(1, char(8)));
        } else if (damage == "blob pointer") {
            // The first row's memo: 10 leading bytes, then its place in the blob file.
            patchFile(cli, blockAt(cli, 1) + 6 + 10 + 56 + 10, QByteArray("\x00\x00\x00\x7f", 4));
        } else if (damage == "row count") {
            // Read as a signed 32-bit number, these bytes are 0xc3fc6f3c = -1006866628, the figure
            // named in the refusal.
            patchFile(cli, 0x06, QByteArray("\x3c\x6f\xfc\xc3", 4));
        }
        // Writes out what is still buffered, so that the import sees the damage in full.
        file.close();

        ImportOptions options;
        options.sourceFolder = old;
        QElapsedTimer clock;
        clock.start();
        const ImportReport report = importInstallation(options);
        // A reader caught in a loop must be stopped, not waited for. Without this limit, such a
        // case would hang the test run instead of failing.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        const TableImport *refused = tableIn(report, "data1", "cli.DB");
        QVERIFY(refused && refused->found);
        QVERIFY2(refused->refusal.contains(reason), qPrintable(refused->refusal));
        QVERIFY(report.text().contains("data1/cli.DB: " + refused->refusal));
        QVERIFY(!report.complete());

        // The old folder had no session rows; without one nobody could log in.
        platform::Table session;
        openTable(session, home.drive('e') + "/tsdesk/data", schemas::session());
        // Ten free rows are made when the old folder has no session file, and the report says so.
        QCOMPARE(session.recordCount(), 10);
        QVERIFY(report.text().contains("data/session.DB: no file; 10 free rows made"));

        const QString data1 = home.drive('e') + "/tsdesk/data1";
        platform::Table clients1;
        openTable(clients1, data1, schemas::cli());
        // The refused table still exists in the new installation and opens, but with no rows: none
        // of those read before the damage was found may stay.
        QCOMPARE(clients1.recordCount(), 0);
        platform::Table emp;
        openTable(emp, data1, schemas::emp());
        QCOMPARE(emp.recordCount(), 1);
        QCOMPARE(emp.fieldByName("Emp_Name").asString(), u"Hélène Côté"_qs);
    }

    // Each fault makes the whole import fail, unlike a damaged company table, which is refused
    // while the rest goes on. Without a usable user table nobody could log in.
    void failedImportLeavesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("users damaged") << "users damaged";
        QTest::newRow("no users") << "no users";
        QTest::newRow("users empty") << "users empty";
        QTest::newRow("no user can be kept") << "no user kept";
        QTest::newRow("program folder unwritable") << "program folder";
    }

    void failedImportLeavesNothing()
    {
        QFETCH(QString, fault);
        TempHome home;
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        QDir().mkpath(old + "1");
        if (fault == "users damaged") {
            QFile f(old + "/USER.DB");
            // Opening this way empties the table, so the file is left with this text alone.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a table");
        } else if (fault == "no users") {
            QVERIFY(QFile::remove(old + "/USER.DB"));
        } else if (fault == "users empty") {
            // A sound table with its fields but no rows, as distinct from a missing or damaged
            // file.
            writeTable(old + "/USER.DB", userFields, {});
        } else if (fault == "no user kept") {
            // The only user has no code, so the row is left out and none remain. The failure shows
            // only after the rows have been read, later than in the cases above.
            writeTable(old + "/USER.DB", userFields, {{"SECRET", {}, "Sans code", 0, 0, 1}});
        }
        ImportOptions options;
        options.sourceFolder = old;
        if (fault == "program folder") {
            // A file where the program folder should be.
            const QString bin = home.drive('e') + "/tsdesk/bin";
            // The parent folder must exist before the blocking file can be made in it. The file
            // keeps its name after the block ends, so a folder called bin can't be created there.
            QDir().mkpath(home.drive('e') + "/tsdesk");
            QFile blocker(bin);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY_THROWS_EXCEPTION(platform::Error, importInstallation(options));
        SetupOptions setup;
        QCOMPARE(installationState(setup), InstallationState::Missing);
        const QDir parent(home.drive('e') + "/tsdesk");
        // Hidden folders are listed too, because a staging folder's name starts with a dot. The
        // blocking bin is a file and doesn't count, so the list must be empty in each case.
        QCOMPARE(parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The rights are 200 raw bytes. Handling them as text would cut them at the first zero or
    // change those above 0x7f, so the rows put zeros first, between and throughout, and high bytes
    // everywhere.
    void rightsComeThroughAsStored_data()
    {
        QTest::addColumn<QByteArray>("rights");
        QByteArray first(200, char(0xff));
        first[0] = 0;
        QTest::newRow("first byte zero") << first;
        QByteArray pattern;
        // Every third byte is zero and the others run upwards from 0x81: 0, 0x81, 0x82, 0, 0x84.
        // The largest possible is 0x80 + 99 = 0xe3, which still fits in a byte.
        for (int i = 0; i < 200; ++i)
            pattern += char(i % 3 == 0 ? 0 : 0x80 + i % 100);
        QTest::newRow("zeros between") << pattern;
        QTest::newRow("every right") << QByteArray(200, char(0xff));
        QTest::newRow("no right") << QByteArray(200, '\0');
    }

    void rightsComeThroughAsStored()
    {
        QFETCH(QByteArray, rights);
        TempHome home;
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        writeTable(old + "/USER.DB", userFields,
                   {{"MOTDEPASSE", "MARIE", "Marie", 1, 0, 1, "Accueil", rights}});
        ImportOptions options;
        options.sourceFolder = old;
        importInstallation(options);
        TUserDataModule users;
        users.User_table.setDatabaseName("e:\\tsdesk\\data");
        users.User_table.setReadOnly(true);
        users.User_table.open();
        QVERIFY(users.findByPassword("MOTDEPASSE"));
        // The length counts as well: 200 zero bytes must come back as 200 bytes, not as an empty
        // value.
        QCOMPARE(users.User_tableUser_security->asBytes(), rights);
    }

    // Run as the office would run it, for the report and the exit status.
    void rowsThatCanBeKeptAreKept()
    {
        TempHome home;
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        // PAUL has no language, which the import must fill with 0 and report, and no printer,
        // which may stay empty.
        writeTable(old + "/USER.DB", userFields,
                   {{"MOTDEPASSE", "MARIE", "Marie", 1, 21062, 1, {}, QByteArray(200, 'x')},
                    {"SOLEIL", "PAUL", "Paul", 1, {}, 1, {}, QByteArray(200, 'y')}});
        QList<QVariantList> clients;
        for (int i = 1; i <= 200; ++i)
            clients.append(
                {QByteArray("C") + QByteArray::number(i), "Client " + QByteArray::number(i)});
        // C1 to C200 take positions 0 to 199, so inserting at 7 makes the second C5 row 8, after
        // the first at row 5. The report must name row 8.
        clients.insert(7, {"C5", "Second C5"});
        const QByteArray wide =
            cp1252(u"Société des Établissements Généraux de la Côte-Nord et du Saguenay"_qs);
        // Checks the fixture itself: the old field is 80 wide and the new one keeps 60 characters,
        // so 66 must lose exactly six, the "guenay" the report quotes.
        QCOMPARE(wide.size(), 66);
        clients.append({"C201", wide});
        QDir().mkpath(old + "1");
        // The file has 200 + 1 + 1 = 202 rows. One repeats a key and is left out, so 201 are kept,
        // and C201 is row 202.
        writeTable(old + "1/cli.DB", {{"Cli_code", pxfAlpha, 10}, {"Cli_name", pxfAlpha, 80}},
                   clients);

        QProcess setup;
        setup.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/tessellan-setup",
                    {"--import", old});
        QVERIFY(setup.waitForFinished(60000));
        const QString out = QString::fromUtf8(setup.readAllStandardOutput());
        QCOMPARE(setup.exitStatus(), QProcess::NormalExit);
        // Status 3 marks an import that was made but is not complete; a full success ends with 0,
        // as in the tests below.
        QVERIFY2(setup.exitCode() == 3, qPrintable(out + setup.readAllStandardError()));

        const QString data = home.drive('e') + "/tsdesk/data";
        platform::Table cli;
        openTable(cli, data + "1", schemas::cli());
        QCOMPARE(cli.recordCount(), 201);
        QVERIFY(cli.findKey({"C5"}));
        QCOMPARE(cli.fieldByName("Cli_name").asString(), "Client 5"); // the first one
        QVERIFY(cli.findKey({"C201"}));
        QCOMPARE(cli.fieldByName("Cli_name").asString(),
                 u"Société des Établissements Généraux de la Côte-Nord et du Sa"_qs);
        platform::Table user;
        openTable(user, data, schemas::user());
        QCOMPARE(user.recordCount(), 2);
        QVERIFY(user.locate("User_code", "PAUL"));
        QCOMPARE(user.fieldByName("User_language").asInteger(), 0);

        // Rows left out, cut or filled in are each named with table, row and key, so that the
        // office can find them in the old files.
        for (const char *line :
             {"data1/cli.DB: 201 rows; 1 left out",
              "data1/cli.DB left out row 8 (C5): its Cli_code is that of an earlier row, which is "
              "kept",
              "data1/cli.DB row 202 (C201): Cli_name cut from 66 to 60 characters (\"guenay\" left "
              "out)",
              "data/user.db row 2 (PAUL): User_language was empty, set to 0",
              "The import is not complete"})
            QVERIFY2(out.contains(QString::fromUtf8(line)), qPrintable(out));
        // The report names PAUL's row, so this checks that his password isn't printed along with
        // it.
        QVERIFY(!out.contains("SOLEIL"));
    }

    // The only old company folder is data1, and the codes are those listed in comp.db. A code of 0
    // creates nothing and leaves data1 unclaimed; codes 1 and 2 create both folders, the second
    // without old files; code 2 alone creates data2 and leaves data1 out.
    void companiesAreCheckedAgainstTheirFolders_data()
    {
        QTest::addColumn<QVariantList>("codes");
        QTest::addColumn<QStringList>("leftOut"); // old company folders not imported
        QTest::addColumn<QStringList>("created"); // new company folders
        QTest::addColumn<QString>("line");        // in the report
        QTest::newRow("code damaged") << QVariantList{0} << QStringList{"data1"} << QStringList{}
                                      << "left out row 1 (0): Comp_Code 0 is not a company number";
        QTest::newRow("folder missing")
            << QVariantList{1, 2} << QStringList{} << QStringList{"data1", "data2"}
            << "Company 2 has no folder in the old installation";
        QTest::newRow("folder not listed") << QVariantList{2} << QStringList{"data1"}
                                           << QStringList{"data2"} << "company 1 is not in comp.db";
    }

    void companiesAreCheckedAgainstTheirFolders()
    {
        QFETCH(QVariantList, codes);
        QFETCH(QStringList, leftOut);
        QFETCH(QStringList, created);
        QFETCH(QString, line);
        TempHome home;
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        QList<QVariantList> companies;
        for (const QVariant &code : codes)
            companies.append({code, "Company " + code.toByteArray()});
        writeTable(old + "/comp.db", {{"Comp_Code", pxfLong, 4}, {"Comp_Name", pxfAlpha, 60}},
                   companies);
        QDir().mkpath(old + "1");
        writeTable(old + "1/emp.DB", {{"Emp_Code", pxfAlpha, 12}}, {{"E0001"}});

        ImportOptions options;
        options.sourceFolder = old;
        const ImportReport report = importInstallation(options);
        const QString text = report.text();
        QVERIFY2(text.contains(line), qPrintable(text));
        QVERIFY(!report.complete());
        QStringList left;
        // An entry is a path, a colon and a reason; the part before the first colon, cut to its
        // last name, gives data1.
        for (const QString &folder : report.foldersLeftOut)
            left << QFileInfo(folder.section(u':', 0, 0)).fileName();
        QCOMPARE(left, leftOut);
        const QDir parent(home.drive('e') + "/tsdesk");
        // The question mark stands for exactly one character, so data1 and data2 are listed but
        // the shared data folder is not.
        QCOMPARE(parent.entryList({"data?"}, QDir::Dirs), created);
    }

    void readingChildIsBounded_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("library faults") << "fault"
                                        << "the reading library failed on it (";
        QTest::newRow("library loops") << "loop"
                                       << "stopped making progress";
        QTest::newRow("library loops after a row") << "loop later"
                                                   << "stopped making progress";
        QTest::newRow("library takes all memory") << "memory"
                                                  << "more memory than 64 MB";
        QTest::newRow("fewer rows than counted") << "short"
                                                 << "it gave 1 of the 3 rows";
        QTest::newRow("more rows than counted") << "long"
                                                << "more rows than its header counts";
        QTest::newRow("refusal") << "refusal"
                                 << "its block 7 is damaged";
    }

    // The reader given to IsolatedTable crashes, spins or eats memory in place of the real
    // library. It has to run in a process of its own, or the SIGSEGV would end the test too; each
    // failure must come back here as a ReadError.
    void readingChildIsBounded()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        if (fault == "memory")
            QSKIP("a sanitized build reads without a limit of memory");
#endif
        paradox::ReadLimits limits;
        // Half a second without progress is enough to give up on a reader, which keeps the looping
        // cases well inside the five seconds checked at the end.
        limits.silenceMs = 500;
        // 64 << 20 is 67108864 bytes, the 64 MB that the message names.
        limits.memoryBytes = qint64(64) << 20;
        const QList<paradox::Field> fields{{"Cli_code", pxfAlpha, 10, 0}};
        auto reader = [&](paradox::TableSender &out) {
            // Thrown before the header is sent, so the caller has no fields or count yet; the text
            // must still reach it unchanged.
            if (fault == "refusal")
                throw paradox::ReadError("its block 7 is damaged");
            // Promises 3 rows, and one follows for all the faults below. The short case stops
            // there, which gives 1 of the 3.
            out.header(fields, 3);
            out.row({QByteArray("C1")});
            if (fault == "fault")
                raise(SIGSEGV);
            // The volatile flag is read on each turn, so the compiler can't drop the loop or
            // assume that it ends.
            if (fault == "loop" || fault == "loop later")
                for (volatile bool spin = true; spin;) {
                }
            // Each turn adds a filled block of 1 MB, so the limit of 64 MB is passed after a few
            // dozen turns.
            if (fault == "memory")
                for (QList<QByteArray> hog;;)
                    hog.append(QByteArray(1 << 20, 'x'));
            // With the row already sent this makes 4, one more than the header promised.
            if (fault == "long")
                for (int i = 0; i < 3; ++i)
                    out.row({QByteArray("C2")});
        };
        QElapsedTimer clock;
        clock.start();
        QString message;
        // The constructor is inside the try as well, since a reader may fail before its header or
        // between rows. If nothing is thrown, message stays empty and the check on the reason
        // fails.
        try {
            paradox::IsolatedTable table(reader, limits);
            QCOMPARE(table.rowCount(), 3);
            QVariantList row;
            // The rows themselves don't matter, but they must be read to the end: a wrong count
            // can't be known before then.
            while (table.next(row)) {
            }
        } catch (const paradox::ReadError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(clock.elapsed() < 5000);
    }

    // What a killed import leaves: the mark, a staging folder, a company folder half made.
    void unfinishedImportIsMadeAgain()
    {
        TempHome home;
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        QDir().mkpath(old + "1");
        writeTable(old + "1/emp.DB", {{"Emp_Code", pxfAlpha, 12}}, {{"E0001"}, {"E0002"}});
        const QString tsdesk = home.drive('e') + "/tsdesk";
        const QString data = tsdesk + "/data";
        // An empty data folder and a company table that is no table, as if the import had died
        // while moving its results into place.
        QDir().mkpath(data);
        QDir().mkpath(data + "1");
        QFile half(data + "1/emp.DB");
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write("half a table");
        half.close();
        QFile mark(unfinishedMarkFile(data));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        // The mark names the old folder to import from and the company folder the import had made.
        // Paths go in as the file system's own bytes, which keeps accented names exact.
        mark.write("tessellan-setup has not finished importing this installation.\nimport-from=" +
                   QFile::encodeName(old) + "\nimport-folder=" + QFile::encodeName(data + "1") +
                   "\n");
        // Closed so that the text is on disk before the set-up program, another process, looks for
        // it.
        mark.close();
        const QString stale = tsdesk + "/.tessellan-import-Ab12Cd";
        QDir().mkpath(stale + "/data");
        QVERIFY(QFile::copy(old + "/USER.DB", stale + "/data/user.db"));

        QCOMPARE(installationState(SetupOptions()), InstallationState::Incomplete);
        // The source is read back out of the mark, which is how the run below can import again
        // without being told where from.
        QCOMPARE(unfinishedImportSource("e:\\tsdesk\\data"), old);
        QProcess setup;
        // No source is given. The half-made installation must count as missing, so that the set-up
        // clears it and imports once more.
        setup.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/tessellan-setup",
                    {"--if-missing"});
        QVERIFY(setup.waitForFinished(60000));
        const QString out = QString::fromUtf8(setup.readAllStandardOutput());
        QVERIFY2(setup.exitStatus() == QProcess::NormalExit && setup.exitCode() == 0,
                 qPrintable(out + setup.readAllStandardError()));
        QVERIFY2(out.contains("left unfinished; importing again from " + old), qPrintable(out));
        QVERIFY(out.contains("An unfinished import was cleared away first."));

        QCOMPARE(installationState(SetupOptions()), InstallationState::Complete);
        // The staging folder has a hidden name, so hidden folders are listed to show that it is
        // gone. The three that remain are what a finished import with one company leaves.
        QCOMPARE(QDir(tsdesk).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"bin", "data", "data1"}));
        platform::Table emp;
        openTable(emp, data + "1", schemas::emp());
        // Both employees come from the old file, so the half-written emp.DB was replaced rather
        // than kept or added to.
        QCOMPARE(emp.recordCount(), 2);
        TUserDataModule users;
        users.User_table.setDatabaseName("e:\\tsdesk\\data");
        users.User_table.setReadOnly(true);
        users.User_table.open();
        QVERIFY(users.findByPassword("MOTDEPASSE"));
    }

    // A set-up run after a killed import takes its staging folder away, but never the folder
    // of an import still running; also when the import was killed after it finished, which
    // leaves nothing else to do.
    void staleStagingIsRemoved_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("argument");
        QTest::newRow("no installation") << false << "--force";
        QTest::newRow("finished installation") << true << "--if-missing";
    }
    void staleStagingIsRemoved()
    {
        QFETCH(bool, finished);
        QFETCH(QString, argument);
        TempHome home;
        if (finished)
            createInstallation(SetupOptions());
        const QString tsdesk = home.drive('e') + "/tsdesk";
        const QString stale = tsdesk + "/.tessellan-import-Ab12Cd";
        const QString running = tsdesk + "/.tessellan-import-Ef34Gh";
        // The two folders have the same content, so only the lock taken below can tell the set-up
        // which one is in use.
        for (const QString &folder : {stale, running}) {
            QDir().mkpath(folder + "/data");
            QFile hashes(folder + "/data/user.db");
            QVERIFY(hashes.open(QIODevice::WriteOnly));
        }
        // A running import is known by the lock on its staging folder. The system drops such a
        // lock when its process dies, which is what makes a killed import's folder recognisable.
        // Here the test holds the lock until the set-up has ended.
        const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY);
        // LOCK_NB makes a failure show at once instead of waiting for another holder.
        QVERIFY(held >= 0 && flock(held, LOCK_EX | LOCK_NB) == 0);
        QProcess setup;
        setup.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/tessellan-setup", {argument});
        QVERIFY(setup.waitForFinished(60000));
        ::close(held);
        QCOMPARE(setup.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(running + "/data/user.db"));
    }

    // The old chart's slots hold balances with no line behind them. The import posts nothing
    // while the ledger has no fiscal year start and says so; once one is set, the set-up's
    // upgrade explains them by opening entries, so that every slot equals its lines.
    void importedBalancesAreExplainedOnceTheYearStartIsSet()
    {
        TempHome home;
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        const QString oldCompany = home.path() + "/old/data1";
        QDir().mkpath(oldCompany);
        // Each column adds up to zero over the accounts: 1500 - 1500, 80.25 - 80.25 and 40 - 40.
        // Opening entries made from them can therefore balance.
        writeTable(oldCompany + "/glm.DB",
                   {{"Glm_account", pxfLong, 4},
                    {"Glm_Description", pxfAlpha, 60},
                    {"Glm_type", pxfAlpha, 10},
                    {"Glm_summarize", pxfAlpha, 1},
                    {"Glm_current14", pxfCurrency, 8},
                    {"Glm_current2", pxfCurrency, 8},
                    {"Glm_ly5", pxfCurrency, 8}},
                   {{1000, "Encaisse", "Actif", "N", 1500.0, 80.25, 40.0},
                    {3000, "Capital", "Capital", "N", -1500.0, 0.0, 0.0},
                    {4000, "Ventes", "Revenu", "N", 0.0, -80.25, -40.0}});
        ImportOptions options;
        options.sourceFolder = old;
        const ImportReport report = importInstallation(options);
        // One company gives one remark about its books, and the report's text must carry it.
        QCOMPARE(report.books.size(), 1);
        QVERIFY2(report.books[0].contains("fiscal year start is not set"),
                 qPrintable(report.books[0]));
        QVERIFY(report.text().contains(report.books[0]));

        const QString company = QStringLiteral("e:\\tsdesk\\data1");
        ledger::Ledger books(company, {QStringLiteral("ADMIN"), {}});
        ledger::Parameters p;
        p.yearStart = QDate(2026, 1, 1);
        books.setParameters(p);
        // One finding for each slot that isn't zero: three for account 1000, one for 3000 and two
        // for 4000.
        QCOMPARE(books.check().size(), 6);
        // Needs the year start set just above. The six slots lie in three columns, and each column
        // becomes one balanced entry, hence 3.
        const UpgradeReport upgraded = upgradeInstallation(options.dataFolder);
        QCOMPARE(upgraded.entries, 3);
        QVERIFY(upgraded.booksRefused.isEmpty());
        QVERIFY(books.check().isEmpty());
        QCOMPARE(books.trialBalance(2).rows.size(), 3);
        // Amounts are in cents. Account 1000 has the only debits, 1500.00 + 80.25 = 1580.25; the
        // 40.00 belongs to the Glm_ly5 column and doesn't count here.
        QCOMPARE(books.trialBalance(2).debits, 158025);
    }

    // The import must fail before touching anything: the installation keeps its single user, and
    // MARIE from the old folder can't log in.
    void refusesAnExistingInstallation()
    {
        TempHome home;
        createInstallation(SetupOptions());
        const QString old = home.path() + "/old/data";
        writeUsersAndCompanies(old);
        ImportOptions options;
        options.sourceFolder = old;
        QVERIFY_THROWS_EXCEPTION(platform::Error, importInstallation(options));
        TUserDataModule users;
        users.User_table.setDatabaseName("e:\\tsdesk\\data");
        users.User_table.setReadOnly(true);
        users.User_table.open();
        QCOMPARE(users.User_table.recordCount(), 1);
        QVERIFY(!users.findByPassword("MOTDEPASSE"));
    }
};

TESS_TEST_MAIN(TestImport)
#include "tst_import.moc"
