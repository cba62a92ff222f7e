/*
 * Checks how a Table moves through its rows in index order: stepping, key search, seeking,
 * master/detail links, calculated fields, bulk text and row counts. Expected orders come either
 * from a direct query on the database file or from literal lists worked out from a small set of
 * rows. The initial table of twelve rows is created once in a folder shared by the whole class and
 * is only read afterwards; tests that change rows of their own mostly use a local folder. Several
 * tests write through a second connection or from outside the tables, and on SQLite they call
 * Table::releaseCursors() first, since a cursor still reading keeps such a writer out.
 */
#include "TableFixture.h"
#include "TestMain.h"

#include "engine/FieldValue.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

using platform::DataSource;
using platform::EngineError;
using platform::Field;
using platform::FieldType;
using platform::Table;
using platform::TableSchema;

// The cursor: order, keys, master/detail and calculated fields.
class TestTableCursor : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so a table made here remains for later test functions and
    // for later data rows of the same function.
    fixture::Folder m_dir;

    QString path(const QString &file) const { return m_dir.filePath(file); }

    // Rows with duplicate and null values in the secondary index (grp, n).
    static TableSchema groups()
    {
        return {QStringLiteral("grp.db"),
                {fixture::field(QStringLiteral("id"), FieldType::Int32, 0, true),
                 fixture::field(QStringLiteral("grp"), FieldType::Text, 5),
                 fixture::field(QStringLiteral("n"), FieldType::Int32)},
                {fixture::primary({QStringLiteral("id")}),
                 fixture::secondary(QStringLiteral("byGroup"),
                                    {QStringLiteral("grp"), QStringLiteral("n")})}};
    }

    // The index argument is either an index name or a list of fields such as "grp;n", as the flag
    // says. An empty name selects the primary order. The choice is made before open(), so the
    // first row shown is already the first in that order.
    void openGroups(Table &table, const QString &index, bool byFieldNames)
    {
        fixture::declare(table, m_dir.path(), groups());
        if (byFieldNames)
            table.setIndexFieldNames(index);
        else
            table.setIndexName(index);
        table.open();
    }

    // Leaves the table at eof, with the last row still current; callers go back to first() before
    // they walk again.
    static QList<int> walkForward(Table &table)
    {
        QList<int> ids;
        for (table.first(); !table.eof(); table.next())
            ids.append(table.fieldByName(QStringLiteral("id")).asInteger());
        return ids;
    }

    // Asks the database for the order instead of computing it. The trailing rowid settles ties, so
    // rows with equal index values have one definite order to compare with.
    QList<int> expectedOrder(const QString &orderBy) const
    {
        QList<int> ids;
        for (const QVariantList &row :
             fixture::query(path(QStringLiteral("grp.db")),
                            QStringLiteral("SELECT id FROM grp ORDER BY %1, rowid").arg(orderBy)))
            ids.append(row.first().toInt());
        return ids;
    }

private slots:
    void initTestCase()
    {
        // Stands before anything that touches storage, as the table creation below needs the
        // backend to be there.
        TESS_REQUIRE_BACKEND();
        QVERIFY(m_dir.isValid());
        Table::createTable(m_dir.path(), groups());
        // Inserted out of order, with nulls in both index fields and repeated pairs (each pair
        // in the order of its ids, which some backends' row keys are and others' follow).
        const char *rows[] = {
            "(2, 'b', 2)",     "(3, 'a', 1)",     "(9, NULL, 5)",  "(1, 'b', NULL)",
            "(12, 'a', 1)",    "(5, NULL, NULL)", "(8, 'c', 3)",   "(7, 'b', 2)",
            "(11, 'a', NULL)", "(4, 'c', 1)",     "(10, NULL, 5)", "(6, 'b', 1)",
        };
        // The rows go in by direct statements, so the cursor under test has no part in producing
        // the data it is checked against.
        for (const char *row : rows)
            fixture::query(path(QStringLiteral("grp.db")),
                           QStringLiteral("INSERT INTO grp VALUES %1").arg(QLatin1String(row)));
    }

    void walksInIndexOrder_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("byFieldNames");
        QTest::addColumn<QString>("orderBy");
        // An empty index name means the primary index, here on id.
        QTest::newRow("primary index") << QString() << false << "id";
        QTest::newRow("secondary index by name") << "byGroup" << false << "grp, n";
        QTest::newRow("by field names") << "grp;n" << true << "grp, n";
        // No declared index covers n alone, so this order is asked for by field name. Three rows
        // have a null n and several share a value, which leaves much of the order to the
        // tie-break.
        QTest::newRow("one field with nulls") << "n" << true << "n";
    }

    // Every step is checked against SQLite's own ORDER BY, also after leaving the
    // statement (prior, refresh), which finds the row again from its key alone.
    void walksInIndexOrder()
    {
        QFETCH(QString, index);
        QFETCH(bool, byFieldNames);
        QFETCH(QString, orderBy);
        const QList<int> expected = expectedOrder(orderBy);
        // Guards the rest of the test: were the query to return nothing, the comparisons below
        // would have nothing to check.
        QCOMPARE(expected.size(), 12);

        Table table;
        openGroups(table, index, byFieldNames);
        // The reference stays bound to the table and shows the value of whichever row is current,
        // so it is fetched once and read after each move.
        Field &id = table.fieldByName(QStringLiteral("id"));
        QCOMPARE(walkForward(table), expected);

        table.first();
        QVERIFY(table.bof());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(id.asInteger(), expected[i]);
            // The first row has no predecessor. From the others, one step back and one forward
            // must return to the same row, also among equal index values, where a search by index
            // value alone could land on a neighbour.
            if (i > 0) {
                table.prior();
                QCOMPARE(id.asInteger(), expected[i - 1]);
                table.next();
                QCOMPARE(id.asInteger(), expected[i]);
            }
            // Reading the row anew must not move the cursor, nor make the following next() skip or
            // repeat a row.
            table.refresh();
            QCOMPARE(id.asInteger(), expected[i]);
            table.next();
        }
        QVERIFY(table.eof());
        // Running past the end sets eof but keeps the last row current.
        QCOMPARE(id.asInteger(), expected.last());

        QList<int> backward;
        for (table.last(); !table.bof(); table.prior())
            backward.append(id.asInteger());
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, expected);
        // The same holds at the other end: after the step that sets bof, the first row is still
        // current.
        QCOMPARE(id.asInteger(), expected.first());
    }

    void findKeyOnCurrentIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QVariantList>("key");
        QTest::addColumn<QList<int>>("rows"); // the row found and the ones after it; none: absent

        // Order by (grp, n): 5 9 10 | 11 3 12 | 1 6 2 7 | 4 8
        QTest::newRow("primary") << QString() << QVariantList{9} << QList<int>{9, 10, 11};
        // The text "4" has to be taken as the number 4 to match the integer field.
        QTest::newRow("primary, given as text")
            << QString() << QVariantList{"4"} << QList<int>{4, 5};
        QTest::newRow("primary, absent") << QString() << QVariantList{99} << QList<int>{};
        // Rows 2 and 7 both hold (b, 2). The search stops on the first of them, and the walk then
        // continues through 7 into group c at row 4.
        QTest::newRow("secondary, whole key")
            << "byGroup" << QVariantList{"b", 2} << QList<int>{2, 7, 4};
        // Only grp is given, so the search lands at the start of the group, where row 1 stands
        // because its null n sorts before 1 and 2.
        QTest::newRow("secondary, prefix starts at a null n")
            << "byGroup" << QVariantList{"b"} << QList<int>{1, 6};
        QTest::newRow("secondary, prefix runs on into the next group")
            << "byGroup" << QVariantList{"a", 1} << QList<int>{3, 12, 1};
        // A null in the key is a value to search for, not a missing one: it finds row 5, the first
        // with a null grp.
        QTest::newRow("secondary, null group")
            << "byGroup" << QVariantList{QVariant()} << QList<int>{5, 9, 10, 11};
        QTest::newRow("secondary, last row") << "byGroup" << QVariantList{"c", 3} << QList<int>{8};
        QTest::newRow("secondary, absent") << "byGroup" << QVariantList{"z"} << QList<int>{};
    }

    void findKeyOnCurrentIndex()
    {
        QFETCH(QString, index);
        QFETCH(QVariantList, key);
        QFETCH(QList<int>, rows);

        Table table;
        openGroups(table, index, false);
        Field &id = table.fieldByName(QStringLiteral("id"));
        // Moves off the first row, so that a failed search which reset the cursor to the start
        // would be noticed below.
        table.next();
        const int before = id.asInteger();
        QCOMPARE(table.findKey(key), !rows.isEmpty());
        if (rows.isEmpty()) {
            // A search that finds nothing leaves the cursor on the row it was on.
            QCOMPARE(id.asInteger(), before);
            return;
        }
        // The steps after the match show that the cursor goes on in index order from the row it
        // found, not just that the right row was found.
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(!table.eof());
            QCOMPARE(id.asInteger(), rows[i]);
            table.next();
        }
        // Row 8 is the last in (grp, n) order, so the step after it must reach the end. The other
        // lists stop before the end of the table.
        if (rows.last() == 8)
            QVERIFY(table.eof());
    }

    void findNearestOnCurrentIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QVariantList>("key");
        QTest::addColumn<QList<int>>("rows"); // the row found and the ones after it; none: past

        // Order by (grp, n): 5 9 10 | 11 3 12 | 1 6 2 7 | 4 8
        QTest::newRow("primary, present") << QString() << QVariantList{9} << QList<int>{9, 10};
        // Zero is below the smallest id, so the nearest row at or after it is the first one.
        QTest::newRow("primary, before all") << QString() << QVariantList{0} << QList<int>{1, 2};
        QTest::newRow("primary, past all") << QString() << QVariantList{99} << QList<int>{};
        QTest::newRow("secondary, whole key")
            << "byGroup" << QVariantList{"b", 2} << QList<int>{2, 7, 4};
        // Group b ends with n = 2, so nothing stands at (b, 3) and the next row in order is 4, the
        // first of group c.
        QTest::newRow("secondary, after the group's last")
            << "byGroup" << QVariantList{"b", 3} << QList<int>{4, 8};
        // "bb" sorts after "b" and before "c", so the search goes on to the first row of c.
        QTest::newRow("secondary, between two groups")
            << "byGroup" << QVariantList{"bb"} << QList<int>{4, 8};
        // Group a has nothing above n = 1. The next row is 1, whose null n opens group b, so the
        // search must not pass over nulls when it crosses into another group.
        QTest::newRow("secondary, on into the next group's null")
            << "byGroup" << QVariantList{"a", 5} << QList<int>{1, 6};
        QTest::newRow("secondary, past all") << "byGroup" << QVariantList{"z"} << QList<int>{};
    }

    void findNearestOnCurrentIndex()
    {
        QFETCH(QString, index);
        QFETCH(QVariantList, key);
        QFETCH(QList<int>, rows);

        Table table;
        openGroups(table, index, false);
        Field &id = table.fieldByName(QStringLiteral("id"));
        // Starts from the second row, so that staying put and going back to the first row give
        // different results.
        table.next();
        const int before = id.asInteger();
        QCOMPARE(table.findNearest(key), !rows.isEmpty());
        if (rows.isEmpty()) {
            // False here means that no row stands at or after the key; the cursor has then not
            // moved.
            QCOMPARE(id.asInteger(), before);
            return;
        }
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(!table.eof());
            QCOMPARE(id.asInteger(), rows[i]);
            table.next();
        }
        if (rows.last() == 8)
            QVERIFY(table.eof());
    }

    // Type-to-search over codes in capitals and a few that are not: each typed prefix is
    // found whatever its case, or the cursor stops where the prefix would stand.
    void findNearestTextIgnoresCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("code"); // where the cursor is, then the next row's code

        // In the index: A100 B200 B210 C300 c400 d500
        QTest::newRow("lower case of a capital code") << "b2" << true << "B200 B210";
        QTest::newRow("longer prefix") << "B21" << true << "B210 C300";
        // Nothing begins with b3 in either case. As capitals it would stand after B210, so the
        // cursor stops on C300, and the answer is false.
        QTest::newRow("between two codes") << "b3" << false << "C300 c400";
        QTest::newRow("code in lower case") << "C4" << true << "c400 d500";
        QTest::newRow("capital typed, stored in lower case") << "D" << true << "d500 ";
        // A capital Z sorts after C300 but before the small c of c400, so the cursor stops there,
        // although a small z would lie past the end.
        QTest::newRow("nothing begins with it") << "z" << false << "c400 d500";
        // The tilde sorts after all the letters, so there is no row to stop on and the cursor
        // remains on B200, where the test put it.
        QTest::newRow("after every way of storing it") << "~" << false << "B200 B210";
        // An empty prefix fits any code, so the first row counts as found.
        QTest::newRow("nothing typed") << "" << true << "A100 B200";
    }

    void findNearestTextIgnoresCase()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, code);

        const TableSchema clients{QStringLiteral("codes.db"),
                                  {fixture::field(QStringLiteral("Code"), FieldType::Text, 8, true),
                                   fixture::field(QStringLiteral("Name"), FieldType::Text, 20)},
                                  {fixture::primary({QStringLiteral("Code")})}};
        // The function runs once for each data row, while the table needs to be created and filled
        // only once in the shared folder.
        static bool made = false;
        if (!made) {
            Table::createTable(m_dir.path(), clients);
            for (const char *row : {"d500", "B210", "A100", "c400", "C300", "B200"})
                fixture::query(
                    path(QStringLiteral("codes.db")),
                    QStringLiteral("INSERT INTO codes VALUES ('%1', 'x')").arg(QLatin1String(row)));
            made = true;
        }
        Table table;
        fixture::declare(table, m_dir.path(), clients);
        table.open();
        table.next(); // on B200
        Field &field = table.fieldByName(QStringLiteral("Code"));
        QCOMPARE(table.findNearestText(typed), found);
        // Both codes go into one string with a space between them. At the end of the table the
        // second is missing, which is why the expected text for d500 ends in a space.
        QString seen = field.asString() + u' ';
        table.next();
        if (!table.eof())
            seen += field.asString();
        QCOMPARE(seen, code);
    }

    // A walk reads text and amounts straight from the cursor: the same as a value would
    // give, whatever another program stored (non-ASCII text, nulls, numbers in the other
    // column type).
    void walkReadsWhatTheValueWould()
    {
        if (fixture::onPostgres())
            QSKIP("a SQLite column holds any type");
        const TableSchema schema{QStringLiteral("mixed.db"),
                                 {fixture::field(QStringLiteral("id"), FieldType::Int32, 0, true),
                                  fixture::field(QStringLiteral("name"), FieldType::Text, 20),
                                  fixture::field(QStringLiteral("amount"), FieldType::Money)},
                                 {fixture::primary({QStringLiteral("id")})}};
        Table::createTable(m_dir.path(), schema);
        fixture::query(path(QStringLiteral("mixed.db")),
                       QString::fromUtf8("INSERT INTO mixed VALUES (1, 'Plain', 2.5), "
                                         "(2, 'Hélène Côté', 3), (3, NULL, NULL), "
                                         "(4, 42, '12.5'), (5, '', -0.25)"));
        Table table;
        fixture::declare(table, m_dir.path(), schema);
        table.open();
        Field &name = table.fieldByName(QStringLiteral("name"));
        Field &amount = table.fieldByName(QStringLiteral("amount"));
        QStringList names;
        QList<double> amounts;
        for (table.first(); !table.eof(); table.next()) {
            names.append(name.asString());
            amounts.append(amount.asFloat());
            // Reads the same field in two ways: asString() on the current row, and the conversion
            // of the value handed out by value(). They must agree for nulls and numbers as well as
            // for text.
            QCOMPARE(name.asString(), platform::Internal::valueAsString(name.value()));
        }
        // The null name and the empty one are both written as QString() here, since QString's
        // comparison treats null and empty as equal.
        QCOMPARE(names, QStringList({QStringLiteral("Plain"), QString::fromUtf8("Hélène Côté"),
                                     QString(), QStringLiteral("42"), QString()}));
        // A null amount reads as 0, and the amount written as the text '12.5' reads as the number
        // 12.5.
        QCOMPARE(amounts, QList<double>({2.5, 3.0, 0.0, 12.5, -0.25}));
    }

    // A list sizes itself by the estimate: the count while it holds, else what the storage
    // knows of the table's size, following another program's inserts without a count.
    void estimatedCountFollowsWithoutCounting()
    {
        const TableSchema schema{QStringLiteral("sizes.db"),
                                 {fixture::field(QStringLiteral("id"), FieldType::Int32, 0, true),
                                  fixture::field(QStringLiteral("name"), FieldType::Text, 30)},
                                 {fixture::primary({QStringLiteral("id")})}};
        Table::createTable(m_dir.path(), schema);
        // Adds the ids from..to, both ends included, in one statement: the recursive part begins
        // at from and adds 1 while i is below to. The calls below thus insert 2000 and then 1000
        // rows.
        const auto insertRows = [&](int from, int to) {
            fixture::query(path(QStringLiteral("sizes.db")),
                           QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + "
                                          "1 FROM n WHERE i < %2) INSERT INTO sizes (id, name) "
                                          "SELECT i, 'name' FROM n")
                               .arg(from)
                               .arg(to));
            // The server's statistics take in the rows now rather than when it next idles.
            if (fixture::onPostgres())
                fixture::postgresExec("SELECT pg_catalog.pg_stat_force_next_flush()");
        };
        insertRows(1, 2000);
        Table table;
        fixture::declare(table, m_dir.path(), schema);
        table.open();
        // Asked before any recordCount(), so no kept count can answer. The value is polled for up
        // to 15 seconds, because the storage may learn of the new rows a little later.
        QTRY_COMPARE_WITH_TIMEOUT(table.estimatedRecordCount(), 2000, 15000);
        QCOMPARE(table.recordCount(), 2000);
        // After a real count the estimate is that count exactly, with no tolerance.
        QCOMPARE(table.estimatedRecordCount(), 2000);
        Table::releaseCursors(); // the other program's insert waits for no read of ours
        insertRows(2001, 3000);
        // A margin of 300 leaves room for an inexact estimate and still tells it from the old
        // count: 2000 is off by 1000 and would fail.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(table.estimatedRecordCount() - 3000) <= 300, 15000);
        QCOMPARE(table.recordCount(), 3000);
        // Counting again replaces the approximate figure by the exact one.
        QCOMPARE(table.estimatedRecordCount(), 3000);
    }

    void findKeyWithTooManyValuesFails()
    {
        Table table;
        openGroups(table, QString(), false);
        // The primary index has one field, so two values cannot form a key; this is an error, not
        // a search without a result.
        QVERIFY_THROWS_EXCEPTION(EngineError, table.findKey({1, 2}));
    }

    void locateFindsFirstInOrder()
    {
        Table table;
        openGroups(table, QStringLiteral("byGroup"), false);
        Field &id = table.fieldByName(QStringLiteral("id"));
        // Rows 9 and 10 both have n = 5. The match is the first in the order of the current index,
        // and next() goes on from it in that order, although n is not the index's first field.
        QVERIFY(table.locate(QStringLiteral("n"), 5));
        QCOMPARE(id.asInteger(), 9);
        table.next();
        QCOMPARE(id.asInteger(), 10);
        QVERIFY(table.locate(QStringLiteral("grp"), QStringLiteral("c")));
        QCOMPARE(id.asInteger(), 4);
        QVERIFY(!table.locate(QStringLiteral("grp"), QStringLiteral("q")));
        // A failed locate() leaves the cursor where it was, on row 4.
        QCOMPARE(id.asInteger(), 4);
    }

    void masterDetailFiltersFollowsAndFillsKey()
    {
        fixture::Folder dir;
        const TableSchema header{QStringLiteral("tbtmph.db"),
                                 {fixture::field(QStringLiteral("emp"), FieldType::Text, 10)},
                                 {fixture::primary({QStringLiteral("emp")})}};
        // AutoInc numbers the lines across all masters, and byEmp orders them within one. Direct
        // inserts below give the numbers 1 to 5, so the next one assigned is 6.
        const TableSchema detail{
            QStringLiteral("tbtmpd.db"),
            {fixture::field(QStringLiteral("Emp"), FieldType::Text, 10),
             fixture::field(QStringLiteral("incr"), FieldType::AutoInc),
             fixture::field(QStringLiteral("hours"), FieldType::Float)},
            {fixture::primary({QStringLiteral("incr")}),
             fixture::secondary(QStringLiteral("byEmp"), {QStringLiteral("Emp")})}};
        Table::createTable(dir.path(), header);
        Table::createTable(dir.path(), detail);
        const QString headerFile = dir.filePath(QStringLiteral("tbtmph.db"));
        const QString detailFile = dir.filePath(QStringLiteral("tbtmpd.db"));
        fixture::query(headerFile, "INSERT INTO tbtmph VALUES ('ANN'), ('BOB'), ('CAL')");
        // DAN has a line but no header, so his row must not appear under any master.
        fixture::query(detailFile, "INSERT INTO tbtmpd VALUES ('BOB', 1, 1.0), ('ANN', 2, 2.0), "
                                   "('BOB', 3, 3.0), ('DAN', 4, 4.0), ('ANN', 5, 5.0)");

        Table table1;
        DataSource source1;
        source1.setDataSet(&table1);
        fixture::declare(table1, dir.path(), header);
        Table table2;
        fixture::declare(table2, dir.path(), detail);
        table2.setIndexName(QStringLiteral("byEmp"));
        // Ties the detail's Emp to the master's emp through the data source. It is set before
        // either table opens, so the detail has to cope with a master that is still closed.
        table2.setMasterSource(&source1, QStringLiteral("emp"), QStringLiteral("Emp"));
        table2.open();
        QVERIFY(table2.isEmpty()); // the master is not open yet
        // Opening the master is enough to fill the detail; it is neither reopened nor refreshed.
        table1.open();

        // Walks the whole detail, so it also moves the cursor; the check after the master's first
        // move reads the field before calling it.
        const auto hours = [&table2] {
            QList<double> seen;
            for (table2.first(); !table2.eof(); table2.next())
                seen.append(table2.fieldByName(QStringLiteral("hours")).asFloat());
            return seen;
        };
        // ANN is the master's first record, and her lines are numbers 2 and 5.
        QCOMPARE(hours(), (QList<double>{2.0, 5.0}));
        QCOMPARE(table2.recordCount(), 2);
        table1.next();
        // Read without a call to first(): the move of the master alone has put the detail on BOB's
        // first line.
        QCOMPARE(table2.fieldByName(QStringLiteral("hours")).asFloat(), 1.0);
        QCOMPARE(hours(), (QList<double>{1.0, 3.0}));
        table1.next();
        // CAL has no lines, which shows as an empty detail at eof with a count of 0, not as the
        // rows of the previous master.
        QVERIFY(table2.isEmpty());
        QVERIFY(table2.eof());
        QCOMPARE(table2.recordCount(), 0);

        table2.insert();
        // The link field is filled on insert, before anything is entered, which is what puts the
        // new line in the filtered set once it is posted.
        QCOMPARE(table2.fieldByName(QStringLiteral("Emp")).asString(), QStringLiteral("CAL"));
        table2.fieldByName(QStringLiteral("hours")).setValue(7.5);
        table2.post();
        QCOMPARE(hours(), (QList<double>{7.5}));
        // Read back from the file itself, so the check does not depend on the table that wrote the
        // row.
        QCOMPARE(fixture::scalar(detailFile, "SELECT Emp FROM tbtmpd WHERE hours = 7.5").toString(),
                 QStringLiteral("CAL"));
        QCOMPARE(fixture::scalar(detailFile, "SELECT incr FROM tbtmpd WHERE hours = 7.5").toInt(),
                 6);

        // A detail that does not declare the link field still writes it.
        Table hoursOnly;
        hoursOnly.setDatabaseName(dir.path());
        hoursOnly.setTableName(QStringLiteral("tbtmpd.db"));
        hoursOnly.addField(fixture::field(QStringLiteral("hours"), FieldType::Float));
        hoursOnly.setIndexName(QStringLiteral("byEmp"));
        hoursOnly.setMasterSource(&source1, QStringLiteral("emp"), QStringLiteral("Emp"));
        hoursOnly.open();
        hoursOnly.append();
        hoursOnly.fieldByName(QStringLiteral("hours")).setValue(1.25);
        hoursOnly.post();
        // CAL now has two lines, the 7.5 posted above and this 1.25. The filter works although the
        // table has no field for Emp.
        QCOMPARE(hoursOnly.recordCount(), 2);
        QCOMPARE(
            fixture::scalar(detailFile, "SELECT Emp FROM tbtmpd WHERE hours = 1.25").toString(),
            QStringLiteral("CAL"));

        // A key search on the master moves the details just as stepping does; both are now on
        // ANN's lines.
        QVERIFY(table1.findKey({QStringLiteral("ANN")}));
        QCOMPARE(table2.recordCount(), 2);
        QCOMPARE(hoursOnly.fieldByName(QStringLiteral("hours")).asFloat(), 2.0);
        table1.close();
        // Closing the master empties the detail while the detail itself remains open.
        QVERIFY(table2.isEmpty());
    }

    // A detail nobody watches reads its rows when it is looked at, not at each move of its
    // master; what it shows is the same as if it had followed at once, and a watched detail
    // still hears of every move as it happens.
    void detailFollowsItsMasterWhenLookedAt()
    {
        fixture::Folder dir;
        const TableSchema header{QStringLiteral("head.db"),
                                 {fixture::field(QStringLiteral("emp"), FieldType::Text, 10)},
                                 {fixture::primary({QStringLiteral("emp")})}};
        const TableSchema detail{QStringLiteral("line.db"),
                                 {fixture::field(QStringLiteral("Emp"), FieldType::Text, 10),
                                  fixture::field(QStringLiteral("n"), FieldType::Int32)},
                                 {fixture::primary({QStringLiteral("Emp"), QStringLiteral("n")})}};
        Table::createTable(dir.path(), header);
        Table::createTable(dir.path(), detail);
        {
            // The inner block ends the life of both filling tables before the tables under test
            // are opened, so none of their cursors remain.
            Table fill;
            fixture::declare(fill, dir.path(), header);
            fill.open();
            for (const char *emp : {"ANN", "BOB", "CAL"}) {
                fill.append();
                fill.fieldByName(QStringLiteral("emp")).setValue(QString::fromLatin1(emp));
                fill.post();
            }
            Table lines;
            fixture::declare(lines, dir.path(), detail);
            lines.open();
            for (const auto &[emp, n] : {std::pair{"ANN", 1}, {"ANN", 2}, {"BOB", 5}}) {
                lines.append();
                lines.fieldByName(QStringLiteral("Emp")).setValue(QString::fromLatin1(emp));
                lines.fieldByName(QStringLiteral("n")).setValue(n);
                lines.post();
            }
        }
        Table master;
        DataSource source;
        source.setDataSet(&master);
        fixture::declare(master, dir.path(), header);
        Table lines;
        fixture::declare(lines, dir.path(), detail);
        lines.setMasterSource(&source, QStringLiteral("emp"), QStringLiteral("Emp"));
        Table watched;
        DataSource watchedSource;
        watchedSource.setDataSet(&watched);
        // One entry for each change of record, with 0 standing for an empty detail. The sequence
        // 0, 1, 5, 0, 5 is the closed master, then ANN, BOB, CAL and BOB again.
        QList<int> heard;
        DataSource::Listener listener;
        listener.recordChanged = [&](Field *field) {
            // A null field means that the record as a whole changed. Changes to a single field
            // come with that field and are not counted.
            if (!field)
                heard.append(watched.isEmpty() ? 0 : watched.fieldByName("n").asInteger());
        };
        watchedSource.addListener(listener);
        fixture::declare(watched, dir.path(), detail);
        watched.setMasterSource(&source, QStringLiteral("emp"), QStringLiteral("Emp"));
        // Both details open before the master, so they start empty. Only watched has a data source
        // with a listener; lines has nobody to tell and may put off its reading.
        lines.open();
        watched.open();
        master.open();
        Field &n = lines.fieldByName(QStringLiteral("n"));

        // Reading a field is one of the looks that make the detail catch up with its master.
        QCOMPARE(n.asInteger(), 1);
        master.next();
        master.next(); // CAL, no lines; BOB's were never read by `lines`
        QVERIFY(lines.isEmpty());
        master.prior();
        // Asking for eof counts as a look as well: the state left over from CAL's empty set must
        // not be reported for BOB.
        QVERIFY(!lines.eof());
        QCOMPARE(n.asInteger(), 5);
        // Its own opening (the master closed), then every move of the master.
        QCOMPARE(heard, (QList<int>{0, 1, 5, 0, 5}));

        // A row inserted right after the master moved, then given up: the detail is on the
        // master's first row again.
        master.first();
        // Nothing has looked at the detail since the master moved to ANN, so the insert itself
        // must bring it up to date before the link field is filled in.
        lines.insert();
        QCOMPARE(lines.fieldByName(QStringLiteral("Emp")).asString(), QStringLiteral("ANN"));
        lines.cancel();
        QCOMPARE(n.asInteger(), 1);
        // Posted: the detail rests on the new row and walks on from it in order.
        master.next();
        lines.insert();
        // The key is (Emp, n), so the new row BOB/3 sorts before BOB/5, and the walk from it still
        // has one row to go.
        n.setValue(3);
        lines.post();
        QCOMPARE(n.asInteger(), 3);
        lines.next();
        QCOMPARE(n.asInteger(), 5);
        QVERIFY(!lines.eof());
        lines.next();
        QVERIFY(lines.eof());
        lines.prior();
        lines.prior();
        // BOB's lines are now 3 and 5, and two steps back from the end finish on the first of
        // them.
        QCOMPARE(n.asInteger(), 3);
        QCOMPARE(lines.recordCount(), 2);
    }

    void calculatedFieldsForEveryRow()
    {
        fixture::Folder dir;
        const TableSchema schema{QStringLiteral("lines.db"),
                                 {fixture::field(QStringLiteral("qty"), FieldType::Int32),
                                  fixture::field(QStringLiteral("price"), FieldType::Money)},
                                 {}};
        Table::createTable(dir.path(), schema);
        fixture::query(dir.filePath(QStringLiteral("lines.db")),
                       "INSERT INTO lines VALUES (2, 1.5), (3, NULL), (NULL, 4.0)");

        Table table(QStringLiteral("Lines"));
        fixture::declare(table, dir.path(), schema);
        // Added before open() and computed by the handler below. It takes no part in the stored
        // table, as the column count at the end confirms.
        Field &total = table.addCalcField({QStringLiteral("total"), FieldType::Float});
        int calls = 0;
        // The handler reads the fields of the table it is given and writes the total. A null reads
        // as 0, so both rows with a null give 0.
        table.onCalcFields = [&](Table &t) {
            ++calls;
            total.setValue(t.fieldByName(QStringLiteral("qty")).asInteger() *
                           t.fieldByName(QStringLiteral("price")).asFloat());
        };
        table.open();
        QList<double> totals;
        for (; !table.eof(); table.next())
            totals.append(total.asFloat());
        QCOMPARE(totals, (QList<double>{3.0, 0.0, 0.0}));
        // Three rows, three calls: opening and walking compute each row once, and reading the
        // total does not compute it again.
        QCOMPARE(calls, 3);
        QVERIFY(total.isCalculated());
        QCOMPARE(total.componentName(), QStringLiteral("Linestotal"));

        // Recalculated from the edit buffer, never stored, never set from outside the handler.
        table.first();
        table.edit();
        table.fieldByName(QStringLiteral("qty")).setValue(10);
        // The row holds 2 * 1.5 = 3. With qty edited to 10 the total reads 15 before anything is
        // posted, and after the cancel it is 3 again.
        QCOMPARE(total.asFloat(), 15.0);
        table.cancel();
        QCOMPARE(total.asFloat(), 3.0);
        // Outside the handler a calculated field refuses a value, even though the handler sets it
        // with the same call.
        QVERIFY_THROWS_EXCEPTION(EngineError, total.setValue(1.0));
        QCOMPARE(
            fixture::columnCount(dir.filePath(QStringLiteral("lines.db")), QStringLiteral("lines")),
            2);
    }

    void seekGoesToAnOffsetInCursorOrder_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("byFieldNames");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("primary index") << QString() << false << "id";
        QTest::newRow("secondary index with nulls") << "byGroup" << false << "grp, n";
        QTest::newRow("one field with nulls") << "n" << true << "n";
    }

    // From either end, and the cursor goes on from there in both directions.
    void seekGoesToAnOffsetInCursorOrder()
    {
        QFETCH(QString, index);
        QFETCH(bool, byFieldNames);
        QFETCH(QString, orderBy);
        const QList<int> expected = expectedOrder(orderBy);
        // The highest valid offset. With twelve rows it is 11, and offset 12 is already outside
        // from either end.
        const int last = int(expected.size()) - 1;
        Table table;
        openGroups(table, index, byFieldNames);
        Field &id = table.fieldByName(QStringLiteral("id"));
        for (int offset = 0; offset <= last; ++offset) {
            QVERIFY(table.seek(offset));
            QCOMPARE(id.asInteger(), expected[offset]);
            table.next();
            // At the last row next() has nowhere to go and the row stays current, hence the qMin;
            // prior() at the first row is treated the same way with qMax below.
            QCOMPARE(id.asInteger(), expected[qMin(offset + 1, last)]);
            // The second argument counts from the end: offset 0 is the last row and offset 11 the
            // first.
            QVERIFY(table.seek(offset, true));
            QCOMPARE(id.asInteger(), expected[last - offset]);
            table.prior();
            QCOMPARE(id.asInteger(), expected[qMax(last - offset - 1, 0)]);
        }
        // Places the cursor on a known row in the middle, so that the three refused seeks can be
        // shown not to have moved it.
        QVERIFY(table.seek(4));
        QVERIFY(!table.seek(last + 1));
        QVERIFY(!table.seek(last + 1, true));
        QVERIFY(!table.seek(-1));
        QCOMPARE(id.asInteger(), expected[4]);
    }

    // The rows as asString() and asInteger() give them, in cursor order, within the master's.
    void rowsTextWritesEveryRowOnce()
    {
        fixture::Folder dir;
        const TableSchema schema{QStringLiteral("notes.db"),
                                 {fixture::field(QStringLiteral("who"), FieldType::Text, 10),
                                  fixture::field(QStringLiteral("n"), FieldType::Int32),
                                  fixture::field(QStringLiteral("text"), FieldType::Memo),
                                  fixture::field(QStringLiteral("amount"), FieldType::Money),
                                  fixture::field(QStringLiteral("day"), FieldType::Date)},
                                 {fixture::primary({QStringLiteral("who"), QStringLiteral("n")})}};
        Table::createTable(dir.path(), schema);
        const QString file = dir.filePath(QStringLiteral("notes.db"));
        // Mixes the awkward cases: a null in the key, a null and an empty text, a tab inside a
        // value, and rows inserted out of key order.
        fixture::query(file, "INSERT INTO notes VALUES ('b', 2, 'x', 1.5, "
                             "'2024-06-01'), ('a', 1, NULL, NULL, NULL), ('b', NULL, "
                             "'tab\there', 2.25, NULL), ('c', 3, '', 0.1, '1999-12-31')");
        // The literal is split after \xa9 because a hex escape takes in all the hex digits that
        // follow, and the a of "al" is one.
        fixture::query(file, "UPDATE notes SET text = ?1 WHERE who = 'b' AND n = 2",
                       {QString::fromUtf8("Montr\xc3\xa9"
                                          "al \xe2\x82\xac")});

        Table table;
        fixture::declare(table, dir.path(), schema);
        table.open();
        // Each field as text, and then n once more as an integer. The two forms differ for the row
        // with a null n: empty text, but the number 0.
        QList<Table::TextColumn> columns;
        for (Field *f : table.fields())
            columns.append({f, false});
        columns.append({&table.fieldByName(QStringLiteral("n")), true});
        // Builds the expected text field by field with an ordinary walk. It runs again after the
        // master is set, so the bulk result is always compared with a walk over the same rows.
        const auto walked = [&] {
            QString text;
            for (table.first(); !table.eof(); table.next()) {
                QStringList values;
                for (const Table::TextColumn &c : std::as_const(columns))
                    values << (c.asInteger ? QString::number(c.field->asInteger())
                                           : c.field->asString());
                text += values.join(QStringLiteral(" | ")) + QStringLiteral(";\n");
            }
            return text;
        };
        const QString expected = walked();
        // Four line ends for four rows, since no value contains one. This makes sure that an empty
        // text is not compared with another empty text below.
        QCOMPARE(expected.count(u'\n'), 4);
        table.next(); // the cursor stays where the bulk read found it
        table.prior();
        const QString current = table.fieldByName(QStringLiteral("who")).asString() +
                                table.fieldByName(QStringLiteral("n")).asString();
        // The same columns and separators as the walk; a value is written as it is, including the
        // one with a tab in it.
        QCOMPARE(table.rowsText(columns, u" | ", u";\n"), expected);
        QCOMPARE(table.fieldByName(QStringLiteral("who")).asString() +
                     table.fieldByName(QStringLiteral("n")).asString(),
                 current);

        // Within the rows of the master's current record.
        const TableSchema people{QStringLiteral("people.db"),
                                 {fixture::field(QStringLiteral("who"), FieldType::Text, 10)},
                                 {fixture::primary({QStringLiteral("who")})}};
        Table::createTable(dir.path(), people);
        fixture::query(dir.filePath(QStringLiteral("people.db")),
                       "INSERT INTO people VALUES ('b'), ('z')");
        Table master;
        DataSource source;
        source.setDataSet(&master);
        fixture::declare(master, dir.path(), people);
        master.open();
        table.setMasterSource(&source, QStringLiteral("who"), QStringLiteral("who"));
        const QString filtered = walked();
        // The master is on 'b', which has two notes, one of them with a null n.
        QCOMPARE(filtered.count(u'\n'), 2);
        QCOMPARE(table.rowsText(columns, u" | ", u";\n"), filtered);
        master.next();
        // Nobody wrote a note as 'z', so no rows remain and the result has no separators either.
        QCOMPARE(table.rowsText(columns, u" | ", u";\n"), QString());

        Table calculated;
        fixture::declare(calculated, dir.path(), schema);
        Field &twice =
            calculated.addCalcField(fixture::field(QStringLiteral("twice"), FieldType::Int32));
        calculated.open();
        // A calculated field has no stored column to read in bulk, so it is refused with an error.
        QVERIFY_THROWS_EXCEPTION(EngineError, calculated.rowsText({{&twice}}, u"\t", u"\n"));
    }

    // The change stamp stays while nobody writes and moves with every writer; a storage that
    // cannot tell (the server) gives none, so a caller reads again every time.
    void changeStampMovesWithEveryWriter()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), groups());
        const QString file = dir.filePath(QStringLiteral("grp.db"));
        fixture::query(file, "INSERT INTO grp VALUES (1, 'a', 1)");
        // Two databases with different names on one folder give two separate connections to the
        // same file, so a write through one is foreign to the other.
        platform::Database here(QStringLiteral("StampHere"));
        here.setDatabaseName(QStringLiteral("stamp-here"));
        here.params() = {QStringLiteral("path=") + dir.path()};
        platform::Database there(QStringLiteral("StampThere"));
        there.setDatabaseName(QStringLiteral("stamp-there"));
        there.params() = {QStringLiteral("path=") + dir.path()};
        Table watched, beside, other;
        fixture::declare(watched, here.databaseName(), groups());
        fixture::declare(beside, here.databaseName(), groups());
        fixture::declare(other, there.databaseName(), groups());
        watched.open();
        beside.open();
        other.open();
        const QByteArray first = watched.changeStamp();
        if (fixture::onPostgres()) {
            QVERIFY(first.isEmpty());
            return;
        }
        QVERIFY(!first.isEmpty());
        // Asking twice with no write in between must give the same stamp; otherwise a caller could
        // never keep what it has read.
        QCOMPARE(watched.changeStamp(), first);

        const auto write = [](Table &t, int id) {
            t.append();
            t.fieldByName(QStringLiteral("id")).setValue(id);
            t.post();
        };
        write(other, 2); // another connection
        const QByteArray second = watched.changeStamp();
        QVERIFY(second != first);
        // A write on the same connection but through another table has to move the stamp too;
        // watching only for foreign writes would miss it.
        write(beside, 3); // this connection
        const QByteArray third = watched.changeStamp();
        QVERIFY(third != second);
        Table::releaseCursors();
        // The third kind of writer, outside both databases. The cursors are released first, as an
        // open read would keep it out of an SQLite file.
        QVERIFY(fixture::writeElsewhere(file, QStringLiteral("DELETE FROM grp WHERE id = 1")));
        QVERIFY(watched.changeStamp() != third);

        here.startTransaction();
        // Within a transaction no stamp is given, so nothing read in it, which might still be
        // rolled back, can be kept under one.
        QVERIFY(watched.changeStamp().isEmpty());
        here.rollback();
    }

    // The count is kept, and follows every writer: another connection of this program,
    // another program, this connection's own writes and its rolled-back transaction.
    void recordCountFollowsEveryWriter()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), groups());
        const QString file = dir.filePath(QStringLiteral("grp.db"));
        fixture::query(file, "INSERT INTO grp VALUES (1, 'a', 1), (2, 'a', 2), (3, 'b', 3)");

        platform::Database here(QStringLiteral("Here"));
        here.setDatabaseName(QStringLiteral("count-here"));
        here.params() = {QStringLiteral("path=") + dir.path()};
        platform::Database there(QStringLiteral("There"));
        there.setDatabaseName(QStringLiteral("count-there"));
        there.params() = {QStringLiteral("path=") + dir.path()};
        Table counted;
        fixture::declare(counted, here.databaseName(), groups());
        counted.open();
        Table beside; // the same connection
        fixture::declare(beside, here.databaseName(), groups());
        beside.open();
        Table other;
        fixture::declare(other, there.databaseName(), groups());
        other.open();
        QCOMPARE(counted.recordCount(), 3);
        QCOMPARE(beside.recordCount(), 3);
        // Counted a second time after the other table has counted too: the kept value must hold
        // when nobody has written.
        QCOMPARE(counted.recordCount(), 3);

        other.append();
        other.fieldByName(QStringLiteral("id")).setValue(4);
        other.post();
        QCOMPARE(counted.recordCount(), 4);

        Table::releaseCursors();
        QVERIFY(fixture::writeElsewhere(file, QStringLiteral("DELETE FROM grp WHERE id <= 2")));
        // Ids 1 and 2 are gone, leaving 3 and 4. Both tables on the connection have to drop the 4
        // they might have kept.
        QCOMPARE(counted.recordCount(), 2);
        QCOMPARE(beside.recordCount(), 2);

        counted.append();
        counted.fieldByName(QStringLiteral("id")).setValue(5);
        counted.post();
        QCOMPARE(beside.recordCount(), 3);

        here.startTransaction();
        beside.append();
        beside.fieldByName(QStringLiteral("id")).setValue(6);
        beside.post();
        // Within the transaction, the row added by one table counts for the other as well, since
        // they share the connection.
        QCOMPARE(counted.recordCount(), 4);
        here.rollback();
        // The rollback takes row 6 away again, and a count taken inside the transaction must go
        // with it.
        QCOMPARE(counted.recordCount(), 3);
        QCOMPARE(other.recordCount(), 3);

        // A change of a row's filter value moves it out of the master's rows.
        const TableSchema groupsTable{QStringLiteral("names.db"),
                                      {fixture::field(QStringLiteral("grp"), FieldType::Text, 5)},
                                      {fixture::primary({QStringLiteral("grp")})}};
        Table::createTable(dir.path(), groupsTable);
        fixture::query(dir.filePath(QStringLiteral("names.db")), "INSERT INTO names VALUES ('b')");
        Table master;
        DataSource source;
        source.setDataSet(&master);
        fixture::declare(master, here.databaseName(), groupsTable);
        master.open();
        counted.setIndexName(QStringLiteral("byGroup"));
        counted.setMasterSource(&source, QStringLiteral("grp"), QStringLiteral("grp"));
        // Rows 3, 4 and 5 remain, but only row 3 has 'b' as its group; the other two were appended
        // without one.
        QCOMPARE(counted.recordCount(), 1);
        Table::releaseCursors();
        QVERIFY(fixture::writeElsewhere(file, QStringLiteral("UPDATE grp SET grp = 'b'")));
        // The update leaves the table with three rows as before and only moves two of them into
        // the master's group, so a count kept by table size alone would go wrong here.
        QCOMPARE(counted.recordCount(), 3);

        Table::releaseCursors();
        QVERIFY(fixture::writeElsewhere(file, QStringLiteral("DELETE FROM grp")));
        QCOMPARE(counted.recordCount(), 0);
        QCOMPARE(other.recordCount(), 0);

        // A table the server holds from before tables kept a change number is counted anew.
        if (fixture::onPostgres()) {
            QString schema;
            platform::driveConnection(dir.path(), &schema);
            // Removing the trigger puts the table in the state described above; after that, no
            // change number tells of the insert made further down.
            fixture::postgresExec("DROP TRIGGER tess_count_changes ON \"" + schema.toUtf8() +
                                  "\".grp");
            Table old;
            fixture::declare(old, dir.path(), groups());
            old.open();
            QCOMPARE(old.recordCount(), 0);
            QVERIFY(fixture::writeElsewhere(file, QStringLiteral("INSERT INTO grp VALUES (7, "
                                                                 "'a', 7)")));
            // The first count of 0 must not be given again after the insert.
            QCOMPARE(old.recordCount(), 1);
        }
    }

    // A reader in a rollback journal blocks every other writer; an idle cursor must not.
    void idleCursorLetsOtherWritersIn()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), groups());
        const QString file = dir.filePath(QStringLiteral("grp.db"));
        fixture::query(file, "INSERT INTO grp VALUES (1, 'a', 1), (2, 'a', 2), (3, 'a', 3)");

        Table table;
        fixture::declare(table, dir.path(), groups());
        table.open();
        Field &id = table.fieldByName(QStringLiteral("id"));
        // Reading the first row leaves the cursor's statement in progress, which is the state the
        // next write runs into.
        QCOMPARE(id.asInteger(), 1);

        // Only SQLite's journal keeps writers out while a statement reads; the server never does.
        const bool blocksWriters = !fixture::onPostgres();
        const auto writeElsewhere = [&file](const char *sql) {
            return fixture::writeElsewhere(file, QString::fromLatin1(sql));
        };
        // On SQLite the first attempt is expected to fail, as proof that the cursor really was
        // holding the file; without it the later success would show nothing.
        QCOMPARE(writeElsewhere("UPDATE grp SET n = 20 WHERE id = 2"), !blocksWriters);
        // Lets the event loop run once, which is when an idle cursor gives up its statement.
        QCoreApplication::processEvents();
        QVERIFY(writeElsewhere("UPDATE grp SET n = 20 WHERE id = 2"));

        // The current row outlives the release: it is still there to read without a new query.
        QCOMPARE(id.asInteger(), 1);
        table.next();
        QCOMPARE(id.asInteger(), 2);
        // The next row is read after the other writer's update and shows its 20, so the cursor
        // went back to the file and did not use rows read ahead.
        QCOMPARE(table.fieldByName(QStringLiteral("n")).asInteger(), 20);

        // Before this thread runs code that writes the files, without waiting for idle.
        QCOMPARE(writeElsewhere("UPDATE grp SET n = 30 WHERE id = 3"), !blocksWriters);
        // Gives the statement up at once, for code that writes before control returns to the event
        // loop; next() then resumes from the current row's key.
        Table::releaseCursors();
        QVERIFY(writeElsewhere("UPDATE grp SET n = 30 WHERE id = 3"));
        table.next();
        QCOMPARE(id.asInteger(), 3);
        QCOMPARE(table.fieldByName(QStringLiteral("n")).asInteger(), 30);
    }
};

TESS_TEST_GUILESS_MAIN(TestTableCursor)
#include "tst_tablecursor.moc"
