// The maintenance options of a company's tables, run as the desktop runs them: logged in,
// through RunOption, on a company made by the set-up program.
#include "Fixtures.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "desktop/BrevantDBGrid.h"
#include "desktop/ListPanels.h"
#include "platform/DragOut.h"
#include "platform/Table.h"
#include "shell/LogoMain.h"
#include "timeclock/TimerSchemas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

QString companyFolder(const TempInstallation &install)
{
    return install.dataFolder() + QStringLiteral("1");
}

// Writes one row into a table of company 1.
void addRow(const TempInstallation &install, const platform::TableSchema &schema,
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

int rowsWhere(const TempInstallation &install, const platform::TableSchema &schema,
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

QString copy(const QString &text)
{
    return QString(text.constData(), text.size());
}

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    // Runs the option with `inside` acting in its window.
    void run(const char *code, const std::function<void(QDialog &)> &inside)
    {
        m_ui->queueDialog({QString::fromLatin1(code), QDialog::Rejected, inside});
        LogoAppForm->RunOption(QString::fromLatin1(code));
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    void addClient(const QString &code, const QString &name)
    {
        addRow(*m_install, schemas::cli(), {{"Cli_code", code}, {"Cli_name", name}});
    }

private slots:
    void init()
    {
        m_install = std::make_unique<TempInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
    }
    void cleanup()
    {
        destroyApplicationObjects();
        m_ui.reset();
        m_install.reset();
    }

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
        LogoAppForm->DBGrid1KeyDown(panels->DBGrid1, Qt::Key_Insert);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));

        platform::Table *clients = panels->tableOf(panels->DBGrid1);
        QVERIFY(clients->locate("Cli_code", "C100"));
        QCOMPARE(clients->fieldByName("Cli_credit_limit").asInteger(), 5000);
        QCOMPARE(clients->fieldByName("Cli_date_created").asDate().isValid(), true);
        clients->first();
        drag.holdCtrl(false);
        const QPoint at(10, panels->DBGrid1->titleHeight() + 1 + panels->DBGrid1->rowHeight() / 2);
        QTest::mousePress(panels->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(panels->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(drag.drags.size(), 1);
        QCOMPARE(drag.drags[0].lines,
                 (QStringList{"C100", "Hudson Bay Traders", "12 Front Street", "", "Moose Factory",
                              "", "", "P0L 1W0", "Ann Lee", "705-555-0101"}));
    }

    // Without the right to the clients' maintenance, a double click on a client row is
    // refused with the message a shortcut to it gives, and runs nothing.
    // A client added through the menu's option shows in the open list once it returns.
    void anOpenListShowsAClientAddedFromTheMenu()
    {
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
        LogoAppForm->findChild<QAction *>("ar01")->trigger();
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(grid->displayedRows().size(), 2);
        QCOMPARE(grid->displayedRows()[1].value(1), QStringLiteral("Two"));
    }

    void aRowDoubleClickWithoutTheRightIsRefused()
    {
        platform::ScriptedDragOut drag;
        addClient("C1", "One");
        loginAs(*m_ui, "kivu");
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
        QCOMPARE(m_ui->dialogsShown, (QStringList{"PasswordDlg", "PasswordDlg"}));
    }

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
            QVariantMap row{{keys[list], list == 2 ? QVariant(1000) : QVariant("A1")}};
            if (list == 2) {
                row.insert("Glm_Description", "Cash");
                row.insert("Glm_summarize", "N");
            }
            addRow(*m_install, schemaOf(tables[list]), row);
            LogoAppForm->show();
        }
        QVERIFY(panels->openList(panels->panel(list)));
        m_ui->queueDialog({dialog, QDialog::Rejected, [&](QDialog &d) {
                               click(d, "New");
                               for (int i = 0; i + 1 < typed.size(); i += 2)
                                   type(d, qPrintable(typed[i]), typed[i + 1]);
                               click(d, "Save");
                           }});
        if (doubleClick) {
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
        QVERIFY(table->active());
        QVERIFY(table->locate(typed[0], typed[1]));
    }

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
            << "Credit limit must be a whole number from -2147483648 to 2147483647."
            << "cli";
        QTest::newRow("client: a number past the field's range")
            << "ar01" << QStringList{"Cli_code", "C1", "Cli_name", "A", "Cli_terms", "3000000000"}
            << "Cli_terms"
            << "Terms must be a whole number from -2147483648 to 2147483647."
            << "cli";
        QTest::newRow("supplier: a required name left empty")
            << "ap01" << QStringList{"Sup_code", "S1"} << "Sup_name"
            << "Name is required."
            << "sup";
        QTest::newRow("task: a rate that is not a number")
            << "tb02"
            << QStringList{"Tbtask_task", "7", "Tbtask_desc", "Audit", "Tbtask_rate", "ten"}
            << "Tbtask_rate"
            << "Rate must be a number."
            << "tbtask";
        QTest::newRow("task: a number past a whole number")
            << "tb02" << QStringList{"Tbtask_task", "7.5", "Tbtask_desc", "Audit"} << "Tbtask_task"
            << "Task # must be a whole number from -2147483648 to 2147483647."
            << "tbtask";
        QTest::newRow("employee: a date that is none")
            << "tb13"
            << QStringList{"Emp_Code", "E9", "Emp_Name", "Eve", "Emp_Birth_Date", "2001-02-30"}
            << "Emp_Birth_Date"
            << "Birth date must be a date (yyyy-mm-dd)."
            << "emp";
        QTest::newRow("employee: a short number out of range")
            << "pa101"
            << QStringList{"Emp_Code", "E9", "Emp_Name", "Eve", "Emp_#_children", "40000"}
            << "Emp_#_children"
            << "Children must be a whole number from -32768 to 32767."
            << "emp";
        QTest::newRow("account: letters in its number")
            << "gl01" << QStringList{"Glm_account", "10x0", "Glm_Description", "Cash"}
            << "Glm_account"
            << "Account # must be a whole number from -2147483648 to 2147483647."
            << "glm";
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
        run(qPrintable(option), [&](QDialog &d) {
            click(d, "New");
            for (int i = 0; i + 1 < typed.size(); i += 2)
                type(d, qPrintable(typed[i]), typed[i + 1]);
            click(d, "Save");
            stillEditing = !d.findChild<QPushButton *>("New")->isEnabled() ||
                           d.findChild<QLabel *>("Status")->text() == "New row";
            onTheField = d.focusWidget() == d.findChild<QWidget *>(field);
        });
        QCOMPARE(m_ui->messages, QStringList{message});
        QVERIFY(stillEditing);
        QVERIFY(onTheField);
        const platform::TableSchema schema = schemaOf(table);
        QCOMPARE(rowsWhere(*m_install, schema, schema.fields[0].name, typed[1]), 0);
    }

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
            platform::Table comp;
            comp.setDatabaseName(m_install->dataFolder());
            schemas::declare(comp, schemas::comp());
            comp.open();
            QVERIFY(comp.locate("Comp_Code", 1));
            comp.edit();
            comp.fieldByName("Comp_Ret_Earn_accnt").setValue(3500);
            comp.post();
        }
        run(qPrintable(option), [&](QDialog &d) {
            selectRow(d, key);
            click(d, "Delete");
        });
        QCOMPARE(m_ui->messages, QStringList{message});
        const platform::TableSchema schema = schemaOf(table);
        const QString keyField = table == u"tbdos" ? "Tbdos_doss" : schema.fields[0].name;
        QCOMPARE(rowsWhere(*m_install, schema, keyField, key), 1);
    }

    void theRefusalInFrench()
    {
        LinkSection.LanguageId = 21062;
        addClient("C1", "First");
        addRow(*m_install, schemas::tbdos(), {{"Tbdos_client", "C1"}, {"Tbdos_doss", 1}});
        run("ar01", [](QDialog &d) {
            selectRow(d, "C1");
            click(d, "Delete");
        });
        QCOMPARE(m_ui->messages,
                 QStringList{"Impossible de supprimer le client C1 : 1 dossier y font référence."});
    }

    void aRowNothingRefersToIsDeleted()
    {
        addClient("C1", "First");
        addClient("C2", "Second");
        addRow(*m_install, schemas::tbtmpd(),
               {{"Tbtmpd_employee", "E1"}, {"Tbtmpd_client", "C1"}, {"Tbtmpd_hours", 1.0}});
        run("ar01", [this](QDialog &d) {
            selectRow(d, "C2");
            m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
            click(d, "Delete");
        });
        QVERIFY(m_ui->messages.isEmpty());
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C2"), 0);
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C1"), 1);
    }

    void theCodeOfAReferencedClientStays()
    {
        addClient("C1", "First");
        addRow(*m_install, schemas::tbdos(), {{"Tbdos_client", "C1"}, {"Tbdos_doss", 1}});
        run("ar01", [](QDialog &d) {
            selectRow(d, "C1");
            type(d, "Cli_code", "C9");
            click(d, "Save");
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
        run("ar01", [](QDialog &d) {
            selectRow(d, "C1");
            auto *balance = d.findChild<QLineEdit *>("Cli_current_bal");
            QCOMPARE(balance->text().trimmed(), QStringLiteral("1250.5"));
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
        LinkSection.LanguageId = 21062;
        QString shown;
        run("gl01", [&shown](QDialog &d) {
            click(d, "New");
            type(d, "Glm_account", "1000");
            type(d, "Glm_Description", "Cash");
            type(d, "French description", "Encaisse");
            type(d, "Glm_type", "asset");
            shown = copy(d.findChild<QLabel *>("TypeDescription")->text());
            click(d, "Save");
            // A second account under the same number is refused.
            click(d, "New");
            type(d, "Glm_account", "1000");
            type(d, "Glm_Description", "Other");
            click(d, "Save");
            click(d, "Cancel");
            selectRow(d, "1000");
        });
        QCOMPARE(shown, QStringLiteral("Actif"));
        QCOMPARE(m_ui->messages, QStringList{"# Compte 1000 existe déjà."});
        QCOMPARE(rowsWhere(*m_install, schemas::glm(), "Glm_account", 1000), 1);
        QString french;
        LinkSection.LanguageId = 0;
        m_ui->messages.clear();
        run("gl01", [&french](QDialog &d) {
            selectRow(d, "1000");
            french = copy(d.findChild<QLineEdit *>("French description")->text().trimmed());
        });
        QCOMPARE(french, QStringLiteral("Encaisse"));
    }

    void filesOfTheChosenClient()
    {
        addClient("C1", "First");
        addClient("C2", "Second");
        addRow(*m_install, schemas::tbdos(),
               {{"Tbdos_client", "C1"}, {"Tbdos_doss", 1}, {"Tbdos_description", "One"}});
        int rowsOfC2 = -1;
        run("tb01", [&rowsOfC2](QDialog &d) {
            auto *box = d.findChild<QComboBox *>("Client");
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
        QCOMPARE(rowsWhere(*m_install, schemas::tbdos(), "Tbdos_description", "Two"), 1);
        QCOMPARE(rowsWhere(*m_install, schemas::tbdos(), "Tbdos_client", "C2"), 1);
        QCOMPARE(rowsWhere(*m_install, schemas::tbdos(), "Tbdos_description", "One"), 1);
    }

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
            for (int before = -1; before != grid->rowCount();) {
                before = grid->rowCount();
                grid->setCurrentCell(before - 1, 0); // arrow keys down to the last row
            }
            for (int r = 0; r < grid->rowCount(); ++r)
                keys << grid->item(r, 0)->text();
        });
        QVERIFY(firstWindow > 0 && firstWindow < rows);
        QStringList expected;
        for (int i = 1; i <= rows; ++i)
            expected << QString::asprintf("C%04d", i);
        QCOMPARE(keys, expected);

        run("ar01", [&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid");
            auto *code = d.findChild<QLineEdit *>("Cli_code");
            grid->keyboardSearch("C0401");
            found = code->text().trimmed();
            grid->keyboardSearch("client 0333");
            foundByName = code->text().trimmed();
            grid->keyboardSearch("Nobody");

            // A key taken by a row the window has not fetched.
            grid->keyboardSearch("C0001");
            click(d, "New");
            type(d, "Cli_code", "C0420");
            type(d, "Cli_name", "Twice");
            click(d, "Save");
            duplicate = m_ui->messages.join('\n');
            m_ui->messages.clear();
            click(d, "Cancel");

            grid->keyboardSearch("C0001");
            click(d, "New");
            type(d, "Cli_code", "C9000");
            type(d, "Cli_name", "Last");
            click(d, "Save");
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
        for (int i = 1; i <= 250; ++i)
            addClient(QString::asprintf("C%04d", i), QStringLiteral("Name"));
        QString refused, saved;
        run("ar01", [&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("Grid");
            grid->keyboardSearch("C0002");
            type(d, "Cli_code", "C0240");
            click(d, "Save");
            refused = m_ui->messages.join('\n');
            m_ui->messages.clear();
            QCOMPARE(d.findChild<QLabel *>("Status")->text(), "Editing");
            type(d, "Cli_code", "C0900");
            click(d, "Save");
            saved = grid->item(grid->currentRow(), 0)->text();
        });
        QVERIFY2(refused.contains("C0240"), qPrintable(refused));
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(saved, "C0900");
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C0002"), 0);
        QCOMPARE(rowsWhere(*m_install, schemas::cli(), "Cli_code", "C0240"), 1);
    }
};

TESS_TEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
