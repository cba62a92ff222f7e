// The desktop's list panels and note against the sample company of the set-up program.
#include "CompanyFixture.h"
#include "Fixtures.h"
#include "TestMain.h"

#include "desktop/ComponentStream.h"
#include "desktop/ListPanels.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/DragOut.h"
#include "platform/Localisation.h"
#include "tools/Setup.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTest>

#include <memory>

// Lets QList<int> serve as the type of a test-data column; gridColumns fetches its column widths
// that way.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The two UTF-8 bytes of the accented e, spelled out so that the expected French texts do not
// depend on how the compiler reads the source file.
const QString eacute = QString::fromUtf8("\xc3\xa9");

// A desktop surface the size of the main window's, with the two panel menus.
struct Desk
{
    // The wallpaper is not shown here. Tests that draw, hit-test with childAt() or send mouse
    // presses to a grid show it themselves. The menus need their object names because a control's
    // PopupMenu property reads back as the name of its menu.
    Desk()
    {
        wall.resize(750, 480);
        gridMenu.setObjectName(QStringLiteral("DBGridPopupMenu"));
        noteMenu.setObjectName(QStringLiteral("ThingsToDoPopup"));
        panels = std::make_unique<desktop::ListPanels>(&wall, &gridMenu, &noteMenu);
    }
    // Hands over addresses and not copies, so the CompanyTables must outlive the desk; the tests
    // therefore declare the tables first.
    void bind(CompanyTables &c) { panels->bindDataModules(&c.ar, &c.ap, &c.gl, &c.emp); }
    // The panels ask this function for the codes when a list is to open. The lambda keeps its own
    // copy of the list, since callers pass temporaries that are gone by then.
    void permit(const QStringList &codes)
    {
        panels->permittedCodes = [codes] { return codes; };
    }
    TWallpaper wall;
    QMenu gridMenu;
    QMenu noteMenu;
    // Last member, so first to be destroyed, while the wallpaper and the two menus it was given
    // still exist. Being a unique_ptr, it can also be dropped early, as
    // thePanelsOutliveTheirHandlers does.
    std::unique_ptr<desktop::ListPanels> panels;
};

// Clicks the vertical middle of a data row: below the titles, one pixel for the line under them,
// then whole rows and half a row. With titles of 18 and rows of 16 pixels, row 2 would be hit at
// 18 + 1 + 32 + 8 = 59. The press goes to the viewport, where a scroll area takes its mouse
// events.
void pressRow(TBrevantDBGrid *grid, int row, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint at(10, grid->titleHeight() + 1 + row * grid->rowHeight() + grid->rowHeight() / 2);
    QTest::mousePress(grid->viewport(), button, {}, at);
    QTest::mouseRelease(grid->viewport(), button, {}, at);
}

// Sends a move with the left button held, in the panel's own coordinates. QTest::mouseMove() takes
// no button, and moving a panel depends on one being down. sendEvent() delivers at once, so the
// caller can compare positions on the next line.
void sendMove(QWidget *panel, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(panel, &move);
}

// What a dragged row must contain: the table to read and the fields in the order they are written
// out. This is not the grid's column list. Clients show 12 columns but drag 10 fields, accounts
// drag the stored Glm_type instead of the calculated description, and employees drag Emp_SIN,
// which has no column.
struct DragDesign
{
    platform::TableSchema schema;
    QStringList fields;
};

DragDesign dragDesign(int grid)
{
    switch (grid) {
    case 0:
        return {schemas::cli(),
                {"Cli_code", "Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov",
                 "Cli_country", "Cli_postal_code", "Cli_contact", "Cli_tel"}};
    case 1:
        return {schemas::sup(),
                {"Sup_code", "Sup_name", "Sup_adr1", "Sup_adr2", "Sup_city", "Sup_prov",
                 "Sup_country", "Sup_postal_code", "Sup_contact", "Sup_tel"}};
    case 2:
        return {schemas::glm(), {"Glm_account", "Glm_Description", "Glm_type"}};
    default:
        return {schemas::emp(),
                {"Emp_Code", "Emp_Name", "Emp_Adr1", "Emp_Adr2", "Emp_City", "Emp_province",
                 "Emp_Postal_code", "Emp_Telephone", "Emp_SIN"}};
    }
}

// Indexed by list number, 0 to 3: the code a user must hold for that list to open. The note has no
// entry since it opens without one.
const char *const gates[] = {"ar04", "ap03", "gl07", "pa02"};

} // namespace

// The tests share one installation with the sample company, made once, and build their own Desk
// and tables on it. QtTest runs the slots in the order they are declared, and the tests that use
// folder 7 depend on that. The scripted objects are not passed to the desk: having them alive in
// the test is enough for them to record messages and drags.
class TestListPanels : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    // The sample company. Folders 7 and 8 beside it are made by the tests that need an empty or a
    // changing company, so that this one keeps its rows.
    QString company() const { return m_install->dataFolder() + QStringLiteral("2"); }

    // Does what a double click on the list's icon does. One call opens a closed list and the next
    // closes it, so the tests use it for both.
    void toggle(desktop::ListPanels &p, int list)
    {
        switch (list) {
        case 0:
            p.ClientBtnDblClick();
            break;
        case 1:
            p.SupplierBtnDblClick();
            break;
        case 2:
            p.AccountsBtnDblClick();
            break;
        default:
            p.EmployeeBtnDblClick();
            break;
        }
    }

private slots:
    void initTestCase() { m_install = std::make_unique<TempInstallation>(true); }
    // Runs after each test and data row, even a failed one, so a comparison that fails while
    // French is selected cannot upset the tests that follow.
    void cleanup()
    {
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
    }

    void panelDesigns_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("menu");
        QTest::newRow("ClientList") << 0 << "ClientList"
                                    << "List of clients"
                                    << "Liste des clients" << QPoint(416, 8) << "DBGrid1"
                                    << "DBGridPopupMenu";
        QTest::newRow("SupplierList") << 1 << "SupplierList"
                                      << "List of suppliers"
                                      << "Liste des fournisseurs" << QPoint(392, 32) << "DBGrid2"
                                      << "DBGridPopupMenu";
        QTest::newRow("AccountsList") << 2 << "AccountsList"
                                      << "List of accounts"
                                      << "Liste des comptes" << QPoint(360, 56) << "DBGrid3"
                                      << "DBGridPopupMenu";
        QTest::newRow("EmployeeList")
            << 3 << "EmployeeList"
            << "List of employees"
            << "Liste des employ" + eacute + "s" << QPoint(328, 80) << "DBGrid4"
            << "DBGridPopupMenu";
        QTest::newRow("ThingsToDoList") << 4 << "ThingsToDoList"
                                        << "Things to do"
                                        << "A Faire" << QPoint(296, 104) << "RichEdit1"
                                        << "ThingsToDoPopup";
    }
    // Checks a panel as it is before any desktop has been restored into it, reading the properties
    // by the same path names that the stored desktop uses.
    void panelDesigns()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QFETCH(QPoint, position);
        QFETCH(QString, content);
        QFETCH(QString, menu);
        Desk desk;
        TListPanel *panel = desk.panels->panel(number);
        QCOMPARE(desk.panels->findByName(name), panel);
        QCOMPARE(panel->parentWidget(), &desk.wall);
        QCOMPARE(panel->geometry(), QRect(position, QSize(313, 169)));
        // isHidden() reports the panel's own flag. isVisible() would be false here in any case,
        // since the wallpaper has not been shown, and so would prove nothing.
        QVERIFY(panel->isHidden());
        // Tag holds the open state: 0 for a closed panel, 1 for an open one.
        QCOMPARE(panel->tag(), 0);
        QCOMPARE(panel->className(), QStringLiteral("TGroupBox"));
        auto read = [&](const char *p) { return platform::readProperty(*panel, QLatin1String(p)); };
        QCOMPARE(read("Caption").toString(), english);
        QCOMPARE(read("Color").toString(), QStringLiteral("clNavy"));
        QCOMPARE(read("Font.Color").toString(), QStringLiteral("clWhite"));
        QCOMPARE(read("Font.Height").toInt(), -11);
        QCOMPARE(panel->PopupMenu->objectName(), menu);
        QWidget *inside = panel->content();
        QCOMPARE(inside->objectName(), content);
        // The content leaves 2 pixels at the left, right and bottom and 16 at the top for the
        // caption: 313 - 4 = 309 wide and 169 - 18 = 151 high. After the resize to 359 x 194 the
        // same margins give 355 x 176.
        QCOMPARE(inside->geometry(), QRect(2, 16, 309, 151));
        QCOMPARE(platform::readProperty(*inside, QStringLiteral("PopupMenu")).toString(), menu);
        // The content fills the panel whatever its size.
        desk.wall.show();
        panel->show();
        panel->resize(359, 194);
        QCOMPARE(inside->geometry(), QRect(2, 16, 355, 176));

        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        QCOMPARE(read("Caption").toString(), french);
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        QCOMPARE(read("Caption").toString(), english);
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<QStringList>("french");
        QTest::addColumn<QList<int>>("widths");
        const QStringList party = {"code", "name",    "tel",         "adr1", "adr2",    "city",
                                   "prov", "country", "postal_code", "fax",  "contact", "email"};
        const QStringList partyEnglish = {"Name", "Telephone", "Address", "Address",
                                          "City", "Province",  "Country", "Postal code",
                                          "Fax",  "Contact",   "Email"};
        const QStringList partyFrench = {"Nom",      "T" + eacute + "l" + eacute + "phone",
                                         "Addresse", "Addresse",
                                         "Ville",    "Province",
                                         "Pays",     "Code postal",
                                         "Fax",      "Contact",
                                         "Email"};
        // Client and supplier tables name their fields alike apart from the prefix, so one list of
        // endings serves both.
        auto prefixed = [&](const QString &prefix) {
            QStringList out;
            for (const QString &f : party)
                out << prefix + f;
            return out;
        };
        // Twelve columns: one caption of the list's own, then the eleven shared ones. Suppliers
        // differ from clients in that first caption and in the last width, 100 instead of 150.
        QTest::newRow("DBGrid1 clients")
            << 0 << prefixed("Cli_") << QStringList{"Client #"} + partyEnglish
            << QStringList{"# Client"} + partyFrench
            << QList<int>{64, 200, 100, 200, 200, 200, 150, 150, 100, 100, 100, 150};
        QTest::newRow("DBGrid2 suppliers")
            << 1 << prefixed("Sup_") << QStringList{"Supplier #"} + partyEnglish
            << QStringList{"# Fournisseur"} + partyFrench
            << QList<int>{64, 200, 100, 200, 200, 200, 150, 150, 100, 100, 100, 100};
        // The third column shows glm_type_desc, a calculated text, and not the stored type. That
        // makes this the list whose rows, and not just its titles, change with the language.
        QTest::newRow("DBGrid3 accounts")
            << 2 << QStringList{"Glm_account", "Glm_Description", "glm_type_desc"}
            << QStringList{"Account #", "Description", "Type"}
            << QStringList{"# Compte", "Description", "Type"} << QList<int>{67, 200, 124};
        QTest::newRow("DBGrid4 employees")
            << 3 << QStringList{"Emp_Code",     "Emp_Name",        "Emp_Telephone",
                                "Emp_Adr1",     "Emp_Adr2",        "Emp_City",
                                "Emp_province", "Emp_Postal_code", "Emp_Occupation"}
            << QStringList{"Employee #", "Name",     "Telephone",   "Address",   "Address",
                           "City",       "Province", "Postal code", "Occupation"}
            << QStringList{"# Employ" + eacute,
                           "Nom",
                           "T" + eacute + "l" + eacute + "phone",
                           "Addresse",
                           "Addresse",
                           "Ville",
                           "Province",
                           "Code postal",
                           "Occupation"}
            << QList<int>{76, 200, 100, 200, 200, 200, 150, 82, 100};
    }
    void gridColumns()
    {
        QFETCH(int, grid);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, english);
        QFETCH(QStringList, french);
        QFETCH(QList<int>, widths);
        Desk desk;
        TBrevantDBGrid *g = desk.panels->grid(grid);
        QCOMPARE(g->objectName(), QStringLiteral("DBGrid%1").arg(grid + 1));
        QCOMPARE(g->tag(), 1);
        // Flattens the Columns property into three parallel lists and passes over the other paths,
        // such as fonts. A column that lacked one of the three values would shorten its list and
        // so fail the comparison.
        auto columns = [&] {
            const auto items = platform::readProperty(*g, QStringLiteral("Columns"))
                                   .value<platform::CollectionValue>();
            QStringList f, c;
            QList<int> w;
            for (const platform::PropertyValues &item : items) {
                for (const auto &[path, value] : item) {
                    if (path == QLatin1String("FieldName"))
                        f << value.toString();
                    else if (path == QLatin1String("Title.Caption"))
                        c << value.toString();
                    else if (path == QLatin1String("Width"))
                        w << value.toInt();
                }
            }
            return std::make_tuple(f, c, w);
        };
        QCOMPARE(columns(), std::make_tuple(fields, english, widths));
        // The switch must change captions alone; a grid that rebuilt its columns from the design
        // would lose the user's order and widths. Going back to English proves that the first
        // texts are recovered.
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        QCOMPARE(columns(), std::make_tuple(fields, french, widths));
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        QCOMPARE(columns(), std::make_tuple(fields, english, widths));
    }

    void aRestoredTitleOfItsOwnIsKept()
    {
        Desk desk;
        // Column 1 gets a title that is not the built-in one and must survive the switch, while
        // column 0 still has its built-in title and must be translated. Whether a title follows
        // the language is thus decided column by column.
        desk.panels->DBGrid1->setColumnCaption(1, QStringLiteral("Customer"));
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        QCOMPARE(desk.panels->DBGrid1->Columns()[1].TitleCaption, QStringLiteral("Customer"));
        QCOMPARE(desk.panels->DBGrid1->Columns()[0].TitleCaption, QStringLiteral("# Client"));
    }

    void storedProperties()
    {
        Desk desk;
        TListPanel *panel = desk.panels->ClientList;
        // A panel in its design state writes its place and that it is hidden, not its Tag.
        QStringList changed;
        for (const auto &p : platform::changedProperties(*panel))
            changed << p.first;
        for (const char *p : {"Left", "Top", "Width", "Height", "Visible", "Caption"})
            QVERIFY2(changed.contains(QLatin1String(p)), p);
        QVERIFY(!changed.contains(QStringLiteral("Tag")));

        const QList<QPair<const char *, QVariant>> values = {
            {"Left", 20},
            {"Top", 30},
            {"Width", 359},
            {"Height", 194},
            {"Tag", 1},
            {"Visible", true},
            {"Caption", QStringLiteral("Clients")}};
        // All values are written before any is read back, so a write that disturbed an earlier
        // one, such as Width changing Left, would show.
        for (const auto &[path, value] : values)
            QVERIFY(platform::writeProperty(*panel, QLatin1String(path), value));
        for (const auto &[path, value] : values)
            QCOMPARE(platform::readProperty(*panel, QLatin1String(path)), value);
        QCOMPARE(panel->geometry(), QRect(20, 30, 359, 194));
        QVERIFY(!panel->isHidden());

        // Columns come back in the stored order and widths.
        TBrevantDBGrid *grid = desk.panels->DBGrid3;
        auto items = platform::readProperty(*grid, QStringLiteral("Columns"))
                         .value<platform::CollectionValue>();
        // Brings the third column, glm_type_desc, to the front of the stored list, which moves
        // Glm_account to index 1.
        items.move(2, 0);
        // Relies on Width being the last value stored for a column. Another order would put 90
        // into some other property, and the check of the width below would fail.
        items[0].last().second = 90;
        QVERIFY(
            platform::writeProperty(*grid, QStringLiteral("Columns"), QVariant::fromValue(items)));
        QCOMPARE(grid->Columns()[0].FieldName, QStringLiteral("glm_type_desc"));
        QCOMPARE(grid->Columns()[0].Width, 90);
        QCOMPARE(grid->Columns()[0].TitleFontColor, QStringLiteral("clWhite"));
        QCOMPARE(grid->Columns()[1].FieldName, QStringLiteral("Glm_account"));
        // Reading the property back must give the very list that was written, with nothing added,
        // dropped or reordered.
        QCOMPARE(platform::readProperty(*grid, QStringLiteral("Columns"))
                     .value<platform::CollectionValue>(),
                 items);

        // The leading tab is part of the text: neither the property nor the editor may trim it.
        const QStringList lines = {QStringLiteral("Call the bank"),
                                   QStringLiteral("\tand the notary")};
        QVERIFY(platform::writeProperty(*desk.panels->RichEdit1, QStringLiteral("Lines.Strings"),
                                        lines));
        QCOMPARE(desk.panels->RichEdit1->toPlainText(), lines.join(u'\n'));
        QCOMPARE(platform::readProperty(*desk.panels->RichEdit1, QStringLiteral("Lines.Strings"))
                     .toStringList(),
                 lines);
        QCOMPARE(
            platform::readProperty(*desk.panels->RichEdit1, QStringLiteral("Font.Height")).toInt(),
            -13);
    }

    void aSavedDesktopStreamRestoresPanelGridAndNote()
    {
        Desk saved;
        saved.wall.show();
        // Opens the note through its icon, so its panel is in the open state when the text is
        // stored.
        saved.panels->ToDoListBtnDblClick();
        saved.panels->ClientList->setGeometry(40, 50, 359, 194);
        saved.panels->ClientList->setTag(1);
        saved.panels->ClientList->show();
        // Moves Cli_tel from index 2 to the front; the width set next therefore belongs to that
        // column. Both have to come back through the stream.
        saved.panels->DBGrid1->moveColumn(2, 0);
        saved.panels->DBGrid1->setColumnWidth(0, 77);
        // The empty line in the middle has to be kept: dropping it would join two paragraphs of
        // the note after a restore.
        saved.panels->RichEdit1->setLines(
            {QStringLiteral("Call the bank"), QString(), QStringLiteral("\tthen the notary")});
        // Selected before the streams are written, so the captions are stored in French, and the
        // second desk is also built with French current.
        platform::Localisation::instance().setCurrent(platform::Localisation::French);

        Desk restored;
        for (QObject *o : {static_cast<QObject *>(saved.panels->ClientList),
                           static_cast<QObject *>(saved.panels->DBGrid1),
                           static_cast<QObject *>(saved.panels->RichEdit1)}) {
            // The three objects are streamed one at a time, and TPF0 is the signature at the head
            // of a Delphi binary component stream. The object name links the two desks:
            // findByName() has to find the grid and the note as well as the panels.
            const QByteArray stream = desktop::writeComponentStream(*o);
            QVERIFY(stream.startsWith("TPF0"));
            desktop::readComponentStream(stream, *restored.panels->findByName(o->objectName()));
        }
        TListPanel *panel = restored.panels->ClientList;
        QCOMPARE(panel->geometry(), QRect(40, 50, 359, 194));
        QCOMPARE(panel->tag(), 1);
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->title(), QStringLiteral("Liste des clients"));
        QCOMPARE(restored.panels->DBGrid1->Columns(), saved.panels->DBGrid1->Columns());
        QCOMPARE(restored.panels->DBGrid1->Columns()[0].FieldName, QStringLiteral("Cli_tel"));
        QCOMPARE(restored.panels->RichEdit1->Lines(), saved.panels->RichEdit1->Lines());
    }

    void openAndCloseAList_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("permitted");
        QTest::addColumn<bool>("opens");
        for (int i = 0; i < 4; ++i) {
            const QString gate = QLatin1String(gates[i]);
            // The code is found among others, with empty entries before and after it: neither an
            // empty entry nor the place in the list may matter.
            QTest::addRow("%s permitted", gates[i])
                << i << QStringList{"", "gl01", gate, ""} << true;
            // For ar04 these are ar041, xar04 and AR04. None of them may open the list, so the
            // code must match whole and with the same case, not merely as part of a longer one.
            QTest::addRow("%s only contained", gates[i])
                << i << QStringList{gate + "1", "x" + gate, gate.toUpper()} << false;
        }
        // No codes at all, as before a login, must refuse the list as quietly as a wrong code
        // does.
        QTest::newRow("before the first login") << 0 << QStringList() << false;
    }
    void openAndCloseAList()
    {
        QFETCH(int, list);
        QFETCH(QStringList, permitted);
        QFETCH(bool, opens);
        ScriptedUi ui;
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit(permitted);
        TListPanel *panel = desk.panels->panel(list);
        platform::Table *table = desk.panels->tableOf(panel);
        // The table can be asked for by panel or by grid, and both must lead to the same one.
        QCOMPARE(desk.panels->tableOf(desk.panels->grid(list)), table);

        toggle(*desk.panels, list);
        // Panel, Tag and table change together. A refused list must not leave its table open
        // behind a hidden panel.
        QCOMPARE(!panel->isHidden(), opens);
        QCOMPARE(panel->tag(), opens ? 1 : 0);
        QCOMPARE(table->active(), opens);
        if (opens)
            QVERIFY(!desk.panels->grid(list)->displayedRows().isEmpty());

        // Closes an opened list. In the refused rows it is a second refusal, so the expected state
        // is the same for both: hidden, Tag 0, table closed.
        toggle(*desk.panels, list);
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->tag(), 0);
        QVERIFY(!table->active());
        // A missing permission is silent: the list just does not open. Messages are left for
        // tables that fail.
        QVERIFY(ui.messages.isEmpty());
    }

    // The account type is a calculated text: an open list shows it in the new language at
    // once, on the current row too.
    void calculatedTextsFollowTheLanguage()
    {
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QStringLiteral("gl07")});
        desk.wall.show();
        desk.panels->AccountsBtnDblClick();
        TBrevantDBGrid *grid = desk.panels->DBGrid3;
        // Two steps down from the first row make row 2 current, so the test can tell whether the
        // language switch sends the list back to its top.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        const int active = grid->activeRow();
        QCOMPARE(active, 2);
        // Read from the table itself and not through the grid, so that the expected descriptions
        // are worked out from the stored codes.
        const QList<QStringList> types =
            readRows(company(), schemas::glm(), {QStringLiteral("Glm_type")});
        auto shownTypes = [&] {
            QStringList out;
            for (const QStringList &row : grid->displayedRows())
                out << row.value(2);
            return out;
        };
        auto expected = [&](bool french) {
            QStringList out;
            // Runs over the rows on display, since the grid may show fewer rows than the table
            // holds.
            for (int i = 0; i < int(grid->displayedRows().size()); ++i)
                out << TGl_DataModule::typeDescription(types[i][0], french);
            return out;
        };
        QCOMPARE(shownTypes(), expected(false));
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        QCOMPARE(shownTypes(), expected(true));
        // Guards the test itself: if the two languages gave the same texts, the comparison above
        // would pass without any change on screen.
        QVERIFY(shownTypes() != expected(false));
        QCOMPARE(grid->activeRow(), active);
        // The table's current record keeps its calculated value in a field of its own, which has
        // to be worked out again as well as the text drawn in the grid.
        QCOMPARE(tables.gl.Gl_Tableglm_type_desc->asString(), expected(true)[active]);
    }

    void aTableThatFailsLeavesTheListClosed()
    {
        ScriptedUi ui;
        // Needs this folder to be still without tables. anOpenListShowsTheTableAsItIsNow, declared
        // further down, creates tables in the same folder, so the two tests must stay in this
        // order.
        const QString empty = m_install->dataFolder() + QStringLiteral("7");
        QVERIFY(QDir().mkpath(empty));
        CompanyTables tables(empty);
        Desk desk;
        desk.bind(tables);
        desk.permit({QStringLiteral("ar04")});
        desk.panels->ClientBtnDblClick();
        // One message for one double click, naming the table file. The case of the name is ignored
        // in the comparison.
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY2(ui.messages[0].contains(QStringLiteral("cli.DB"), Qt::CaseInsensitive),
                 qPrintable(ui.messages[0]));
        // Panel and Tag must stay closed after the failure; otherwise the next double click would
        // try to close a list that was never opened.
        QVERIFY(desk.panels->ClientList->isHidden());
        QCOMPARE(desk.panels->ClientList->tag(), 0);
    }

    void reopenAfterACompanyChange()
    {
        ScriptedUi ui;
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QStringLiteral("ar04")});
        desk.panels->ClientBtnDblClick();
        tables.ar.Ar_Table.close(); // what reconnecting the company folder does
        // The panel remains open while its table is closed, which shows as a grid without rows
        // until reopenTables() is called.
        QVERIFY(desk.panels->DBGrid1->displayedRows().isEmpty());
        desk.panels->reopenTables();
        QVERIFY(tables.ar.Ar_Table.active());
        QVERIFY(!desk.panels->DBGrid1->displayedRows().isEmpty());
        // Which tables to open again is decided by the lists that are open. Opening all of them
        // would read tables the user has not asked to see.
        QVERIFY(!tables.ap.Ap_Table.active()); // a closed list stays closed
    }

    // An open list follows what another workstation writes once the window is activated
    // again or an option returns; with nothing written the table is not read again.
    void anOpenListShowsTheTableAsItIsNow()
    {
        ScriptedUi ui;
        const QString folder = m_install->dataFolder() + QStringLiteral("7");
        createCompanyTables(folder);
        // Writes from a separate process, as another workstation would, so the table object of
        // this test cannot learn of the change by itself. A code already present gets the new name
        // and a new code adds a row. The result is false on a time-out of 20 seconds or a non-zero
        // exit code.
        const auto write = [&folder](const QString &code, const QString &name) {
            QProcess writer;
            writer.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") +
                             QStringLiteral("/clientwriter"),
                         {folder, code, name});
            return writer.waitForFinished(20000) && writer.exitCode() == 0;
        };
        QVERIFY(write(QStringLiteral("C00001"), QStringLiteral("Alpha")));
        QVERIFY(write(QStringLiteral("C00002"), QStringLiteral("Beta")));
        CompanyTables tables(folder);
        Desk desk;
        desk.bind(tables);
        desk.permit({QStringLiteral("ar04")});
        // A second window to activate in between, since the desktop has to lose activation before
        // it can get it back. At x = 800 it lies clear of the wallpaper, which is 750 wide.
        QWidget elsewhere;
        elsewhere.setGeometry(800, 0, 100, 100);
        elsewhere.show();
        desk.wall.show();
        desk.panels->ClientBtnDblClick();
        TBrevantDBGrid *g = desk.panels->DBGrid1;
        const auto names = [g] {
            QStringList out;
            for (const QStringList &row : g->displayedRows())
                out << row.value(1);
            return out;
        };
        QCOMPARE(names(), (QStringList{"Alpha", "Beta"}));
        int reads = 0;
        platform::DataSource::Listener listener;
        // A null field means that the whole record may have changed, which counts as a read; a
        // change of one field does not. Layout changes are counted beside it.
        listener.recordChanged = [&reads](platform::Field *f) { reads += f ? 0 : 1; };
        listener.layoutChanged = [&reads] { ++reads; };
        const int id = tables.ar.Ar_DataSource.addListener(listener);
        // Leaves the desktop and comes back, waiting each time until the window system has done
        // it. Without the waits the checks could run before the activation has reached the panels.
        const auto activate = [&] {
            elsewhere.activateWindow();
            QTRY_VERIFY(elsewhere.isActiveWindow());
            desk.wall.activateWindow();
            QTRY_VERIFY(desk.wall.isActiveWindow());
        };

        activate();
        // Nothing was written in between, so coming back to the window must not cost a read; on a
        // long table over a network that would be felt at each switch.
        QCOMPARE(reads, 0);
        QVERIFY(write(QStringLiteral("C00002"), QStringLiteral("Gamma")));
        QVERIFY(write(QStringLiteral("C00003"), QStringLiteral("Delta")));
        // Picks up both kinds of change at once: C00002 renamed from Beta to Gamma and C00003
        // added.
        activate();
        QVERIFY(reads > 0);
        QCOMPARE(names(), (QStringList{"Alpha", "Gamma", "Delta"}));
        QCOMPARE(g->verticalScrollBar()->maximum(), 0); // three rows counted, all shown

        QVERIFY(write(QStringLiteral("C00001"), QStringLiteral("Omega")));
        // The direct call, without any change of window, must notice a new write in the same way.
        desk.panels->refreshOpenLists();
        QCOMPARE(names(), (QStringList{"Omega", "Gamma", "Delta"}));
        reads = 0;
        // The call before has already taken in the last write, so asking again finds nothing new
        // and reads nothing.
        desk.panels->refreshOpenLists();
        QCOMPARE(reads, 0);
        // The listener refers to the local reads counter, which is destroyed before the tables and
        // the desk are. It has to be removed while the counter still exists.
        tables.ar.Ar_DataSource.removeListener(id);
        QVERIFY(ui.messages.isEmpty());
    }

    // The panels, their lists and the note say in a tooltip what the mouse and keys do,
    // in the current language.
    void tooltipsInBothLanguages()
    {
        // The same desk is kept through the switch, so the tooltips of existing widgets have to be
        // replaced. The long texts are compared by their beginnings alone.
        Desk desk;
        QCOMPARE(desk.panels->EmployeeList->toolTip(),
                 QStringLiteral("Drag the caption to move the panel; a right-click enlarges, "
                                "reduces or prints the lists"));
        QVERIFY(desk.panels->DBGrid2->toolTip().startsWith(
            QStringLiteral("Drag a row into another program (with Ctrl, every row); Ctrl+C")));
        QVERIFY(desk.panels->RichEdit1->toolTip().startsWith(QStringLiteral("A press drags")));
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        QCOMPARE(desk.panels->EmployeeList->toolTip(),
                 QStringLiteral("Faites glisser le titre pour d") + eacute +
                     QStringLiteral("placer le panneau ; un clic droit l'agrandit, le r") + eacute +
                     QStringLiteral("duit ou imprime les listes"));
        QVERIFY(desk.panels->DBGrid2->toolTip().startsWith(
            QStringLiteral("Faites glisser une ligne vers un autre programme")));
        QVERIFY(desk.panels->RichEdit1->toolTip().startsWith(QStringLiteral("Un clic fait")));
    }

    void theNoteOpensAndClosesWithoutAGate()
    {
        // Neither bind() nor permit() is called: the note uses no table and asks for no code, so
        // it must open on a desk without data modules.
        Desk desk;
        desk.panels->ToDoListBtnDblClick();
        QVERIFY(!desk.panels->ThingsToDoList->isHidden());
        QCOMPARE(desk.panels->ThingsToDoList->tag(), 1);
        desk.panels->ToDoListBtnDblClick();
        QVERIFY(desk.panels->ThingsToDoList->isHidden());
        QCOMPARE(desk.panels->ThingsToDoList->tag(), 0);
    }

    void builtInHandlersByName()
    {
        Desk desk;
        int clocks = 0;
        // The time clock is not one of the panels: its button calls this hook, which whoever
        // builds the desktop supplies.
        desk.panels->showTimeClock = [&] { ++clocks; };
        desk.panels->builtInHandler(QStringLiteral("TimerBtn"))(nullptr);
        QCOMPARE(clocks, 1);
        desk.panels->builtInHandler(QStringLiteral("ToDoListBtn"))(nullptr);
        QVERIFY(!desk.panels->ThingsToDoList->isHidden());
        // A name without a built-in handler gives an empty function, which the caller can test.
        // The lookup is case-sensitive, so clientbtn does not stand for ClientBtn.
        QVERIFY(!desk.panels->builtInHandler(QStringLiteral("ar01S")));
        QVERIFY(!desk.panels->builtInHandler(QStringLiteral("clientbtn")));
    }

    void dragOfARow_data()
    {
        QTest::addColumn<int>("grid");
        QTest::newRow("clients") << 0;
        QTest::newRow("suppliers") << 1;
        QTest::newRow("accounts") << 2;
        QTest::newRow("employees") << 3;
    }
    void dragOfARow()
    {
        QFETCH(int, grid);
        ScriptedUi ui;
        // Takes the drags in place of the system and records them, with their source, lines and
        // text. The desk is not told about it; it has to exist before the first press.
        platform::ScriptedDragOut drag;
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QLatin1String(gates[grid])});
        desk.wall.show();
        toggle(*desk.panels, grid);
        TBrevantDBGrid *g = desk.panels->grid(grid);
        const DragDesign design = dragDesign(grid);
        // The expected rows come straight from the table, field by field, so the drag is checked
        // against what is stored and not against what the grid shows.
        const QList<QStringList> rows = readRows(company(), design.schema, design.fields);
        // The test presses rows 2 and 3, so at least four rows are needed.
        QVERIFY(rows.size() > 3);

        pressRow(g, 2);
        QCOMPARE(drag.drags.size(), 1);
        QCOMPARE(drag.drags[0].source, g);
        QCOMPARE(drag.drags[0].lines, rows[2]);
        // One field a line, with CR LF after each line and after the last one too.
        QCOMPARE(drag.drags[0].text(),
                 rows[2].join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QCOMPARE(desk.panels->dragLines(), rows[2]);
        // The hidden olelines control keeps the same lines, with plain line feeds between them and
        // none at the end.
        QCOMPARE(desk.panels->olelines->toPlainText(), rows[2].join(u'\n'));
        QCOMPARE(g->activeRow(), 2);
        // The third sample account is typed in French: shown in English, dragged as stored.
        if (grid == 2)
            QCOMPARE(g->displayedRows()[2][2], QStringLiteral("Asset"));

        // Every row with Ctrl, one TAB-joined line each; the list is left on its first row.
        drag.holdCtrl(true);
        pressRow(g, 3);
        QCOMPARE(drag.drags.size(), 2);
        QStringList all;
        for (const QStringList &row : rows)
            all << row.join(u'\t');
        QCOMPARE(drag.drags[1].lines, all);
        // A drag of the whole list runs through the table and ends on the first row, so the row
        // that was pressed is no longer the current one.
        QCOMPARE(g->activeRow(), 0);
        QCOMPARE(desk.panels->rowValues(g), rows[0]);
        QVERIFY(ui.messages.isEmpty());
    }

    // Ctrl+C copies the current row as a drag of it carries it; other keys copy nothing.
    void ctrlCCopiesTheRow_data() { dragOfARow_data(); }
    void ctrlCCopiesTheRow()
    {
        QFETCH(int, grid);
        ScriptedUi ui;
        platform::ScriptedDragOut drag;
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QLatin1String(gates[grid])});
        desk.wall.show();
        toggle(*desk.panels, grid);
        TBrevantDBGrid *g = desk.panels->grid(grid);
        QList<int> hookKeys;
        desk.panels->gridKeyDown = [&](QObject *, int key) { hookKeys << key; };
        const DragDesign design = dragDesign(grid);
        const QList<QStringList> rows = readRows(company(), design.schema, design.fields);
        QTest::keyClick(g, Qt::Key_Down);
        // The Down key that moved to row 1 is not part of what is checked, so anything it passed
        // to the hook is dropped here.
        hookKeys.clear();
        QTest::keyClick(g, Qt::Key_C);
        QVERIFY(drag.copies.isEmpty());
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        // The copy has the text a drag of row 1 would have, field lines with CR LF, though no
        // mouse is involved.
        QCOMPARE(drag.copies,
                 QStringList{rows[1].join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
        // The plain C reaches the hook. Ctrl+C is used up by the copy and must not be passed on as
        // well, or the hook would act on a copy as on a typed key.
        QCOMPARE(hookKeys.count(int(Qt::Key_C)), 1); // the plain C only
        QVERIFY(drag.drags.isEmpty());
    }

    // The text of every row lives for the drag only: no copy of a long list stays behind.
    void aDragOfEveryRowKeepsNoCopy()
    {
        ScriptedUi ui;
        platform::ScriptedDragOut drag;
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QStringLiteral("ar04")});
        desk.wall.show();
        desk.panels->ClientBtnDblClick();
        // A plain drag first, so that dragLines() and olelines hold a row. This shows that the
        // drag of every row clears what was there, and not just that it adds nothing.
        pressRow(desk.panels->DBGrid1, 1);
        QVERIFY(!desk.panels->olelines->toPlainText().isEmpty());
        drag.holdCtrl(true);
        pressRow(desk.panels->DBGrid1, 2);
        QCOMPARE(drag.drags.size(), 2);
        QVERIFY(drag.drags[1].lines.size() > 3);
        QVERIFY(desk.panels->dragLines().isEmpty());
        QCOMPARE(desk.panels->olelines->toPlainText(), QString());
    }

    void dragOfAnEmptyList_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QStringList>("plain");
        // One empty text for each dragged field: 10 for clients and suppliers, 3 for accounts, 9
        // for employees. The account number reads 0 instead of empty.
        QTest::newRow("clients") << 0 << QStringList(10, QString());
        QTest::newRow("suppliers") << 1 << QStringList(10, QString());
        QTest::newRow("accounts") << 2 << QStringList{"0", "", ""};
        QTest::newRow("employees") << 3 << QStringList(9, QString());
    }
    void dragOfAnEmptyList()
    {
        QFETCH(int, grid);
        QFETCH(QStringList, plain);
        ScriptedUi ui;
        platform::ScriptedDragOut drag;
        const QString folder = m_install->dataFolder() + QStringLiteral("8");
        // The first data row makes the empty company and the later rows find it there.
        if (!QDir(folder).exists())
            createCompanyTables(folder);
        CompanyTables tables(folder);
        Desk desk;
        desk.bind(tables);
        desk.permit({QLatin1String(gates[grid])});
        desk.wall.show();
        toggle(*desk.panels, grid);
        TBrevantDBGrid *g = desk.panels->grid(grid);
        QVERIFY(g->displayedRows().isEmpty());
        // There is no row under this point. The press still starts a drag, of a record whose
        // fields are blank.
        pressRow(g, 0);
        drag.holdCtrl(true);
        pressRow(g, 0);
        QCOMPARE(drag.drags.size(), 2);
        QCOMPARE(drag.drags[0].lines, plain);
        // With Ctrl there are no rows to write, so there are no lines, and the text is empty and
        // not a lone line end.
        QCOMPARE(drag.drags[1].lines, QStringList());
        QCOMPARE(drag.drags[1].text(), QString());
    }

    void ctrlKeyState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("held");
        // The state is a 16-bit word. Ctrl counts as held when bit 15 or bit 13 is set; bit 0 and
        // bit 14 on their own do not count.
        QTest::newRow("down bit 15") << 0x8000 << true;
        QTest::newRow("bit 13") << 0x2000 << true;
        QTest::newRow("toggled only") << 0x0001 << false;
        QTest::newRow("bit 14") << 0x4000 << false;
        QTest::newRow("up") << 0 << false;
        // 0xff80 is -128 as a signed 16-bit number. Its bit 15 is set, so the key is held, and the
        // sign must not spoil the test of the bits.
        QTest::newRow("as a negative short") << 0xff80 << true;
    }
    void ctrlKeyState()
    {
        QFETCH(int, state);
        QFETCH(bool, held);
        QCOMPARE(platform::ctrlHeld(quint16(state)), held);
    }

    void ctrlIsAskedOncePerDrag()
    {
        // Ctrl pressed while the drag is being built: the row alone, not the row and the list.
        ScriptedUi ui;
        platform::ScriptedDragOut drag;
        // Answers for two queries: up at the first, down at the second. If the drag asked twice,
        // its halves could disagree and the row would be followed by the whole list.
        drag.ctrlStates = {0, 0x8000};
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QStringLiteral("ar04")});
        desk.wall.show();
        desk.panels->ClientBtnDblClick();
        pressRow(desk.panels->DBGrid1, 1);
        QCOMPARE(drag.ctrlQueries, 1);
        QCOMPARE(drag.drags.size(), 1);
        // Ten lines are the ten fields of one client, so the first answer decided the kind of
        // drag.
        QCOMPARE(drag.drags[0].lines.size(), 10);
    }

    void aRightPressStartsNoDragAndOpensTheMenu()
    {
        ScriptedUi ui;
        platform::ScriptedDragOut drag;
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QStringLiteral("ar04")});
        desk.wall.show();
        desk.panels->ClientBtnDblClick();
        TBrevantDBGrid *g = desk.panels->DBGrid1;
        pressRow(g, 1, Qt::RightButton);
        QVERIFY(drag.drags.isEmpty());
        // The test's mouse press does not bring a context menu by itself, so the event the window
        // system would send is built here. It goes to the viewport, yet the grid must be recorded
        // as the control.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 40),
                                    g->mapToGlobal(QPoint(10, 40)));
        QApplication::sendEvent(g->viewport(), &menuEvent);
        QCOMPARE(desktop::popupComponent(&desk.gridMenu), g);
        desk.gridMenu.hide();
        // At y = 5 the point lies in the caption strip, above the content that begins at 16, so
        // the same menu must now belong to the panel and not to its grid.
        QContextMenuEvent frameEvent(QContextMenuEvent::Mouse, QPoint(100, 5),
                                     desk.panels->ClientList->mapToGlobal(QPoint(100, 5)));
        QApplication::sendEvent(desk.panels->ClientList, &frameEvent);
        QCOMPARE(desktop::popupComponent(&desk.gridMenu), desk.panels->ClientList);
        desk.gridMenu.hide();
    }

    void insertKeyReachesTheHook_data()
    {
        QTest::addColumn<int>("grid");
        for (int i = 0; i < 4; ++i)
            QTest::addRow("DBGrid%d", i + 1) << i;
    }
    void insertKeyReachesTheHook()
    {
        QFETCH(int, grid);
        Desk desk;
        QList<QPair<QObject *, int>> calls;
        desk.panels->gridKeyDown = [&](QObject *sender, int key) { calls.append({sender, key}); };
        // No tables are bound: the key has to reach the hook even from an empty grid, with the
        // grid itself as the sender, so that one hook can serve all four lists.
        QTest::keyClick(desk.panels->grid(grid), Qt::Key_Insert);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].first, desk.panels->grid(grid));
        QCOMPARE(calls[0].second, int(Qt::Key_Insert));
    }

    // A double click on a row makes it current and runs the grid's maintenance as Insert does;
    // one on the titles runs nothing.
    void doubleClickOnARowRunsTheMaintenance_data()
    {
        QTest::addColumn<int>("grid");
        for (int i = 0; i < 4; ++i)
            QTest::addRow("DBGrid%d", i + 1) << i;
    }
    void doubleClickOnARowRunsTheMaintenance()
    {
        QFETCH(int, grid);
        ScriptedUi ui;
        // A double click begins with an ordinary press, and a press on a row starts a drag, so
        // something has to be there to take it.
        platform::ScriptedDragOut drag;
        CompanyTables tables(company());
        Desk desk;
        desk.bind(tables);
        desk.permit({QLatin1String(gates[grid])});
        desk.wall.show();
        toggle(*desk.panels, grid);
        TBrevantDBGrid *g = desk.panels->grid(grid);
        QList<QPair<QObject *, int>> calls;
        // Starts at -1, which is no row, and is filled in while the hook runs. The row must be
        // current by then, since the maintenance works on the current record; reading it after the
        // click would not show the order.
        int rowAtCall = -1;
        desk.panels->gridKeyDown = [&](QObject *sender, int key) {
            calls.append({sender, key});
            rowAtCall = g->activeRow();
        };
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(10, g->titleHeight() / 2));
        QCOMPARE(calls.size(), 0);

        // The middle of row 2, worked out as in pressRow().
        const QPoint at(10, g->titleHeight() + 1 + 2 * g->rowHeight() + g->rowHeight() / 2);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].first, g);
        QCOMPARE(calls[0].second, int(Qt::Key_Insert));
        QCOMPARE(rowAtCall, 2);
    }

    void moveWithinTheDesktop_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("expected");
        // The desktop is 750 x 480, the panel 313 x 169.
        QTest::newRow("inside") << QPoint(100, 100) << QPoint(50, 5) << QPoint(60, 25)
                                << QPoint(110, 120);
        // 3 + 47 - 50 = 0 still fits. With 45 in the next row the result is -2, and the panel
        // stays at 3 instead of stopping at the edge.
        QTest::newRow("to the left edge")
            << QPoint(3, 100) << QPoint(50, 5) << QPoint(47, 5) << QPoint(0, 100);
        QTest::newRow("past the left edge is refused, not clamped")
            << QPoint(3, 100) << QPoint(50, 5) << QPoint(45, 5) << QPoint(3, 100);
        QTest::newRow("past the top")
            << QPoint(100, 2) << QPoint(50, 5) << QPoint(50, 2) << QPoint(100, 2);
        // 430 + 57 - 50 = 437, and 437 + 313 = 750 just reaches the right edge. One pixel more, in
        // the next row, would make 751 and is refused.
        QTest::newRow("to the right edge")
            << QPoint(430, 100) << QPoint(50, 5) << QPoint(57, 5) << QPoint(437, 100);
        QTest::newRow("past the right edge")
            << QPoint(430, 100) << QPoint(50, 5) << QPoint(58, 5) << QPoint(430, 100);
        // 300 + 17 - 5 = 312, and 312 + 169 = 481 is one pixel more than the height of 480.
        QTest::newRow("past the bottom")
            << QPoint(100, 300) << QPoint(50, 5) << QPoint(50, 17) << QPoint(100, 300);
    }
    void moveWithinTheDesktop()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, press);
        QFETCH(QPoint, to);
        QFETCH(QPoint, expected);
        Desk desk;
        TListPanel *panel = desk.panels->ClientList;
        panel->move(start);
        panel->show();
        QTest::mousePress(panel, Qt::LeftButton, {}, press);
        QVERIFY(desk.panels->PanelDragging);
        // The press position is kept in panel coordinates: it is the point of the caption that has
        // to stay under the mouse during the move.
        QCOMPARE(desk.panels->PanelDownX, press.x());
        sendMove(panel, to);
        QCOMPARE(panel->pos(), expected);
        QCOMPARE(panel->size(), QSize(313, 169));
        QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
        QVERIFY(!desk.panels->PanelDragging);
        // The button is still marked as down in this move, so it is the release, and not the state
        // of the button, that must have ended the dragging.
        sendMove(panel, to + QPoint(5, 5));
        QCOMPARE(panel->pos(), expected);
    }

    void onlyTheLeftButtonMovesAPanel()
    {
        Desk desk;
        TListPanel *panel = desk.panels->SupplierList;
        panel->show();
        const QPoint before = panel->pos();
        // A right press belongs to the panel's menu. The move after it reports the left button as
        // held, and the panel must still stay where it is.
        QTest::mousePress(panel, Qt::RightButton, {}, QPoint(40, 5));
        sendMove(panel, QPoint(60, 25));
        QCOMPARE(panel->pos(), before);
        QVERIFY(!desk.panels->PanelDragging);
    }

    void aPanelKeepsAUsableSize_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("restored"); // from a stored size, else reduced over and over
        QTest::newRow("clients reduced") << 0 << false;
        QTest::newRow("note reduced") << 4 << false;
        QTest::newRow("accounts restored at 5 x 3") << 2 << true;
    }
    void aPanelKeepsAUsableSize()
    {
        QFETCH(int, number);
        QFETCH(bool, restored);
        Desk desk;
        TListPanel *panel = desk.panels->panel(number);
        if (restored) {
            // Width and height are written one after the other, as a restored desktop does it, so
            // the lower limit must hold for either of them alone.
            QVERIFY(platform::writeProperty(*panel, QStringLiteral("Width"), 5));
            QVERIFY(platform::writeProperty(*panel, QStringLiteral("Height"), 3));
        } else {
            // As the panel menu's Reduce does it, far more often than anyone would.
            for (int i = 0; i < 40; ++i) {
                // 20 / 23 undoes an enlargement by 1.15: 313 becomes 272, then 236, and so on.
                // Without a lower limit, forty rounds would leave nothing of the panel to click
                // on.
                panel->resize(int(panel->width() * 20.0 / 23.0), panel->height());
                panel->resize(panel->width(), int(panel->height() * 20.0 / 23.0));
            }
        }
        QCOMPARE(panel->size(), TListPanel::minimumPanelSize());
        desk.wall.show();
        panel->show();
        // The caption strip is the panel's own, so a right press there opens its menu.
        const QPoint strip = panel->pos() + QPoint(panel->width() - 10, 5);
        // The content must not cover the strip even at the smallest size; otherwise the panel
        // could no longer be dragged or reached by its menu.
        QCOMPARE(desk.wall.childAt(strip), panel);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(panel->width() - 10, 5),
                                    panel->mapToGlobal(QPoint(panel->width() - 10, 5)));
        QApplication::sendEvent(panel, &menuEvent);
        QMenu *menu = number == 4 ? &desk.noteMenu : &desk.gridMenu;
        QCOMPARE(desktop::popupComponent(menu), panel);
        menu->hide();
        const TBrevantDBGrid *grid = desk.panels->DBGrid1;
        // Room for the titles and one row. The client grid serves as the measure for the note too,
        // as all panels have the same minimum.
        QVERIFY(panel->content()->height() >= grid->titleHeight() + grid->rowHeight());
        // Enlarging a reduced panel brings it back up.
        panel->resize(int(panel->width() * 1.15), int(panel->height() * 1.15));
        QVERIFY(panel->width() > TListPanel::minimumPanelSize().width());
    }

    // Icons lie under the panels and the note however they came: made after them, restored
    // into the desktop, or raised.
    void iconsLieUnderThePanels_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("made on the desktop") << "made";
        QTest::newRow("restored into it") << "restored";
        QTest::newRow("raised") << "raised";
    }
    void iconsLieUnderThePanels()
    {
        QFETCH(QString, how);
        Desk desk;
        desk.wall.show();
        desk.panels->ToDoListBtnDblClick();
        TListPanel *note = desk.panels->ThingsToDoList;
        // An icon made earlier and partly covered by the next one, to show that keeping icons
        // below the panels does not reverse their order among themselves.
        auto *older = new TTransparentButton(&desk.wall);
        older->setObjectName(QStringLiteral("OlderBtn"));
        older->setGeometry(note->x() - 40, note->y() + 30, 89, 89);
        older->show();
        TTransparentButton *icon = nullptr;
        if (how == QLatin1String("restored")) {
            // Made without a parent and placed on the wallpaper afterwards, so it arrives as a
            // child that is complete already and not as one being constructed.
            icon = new TTransparentButton;
            icon->hide();
            icon->setParent(&desk.wall);
        } else {
            icon = new TTransparentButton(&desk.wall);
        }
        QImage glyph(32, 32, QImage::Format_RGB32);
        glyph.fill(Qt::red);
        // The bottom left pixel gives the colour that is left out when the glyph is drawn. Blue
        // there keeps the red visible.
        glyph.setPixel(0, 31, qRgb(0, 0, 255)); // the transparent colour
        icon->setGlyph(glyph);
        icon->setGeometry(note->x() - 20, note->y() + 20, 89, 89);
        icon->show();
        // raise() would normally put the icon above all its siblings, the panels included.
        if (how == QLatin1String("raised"))
            icon->raise();
        // Over the note, the note is drawn and takes the click.
        const QPoint inside = note->pos() + QPoint(20, 30);
        QVERIFY(QRect(icon->pos(), icon->size()).contains(inside));
        QVERIFY(note->isAncestorOf(desk.wall.childAt(inside)));
        QImage shot(desk.wall.size(), QImage::Format_RGB32);
        desk.wall.render(&shot);
        QVERIFY(shot.pixel(inside) != qRgb(255, 0, 0));
        // Outside the note the icon is still there, and the icons keep their own order.
        QCOMPARE(desk.wall.childAt(icon->pos() + QPoint(10, 10)), icon);
        // Qt keeps the children of a widget in stacking order, the topmost last, so a lower index
        // means further down.
        const QObjectList order = desk.wall.children();
        QVERIFY(order.indexOf(older) < order.indexOf(icon));
        QVERIFY(order.indexOf(icon) < order.indexOf(desk.panels->ClientList));
    }

    // The panel on top when the desktop is saved is on top after the restore.
    void stackingOrderComesBack()
    {
        QList<int> saved;
        {
            Desk desk;
            desk.panels->panel(2)->raise();
            desk.panels->panel(0)->raise();
            saved = desk.panels->stackingOrder();
            // From the design order 0 to 4, raising 2 gives 0, 1, 3, 4, 2, and raising 0 then
            // gives 1, 3, 4, 2, 0. The last number is the panel on top.
            QCOMPARE(saved, (QList<int>{1, 3, 4, 2, 0}));
        }
        Desk restored;
        // A stored order may hold numbers that do not fit. 7 is no panel and is passed over, and
        // the second 1 must not bring panel 1 to the top again.
        restored.panels->restoreStacking(saved + QList<int>{7, 1});
        QCOMPARE(restored.panels->stackingOrder(), (QList<int>{1, 3, 4, 2, 0}));
    }

    void focusBringsAPanelToTheFront_data()
    {
        QTest::addColumn<int>("number");
        for (int i = 0; i < 5; ++i)
            QTest::addRow("panel %d", i) << i;
    }
    void focusBringsAPanelToTheFront()
    {
        QFETCH(int, number);
        Desk desk;
        // The last panel among the wallpaper's children is the one in front. Other children are
        // passed over, as they say nothing about the order of the panels.
        auto topmost = [&] {
            QWidget *top = nullptr;
            for (QObject *o : desk.wall.children())
                if (qobject_cast<TListPanel *>(o))
                    top = static_cast<QWidget *>(o);
            return top;
        };
        // Puts another panel in front first. Panel 4 is on top in the design, so without this step
        // its row would pass even if the focus did nothing.
        desk.panels->panel((number + 1) % 5)->raise();
        QVERIFY(topmost() != desk.panels->panel(number));
        // Sent straight to the content, so the test needs neither an active window nor real focus.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(desk.panels->panel(number)->content(), &in);
        QCOMPARE(topmost(), desk.panels->panel(number));
    }

    void thePanelsOutliveTheirHandlers()
    {
        platform::ScriptedDragOut drag;
        Desk desk;
        desk.wall.show();
        TListPanel *panel = desk.panels->ClientList;
        TRichEdit *note = desk.panels->RichEdit1;
        // The panels and the note are children of the wallpaper and live on, while the object that
        // handled their events is gone. The focus and mouse events sent below must not reach it
        // any more.
        desk.panels.reset();
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(note, &in);
        QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mousePress(note->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(drag.drags.isEmpty());
    }

    void theNoteDragsItsText()
    {
        platform::ScriptedDragOut drag;
        Desk desk;
        desk.wall.show();
        desk.panels->ToDoListBtnDblClick();
        TRichEdit *note = desk.panels->RichEdit1;
        note->setLines({QStringLiteral("Call the bank"), QStringLiteral("\tand the notary")});
        // Starts the caret at the end of the text, so that a caret at 0 during the drag can only
        // have come from the press.
        note->moveCursor(QTextCursor::End);
        int caretDuringDrag = -1;
        // Runs while the drag is in progress. Asking for the caret afterwards would not tell
        // whether the editor had handled the press before the drag began or after it.
        drag.duringDrag = [&] { caretDuringDrag = note->textCursor().position(); };
        QTest::mousePress(note->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(drag.drags.size(), 1);
        QCOMPARE(drag.drags[0].source, note);
        QCOMPARE(drag.drags[0].text(), QStringLiteral("Call the bank\r\n\tand the notary\r\n"));
        QCOMPARE(caretDuringDrag, 0); // the editor placed the caret before the drag began
        QTest::mouseRelease(note->viewport(), Qt::LeftButton, {}, QPoint(1, 1));

        // The right button must leave the count at one: it is meant for the note's menu.
        QTest::mousePress(note->viewport(), Qt::RightButton, {}, QPoint(1, 1));
        QCOMPARE(drag.drags.size(), 1);

        note->setLines({});
        QTest::mousePress(note->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(drag.drags.size(), 2);
        // An empty note still starts a drag, but with no lines at all, not with one empty line.
        QCOMPARE(drag.drags[1].lines, QStringList());
    }

    void tabInsertsATabInTheNote()
    {
        Desk desk;
        TRichEdit *note = desk.panels->RichEdit1;
        note->setLines({QStringLiteral("ab")});
        note->moveCursor(QTextCursor::Start);
        // Places the caret between the two letters, so the result also shows where the tab went. A
        // note that used Tab to move the focus would keep its text as ab.
        note->moveCursor(QTextCursor::NextCharacter);
        QTest::keyClick(note, Qt::Key_Tab);
        QCOMPARE(note->Lines(), QStringList{QStringLiteral("a\tb")});
        QVERIFY(note->acceptRichText());
        QCOMPARE(note->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void oleLinesIsNeverShown()
    {
        Desk desk;
        // A store for the text of the last row drag, kept as a control because it is part of the
        // stored design: it has a name, a place and a size although nobody sees it.
        QPlainTextEdit *ole = desk.panels->olelines;
        QCOMPARE(ole->objectName(), QStringLiteral("olelines"));
        QCOMPARE(ole->geometry(), QRect(392, 272, 185, 89));
        // Before any drag its text is its own name, so it is not empty until a drag has replaced
        // or cleared it.
        QCOMPARE(ole->toPlainText(), QStringLiteral("olelines"));
        QVERIFY(ole->isHidden());
        QVERIFY(!ole->isEnabled());
    }
};

TESS_TEST_MAIN(TestListPanels)
#include "tst_listpanels.moc"
