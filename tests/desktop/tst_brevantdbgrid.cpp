// TBrevantDBGrid over real client tables: what it shows, how it moves, what it reads.
#include "CompanyFixture.h"
#include "Fixtures.h"
#include "TestMain.h"

#include "desktop/BrevantDBGrid.h"
#include "desktop/DesktopAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// Same fields in the same order as the columns ClientGrid sets up, so a row from readRows compares
// equal, cell by cell, to a row of displayedRows.
const QStringList codeAndName = {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")};

// A grid of the clients' code and name, the size of a list panel's content.
struct ClientGrid
{
    // Leaves the client table closed: each test opens Ar_Table itself, which lets it look at the
    // grid before and after the opening. The folder must already hold the client table by then.
    explicit ClientGrid(const QString &folder) : tables(folder)
    {
        TColumn code;
        code.FieldName = QStringLiteral("Cli_code");
        code.TitleCaption = QStringLiteral("Client #");
        TColumn name;
        name.FieldName = QStringLiteral("Cli_name");
        name.TitleCaption = QStringLiteral("Name");
        name.Width = 200;
        grid.setColumns({code, name});
        grid.setDataSource(&tables.ar.Ar_DataSource, QStringLiteral("Ar_DataModule.Ar_DataSource"));
        grid.resize(309, 151);
        grid.show();
        // Counts every row the cursor arrives on, whoever moves it.
        platform::DataSource::Listener l;
        // A null field marks a move to a record; a call naming a field is not an arrival and is
        // left out of the count.
        l.recordChanged = [this](platform::Field *f) {
            if (!f)
                ++arrivals;
        };
        listener = tables.ar.Ar_DataSource.addListener(l);
    }
    // The lambda writes to arrivals, which is destroyed before tables because it is declared
    // later. Removing the listener in the destructor's body means no notification during teardown
    // can reach it.
    ~ClientGrid() { tables.ar.Ar_DataSource.removeListener(listener); }
    QString currentCode() const
    {
        // Asks the table's cursor, not the grid, so a test can check that the row the grid marks
        // and the record the program works on are the same one.
        return const_cast<ClientGrid *>(this)
            ->tables.ar.Ar_Table.fieldByName("Cli_code")
            .asString();
    }
    // Declared before the grid so that it is built first and destroyed last: the data source the
    // grid points at outlives the grid.
    CompanyTables tables;
    TBrevantDBGrid grid;
    int arrivals = 0;
    int listener = -1;
};

// The grid reads the clients and nothing else: a folder holding only cli.DB, `count` rows.
void makeClients(const QString &folder, int count)
{
    // On failure QVERIFY does a plain return, so this helper has to return void.
    QVERIFY(QDir().mkpath(folder));
    platform::Table::createTable(folder, schemas::cli());
    platform::Database database;
    // Gives each call its own database name, grid-clients-1, then grid-clients-2 and so on, as one
    // run of the tests fills several folders.
    static int serial = 0;
    database.setDatabaseName(QStringLiteral("grid-clients-%1").arg(++serial));
    database.params() = {QStringLiteral("path=") + folder};
    database.open();
    // One transaction spans all the rows, up to 100000 of them. The inner block closes and
    // destroys the table before the commit below.
    database.startTransaction();
    {
        platform::Table t;
        // The name of the database opened above, not the folder as in readRows, so that the rows
        // are posted through the connection that holds the transaction.
        t.setDatabaseName(database.databaseName());
        schemas::declare(
            t, schemas::cli(),
            {QStringLiteral("Cli_code"), QStringLiteral("Cli_name"), QStringLiteral("Cli_city")});
        t.open();
        // Names out of code order, so that a grid showing another order would be caught.
        for (int i = 1; i <= count; ++i) {
            // Six digits with leading zeros, C000001 to C100000 in the largest table, so that
            // sorting the codes as text gives the same order as sorting them by number.
            t.append();
            t.fieldByName(QStringLiteral("Cli_code"))
                .setValue(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
            // With 300 rows the names start Client 119, Client 238, Client 57. 7919 is prime and
            // divides none of the counts used, so no name repeats within a table. The largest
            // product, 100000 * 7919 = 791900000, still fits an int.
            t.fieldByName(QStringLiteral("Cli_name"))
                .setValue(QStringLiteral("Client %1").arg((i * 7919) % count));
            t.fieldByName(QStringLiteral("Cli_city")).setValue(QStringLiteral("Montr\u00e9al"));
            t.post();
        }
        t.close();
    }
    database.commit();
}

// Finds the end by a jump of its own table object, where readRows would have to step through all
// 100000 rows of the large table.
QString lastCode(const QString &folder)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schemas::cli(), {QStringLiteral("Cli_code")});
    t.open();
    t.last();
    return t.fieldByName(QStringLiteral("Cli_code")).asString();
}

} // namespace

// Compares the grid with rows read by a separate table object, so the expected values never come
// from the grid itself. Two folders are shared by the tests and only read: a sample of 300 clients
// and a large one of 100000, where stepping through the table would show up in the count of
// arrivals. A test that changes rows makes a folder of its own. Row numbers are zero-based
// positions in table order, and the scroll bar's value is the position of the top row shown.
class TestBrevantDBGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    // Empty until initTestCase has made the temporary home the path is built on; sample() needs
    // that home as well.
    QString m_large;
    const int m_largeRows = 100000;
    QString sample() const { return m_home->path() + QStringLiteral("/clients"); }

private slots:
    // Qt Test runs this once, before the first test, so the cost of filling the large table is
    // paid a single time.
    void initTestCase()
    {
        m_home = std::make_unique<TempHome>();
        makeClients(sample(), 300);
        m_large = m_home->path() + QStringLiteral("/large");
        makeClients(m_large, m_largeRows);
    }

    void showsTheRowsOnScreenInTableOrder()
    {
        ClientGrid g(sample());
        g.tables.ar.Ar_Table.open();
        // Forty rows are more than the grid's 151 pixels show; the comparison below needs at least
        // as many as are on screen.
        const QList<QStringList> rows = readRows(sample(), schemas::cli(), codeAndName, 40);
        const int shown = int(g.grid.displayedRows().size());
        // A row cut off by the bottom edge counts as displayed but not as full, so the two counts
        // may differ by one and no more.
        QVERIFY(shown >= g.grid.fullRowCount());
        QVERIFY(shown <= g.grid.fullRowCount() + 1);
        QCOMPARE(g.grid.displayedRows(), rows.mid(0, shown));
        QCOMPARE(g.grid.activeRow(), 0);
        QCOMPARE(g.currentCode(), rows[0][0]);
    }

    void aScreenReaderHearsTheCurrentRecord()
    {
        ClientGrid g(sample());
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&g.grid);
        QCOMPARE(grid->role(), QAccessible::Table);
        // With the table still closed there is no current record, and the value has to be empty
        // instead of titles without data.
        QCOMPARE(grid->text(QAccessible::Value), QString());
        g.tables.ar.Ar_Table.open();
        const QList<QStringList> rows = readRows(sample(), schemas::cli(), codeAndName, 3);
        QTest::keyClick(&g.grid, Qt::Key_Down);
        QTest::keyClick(&g.grid, Qt::Key_Down);
        // Two steps down from record 0 lead to record 2. The text is built from the column titles,
        // not the field names.
        QCOMPARE(grid->text(QAccessible::Value),
                 QStringLiteral("Client #: %1, Name: %2").arg(rows[2][0], rows[2][1]));
    }

    // The grid is a table of what it shows: titles, cells and the current record as the
    // selected row; as the row moves, its first cell takes the focus and nothing announces
    // a value change that no value interface would answer.
    void aScreenReaderReadsTheTableAndFollowsTheRow()
    {
        ClientGrid g(sample());
        g.tables.ar.Ar_Table.open();
        // A widget holds the keyboard focus only in the active window, and the focused state of a
        // cell is checked further down.
        QApplication::setActiveWindow(&g.grid);
        QVERIFY(QTest::qWaitForWindowActive(&g.grid));
        g.grid.setFocus();
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&g.grid);
        QAccessibleTableInterface *table = grid->tableInterface();
        QVERIFY(table);
        const QList<QStringList> rows = readRows(sample(), schemas::cli(), codeAndName, 40);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->rowCount(), int(g.grid.displayedRows().size()));
        // The row of titles counts as children too: with 2 columns and n rows on screen there are
        // (n + 1) * 2 of them, titles first.
        QCOMPARE(grid->childCount(), (table->rowCount() + 1) * 2);
        QCOMPARE(grid->child(1)->role(), QAccessible::ColumnHeader);
        QCOMPARE(grid->child(1)->text(QAccessible::Name), QStringLiteral("Name"));
        QAccessibleInterface *cell = table->cellAt(3, 1);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), rows[3][1]);
        QCOMPARE(cell->parent(), grid);
        // Children are numbered row by row after the titles, (row + 1) * columns + column, which
        // makes 9 for row 3, column 1.
        QCOMPARE(grid->indexOfChild(cell), 4 * 2 + 1);
        QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0), grid->child(1));
        // Both the cell's rectangle and childAt work in screen coordinates, so the centre of the
        // one can be given straight to the other.
        QCOMPARE(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        QCOMPARE(table->selectedRows(), QList<int>{0});

        struct Heard
        {
            QAccessible::Event type;
            int child;
        };
        QList<Heard> heard;
        // The sink holds a reference to the local list, so it is taken out again right after the
        // two keys, before the list can go out of scope.
        desktop::setAccessibleEventSink([&heard](QAccessibleEvent *e) {
            heard.append({e->type(), e->child()});
        });
        QTest::keyClick(&g.grid, Qt::Key_Down);
        QTest::keyClick(&g.grid, Qt::Key_Down);
        desktop::setAccessibleEventSink({});

        QCOMPARE(table->selectedRows(), QList<int>{2});
        QVERIFY(table->isRowSelected(2));
        QVERIFY(table->cellAt(2, 0)->state().focused);
        QVERIFY(!table->cellAt(1, 0)->state().selected);
        QList<int> focused;
        for (const Heard &h : std::as_const(heard)) {
            QVERIFY(h.type != QAccessible::ValueChanged);
            // An event about the grid as a whole carries child -1; only those that point at a cell
            // are collected.
            if (h.type == QAccessible::Focus && h.child >= 0)
                focused << h.child;
        }
        // The first cells of rows 1 and 2, in the order the keys reached them: (1 + 1) * 2 = 4,
        // then (2 + 1) * 2 = 6.
        QCOMPARE(focused, (QList<int>{2 * 2, 3 * 2}));
        QCOMPARE(grid->child(focused.last())->text(QAccessible::Name), rows[2][0]);
        QCOMPARE(grid->child(focused.last())->text(QAccessible::Description),
                 QStringLiteral("Client #"));
    }

    void keysMoveTheCurrentRecord_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("atBottom"); // the current row is the last wholly shown
        QTest::newRow("down three")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 3 << false;
        QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Up} << 0 << false;
        // Twelve steps go past the last whole row, so the grid has to scroll and keep the current
        // row at the bottom. The row would fail if the grid had room for more than 12 whole rows.
        QTest::newRow("down past the page scrolls") << QList<int>(12, Qt::Key_Down) << 12 << true;
        QTest::newRow("page down then up")
            << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << 0 << false;
        // Records count from 0, so the last of the 300 is 299.
        QTest::newRow("end") << QList<int>{Qt::Key_End} << 299 << true;
        QTest::newRow("end then home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << false;
        QTest::newRow("end then down stays")
            << QList<int>{Qt::Key_End, Qt::Key_Down} << 299 << true;
    }
    void keysMoveTheCurrentRecord()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, record);
        QFETCH(bool, atBottom);
        ClientGrid g(sample());
        g.tables.ar.Ar_Table.open();
        const QList<QStringList> rows = readRows(sample(), schemas::cli(), codeAndName);
        // Guards the indexing below, which goes up to rows[299].
        QCOMPARE(rows.size(), 300);
        for (int key : keys)
            QTest::keyClick(&g.grid, Qt::Key(key));
        QCOMPARE(g.currentCode(), rows[record][0]);
        const int active = g.grid.activeRow();
        QCOMPARE(g.grid.displayedRows().value(active), rows[record]);
        if (atBottom)
            QCOMPARE(active, g.grid.fullRowCount() - 1);
        // The rows around it are its neighbours in the table.
        const QList<QStringList> shown = g.grid.displayedRows();
        // record - active is the table position of the top row. After End with f whole rows,
        // active is f - 1 and the top row is 299 - (f - 1) = 300 - f, which the scroll bar has to
        // show as its value too.
        QCOMPARE(shown, rows.mid(record - active, shown.size()));
        QCOMPARE(g.grid.verticalScrollBar()->value(), record - active);
    }

    void aPressOnARowMakesItCurrentBeforeMouseDown_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
    }
    void aPressOnARowMakesItCurrentBeforeMouseDown()
    {
        QFETCH(int, button);
        ClientGrid g(sample());
        g.tables.ar.Ar_Table.open();
        QStringList seen;
        Qt::MouseButton seenButton = Qt::NoButton;
        QPoint seenAt;
        // Takes down the current code at the moment the handler runs. Were the row made current
        // only afterwards, the list would hold the code of row 0.
        g.grid.OnMouseDown = [&](QObject *sender, Qt::MouseButton b, Qt::KeyboardModifiers, int x,
                                 int y) {
            QCOMPARE(sender, &g.grid);
            seen << g.currentCode();
            seenButton = b;
            seenAt = QPoint(x, y);
        };
        // Skips the titles and four whole rows, then goes a few pixels further, which lands in the
        // fifth row, number 4.
        const QPoint at(20, g.grid.titleHeight() + 1 + 4 * g.grid.rowHeight() + 3);
        QTest::mousePress(g.grid.viewport(), Qt::MouseButton(button), Qt::ShiftModifier, at);
        QCOMPARE(seen, QStringList{g.grid.displayedRows()[4][0]});
        QCOMPARE(seenButton, Qt::MouseButton(button));
        // The handler gets the position in the coordinates of the viewport, the same ones the
        // press was sent in.
        QCOMPARE(seenAt, at);
        QCOMPARE(g.grid.activeRow(), 4);
        // Below the last row: still raised, the current record unchanged.
        const int tall = g.grid.titleHeight() + 320 * g.grid.rowHeight();
        // Height for 320 rows where the table has 300: all of them show, and the point 40 pixels
        // above the bottom lies in the empty strip under the last one.
        g.grid.resize(309, tall);
        QCOMPARE(g.grid.displayedRows().size(), 300);
        QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, QPoint(20, tall - 40));
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[1], seen[0]);
    }

    void theTitlesSizeAndMoveColumnsWithoutMouseDown()
    {
        ClientGrid g(sample());
        g.tables.ar.Ar_Table.open();
        int downs = 0;
        g.grid.OnMouseDown = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            ++downs;
        };
        // The right edge of the first column, where a press takes hold of the border to size it; a
        // press well inside the title, as further down, takes hold of the column itself.
        const int edge = g.grid.columnLeft(0) + g.grid.Columns()[0].Width;
        QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, QPoint(edge, 5));
        // Built by hand so that it carries the left button as held down, which makes it a drag;
        // the button that caused the event is none, as for every move.
        QMouseEvent move(QEvent::MouseMove, QPointF(edge + 30, 5),
                         g.grid.viewport()->mapToGlobal(QPointF(edge + 30, 5)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(g.grid.viewport(), &move);
        QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {}, QPoint(edge + 30, 5));
        // The code column was given no width of its own. It ends at 94 after a drag of 30 pixels,
        // so it started at 64.
        QCOMPARE(g.grid.Columns()[0].Width, 94);
        // A title dropped on another column moves it there.
        QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {},
                            QPoint(g.grid.columnLeft(1) + 20, 5));
        QCOMPARE(g.grid.Columns()[0].FieldName, QStringLiteral("Cli_name"));
        // The cells of a displayed row follow the columns, so the code now stands second.
        QCOMPARE(g.grid.displayedRows()[0][1], g.currentCode());
        // Checked last, so that it covers both the sizing and the moving: neither press on the
        // titles may reach the program's handler.
        QCOMPARE(downs, 0);
    }

    void aClosedTableShowsNoRows()
    {
        ClientGrid g(sample());
        QVERIFY(g.grid.displayedRows().isEmpty());
        // -1 stands for no current row; 0 would mean the first one.
        QCOMPARE(g.grid.activeRow(), -1);
        g.tables.ar.Ar_Table.open();
        QVERIFY(!g.grid.displayedRows().isEmpty());
        g.tables.ar.Ar_Table.close();
        QVERIFY(g.grid.displayedRows().isEmpty());
        QTest::keyClick(&g.grid, Qt::Key_End); // nothing to move, nothing raised
    }

    void aLargeTableIsNeverReadThrough()
    {
        ClientGrid g(m_large);
        g.tables.ar.Ar_Table.open();
        // One more than the whole rows, for the row cut off at the bottom. At the end of the table
        // that extra row is missing, as the last record is shown whole.
        const int page = g.grid.fullRowCount() + 1;
        // Starts the count after the opening, so that only the painting and the keys are measured.
        g.arrivals = 0;
        QCOMPARE(g.grid.displayedRows().size(), page);
        (void)g.grid.grab(); // painting reads the buffer, not the table
        QTest::keyClick(&g.grid, Qt::Key_End);
        QCOMPARE(g.grid.displayedRows().size(), g.grid.fullRowCount()); // the last row whole
        QCOMPARE(g.grid.activeRow(), g.grid.fullRowCount() - 1);
        QTest::keyClick(&g.grid, Qt::Key_Up);
        QTest::keyClick(&g.grid, Qt::Key_Home);
        QCOMPARE(g.grid.displayedRows().size(), page);
        (void)g.grid.grab();
        // A few pages of steps, whatever the size of the table.
        QVERIFY2(g.arrivals < 20 * page, qPrintable(QString::number(g.arrivals)));
        // The top row can go no further than the position at which the last record is the last
        // whole row: 100000 less the whole rows.
        QCOMPARE(g.grid.verticalScrollBar()->maximum(), m_largeRows - g.grid.fullRowCount());

        // The last page, reached from the end of the table rather than walked to.
        g.arrivals = 0;
        // Moves by the scroll bar this time, not by the End key; the same limit on arrivals holds
        // for both ways.
        g.grid.verticalScrollBar()->setValue(g.grid.verticalScrollBar()->maximum());
        QCOMPARE(g.grid.displayedRows().last()[0], lastCode(m_large));
        QVERIFY2(g.arrivals < 20 * page, qPrintable(QString::number(g.arrivals)));
    }

    void theThumbGoesAnywhereWithoutWalkingThere_data()
    {
        QTest::addColumn<int>("perMille");
        QTest::newRow("a third") << 333;
        QTest::newRow("the middle") << 500;
        QTest::newRow("near the end") << 900;
    }
    void theThumbGoesAnywhereWithoutWalkingThere()
    {
        QFETCH(int, perMille);
        ClientGrid g(m_large);
        g.tables.ar.Ar_Table.open();
        (void)g.grid.grab();
        // Multiplies before dividing to keep the precision. At most it is just under 100000 * 900
        // = 90000000, well within an int.
        const int value = g.grid.verticalScrollBar()->maximum() * perMille / 1000;
        g.arrivals = 0;
        g.grid.verticalScrollBar()->setValue(value);
        const QList<QStringList> shown = g.grid.displayedRows();
        // The limit depends on the rows on screen, not on how far the thumb went, so a walk to the
        // new place would break it by thousands of steps.
        QVERIFY2(g.arrivals < 4 * int(shown.size()), qPrintable(QString::number(g.arrivals)));
        const int page = g.grid.fullRowCount();
        // Reads from the first row up to three pages past the new top: the page down below ends
        // less than that far beyond it. Even at 900 per mille about a tenth of the table lies
        // further on, so those rows exist.
        const QList<QStringList> rows =
            readRows(m_large, schemas::cli(), codeAndName, value + 3 * page);
        QCOMPARE(shown, rows.mid(value, shown.size()));
        QCOMPARE(g.grid.verticalScrollBar()->value(), value);
        // The cursor goes on from there as from a place it walked to.
        const int current = value + g.grid.activeRow();
        QCOMPARE(g.currentCode(), rows[current][0]);
        QTest::keyClick(&g.grid, Qt::Key_PageDown);
        // Page Down moves the record by the number of whole rows, wherever in the page the current
        // one stood.
        QCOMPARE(g.currentCode(), rows[current + page][0]);
        QTest::keyClick(&g.grid, Qt::Key_Up);
        QCOMPARE(g.currentCode(), rows[current + page - 1][0]);
    }

    // Rows another workstation adds or takes away show in the scroll bar at the next paint.
    void theScrollBarFollowsAnotherWriter()
    {
        // A folder of its own, as this test adds and deletes rows and the others rely on the
        // sample having exactly 300.
        const QString folder = m_home->path() + QStringLiteral("/shared");
        makeClients(folder, 50);
        ClientGrid g(folder);
        g.tables.ar.Ar_Table.open();
        (void)g.grid.grab();
        QCOMPARE(g.grid.verticalScrollBar()->maximum(), 50 - g.grid.fullRowCount());
        platform::Table::releaseCursors();
        {
            // A second database object under another name on the same folder plays the other
            // workstation, so the grid's own data source takes no part in the changes.
            platform::Database elsewhere;
            elsewhere.setDatabaseName(QStringLiteral("grid-elsewhere"));
            elsewhere.params() = {QStringLiteral("path=") + folder};
            platform::Table t;
            t.setDatabaseName(elsewhere.databaseName());
            schemas::declare(t, schemas::cli(), codeAndName);
            t.open();
            for (int i = 0; i < 30; ++i) {
                t.append();
                // D000 to D029 sort after every C code, so the new rows come at the end of the
                // table.
                t.fieldByName(QStringLiteral("Cli_code"))
                    .setValue(QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')));
                t.post();
            }
            // The first record is the one the grid has as current, so the count must come out
            // right even when that row is gone.
            t.first();
            t.deleteRecord();
        }
        QTest::keyClick(&g.grid, Qt::Key_Down);
        (void)g.grid.grab();
        // 50 clients, plus 30 added, less 1 deleted, makes 79.
        QCOMPARE(g.grid.verticalScrollBar()->maximum(), 79 - g.grid.fullRowCount());
    }

    // A list that opens with the desktop paints before its table is counted; the scroll bar
    // spans the table right after, and a key pressed before then finds the count itself.
    void aDeferredCountComesRightAfterThePaint_data()
    {
        QTest::addColumn<bool>("keyFirst");
        QTest::newRow("count after the paint") << false;
        QTest::newRow("End before the count") << true;
    }
    void aDeferredCountComesRightAfterThePaint()
    {
        QFETCH(bool, keyFirst);
        ClientGrid g(sample());
        const QList<QStringList> rows = readRows(sample(), schemas::cli(), codeAndName);
        // Has to be asked for before the table opens, since it is the first paint after this call
        // that goes without the count.
        g.grid.countAfterNextPaint();
        g.tables.ar.Ar_Table.open();
        (void)g.grid.grab();
        QCOMPARE(g.grid.displayedRows().first(), rows[0]);
        const int full = g.grid.fullRowCount();
        if (keyFirst) {
            // End needs the size of the table, so the key cannot wait for the deferred count; the
            // scroll bar is right before any event is processed.
            QTest::keyClick(&g.grid, Qt::Key_End);
            QCOMPARE(g.currentCode(), rows.last()[0]);
            (void)g.grid.grab();
            QCOMPARE(g.grid.verticalScrollBar()->maximum(), 300 - full);
            QCOMPARE(g.grid.verticalScrollBar()->value(), 300 - full);
        } else {
            // Painted but not yet counted: the rows are there while the scroll bar still has no
            // range.
            QCOMPARE(g.grid.verticalScrollBar()->maximum(), 0);
        }
        // Lets the deferred count run. In the End case the count is known already, and this must
        // not move the view from the last page.
        QCoreApplication::processEvents();
        QCOMPARE(g.grid.verticalScrollBar()->maximum(), 300 - full);
        QCOMPARE(g.grid.verticalScrollBar()->value(), keyFirst ? 300 - full : 0);
        // Once the count has come, the scroll bar works as in a list that was counted at once.
        g.grid.verticalScrollBar()->setValue(100);
        QCOMPARE(g.grid.displayedRows().first(), rows[100]);
    }

    void theScrollBarMovesThroughTheTable()
    {
        ClientGrid g(sample());
        g.tables.ar.Ar_Table.open();
        const QList<QStringList> rows = readRows(sample(), schemas::cli(), codeAndName);
        (void)g.grid.grab();
        QCOMPARE(g.grid.verticalScrollBar()->maximum(), 300 - g.grid.fullRowCount());
        g.grid.verticalScrollBar()->setValue(100);
        QCOMPARE(g.grid.verticalScrollBar()->value(), 100);
        QCOMPARE(g.grid.displayedRows().first(), rows[100]);
        // The current record moves along with the view: it is the row marked on the new page, not
        // the one left behind at the top of the table.
        QCOMPARE(g.currentCode(), rows[100 + g.grid.activeRow()][0]);
    }
};

TESS_TEST_MAIN(TestBrevantDBGrid)
#include "tst_brevantdbgrid.moc"
