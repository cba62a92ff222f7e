// The maintenance options of a company's tables, run as the desktop runs them: logged in,
// through RunOption, on a company made by the set-up program.
#include "Fixtures.h"
#include "LostConnection.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "desktop/BrevantDBGrid.h"
#include "desktop/ListPanels.h"
#include "engine/Table.h"
#include "platform/DragOut.h"
#include "shell/LogoMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

QString companyFolder(const ModuleInstallation &install)
{
    return install.companyFolder();
}

// Writes one row into a table of company 1.
void addRow(const ModuleInstallation &install, const platform::TableSchema &schema,
            const QVariantMap &values)
{
    platform::Table t;
    t.setDatabaseName(companyFolder(install));
    schemas::declare(t, schema);
    t.open();
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.fieldByName(it.key()).setValue(it.value());
    t.post();
}

// Counts the rows whose field reads the same as the value once both are text, so the number 1000
// and the string "1000" both match an account 1000. Letter case counts: "z001" does not match a
// stored "Z001". The table is opened anew for each call and sees what has been posted.
int rowsWhere(const ModuleInstallation &install, const platform::TableSchema &schema,
              const QString &field, const QVariant &value)
{
    platform::Table t;
    t.setDatabaseName(companyFolder(install));
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        n += t.fieldByName(field).asString() == value.toString();
    return n;
}

// Gives the schema for the short table name used in the tests' data. A name not listed here falls
// through to tbtmph, so a new table needs a line of its own or its test would read the wrong one
// without an error.
platform::TableSchema schemaOf(const QString &table)
{
    if (table == u"cli")
        return schemas::cli();
    if (table == u"sup")
        return schemas::sup();
    if (table == u"glm")
        return schemas::glm();
    if (table == u"emp")
        return schemas::emp();
    if (table == u"tbtask")
        return schemas::tbtask();
    if (table == u"tbdos")
        return schemas::tbdos();
    if (table == u"tbtmpd")
        return schemas::tbtmpd();
    return schemas::tbtmph();
}

// Makes a QString with its own characters. Plain assignment shares the source's buffer, and a text
// made by QStringLiteral even points into the module that holds the literal; building from pointer
// and length allocates afresh, so the text taken from a window can be compared after the window
// has gone.
QString copy(const QString &text)
{
    return QString(text.constData(), text.size());
}

// The stored text of one field of the row whose key field holds `key`.
QString storedText(const ModuleInstallation &install, const platform::TableSchema &schema,
                   const QString &keyField, const QVariant &key, const QString &field)
{
    platform::Table t;
    t.setDatabaseName(companyFolder(install));
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    return t.locate(keyField, key) ? t.fieldByName(field).asString() : QStringLiteral("<none>");
}

// Another workstation's edit of one row, saved.
void changeElsewhere(const ModuleInstallation &install, const platform::TableSchema &schema,
                     const QString &keyField, const QVariant &key, const QString &field,
                     const QVariant &value)
{
    // A second Table on the same file plays the other user. The row is posted before the function
    // returns, so it is changed but no longer held when the window under test goes on. A failed
    // QVERIFY leaves only this function; the test is marked as failed but its caller continues.
    platform::Table t;
    t.setDatabaseName(companyFolder(install));
    schemas::declare(t, schema);
    t.open();
    QVERIFY(t.locate(keyField, key));
    t.edit();
    t.fieldByName(field).setValue(value);
    t.post();
}

// The window that holds the focus, shown as a user sees it.
void showActive(QDialog &d)
{
    // Tests that go by focused() call this first, since Qt names a focus widget only while one of
    // the program's windows is active.
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Null when no widget of the program has the focus, which a caller has to allow for wherever the
// focus may have been lost.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Types into the grid as a user does, one key at a time, after a pause that ends any
// search typed before.
void typeInGrid(QDialog &d, const QString &text)
{
    auto *grid = d.findChild<QTableWidget *>(QStringLiteral("Grid"));
    // The grid joins keys that come quickly into one search. Waiting 30 ms longer than Qt's input
    // interval, so 180 ms with the 150 set in initTestCase, makes sure this text is not added to
    // the one typed before.
    QTest::qWait(QApplication::keyboardInputInterval() + 30);
    QTest::keyClicks(grid, text);
}

} // namespace

// Each test starts from a newly made company and adds the rows it needs. Most then call run, which
// opens a maintenance option and hands its window to a lambda that clicks and types. Values are
// copied out of the window inside the lambda and compared after it has closed, and stored rows are
// read back through separate tables, so what the window shows and what was saved are checked
// apart.
class TestMaintenance : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    // Runs the option with `inside` acting in its window.
    void run(const char *code, const std::function<void(QDialog &)> &inside)
    {
        // The answer is queued first because RunOption returns only once the window has closed.
        // That also lets a lambda use its test's locals by reference. The pendingAnswers check
        // fails when the window never opened, in which case the lambda's checks would not have run
        // at all.
        m_ui->queueDialog({QString::fromLatin1(code), QDialog::Rejected, inside});
        LogoAppForm->RunOption(QString::fromLatin1(code));
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    void addClient(const QString &code, const QString &name)
    {
        addRow(*m_install, schemas::cli(), {{"Cli_code", code}, {"Cli_name", name}});
    }

private slots:
    void initTestCase()
    {
        // A user's pause between two searches, kept short for the tests.
        QApplication::setKeyboardInputInterval(150);
    }
    // Leaves the company without rows from this class, so each test's counts depend only on what
    // it adds itself.
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
    }
    // The application's objects are destroyed while the scripted answers and the installation
    // still exist, and the installation that holds their tables goes last.
    void cleanup()
    {
        destroyApplicationObjects();
        m_ui.reset();
        m_install.reset();
    }

    // Covers two things in a row: the Insert key on the open client list adds a client through
    // ar01, and the new row then drags out as lines of text. Fields nobody typed are checked as
    // well, such as the creation date, which must be valid.
    void aClientAddedFromTheListPanelDragsOutWithItsFields()
    {
        platform::ScriptedDragOut drag;
        desktop::ListPanels *panels = LogoAppForm->Panels;
        LogoAppForm->show();
        panels->ClientBtnDblClick();
        QVERIFY(panels->ClientList->isVisible());
        m_ui->queueDialog({"ar01", QDialog::Rejected, [](QDialog &d) {
                               click(d, "New");
                               type(d, "Cli_code", "C100");
                               type(d, "Cli_name", "Hudson Bay Traders");
                               type(d, "Cli_adr1", "12 Front Street");
                               type(d, "Cli_city", "Moose Factory");
                               type(d, "Cli_postal_code", "P0L 1W0");
                               type(d, "Cli_contact", "Ann Lee");
                               type(d, "Cli_tel", "705-555-0101");
                               type(d, "Cli_credit_limit", "5000");
                               click(d, "Save");
                           }});
        // The key handler is called directly, so the grid does not need the focus for this.
        LogoAppForm->DBGrid1KeyDown(panels->DBGrid1, Qt::Key_Insert);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));

        platform::Table *clients = panels->tableOf(panels->DBGrid1);
        QVERIFY(clients->locate("Cli_code", "C100"));
        QCOMPARE(clients->fieldByName("Cli_credit_limit").asInteger(), 5000);
        QCOMPARE(clients->fieldByName("Cli_date_created").asDate().isValid(), true);
        clients->first();
        drag.holdCtrl(false);
        // A point in the middle of the first data row: below the title and its one-pixel line,
        // then half a row down. With a title of 20 pixels and rows of 18 it would be 20 + 1 + 9 =
        // 30. C100 is the company's only client, so this row is the one dragged.
        const QPoint at(10, panels->DBGrid1->titleHeight() + 1 + panels->DBGrid1->rowHeight() / 2);
        QTest::mousePress(panels->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(panels->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(drag.drags.size(), 1);
        // Ten lines in a fixed order. An empty field keeps its place as an empty line, so the
        // postal code is the eighth line even though no second address line was typed. The credit
        // limit is stored but is not part of the drag.
        QCOMPARE(drag.drags[0].lines,
                 (QStringList{"C100", "Hudson Bay Traders", "12 Front Street", "", "Moose Factory",
                              "", "", "P0L 1W0", "Ann Lee", "705-555-0101"}));
    }

    // Without the right to the clients' maintenance, a double click on a client row is
    // refused with the message a shortcut to it gives, and runs nothing.
    // A client added through the menu's option shows in the open list once it returns.
    void anOpenListShowsAClientAddedFromTheMenu()
    {
        // One client is there before the list opens, so the count going from 1 to 2 shows that the
        // open grid was read again.
        addClient("C1", "One");
        loginAs(*m_ui, "kivu");
        desktop::ListPanels *panels = LogoAppForm->Panels;
        LogoAppForm->show();
        panels->ClientBtnDblClick();
        TBrevantDBGrid *grid = panels->DBGrid1;
        QCOMPARE(grid->displayedRows().size(), 1);
        m_ui->queueDialog({"ar01", QDialog::Rejected, [](QDialog &d) {
                               click(d, "New");
                               type(d, "Cli_code", "C2");
                               type(d, "Cli_name", "Two");
                               click(d, "Save");
                           }});
        // The menu's own action is triggered here, not the list's Insert key, so the list has to
        // learn of the new row from an option it did not start.
        LogoAppForm->findChild<QAction *>("ar01")->trigger();
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(grid->displayedRows().size(), 2);
        // The second row, because C2 sorts after C1, and its second column, which holds the name.
        QCOMPARE(grid->displayedRows()[1].value(1), QStringLiteral("Two"));
    }

    // The right is taken away by disabling the option's actions after the login. The double click
    // must then give one message and open no window.
    void aRowDoubleClickWithoutTheRightIsRefused()
    {
        platform::ScriptedDragOut drag;
        addClient("C1", "One");
        loginAs(*m_ui, "kivu");
        // All actions named ar01 are disabled, not just the first one found, and
        // rebuildOptionLists comes after that so it works from the disabled state.
        for (QAction *a : LogoAppForm->findChildren<QAction *>("ar01"))
            a->setEnabled(false);
        LogoAppForm->rebuildOptionLists();
        desktop::ListPanels *panels = LogoAppForm->Panels;
        LogoAppForm->show();
        panels->ClientBtnDblClick();
        TBrevantDBGrid *grid = panels->DBGrid1;
        QCOMPARE(grid->displayedRows().size(), 1);
        const QPoint row(10, grid->titleHeight() + 1 + grid->rowHeight() / 2);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(m_ui->messages, QStringList{"You do not have access to this option"});
        // The two password windows come from the login in init and the one above. An ar01 window
        // would appear as a third name here.
        QCOMPARE(m_ui->dialogsShown, (QStringList{"PasswordDlg", "PasswordDlg"}));
    }

    // Eight rows of data: four lists, each reached by Insert and by a double click. "list" is the
    // panel's number and also indexes the tables and keys in the test, so the order clients,
    // suppliers, accounts, employees has to be the same in all of them.
    void theInsertKeyOfEachListRunsItsMaintenance_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("typed"); // editor, text, ...: the key first
        QTest::addColumn<bool>("doubleClick");  // on the list's first row instead of Insert
        for (bool doubleClick : {false, true}) {
            const char *how = doubleClick ? "double click" : "Insert";
            QTest::addRow("clients, %s", how)
                << 0 << "ar01" << QStringList{"Cli_code", "C7", "Cli_name", "Seven"} << doubleClick;
            QTest::addRow("suppliers, %s", how)
                << 1 << "ap01" << QStringList{"Sup_code", "S7", "Sup_name", "Seven"} << doubleClick;
            QTest::addRow("accounts, %s", how)
                << 2 << "gl01" << QStringList{"Glm_account", "4100", "Glm_Description", "Sales"}
                << doubleClick;
            QTest::addRow("employees, %s", how)
                << 3 << "pa101" << QStringList{"Emp_Code", "E7", "Emp_Name", "Seven"}
                << doubleClick;
        }
    }
    void theInsertKeyOfEachListRunsItsMaintenance()
    {
        QFETCH(int, list);
        QFETCH(QString, dialog);
        QFETCH(QStringList, typed);
        QFETCH(bool, doubleClick);
        // The setting is written before the second login, because the login in init ran without
        // it.
        if (dialog == u"pa101") {
            // The employee list belongs to the payroll module, enabled at program start.
            platform::Registry().write("tsdesk", "payroll", "Y");
            loginAs(*m_ui, "kivu");
        }
        desktop::ListPanels *panels = LogoAppForm->Panels;
        if (doubleClick) {
            // A row to click on, and a shown desktop for the grid to lay it out.
            const QString tables[] = {"cli", "sup", "glm", "emp"};
            const char *keys[] = {"Cli_code", "Sup_code", "Glm_account", "Emp_Code"};
            // Accounts have a number as their key and get 1000; the other lists get "A1". Neither
            // is a key typed later, so the new row does not meet a duplicate.
            QVariantMap row{{keys[list], list == 2 ? QVariant(1000) : QVariant("A1")}};
            if (list == 2) {
                row.insert("Glm_Description", "Cash");
                row.insert("Glm_summarize", "N");
            }
            addRow(*m_install, schemaOf(tables[list]), row);
            LogoAppForm->show();
        }
        QVERIFY(panels->openList(panels->panel(list)));
        // "typed" holds pairs of editor and text. With Cli_code, C7, Cli_name, Seven the loop runs
        // for i = 0 and i = 2; a last name without a text would be passed over.
        m_ui->queueDialog({dialog, QDialog::Rejected, [&](QDialog &d) {
                               click(d, "New");
                               for (int i = 0; i + 1 < typed.size(); i += 2)
                                   type(d, qPrintable(typed[i]), typed[i + 1]);
                               click(d, "Save");
                           }});
        if (doubleClick) {
            // mouseDClick needs a row under the pointer, so the list is checked for rows before
            // the position of the first one is worked out from the title and row heights.
            TBrevantDBGrid *grid = panels->grid(list);
            QVERIFY(!grid->displayedRows().isEmpty());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                               QPoint(5, grid->titleHeight() + grid->rowHeight() / 2));
        } else {
            LogoAppForm->DBGrid1KeyDown(panels->grid(list), Qt::Key_Insert);
        }
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        // The panel's table was read again when the option returned.
        platform::Table *table = panels->tableOf(panels->grid(list));
        // The key typed in the window is looked up in the panel's own table, not in a new one,
        // which shows that the list itself holds the saved row.
        QVERIFY(table->active());
        QVERIFY(table->locate(typed[0], typed[1]));
    }

    // In each row of data one value is wrong and the message is given in full, with the label the
    // user sees and not the field's name. The key comes first in "typed", because the test uses
    // typed[1] to check that nothing was stored under it.
    void aRefusedValueKeepsTheWindowOnTheField_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("typed"); // editor, text, ... the key and name first
        QTest::addColumn<QString>("field");     // the refused one
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("table");
        QTest::newRow("client: letters in a whole number")
            << "ar01" << QStringList{"Cli_code", "C1", "Cli_name", "A", "Cli_credit_limit", "5k"}
            << "Cli_credit_limit"
            << "Credit limit must be a whole number from 0 to 999999999."
            << "cli";
        // 3000000000 is more than a signed 32-bit number can hold, so it must be refused as out of
        // range and not wrap round to some other value.
        QTest::newRow("client: a number past the field's range")
            << "ar01" << QStringList{"Cli_code", "C1", "Cli_name", "A", "Cli_terms", "3000000000"}
            << "Cli_terms"
            << "Terms must be a whole number from 0 to 999999999."
            << "cli";
        // Sup_name is not typed at all, so the refusal has to come from Save and put the focus on
        // a field that was never visited.
        QTest::newRow("supplier: a required name left empty")
            << "ap01" << QStringList{"Sup_code", "S1"} << "Sup_name"
            << "Name is required."
            << "sup";
        QTest::newRow("task: a rate that is not a number")
            << "tb02"
            << QStringList{"Tbtask_task", "7", "Tbtask_desc", "Audit", "Tbtask_rate", "ten"}
            << "Tbtask_rate"
            << "Rate: ten is not a number."
            << "tbtask";
        QTest::newRow("task: a number past a whole number")
            << "tb02" << QStringList{"Tbtask_task", "7.5", "Tbtask_desc", "Audit"} << "Tbtask_task"
            << "Task # must be a whole number from 0 to 999999999."
            << "tbtask";
        // Written in the right form, but February has no 30th day. A date in this year-first form
        // is otherwise accepted, as typedValuesAreStoredAsMeant shows.
        QTest::newRow("employee: a date that is none")
            << "tb13"
            << QStringList{"Emp_Code", "E9", "Emp_Name", "Eve", "Emp_Birth_Date", "2001-02-30"}
            << "Emp_Birth_Date"
            << "Birth date must be a date such as 31/12/1980."
            << "emp";
        QTest::newRow("employee: a short number out of range")
            << "pa101"
            << QStringList{"Emp_Code", "E9", "Emp_Name", "Eve", "Emp_#_children", "40000"}
            << "Emp_#_children"
            << "Children must be a whole number from 0 to 999."
            << "emp";
        QTest::newRow("account: letters in its number")
            << "gl01" << QStringList{"Glm_account", "10x0", "Glm_Description", "Cash"}
            << "Glm_account"
            << "Account # must be a whole number from 0 to 999999999."
            << "glm";
        QTest::newRow("client: negative days due")
            << "ar01" << QStringList{"Cli_code", "C1", "Cli_name", "A", "Cli_du_days", "-5"}
            << "Cli_du_days"
            << "Days due must be a whole number from 0 to 365."
            << "cli";
        QTest::newRow("supplier: days due past a year")
            << "ap01" << QStringList{"Sup_code", "S1", "Sup_name", "A", "Sup_du_days", "400"}
            << "Sup_du_days"
            << "Days due must be a whole number from 0 to 365."
            << "sup";
        QTest::newRow("client: a negative credit limit")
            << "ar01" << QStringList{"Cli_code", "C1", "Cli_name", "A", "Cli_credit_limit", "-100"}
            << "Cli_credit_limit"
            << "Credit limit must be a whole number from 0 to 999999999."
            << "cli";
        // Texts that a lenient number parser could let through: the words for infinity and
        // not-a-number, an exponent too large for a double, digits followed by a letter, and a
        // thousands separator. The message repeats the text as typed.
        for (const char *number : {"inf", "nan", "-inf", "1e400", "8x", "1,000.5"})
            QTest::addRow("task: a rate of %s", number)
                << "tb02"
                << QStringList{"Tbtask_task", "7", "Tbtask_desc", "Audit", "Tbtask_rate", number}
                << "Tbtask_rate" << QString("Rate: %1 is not a number.").arg(number) << "tbtask";
        // One more than the largest rate allowed: it is a proper number, so the message names the
        // range and does not call it "not a number".
        QTest::newRow("task: a rate past the field's range")
            << "tb02"
            << QStringList{"Tbtask_task", "7", "Tbtask_desc", "Audit", "Tbtask_rate", "1000000000"}
            << "Tbtask_rate"
            << "Rate must be from 0.00 to 999999999.00."
            << "tbtask";
        QTest::newRow("client: a name with a control character")
            << "ar01" << QStringList{"Cli_code", "C1", "Cli_name", "A\aB"} << "Cli_name"
            << "Name cannot hold tabs, line breaks or other control characters."
            << "cli";
        // The test stores Z001 beforehand. The typed z001 must count as the same code, and the
        // message shows it in the letters it is stored in.
        QTest::newRow("client: a code taken in other letters")
            << "ar01" << QStringList{"Cli_code", "z001", "Cli_name", "Other"} << "Cli_code"
            << "Client # Z001 already exists."
            << "cli";
    }
    void aRefusedValueKeepsTheWindowOnTheField()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, typed);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QString, table);
        bool stillEditing = false;
        bool onTheField = false;
        // Present for every row of data, though only the last one collides with it.
        addClient("Z001", "Upper");
        run(qPrintable(option), [&](QDialog &d) {
            click(d, "New");
            for (int i = 0; i + 1 < typed.size(); i += 2) {
                // A control character comes in as a paste, never as a key.
                const QString &text = typed[i + 1];
                // True for a character below the space, such as the \a in "A\aB", whose value is
                // 7. That text goes in through the clipboard with Ctrl+V, and "continue" keeps it
                // from being typed a second time.
                if (std::any_of(text.begin(), text.end(), [](QChar c) { return c < u' '; })) {
                    auto *edit = d.findChild<QLineEdit *>(typed[i]);
                    edit->setFocus();
                    QApplication::clipboard()->setText(text);
                    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                    continue;
                }
                type(d, qPrintable(typed[i]), typed[i + 1]);
            }
            click(d, "Save");
            // Either sign will do: New is disabled while a row is being edited, or the status
            // still says that the row is new. Both are read before the window closes.
            stillEditing = !d.findChild<QPushButton *>("New")->isEnabled() ||
                           d.findChild<QLabel *>("Status")->text() == "New row";
            // The dialog's own focusWidget is asked because it names the child that has or would
            // get the focus, even when the window is not the active one.
            onTheField = d.focusWidget() == d.findChild<QWidget *>(field);
        });
        QCOMPARE(m_ui->messages, QStringList{message});
        QVERIFY(stillEditing);
        QVERIFY(onTheField);
        const platform::TableSchema schema = schemaOf(table);
        // The key is the first field of each schema used here, so this shows that no row was saved
        // under the typed key.
        QCOMPARE(rowsWhere(*m_install, schema, schema.fields[0].name, typed[1]), 0);
        // A count of "z001" would also be 0 if the window had written over Z001, so this row is
        // checked by the typed name as well.
        if (typed[1] == u"z001")
            QCOMPARE(rowsWhere(*m_install, schema, "Cli_name", "Other"), 0);
    }

    // The messages are compared whole, so they fix the counts, the singular or plural of each noun
    // and the order in which the kinds of reference are listed.
    void aReferencedRowIsNotDeleted_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("client with a file")
            << "ar01"
            << "cli"
            << "C1"
            << "Client C1 cannot be deleted: 1 file, 2 time sheet entries refer to it.";
        QTest::newRow("employee with entries")
            << "tb13"
            << "emp"
            << "E1"
            << "Employee E1 cannot be deleted: 2 time sheet entries "
               "refer to it.";
        QTest::newRow("task with an entry") << "tb02"
                                            << "tbtask"
                                            << "5"
                                            << "Task 5 cannot be deleted: 1 time sheet entry refer "
                                               "to it.";
        QTest::newRow("file with an entry")
            << "tb01"
            << "tbdos"
            << "3"
            << "File 3 of client C1 cannot be deleted: 1 time sheet "
               "entry refer to it.";
        QTest::newRow("account the company closes its year into")
            << "gl01"
            << "glm"
            << "3500"
            << "Account 3500 cannot be deleted: the company's retained earnings account refer "
               "to it.";
    }
    // All five cases share one set of rows, built so that the counts differ. Both entries are for
    // E1 and C1, but one is on file 3 with task 5 and the other on file 4 with task 6. That gives
    // 2 for the client and the employee, and 1 each for task 5 and file 3.
    void aReferencedRowIsNotDeleted()
    {
        QFETCH(QString, option);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, message);
        addClient("C1", "First");
        addRow(*m_install, schemas::emp(), {{"Emp_Code", "E1"}, {"Emp_Name", "Eve"}});
        addRow(*m_install, schemas::tbtask(), {{"Tbtask_task", 5}, {"Tbtask_desc", "Audit"}});
        addRow(*m_install, schemas::tbtask(), {{"Tbtask_task", 6}, {"Tbtask_desc", "Free"}});
        addRow(*m_install, schemas::tbdos(),
               {{"Tbdos_client", "C1"}, {"Tbdos_doss", 3}, {"Tbdos_description", "Taxes"}});
        addRow(*m_install, schemas::tbtmpd(),
               {{"Tbtmpd_employee", "E1"},
                {"Tbtmpd_client", "C1"},
                {"Tbtmpd_file", 3},
                {"Tbtmpd_task", 5},
                {"Tbtmpd_hours", 1.0}});
        addRow(*m_install, schemas::tbtmpd(),
               {{"Tbtmpd_employee", "E1"},
                {"Tbtmpd_client", "C1"},
                {"Tbtmpd_file", 4},
                {"Tbtmpd_task", 6},
                {"Tbtmpd_hours", 1.0}});
        addRow(*m_install, schemas::glm(),
               {{"Glm_account", 3500}, {"Glm_Description", "Retained"}, {"Glm_summarize", "N"}});
        {
            // The companies' table lies in the data folder itself and not in a company's own
            // folder. The block ends the table's life before the option runs.
            platform::Table comp;
            comp.setDatabaseName(m_install->dataFolder());
            schemas::declare(comp, schemas::comp());
            comp.open();
            QVERIFY(comp.locate("Comp_Code", 1));
            comp.edit();
            comp.fieldByName("Comp_Ret_Earn_accnt").setValue(3500);
            comp.post();
        }
        // No answer is queued for a Confirm window, because the refusal has to come in place of
        // the question and not after it.
        run(qPrintable(option), [&](QDialog &d) {
            selectRow(d, key);
            click(d, "Delete");
        });
        QCOMPARE(m_ui->messages, QStringList{message});
        const platform::TableSchema schema = schemaOf(table);
        // The number of a file counts within its client and is not taken from the schema's first
        // field, so it is named here; for the other tables the first field is the key.
        const QString keyField = table == u"tbdos" ? "Tbdos_doss" : schema.fields[0].name;
        QCOMPARE(rowsWhere(*m_install, schema, keyField, key), 1);
    }

    void theRefusalInFrench()
    {
        LinkSection.LanguageId = 21062;
        addClient("C1", "First");
        // One file and no time sheet entries: the message then names the files alone and leaves
        // out the kind whose count is zero.
        addRow(*m_install, schemas::tbdos(), {{"Tbdos_client", "C1"}, {"Tbdos_doss", 1}});
        run("ar01", [](QDialog &d) {
            selectRow(d, "C1");
            click(d, "Delete");
        });
        QCOMPARE(m_ui->messages,
                 QStringList{"Impossible de supprimer le client C1 : 1 dossier y font référence."});
    }

    // Both clients are in the same table but only C1 has an entry, so references must be looked
    // for by the row's own code.
    void aRowNothingRefersToIsDeleted()
    {
        addClient("C1", "First");
        addClient("C2", "Second");
        addRow(*m_install, schemas::tbtmpd(),
               {{"Tbtmpd_employee", "E1"}, {"Tbtmpd_client", "C1"}, {"Tbtmpd_hours", 1.0}});
        run("ar01", [this](QDialog &d) {
            selectRow(d, "C2");
            // Queued just before the click that asks. The empty function means the question is
            // accepted without looking at it.
            m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
            click(d, "Delete");
        });
        QVERIFY(m_ui->messages.isEmpty());
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C2"), 0);
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C1"), 1);
    }

    // References hold the client's code, so changing it would leave the file of C1 pointing at a
    // client that no longer exists.
    void theCodeOfAReferencedClientStays()
    {
        addClient("C1", "First");
        addRow(*m_install, schemas::tbdos(), {{"Tbdos_client", "C1"}, {"Tbdos_doss", 1}});
        run("ar01", [](QDialog &d) {
            selectRow(d, "C1");
            type(d, "Cli_code", "C9");
            click(d, "Save");
            // Gives the refused edit up, so that closing the window has no changes to ask about.
            click(d, "Cancel");
        });
        QCOMPARE(m_ui->messages,
                 QStringList{"The code of client C1 cannot be changed: 1 file refer to it."});
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C1"), 1);
    }

    void balancesAreShownNotTyped()
    {
        addRow(*m_install, schemas::cli(),
               {{"Cli_code", "C1"}, {"Cli_name", "First"}, {"Cli_current_bal", 1250.5}});
        // The balance is shown with two decimals but cannot be typed over. Saving another field of
        // the row must leave the stored 1250.5 as it was, which is read back from the table below.
        run("ar01", [](QDialog &d) {
            selectRow(d, "C1");
            auto *balance = d.findChild<QLineEdit *>("Cli_current_bal");
            QCOMPARE(balance->text().trimmed(), QStringLiteral("1250.50"));
            QVERIFY(balance->isReadOnly());
            type(d, "Cli_name", "Renamed");
            click(d, "Save");
        });
        QVERIFY(m_ui->messages.isEmpty());
        platform::Table t;
        t.setDatabaseName(companyFolder(*m_install));
        schemas::declare(t, schemas::cli());
        t.open();
        QVERIFY(t.locate("Cli_code", "C1"));
        QCOMPARE(t.fieldByName("Cli_name").asString(), QStringLiteral("Renamed"));
        QCOMPARE(t.fieldByName("Cli_current_bal").asFloat(), 1250.5);
    }

    void accountsInBothLanguagesWithTheirTypeDescribed()
    {
        // Set before the option runs, so that the window opens in French.
        LinkSection.LanguageId = 21062;
        QString shown;
        run("gl01", [&shown](QDialog &d) {
            click(d, "New");
            type(d, "Glm_account", "1000");
            type(d, "Glm_Description", "Cash");
            type(d, "French description", "Encaisse");
            // Stored as an English word, but the label beside it describes it in the window's
            // language: "asset" gives "Actif".
            type(d, "Glm_type", "asset");
            shown = copy(d.findChild<QLabel *>("TypeDescription")->text());
            click(d, "Save");
            // A second account under the same number is refused.
            click(d, "New");
            type(d, "Glm_account", "1000");
            type(d, "Glm_Description", "Other");
            click(d, "Save");
            click(d, "Cancel");
            // The duplicate has been cancelled, so selecting 1000 brings back the first account.
            selectRow(d, "1000");
        });
        QCOMPARE(shown, QStringLiteral("Actif"));
        QCOMPARE(m_ui->messages, QStringList{"# Compte 1000 existe déjà."});
        QCOMPARE(rowsWhere(*m_install, schemas::glm(), "Glm_account", 1000), 1);
        QString french;
        // The same account is opened again in another language, with the messages cleared so the
        // French refusal does not carry over. The French description must still have a field and
        // its stored text.
        LinkSection.LanguageId = 0;
        m_ui->messages.clear();
        run("gl01", [&french](QDialog &d) {
            selectRow(d, "1000");
            french = copy(d.findChild<QLineEdit *>("French description")->text().trimmed());
        });
        QCOMPARE(french, QStringLiteral("Encaisse"));
    }

    // A file is identified by its client and its number together, so C2 may have a file 1 while C1
    // has one too.
    void filesOfTheChosenClient()
    {
        addClient("C1", "First");
        addClient("C2", "Second");
        addRow(*m_install, schemas::tbdos(),
               {{"Tbdos_client", "C1"}, {"Tbdos_doss", 1}, {"Tbdos_description", "One"}});
        // Starts at -1, so the 0 checked later can only come from the grid having been read.
        int rowsOfC2 = -1;
        run("tb01", [&rowsOfC2](QDialog &d) {
            auto *box = d.findChild<QComboBox *>("Client");
            // The client is picked by the code kept as the item's data, so the text shown in the
            // list does not matter.
            box->setCurrentIndex(box->findData("C2"));
            rowsOfC2 = d.findChild<QTableWidget *>("Grid")->rowCount();
            // The same number as C1's file: a file's number is its key within its client.
            click(d, "New");
            type(d, "Tbdos_doss", "1");
            type(d, "Tbdos_description", "Two");
            click(d, "Save");
        });
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(rowsOfC2, 0);
        // Three counts, because one would not be enough: the new file exists, it belongs to C2,
        // and C1's file with the same number has not been replaced.
        QCOMPARE(rowsWhere(*m_install, schemas::tbdos(), "Tbdos_description", "Two"), 1);
        QCOMPARE(rowsWhere(*m_install, schemas::tbdos(), "Tbdos_client", "C2"), 1);
        QCOMPARE(rowsWhere(*m_install, schemas::tbdos(), "Tbdos_description", "One"), 1);
    }

    // Both options that edit employees must give every field of the schema an editor, so a field
    // added to the schema fails here until a tab shows it.
    void everyEmployeeFieldOnATab_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("time and billing") << "tb13";
        QTest::newRow("payroll") << "pa101";
    }
    void everyEmployeeFieldOnATab()
    {
        QFETCH(QString, option);
        QStringList missing, typeable;
        int tabs = 0;
        run(qPrintable(option), [&](QDialog &d) {
            auto *tabWidget = d.findChild<QTabWidget *>("Tabs");
            QVERIFY(tabWidget);
            tabs = tabWidget->count();
            // Sorts out two kinds of fault by name. A field with no editor, or one outside the
            // tabs, goes into "missing"; one with "ytd" in its name whose line edit accepts typing
            // goes into "typeable". Comparing the lists with empty ones prints the first offending
            // field.
            for (const platform::FieldDef &f : schemas::emp().fields) {
                QWidget *editor = d.findChild<QWidget *>(f.name);
                if (!editor || !tabWidget->isAncestorOf(editor))
                    missing << f.name;
                else if (auto *edit = qobject_cast<QLineEdit *>(editor);
                         f.name.contains("ytd", Qt::CaseInsensitive) && edit && !edit->isReadOnly())
                    typeable << f.name;
            }
        });
        QCOMPARE(tabs, 6);
        QCOMPARE(missing, QStringList());
        QCOMPARE(typeable, QStringList());
    }

    // The grid of a large table holds what was fetched; every row is still reached by
    // scrolling, by type-to-search and by a save, and a key is checked against the table.
    void aLargeTableIsFetchedAsItIsShown()
    {
        // Enough rows that the window does not fetch them all on opening. The check on firstWindow
        // makes sure of that, since otherwise the rest would prove nothing about fetching.
        const int rows = 450;
        {
            platform::Table t;
            t.setDatabaseName(companyFolder(*m_install));
            schemas::declare(t, schemas::cli());
            t.open();
            for (int i = 1; i <= rows; ++i) {
                t.append();
                t.fieldByName("Cli_code").setValue(QString::asprintf("C%04d", i));
                t.fieldByName("Cli_name").setValue(QString::asprintf("Client %04d", i));
                t.post();
            }
        }
        QStringList keys;
        int firstWindow = 0;
        QString found, foundByName, afterSave, duplicate;
        run("ar01", [&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid");
            firstWindow = grid->rowCount();
            // Moving to the last row makes the grid fetch more. The loop ends when a move adds no
            // rows; starting "before" at -1 guarantees a first pass.
            for (int before = -1; before != grid->rowCount();) {
                before = grid->rowCount();
                grid->setCurrentCell(before - 1, 0); // arrow keys down to the last row
            }
            for (int r = 0; r < grid->rowCount(); ++r)
                keys << grid->item(r, 0)->text();
        });
        QVERIFY(firstWindow > 0 && firstWindow < rows);
        QStringList expected;
        // The whole list is compared in order, so a row fetched twice, left out or put in the
        // wrong place between two fetches shows up.
        for (int i = 1; i <= rows; ++i)
            expected << QString::asprintf("C%04d", i);
        QCOMPARE(keys, expected);

        run("ar01", [&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid");
            auto *code = d.findChild<QLineEdit *>("Cli_code");
            // Searches jump through the table in both directions, first by code and then by name
            // in other letter case. The text that matches nothing is there to show that the search
            // after it still works.
            typeInGrid(d, "C0401");
            found = code->text().trimmed();
            typeInGrid(d, "client 0333");
            foundByName = code->text().trimmed();
            typeInGrid(d, "Nobody");

            // A key taken by a row the window has not fetched.
            typeInGrid(d, "C0001");
            click(d, "New");
            type(d, "Cli_code", "C0420");
            type(d, "Cli_name", "Twice");
            click(d, "Save");
            // The refusal is kept and the list cleared, so the check on messages at the end speaks
            // only for the second save.
            duplicate = m_ui->messages.join('\n');
            m_ui->messages.clear();
            click(d, "Cancel");

            typeInGrid(d, "C0001");
            click(d, "New");
            type(d, "Cli_code", "C9000");
            type(d, "Cli_name", "Last");
            click(d, "Save");
            // C9000 sorts after every other client. The saved row must be in the grid and be the
            // current one, even though the search before it had gone back to the start.
            afterSave = grid->item(grid->currentRow(), 0)->text();
        });
        QCOMPARE(found, "C0401");
        QCOMPARE(foundByName, "C0333");
        QVERIFY2(duplicate.contains("C0420"), qPrintable(duplicate));
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_name", "Twice"), 0);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(afterSave, "C9000");
    }

    // A changed key is checked against the table too, and the row stays held while edited.
    void aChangedKeyIsCheckedAgainstTheTable()
    {
        // All the clients have the same name, so a search can tell them apart only by code.
        for (int i = 1; i <= 250; ++i)
            addClient(QString::asprintf("C%04d", i), QStringLiteral("Name"));
        QString refused, saved;
        run("ar01", [&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid");
            typeInGrid(d, "C0002");
            // C0240 lies near the end of the table, so looking through the first rows of the grid
            // would not be enough to find the clash.
            type(d, "Cli_code", "C0240");
            click(d, "Save");
            refused = m_ui->messages.join('\n');
            m_ui->messages.clear();
            // The refusal must leave the edit open, so that another code can be typed straight
            // away without selecting the row again.
            QCOMPARE(d.findChild<QLabel *>("Status")->text(), "Editing");
            type(d, "Cli_code", "C0900");
            click(d, "Save");
            saved = grid->item(grid->currentRow(), 0)->text();
        });
        QVERIFY2(refused.contains("C0240"), qPrintable(refused));
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(saved, "C0900");
        // The row was renamed and not copied: its old code is gone, and the client it clashed with
        // is still there once.
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C0002"), 0);
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C0240"), 1);
    }

    // Another workstation saved the row this one shows: the first key of an edit brings the
    // row as stored, so the other user's change is not written over.
    void anEditStartsFromTheRowAsStored_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");         // key field, key
        QTest::addColumn<QStringList>("changed"); // field, value saved elsewhere
        QTest::addColumn<QStringList>("typed");   // field, value typed here
        QTest::newRow("clients") << "ar01"
                                 << "cli"
                                 << "Cli_code=C002" << QStringList{"Cli_name", "Changed elsewhere"}
                                 << QStringList{"Cli_city", "Quebec"};
        QTest::newRow("suppliers")
            << "ap01"
            << "sup"
            << "Sup_code=S002" << QStringList{"Sup_name", "Changed elsewhere"}
            << QStringList{"Sup_city", "Quebec"};
        QTest::newRow("employees")
            << "tb13"
            << "emp"
            << "Emp_Code=E002" << QStringList{"Emp_Name", "Changed elsewhere"}
            << QStringList{"Emp_City", "Quebec"};
        QTest::newRow("tasks") << "tb02"
                               << "tbtask"
                               << "Tbtask_task=5" << QStringList{"Tbtask_desc", "Changed elsewhere"}
                               << QStringList{"Tbtask_rate", "85"};
    }
    void anEditStartsFromTheRowAsStored()
    {
        QFETCH(QString, option);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, typed);
        // "Cli_code=C002" is cut at the equals sign into the field Cli_code and the key C002.
        const QString keyField = key.section('=', 0, 0), keyValue = key.section('=', 1);
        const platform::TableSchema schema = schemaOf(table);
        // The field to be typed in starts as "70" because that fits both kinds used here, a city
        // as text and a rate as a number.
        addRow(*m_install, schema,
               {{keyField, keyValue}, {changed[0], "As first shown"}, {typed[0], "70"}});
        QStringList messagesAtFirstKey;
        QString shownAfter, typedBefore, typedAfter;
        QStringList gridAfter;
        run(qPrintable(option), [&](QDialog &d) {
            selectRow(d, keyValue);
            typedBefore = copy(d.findChild<QLineEdit *>(typed[0])->text().trimmed());
            // Comes after selectRow, so the window is showing the old row when the stored one
            // changes.
            changeElsewhere(*m_install, schema, keyField, keyValue, changed[0], changed[1]);
            // A single key, sent straight to the editor. It starts the edit, finds the row
            // changed, and is itself dropped, so the field must read as it did before.
            QTest::keyClick(d.findChild<QLineEdit *>(typed[0]), '9');
            messagesAtFirstKey = m_ui->messages;
            shownAfter = copy(d.findChild<QLineEdit *>(changed[0])->text().trimmed());
            auto *grid = d.findChild<QTableWidget *>("Grid");
            // All columns are collected because the changed field is not in the same column in
            // every option.
            for (int c = 0; c < grid->columnCount(); ++c)
                gridAfter << copy(grid->item(grid->currentRow(), c)->text());
            typedAfter = copy(d.findChild<QLineEdit *>(typed[0])->text().trimmed());
            // Now that the row is shown as stored, the edit is made again and saved. The saved row
            // must hold both users' work: the name changed elsewhere and the value typed here.
            type(d, qPrintable(typed[0]), typed[1]);
            click(d, "Save");
        });
        QCOMPARE(messagesAtFirstKey,
                 QStringList{"Another user has changed this row. It is shown as stored now."});
        QCOMPARE(shownAfter, changed[1]);
        QVERIFY2(gridAfter.contains(changed[1]), qPrintable(gridAfter.join('|')));
        QCOMPARE(typedAfter, typedBefore); // the key did not apply to the old row
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(storedText(*m_install, schema, keyField, keyValue, changed[0]), changed[1]);
        QCOMPARE(storedText(*m_install, schema, keyField, keyValue, typed[0]), typed[1]);
    }

    // Escape, Close or the window's close in the middle of an edit ask before anything goes.
    void closingInTheMiddleOfAnEditAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("language");
        // Three ways to close with three answers each, and one more row in French. No is answered
        // with 2, because QDialog itself only defines Rejected as 0 and Accepted as 1. Yes and No
        // both close the window; they differ in which name is stored.
        for (const char *how : {"Escape", "Close", "window"}) {
            QTest::addRow("%s, Yes", how)
                << how << int(QDialog::Accepted) << true << "Renamed" << 10;
            QTest::addRow("%s, No", how) << how << 2 << true << "First" << 10;
            QTest::addRow("%s, Cancel", how)
                << how << int(QDialog::Rejected) << false << "First" << 10;
        }
        QTest::addRow("Escape, in French")
            << "Escape" << int(QDialog::Accepted) << true << "Renamed" << 21062;
    }
    void closingInTheMiddleOfAnEditAsks()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, stored);
        QFETCH(int, language);
        LinkSection.LanguageId = language;
        addClient("C1", "First");
        QString question, typedAfter;
        int finished = -1;
        run("ar01", [&](QDialog &d) {
            // The keys below go to whichever widget has the focus, so the window has to be active
            // first.
            showActive(d);
            selectRow(d, "C1");
            type(d, "Cli_name", "Renamed");
            // Without this, Escape would go to the field and only give back its old text, as
            // escapeInAFieldGivesUpOnlyThatField shows, and no question would be asked.
            QTest::keyClick(focused(), Qt::Key_Tab); // the field is left: its edit stands
            QSignalSpy closed(&d, &QDialog::finished);
            m_ui->queueDialog({"YesNoCancel", answer, [&question](QDialog &q) {
                                   question = copy(q.findChild<QLabel *>("Question")->text());
                               }});
            if (how == u"Escape")
                QTest::keyClick(focused(), Qt::Key_Escape);
            else if (how == u"Close")
                click(d, "Close");
            else
                d.close();
            // Counted inside the lambda, so a close that comes after the script has finished with
            // the window is not included.
            finished = int(closed.count());
            typedAfter = copy(d.findChild<QLineEdit *>("Cli_name")->text().trimmed());
        });
        QCOMPARE(question, language == 21062 ? QStringLiteral("Enregistrer les modifications ?")
                                             : QStringLiteral("Save the changes?"));
        QCOMPARE(finished, closes ? 1 : 0);
        if (!closes)
            QCOMPARE(typedAfter, QStringLiteral("Renamed")); // still there to go on with
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(storedText(*m_install, schemas::cli(), "Cli_code", "C1", "Cli_name"), stored);
    }

    // An empty new row may be closed without a question, but one with something typed may not. The
    // window object lives until the lambda ends, so it can be closed, used again and closed once
    // more, and the second count is therefore 2.
    void aNewRowAsksOnceSomethingIsTyped()
    {
        int closedUntouched = -1, closedTyped = -1, questions = -1;
        run("ar01", [&](QDialog &d) {
            QSignalSpy closed(&d, &QDialog::finished);
            click(d, "New");
            click(d, "Close"); // nothing typed: nothing to ask about
            closedUntouched = int(closed.count());
            click(d, "New");
            type(d, "Cli_code", "C5");
            type(d, "Cli_name", "Fifth");
            // Queued only now: the first Close had no answer waiting, and the single question
            // counted at the end belongs to the second.
            m_ui->queueDialog({"YesNoCancel", QDialog::Accepted, {}});
            click(d, "Close");
            closedTyped = int(closed.count());
            questions = int(m_ui->dialogsShown.count("YesNoCancel"));
        });
        QCOMPARE(closedUntouched, 1);
        QCOMPARE(closedTyped, 2);
        QCOMPARE(questions, 1);
        QCOMPARE(storedText(*m_install, schemas::cli(), "Cli_code", "C5", "Cli_name"), "Fifth");
    }

    // Escape in a field gives back that field's text from before; the rest of the edit stays.
    void escapeInAFieldGivesUpOnlyThatField()
    {
        addRow(*m_install, schemas::cli(),
               {{"Cli_code", "C1"}, {"Cli_name", "First"}, {"Cli_city", "Laval"}});
        QString city, name, status;
        int questions = -1;
        run("ar01", [&](QDialog &d) {
            // Escape is sent to the focus widget, so the window must be active for there to be
            // one.
            showActive(d);
            selectRow(d, "C1");
            type(d, "Cli_name", "Renamed");
            // Only the fields of the current tab are visible, and the city is on the second.
            d.findChild<QTabWidget *>("Tabs")->setCurrentIndex(1); // the address
            type(d, "Cli_city", "Quebec");
            QTest::keyClick(focused(), Qt::Key_Escape);
            city = copy(d.findChild<QLineEdit *>("Cli_city")->text().trimmed());
            name = copy(d.findChild<QLineEdit *>("Cli_name")->text().trimmed());
            status = copy(d.findChild<QLabel *>("Status")->text());
            questions = int(m_ui->dialogsShown.count("YesNoCancel"));
            // Saving shows that only the city went back: the stored row gets the new name and
            // keeps Laval.
            click(d, "Save");
        });
        QCOMPARE(city, QStringLiteral("Laval"));
        QCOMPARE(name, QStringLiteral("Renamed"));
        QCOMPARE(status, QStringLiteral("Editing"));
        QCOMPARE(questions, 0);
        QCOMPARE(storedText(*m_install, schemas::cli(), "Cli_code", "C1", "Cli_name"), "Renamed");
        QCOMPARE(storedText(*m_install, schemas::cli(), "Cli_code", "C1", "Cli_city"), "Laval");
    }

    void aSaveSaysSo_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("said");
        QTest::newRow("English") << 10 << "Saved";
        QTest::newRow("French") << 21062 << "Enregistré";
    }
    void aSaveSaysSo()
    {
        QFETCH(int, language);
        QFETCH(QString, said);
        LinkSection.LanguageId = language;
        addClient("C1", "First");
        QString afterSave, afterEdit;
        run("ar01", [&](QDialog &d) {
            selectRow(d, "C1");
            type(d, "Cli_name", "Renamed");
            click(d, "Save");
            afterSave = copy(d.findChild<QLabel *>("Status")->text());
            // The next edit has to take the word away, or the status would go on saying that a row
            // with unsaved changes was saved.
            type(d, "Cli_name", "Again");
            afterEdit = copy(d.findChild<QLabel *>("Status")->text());
            click(d, "Cancel");
        });
        QCOMPARE(afterSave, said);
        QVERIFY(afterEdit != said);
    }

    // A save leaves the grid's columns as wide as they were, a long new name included.
    void columnsKeepTheirWidthsAfterASave()
    {
        LinkSection.LanguageId = 21062;
        addClient("C1", "First");
        addClient("C2", "Second");
        QList<int> before, after;
        run("ar01", [&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid");
            for (int c = 0; c < grid->columnCount(); ++c)
                before << grid->columnWidth(c);
            // The widths are taken before this and again after the save, with a name far longer
            // than the two in the grid. A grid that fitted its columns to their contents on each
            // save would widen the name's column.
            selectRow(d, "C1");
            type(d, "Cli_name", "Restaurant et traiteur de la grande rue du Vieux-Port");
            click(d, "Save");
            for (int c = 0; c < grid->columnCount(); ++c)
                after << grid->columnWidth(c);
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(after, before);
    }

    // Fields shown only look like text on the window and Tab passes them by; Tab leaves the
    // grid and stops on nothing unseen.
    void tabStopsOnlyWhereAUserTypes()
    {
        addRow(*m_install, schemas::cli(),
               {{"Cli_code", "C1"}, {"Cli_name", "First"}, {"Cli_current_bal", 12.5}});
        const QStringList shownOnly{"Cli_current_bal", "Cli_last_sale", "Cli_sales_mth",
                                    "Cli_sales_ytd", "Cli_date_created"};
        QStringList stops;
        QString afterGrid;
        bool looksLikeText = false;
        run("ar01", [&](QDialog &d) {
            showActive(d);
            auto *grid = d.findChild<QTableWidget *>("Grid");
            grid->setFocus();
            // A QTableWidget by default uses Tab to move from cell to cell, so leaving the grid
            // with one Tab is something the window has to arrange.
            QTest::keyClick(grid, Qt::Key_Tab);
            afterGrid = focused() ? copy(focused()->objectName()) : QString();
            auto *tabs = d.findChild<QTabWidget *>("Tabs");
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                // Each page needs at least one line edit to start from. Forty Tabs are meant to go
                // round the window's stops, so a field that should be passed by would turn up in
                // the list.
                QWidget *first = tabs->currentWidget()->findChild<QLineEdit *>();
                first->setFocus();
                for (int i = 0; i < 40; ++i) {
                    QTest::keyClick(focused(), Qt::Key_Tab);
                    stops << (focused() ? copy(focused()->objectName()) : QString("<none>"));
                }
            }
            auto *balance = d.findChild<QLineEdit *>("Cli_current_bal");
            // The page with the balance is brought to the front before its field is drawn into an
            // image.
            tabs->setCurrentWidget(tabs->widget(3));
            const QImage shot = balance->grab().toImage();
            // Looks at the field's background 3 pixels in from its right edge and halfway down; in
            // a field of 100 by 20 that is the point 97, 10. It has to be the window's colour and
            // not that of a field to type in.
            looksLikeText = shot.pixelColor(shot.width() - 3, shot.height() / 2) ==
                            d.palette().color(QPalette::Window);
        });
        QVERIFY2(!afterGrid.isEmpty() && afterGrid != u"Grid", qPrintable(afterGrid));
        for (const QString &name : shownOnly)
            QVERIFY2(!stops.contains(name), qPrintable(name));
        QVERIFY2(!stops.contains(QString()), qPrintable(stops.join(' ')));
        QVERIFY(looksLikeText);
    }

    // Enter on a row goes to its form; each label's mnemonic goes to its field, in either
    // language.
    void theFormIsReachedByKeys_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 10;
        QTest::newRow("French") << 21062;
    }
    void theFormIsReachedByKeys()
    {
        QFETCH(int, language);
        LinkSection.LanguageId = language;
        addClient("C1", "First");
        addClient("C2", "Second");
        QString afterEnter, afterEnterCode;
        QStringList missed;
        int mnemonics = 0;
        run("ar01", [&](QDialog &d) {
            showActive(d);
            auto *grid = d.findChild<QTableWidget *>("Grid");
            grid->setFocus();
            // Down moves from the first client to C2, so the code in the form also shows that
            // Enter opens the row the user had moved to.
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
            afterEnter = copy(focused()->objectName());
            afterEnterCode = copy(d.findChild<QLineEdit *>("Cli_code")->text().trimmed());
            auto *tabs = d.findChild<QTabWidget *>("Tabs");
            for (int page = 0; page < tabs->count(); ++page) {
                // Labels are tried one page at a time, because the mnemonic of a label that is not
                // visible does not work.
                tabs->setCurrentIndex(page);
                for (QLabel *label : tabs->currentWidget()->findChildren<QLabel *>()) {
                    QWidget *buddy = label->buddy();
                    // Labels with no field of their own, and those whose field takes no focus,
                    // have nothing for a mnemonic to reach.
                    if (!buddy || buddy->focusPolicy() == Qt::NoFocus)
                        continue;
                    const QString text = label->text();
                    const qsizetype at = text.indexOf('&');
                    // Notes a label that has no "&", or one with nothing after it. For "&Name" the
                    // position is 0 and the key sent below is Alt+N.
                    if (at < 0 || at + 1 >= text.size()) {
                        missed << copy(text);
                        continue;
                    }
                    // The focus goes back to the grid each time, so finding it on the field proves
                    // that this key moved it. Two labels on a page with the same letter make the
                    // shortcut ambiguous, and such a label can end up in "missed".
                    grid->setFocus();
                    QTest::keyClick(&d, text.at(at + 1).toLower().toLatin1(), Qt::AltModifier);
                    if (focused() != buddy)
                        missed << copy(text);
                    ++mnemonics;
                }
            }
        });
        QCOMPARE(afterEnter, QStringLiteral("Cli_code"));
        QCOMPARE(afterEnterCode, QStringLiteral("C2"));
        // Guards against an empty success: if the labels had no buddies, the loop would skip them
        // all and "missed" would be empty too.
        QVERIFY(mnemonics > 10);
        QCOMPARE(missed, QStringList());
    }

    // After the server went away: the error is shown once, at the key that met it, and the
    // window goes on once the server is back.
    void aLostConnectionIsShownOnceAndTheWindowGoesOn()
    {
        addClient("C1", "First");
        addClient("C2", "Second");
        // Created once the clients are stored. Both the window and the checks at the end use the
        // same company, so each setDown(true) has to be followed by setDown(false).
        LostConnection server(companyFolder(*m_install));
        QStringList afterEscape, afterSave;
        run("ar01", [&](QDialog &d) {
            QSignalSpy closed(&d, &QDialog::finished);
            selectRow(d, "C1");
            type(d, "Cli_name", "Renamed");
            server.setDown(true);
            m_ui->queueDialog({"YesNoCancel", 2, {}}); // No: give the edit up
            // Sent to the window itself and not to the field, so that it asks about the whole
            // edit. Giving the edit up needs the server, which is down: one message is expected,
            // and the window must stay open.
            QTest::keyClick(&d, Qt::Key_Escape);
            afterEscape = m_ui->messages;
            m_ui->messages.clear();
            QCOMPARE(closed.count(), 0);
            server.setDown(false);
            click(d, "Cancel"); // the server is back: the edit is given up now

            selectRow(d, "C2");
            type(d, "Cli_name", "Second renamed");
            server.setDown(true);
            // The first Save fails with one message, and the typed name has to survive it, because
            // the second Save is made without typing anything again.
            click(d, "Save");
            afterSave = m_ui->messages;
            m_ui->messages.clear();
            server.setDown(false);
            click(d, "Save");
        });
        QVERIFY2(afterEscape.size() == 1, qPrintable(afterEscape.join("|")));
        QVERIFY2(afterEscape[0].contains("server closed the connection"),
                 qPrintable(afterEscape[0]));
        QCOMPARE(afterSave.size(), 1);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(storedText(*m_install, schemas::cli(), "Cli_code", "C1", "Cli_name"), "First");
        QCOMPARE(storedText(*m_install, schemas::cli(), "Cli_code", "C2", "Cli_name"),
                 "Second renamed");
    }

    // Each key press adds to what is searched for, as long as the user does not pause.
    void typeToSearchTakesWhatIsTypedSoFar()
    {
        // The codes share their first letters, so a search that started over at each key would not
        // end at E0037.
        for (int i = 1; i <= 40; ++i)
            addRow(*m_install, schemas::emp(),
                   {{"Emp_Code", QString::asprintf("E%04d", i)},
                    {"Emp_Name", QString::asprintf("Employee %d", i)}});
        QString found, question, foundAfterPause;
        run("tb13", [&](QDialog &d) {
            showActive(d);
            auto *grid = d.findChild<QTableWidget *>("Grid");
            grid->setFocus();
            typeInGrid(d, "E0037");
            found = copy(d.findChild<QLineEdit *>("Emp_Code")->text().trimmed());
            // The question names the employee found by the search, by name and not by code. It is
            // answered with a refusal, so the row stays and the list is unchanged for the next
            // search.
            m_ui->queueDialog({"Confirm", QDialog::Rejected, [&question](QDialog &q) {
                                   question = copy(q.findChild<QLabel *>("Question")->text());
                               }});
            QTest::keyClick(grid, Qt::Key_Delete);
            // typeInGrid pauses first, so this must count as a new search and not as more of
            // "E0037".
            typeInGrid(d, "E0005");
            foundAfterPause = copy(d.findChild<QLineEdit *>("Emp_Code")->text().trimmed());
        });
        QCOMPARE(found, QStringLiteral("E0037"));
        QCOMPARE(question, QStringLiteral("Delete Employee 37?"));
        QCOMPARE(foundAfterPause, QStringLiteral("E0005"));
    }

    // Amounts are kept to the cent as typed; dates and decimals follow the program's settings.
    void typedValuesAreStoredAsMeant_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("typed"); // editor, text, ...: the key first
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // These two lists end with the name of the editor under test; each row of data adds the
        // text for it, which completes the last pair.
        const QStringList task{"Tbtask_task", "7", "Tbtask_desc", "Audit", "Tbtask_rate"};
        const QStringList employee{"Emp_Code", "E9", "Emp_Name", "Eve", "Emp_Birth_Date"};
        // 85.125 lies exactly halfway between two cents and can be held exactly in a double;
        // rounding half to even would give 85.12.
        QTest::newRow("money to the cent")
            << "tb02" << (task + QStringList{"85.125"}) << "Tbtask_rate"
            << "DD/MM/YYYY"
            << "."
            << "85.13"
            << "85.13";
        // A double cannot hold 1.005 exactly and keeps a value slightly below it, so plain
        // rounding of the double gives 1.00. The amount has to be rounded as it was typed.
        QTest::newRow("money, half a cent away from zero")
            << "tb02" << (task + QStringList{"1.005"}) << "Tbtask_rate"
            << "DD/MM/YYYY"
            << "."
            << "1.01"
            << "1.01";
        // The comma is only a matter of typing and showing. The stored value reads "2.5", while
        // the window shows "2,50" with two decimals.
        QTest::newRow("a decimal comma") << "tb02" << (task + QStringList{"2,5"}) << "Tbtask_rate"
                                         << "DD/MM/YYYY"
                                         << ","
                                         << "2.5"
                                         << "2,50";
        QTest::newRow("day first")
            << "tb13" << (employee + QStringList{"31/12/1980"}) << "Emp_Birth_Date"
            << "DD/MM/YYYY"
            << "."
            << "1980-12-31"
            << "31/12/1980";
        QTest::newRow("month first")
            << "tb13" << (employee + QStringList{"12/31/1980"}) << "Emp_Birth_Date"
            << "MM/DD/YYYY"
            << "."
            << "1980-12-31"
            << "12/31/1980";
        // The program's format is day first here, yet a date typed year first is understood and
        // then shown in the program's own form.
        QTest::newRow("year first, dashes")
            << "tb13" << (employee + QStringList{"1980-12-31"}) << "Emp_Birth_Date"
            << "DD/MM/YYYY"
            << "."
            << "1980-12-31"
            << "31/12/1980";
    }
    void typedValuesAreStoredAsMeant()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, typed);
        QFETCH(QString, field);
        QFETCH(QString, dateFormat);
        QFETCH(QString, decimal);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // A reference to the settings the whole program uses, changed before the window opens. The
        // separator is the first character of its column, which therefore must not be empty.
        platform::FormatSettings &format = platform::Localisation::instance().programFormat();
        format.shortDateFormat = dateFormat;
        format.decimalSeparator = decimal.at(0);
        QString shownAfterSave;
        run(qPrintable(option), [&](QDialog &d) {
            click(d, "New");
            for (int i = 0; i + 1 < typed.size(); i += 2)
                type(d, qPrintable(typed[i]), typed[i + 1]);
            click(d, "Save");
            shownAfterSave = copy(d.findChild<QLineEdit *>(field)->text().trimmed());
        });
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        const platform::TableSchema schema = schemaOf(option == u"tb02" ? "tbtask" : "emp");
        QCOMPARE(storedText(*m_install, schema, typed[0], typed[1], field), stored);
        QCOMPARE(shownAfterSave, shown);
    }

    // An engine message names the table by what it holds, its file on a line of its own.
    void aRowHeldElsewhereIsNamedByWhatTheTableHolds_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("English") << 10 << "Clients of company 1";
        QTest::newRow("French") << 21062 << "Clients de la compagnie 1";
    }
    void aRowHeldElsewhereIsNamedByWhatTheTableHolds()
    {
        QFETCH(int, language);
        QFETCH(QString, meaning);
        LinkSection.LanguageId = language;
        addClient("C1", "First");
        platform::Table other;
        other.setDatabaseName(companyFolder(*m_install));
        schemas::declare(other, schemas::cli());
        other.open();
        QVERIFY(other.locate("Cli_code", "C1"));
        // Holds the row for as long as this table stays in edit, so it has to last through the
        // whole run; cancel lets the row go afterwards.
        other.edit();
        run("ar01", [&](QDialog &d) {
            selectRow(d, "C1");
            type(d, "Cli_name", "Mine");
        });
        other.cancel();
        // One message for the whole attempt, although several letters were typed.
        QCOMPARE(m_ui->messages.size(), 1);
        // The refusal, the record and who holds it, then the table's meaning and its file.
        const QStringList lines = m_ui->messages[0].split('\n');
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[1].endsWith("C1"), qPrintable(lines[1]));
        QCOMPARE(lines[3], meaning);
        // The file's line must be the path alone, without a label before it. The test looks for a
        // colon followed by a space, so the colon of a drive letter does no harm.
        QVERIFY2(lines[4].endsWith("cli.DB", Qt::CaseInsensitive) && !lines[4].contains(": "),
                 qPrintable(lines[4]));
    }

    // New and Delete in the middle of an edit do not throw it away unasked either.
    void newOrDeleteInTheMiddleOfAnEditAsks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("status"); // after the button
        // Yes saves the edit and No drops it, and both then go on to the new row. Cancel leaves
        // the user in the edit as it was, with nothing stored.
        QTest::newRow("New, Yes") << "New" << int(QDialog::Accepted) << "Renamed"
                                  << "New row";
        QTest::newRow("New, No") << "New" << 2 << "First"
                                 << "New row";
        QTest::newRow("New, Cancel") << "New" << int(QDialog::Rejected) << "First"
                                     << "Editing";
        // The same question protects the edit from Delete. After Cancel the row must still be
        // there under its old name, with the edit open.
        QTest::newRow("Delete, Cancel") << "Delete" << int(QDialog::Rejected) << "First"
                                        << "Editing";
    }
    void newOrDeleteInTheMiddleOfAnEditAsks()
    {
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QString, status);
        addClient("C1", "First");
        QString statusAfter;
        run("ar01", [&](QDialog &d) {
            selectRow(d, "C1");
            type(d, "Cli_name", "Renamed");
            m_ui->queueDialog({"YesNoCancel", answer, {}});
            click(d, qPrintable(button));
            statusAfter = copy(d.findChild<QLabel *>("Status")->text());
        });
        QCOMPARE(statusAfter, status);
        QCOMPARE(storedText(*m_install, schemas::cli(), "Cli_code", "C1", "Cli_name"), stored);
    }

    // A table read by another index than its code (the users, by password hash): the code is
    // still found, by a walk.
    void typeToSearchOnATableNotInCodeOrder()
    {
        {
            platform::Table t;
            t.setDatabaseName(m_install->dataFolder());
            schemas::declare(
                t, schemas::user(),
                {"User_password", "User_code", "User_name", "User_language", "User_company"});
            t.open();
            for (int i = 1; i <= 250; ++i) {
                // 7919 and 250 have no common factor, so the 250 hashes all differ: user 1 gets
                // h00169, user 2 gets h00088 and user 250 gets h00000. The table's own order is
                // therefore quite unlike the order of the codes.
                t.append();
                // Hash order far from code order.
                t.fieldByName("User_password")
                    .setValue(QString::asprintf("h%05d", (i * 7919) % 250));
                t.fieldByName("User_code").setValue(QString::asprintf("U%03d", i));
                t.fieldByName("User_name").setValue(QString::asprintf("User %d", i));
                t.fieldByName("User_language").setValue(0);
                t.fieldByName("User_company").setValue(1);
                t.post();
            }
        }
        QString wanted, found;
        run("ut03", [&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid");
            QStringList atHand;
            for (int r = 0; r < grid->rowCount(); ++r)
                atHand << grid->item(r, 0)->text();
            // Looks for the highest code the grid has not fetched yet, since finding a row already
            // at hand would not need the table. It stays empty if the grid holds all the users,
            // and the check on "wanted" then fails, so the test cannot pass without the walk.
            for (int i = 250; i > 0 && wanted.isEmpty(); --i)
                if (!atHand.contains(QString::asprintf("U%03d", i)))
                    wanted = QString::asprintf("U%03d", i);
            typeInGrid(d, wanted);
            found = copy(d.findChild<QLineEdit *>("User_code")->text().trimmed());
        });
        QVERIFY(!wanted.isEmpty());
        QCOMPARE(found, wanted);
    }
};

TESS_TEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
