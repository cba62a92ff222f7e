// The copy of an installation onto a PostgreSQL server (TESS_TEST_PG) and back loads each
// table in one go: every value arrives as it was, and each table's change number moves once
// per copy, not once per row; the engine's bulk path numbers, refuses and counts rows as
// single posts do.
#include "Fixtures.h"
#include "ServerDatabase.h"
#include "TestMain.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Registry.h"
#include "tools/Setup.h"

#include <QDir>
#include <QTest>

namespace {

const QString server = QStringLiteral("p:\\tsdesk\\data");

// A home whose drive p: is the test server, with the installation's schemas dropped.
class ServerHome : public TempHome
{
public:
    ServerHome()
    {
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"),
                                   serverdb::connection());
        dropSchemas();
    }
    ~ServerHome() { dropSchemas(); }

private:
    static void dropSchemas()
    {
        serverdb::run(serverdb::connection(),
                      "DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                      "WHERE nspname LIKE 'tsdesk/%' LOOP EXECUTE 'DROP SCHEMA ' || "
                      "quote_ident(s) || ' CASCADE'; END LOOP; END$$");
    }
};

// The change number of every table of a server schema, by table.
QHash<QString, qint64> changeNumbers(const QString &schema)
{
    QHash<QString, qint64> numbers;
    PGconn *conn = PQconnectdb(serverdb::connection().toUtf8().constData());
    const QByteArray sql =
        "SELECT table_name, version FROM \"" + schema.toUtf8() + "\".tess_changes";
    PGresult *result = PQexec(conn, sql.constData());
    for (int row = 0; row < PQntuples(result); ++row)
        numbers.insert(QString::fromUtf8(PQgetvalue(result, row, 0)),
                       QByteArray(PQgetvalue(result, row, 1)).toLongLong());
    PQclear(result);
    PQfinish(conn);
    return numbers;
}

// Values a text form could lose: separators, escapes, line ends, what looks like a null,
// letters beyond ASCII, empty against null.
struct Client
{
    const char *code;
    QVariant name;
    QVariant memo;
    QVariant created;
    QVariant taxed;
    QVariant terms;
    QVariant balance;
};

const Client clients[] = {
    {"C1", QStringLiteral("tab\there"), QStringLiteral("line\nend\r\nagain"), QDate(2024, 2, 29),
     true, -7, 0.1},
    {"C2", QStringLiteral("back\\slash \\N \\t"), QStringLiteral("\\"), QDate(1, 1, 1), false, 0,
     -1e300},
    {"C3", QStringLiteral("Montr\u00e9al \u2014 \U0001F600"), QString(), QDate(9999, 12, 31),
     QVariant(), 2147483647, 123456789.125},
    {"C4", QVariant(), QStringLiteral("\\N"), QVariant(), true, QVariant(), QVariant()},
};

void writeClients(const QString &folder)
{
    platform::Table cli;
    cli.setDatabaseName(folder);
    schemas::declare(cli, schemas::cli());
    cli.open();
    for (const Client &c : clients) {
        cli.append();
        cli.fieldByName("Cli_code").setValue(QString::fromLatin1(c.code));
        cli.fieldByName("Cli_name").setValue(c.name);
        cli.fieldByName("Cli_ship_via").setValue(c.memo);
        cli.fieldByName("Cli_date_created").setValue(c.created);
        cli.fieldByName("Cli_tax_fed").setValue(c.taxed);
        cli.fieldByName("Cli_terms").setValue(c.terms);
        cli.fieldByName("Cli_current_bal").setValue(c.balance);
        cli.post();
    }
}

// The clients of the copy, field by field, as the source holds them.
void compareClients(const QString &source, const QString &copy)
{
    platform::Table was;
    platform::Table is;
    for (auto [t, folder] : {std::pair{&was, source}, std::pair{&is, copy}}) {
        t->setDatabaseName(folder);
        schemas::declare(*t, schemas::cli());
        t->setReadOnly(true);
        t->open();
    }
    QCOMPARE(is.recordCount(), int(std::size(clients)));
    for (const Client &c : clients) {
        QVERIFY(was.findKey({QString::fromLatin1(c.code)}));
        QVERIFY(is.findKey({QString::fromLatin1(c.code)}));
        // What the source holds is what was written.
        QCOMPARE(was.fieldByName("Cli_name").asString(), c.name.toString());
        for (const platform::Field *field : was.fields()) {
            const QVariant want = field->value();
            const QVariant got = is.fieldByName(field->name()).value();
            const bool same = want.isNull() ? got.isNull()
                                            : !got.isNull() && QVariant::compare(got, want) ==
                                                                   QPartialOrdering::Equivalent;
            QVERIFY2(same, qPrintable(QString::fromLatin1(c.code) + u' ' + field->name() + u' ' +
                                      want.toString() + u'/' + got.toString()));
        }
    }
}

// Numbered rows with a name they must have and bytes of any length.
platform::TableSchema bulkSchema()
{
    platform::TableSchema schema = schemas::desktop();
    schema.fileName = QStringLiteral("bulk.db");
    schema.fields[0].required = true;
    return schema;
}

void openBulk(platform::Table &t, const QString &database)
{
    t.setDatabaseName(database);
    schemas::declare(t, bulkSchema());
    t.open();
}

QStringList rowsOf(platform::Table &t)
{
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << t.fieldByName("Desktop_user").asString() + u'=' +
                    t.fieldByName("Desktop_index").asString() + u'=' +
                    QString::fromLatin1(t.fieldByName("Desktop_Component").asBytes().toHex());
    return rows;
}

} // namespace

class TestCopyBulk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (serverdb::connection().isEmpty())
            QSKIP("TESS_TEST_PG names no PostgreSQL server");
    }

    // Files to the server and back: the copy's own checks pass and every value reads back as
    // it was written; on the server each table's change number moved once, whatever its rows.
    void copyKeepsEveryValueAndMovesEachChangeNumberOnce()
    {
        ServerHome home;
        SetupOptions disk;
        disk.sample = true; // company 2: 300 rows in each list table
        createInstallation(disk);
        const QString files = QStringLiteral("e:\\tsdesk\\data");
        writeClients(files + u'1');

        copyInstallation(files, server);
        compareClients(files + u'1', server + u'1');
        const QHash<QString, qint64> sample = changeNumbers(QStringLiteral("tsdesk/data2"));
        QVERIFY(!sample.isEmpty());
        for (auto it = sample.begin(); it != sample.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + u' ' + QString::number(it.value())));
        QCOMPARE(changeNumbers(QStringLiteral("tsdesk/data1")).value(QStringLiteral("cli")), 1);

        copyInstallation(server, QStringLiteral("f:\\tsdesk\\data"));
        compareClients(files + u'1', QStringLiteral("f:\\tsdesk\\data1"));
    }

    // The bulk path beside single posts, on both kinds of storage: a null AutoInc takes the
    // largest number plus one, a refused row takes the call's rows back and leaves the
    // transaction usable, and a count read before sees the new rows.
    void appendRowsAsPostsWould_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::newRow("server") << true;
        QTest::newRow("files") << false;
    }

    void appendRowsAsPostsWould()
    {
        QFETCH(bool, onServer);
        ServerHome home;
        const QString folder = onServer ? server : QStringLiteral("e:\\tsdesk\\data");
        if (!onServer)
            QVERIFY(QDir().mkpath(home.drive('e') + QStringLiteral("/tsdesk/data")));
        platform::Table::createTable(folder, bulkSchema());

        platform::Table t;
        openBulk(t, folder);
        t.append();
        t.fieldByName("Desktop_user").setValue(QStringLiteral("FIRST"));
        t.fieldByName("Desktop_index").setValue(5);
        t.post();
        QCOMPARE(t.recordCount(), 1);

        QList<QVariantList> rows;
        qsizetype at = 0;
        const auto fromRows = [&](QVariantList &row) {
            if (at == rows.size())
                return false;
            row = rows[at++];
            return true;
        };
        // Fields in declared order: user, index, two numbers, bytes.
        rows = {{QStringLiteral("A"), QVariant(), 1, 2, QByteArray("\0\\\t\n\xff", 5)},
                {QStringLiteral("B"), 10},
                {QStringLiteral("C"), QVariant(), QVariant(), QVariant(), QByteArray("\\N")}};
        t.appendRows(fromRows);
        QCOMPARE(t.recordCount(), 4);
        QCOMPARE(rowsOf(t), QStringList({"FIRST=5=", "A=6=005c090aff", "B=10=", "C=11=5c4e"}));

        // A row without its name: outside a transaction nothing of the call stays.
        rows = {{QStringLiteral("D")}, {QVariant(), 20}};
        at = 0;
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, t.appendRows(fromRows));
        QCOMPARE(t.recordCount(), 4);

        // Inside one the transaction goes on.
        platform::Database db(QStringLiteral("BulkDatabase"));
        db.setDatabaseName(QStringLiteral("tst-copybulk"));
        db.params() = {QStringLiteral("path=") + folder};
        db.open();
        db.startTransaction();
        platform::Table inTransaction;
        openBulk(inTransaction, db.databaseName());
        at = 0;
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, inTransaction.appendRows(fromRows));
        rows = {{QStringLiteral("E"), 30}};
        at = 0;
        inTransaction.appendRows(fromRows);
        inTransaction.close();
        db.commit();
        t.refresh();
        QVERIFY(t.locate(QStringLiteral("Desktop_user"), QStringLiteral("E")));
        QCOMPARE(t.fieldByName("Desktop_index").asInteger(), 30);
    }
};

TESS_TEST_MAIN(TestCopyBulk)
#include "tst_copybulk.moc"
