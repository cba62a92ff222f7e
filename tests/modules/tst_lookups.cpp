// The time clock's four lookup libraries, called as the time clock calls them, on a company
// made by the set-up program.
#include "Fixtures.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "desktop/ListPanels.h"
#include "engine/Table.h"
#include "platform/Clock.h"
#include "platform/LibraryLoader.h"
#include "platform/ModuleString.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "timeclock/TBTimer_dlg_u.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// The moment the clock's timer starts in aTaskAddedInTb02IsBookedAtItsRate. The end is set as an
// offset from it, so the measured time does not depend on how long the test itself runs.
const QDateTime Started(QDate(2026, 3, 13), QTime(9, 0));

} // namespace

// Each test runs on a newly made company with two employees, clients, files and tasks. A lookup
// returns only when its window has closed, so a test first queues what m_ui is to do in that
// window and then makes the call. The result is checked together with pendingAnswers, because an
// empty code alone would not tell a window left without a choice from one that never opened.
class TestLookups : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;
    // Holds the answers queued for coming windows, and the messages shown meanwhile. Tests queue
    // lambdas that capture their locals by reference, so an answer has to be used up before its
    // test returns.
    std::unique_ptr<ScriptedUi> m_ui;

    // Appends one row to a table of company 1, whose folder is the data folder's path with "1"
    // added. The table is a local of this call, so no row is left in edit here when a lookup opens
    // the same table.
    void addRow(const platform::TableSchema &schema, const QVariantMap &values)
    {
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder() + "1");
        schemas::declare(t, schema);
        t.open();
        t.append();
        // A QVariantMap is walked in the order of its keys, not in the order the caller wrote
        // them.
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key()).setValue(it.value());
        t.post();
    }

    // Calls one lookup export; what the caller's variable holds afterwards.
    QString lookUp(const QString &library, const char *exportName)
    {
        // The library is loaded and unloaded within each call, so a lookup starts with no library
        // kept from the call before. A library that does not load is recorded as a failure under
        // its own name, and the empty code is returned.
        platform::LibraryLoader loader;
        const platform::LibraryHandle handle = loader.load(library);
        if (!handle) {
            QTest::qFail(qPrintable(library), __FILE__, __LINE__);
            return {};
        }
        void *entry = loader.resolve(handle, exportName);
        QString code;
        // The file lookup has a signature of its own: it returns the number itself, and 0 stands
        // for no file. Zero becomes an empty string here, so that "nothing chosen" reads the same
        // for all four libraries, while file 9 becomes "9".
        if (qstrcmp(exportName, TESS_EXPORT_GET_FILE) == 0) {
            const int32_t file = reinterpret_cast<TTbGetDoss>(entry)(LinkSection);
            code = file ? QString::number(file) : QString();
        } else if (entry) {
            // The other exports hand back text through the caller's pointer, which starts as null.
            // The text is read into a QString before clearModuleString gets the pointer, and both
            // happen while the library is still loaded.
            const char *result = nullptr;
            reinterpret_cast<TPaGetEmployee>(entry)(&result, LinkSection);
            code = platform::fromModuleString(result);
            platform::clearModuleString(result);
        }
        loader.unload(handle);
        return code;
    }

private slots:
    // Runs before every row of every test. The administrator's password is set before the login,
    // and the rows are added to the company after it. The expected lists in the tests count on
    // exactly these rows, so one added here changes what chosenByTyping must offer.
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        addRow(schemas::emp(), {{"Emp_Code", "E1"}, {"Emp_Name", "Eve"}, {"Emp_MR_19C", 45}});
        addRow(schemas::emp(), {{"Emp_Code", "E2"}, {"Emp_Name", "Paul"}});
        addRow(schemas::cli(), {{"Cli_code", "C1"}, {"Cli_name", "Boreal"}});
        addRow(schemas::cli(), {{"Cli_code", "C2"}, {"Cli_name", "Arctic"}});
        addRow(schemas::tbdos(),
               {{"Tbdos_client", "C1"}, {"Tbdos_doss", 4}, {"Tbdos_description", "Audit 2026"}});
        addRow(schemas::tbdos(),
               {{"Tbdos_client", "C2"}, {"Tbdos_doss", 9}, {"Tbdos_description", "Payroll"}});
        addRow(schemas::tbtask(), {{"Tbtask_task", 1}, {"Tbtask_desc", "Meeting"}});
        addRow(schemas::tbtask(), {{"Tbtask_task", 2}, {"Tbtask_desc", "Bookkeeping"}});
    }
    // CallContext and the clock are shared by the whole process, so both are reset here or the
    // next test would start with this one's client and time. The application's objects go first,
    // then the scripted answers, and the installation whose tables they used goes last.
    void cleanup()
    {
        platform::clearModuleString(LinkSection.CallContext);
        platform::setNow({});
        destroyApplicationObjects();
        m_ui.reset();
        m_install.reset();
    }

    // The "offered" column is what the grid lists before anything is typed, and "code" is what OK
    // returns after typing. Typing "pa" finds Paul and "c2" finds C2, so letter case does not
    // matter and a row is found by its name as well as by its code.
    void chosenByTyping_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QString>("client"); // CallContext
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("code");
        QTest::newRow("employee by name") << "pagetemp.dll" << TESS_EXPORT_GET_EMPLOYEE << ""
                                          << "pa" << QStringList{"E1", "E2"} << "E2";
        QTest::newRow("client by code") << "argetcli.dll" << TESS_EXPORT_GET_CLIENT << ""
                                        << "c2" << QStringList{"C1", "C2"} << "C2";
        // The one row that needs a client: with C2 in CallContext only file 9 may be offered,
        // although C1's file 4 is in the same table.
        QTest::newRow("files of the client named")
            << "tbgetfile.dll" << TESS_EXPORT_GET_FILE << "C2"
            << "pay" << QStringList{"9"} << "9";
        QTest::newRow("task by description") << "tbgettask.dll" << TESS_EXPORT_GET_TASK << ""
                                             << "Book" << QStringList{"1", "2"} << "2";
    }
    void chosenByTyping()
    {
        QFETCH(QString, library);
        QFETCH(QString, exportName);
        QFETCH(QString, client);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(QString, code);
        platform::assignModuleString(LinkSection.CallContext, client);
        // Filled inside the window before the first key is typed, so it holds the list as it
        // opens. The window's name is the library's without its last four characters:
        // "pagetemp.dll" gives "pagetemp".
        QStringList shown;
        m_ui->queueDialog({library.chopped(4), QDialog::Accepted, [&](QDialog &d) {
                               auto *grid = d.findChild<QTableWidget *>("Grid");
                               for (int r = 0; r < grid->rowCount(); ++r)
                                   shown << QString(grid->item(r, 0)->text());
                               QTest::keyClicks(d.findChild<QLineEdit *>("Search"), typed);
                           }});
        QCOMPARE(lookUp(library, qPrintable(exportName)), code);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(shown, offered);
    }

    // A name is found by any of its words, whatever the accents; what matches nothing leaves
    // no one chosen, so OK picks no one.
    void chosenByAnyWord_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("exportName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("employee by last name")
            << "pagetemp.dll" << TESS_EXPORT_GET_EMPLOYEE << "Tremblay"
            << "E3";
        QTest::newRow("employee by the start of a word")
            << "pagetemp.dll" << TESS_EXPORT_GET_EMPLOYEE << "trem"
            << "E3";
        // Each word typed has to begin a word of the name: "mar" begins Marie and "tre" begins
        // Tremblay.
        QTest::newRow("two words") << "pagetemp.dll" << TESS_EXPORT_GET_EMPLOYEE << "mar tre"
                                   << "E3";
        QTest::newRow("employee nobody is")
            << "pagetemp.dll" << TESS_EXPORT_GET_EMPLOYEE << "Gagnon"
            << "";
        QTest::newRow("client without its accents")
            << "argetcli.dll" << TESS_EXPORT_GET_CLIENT << "cote"
            << "C3";
        QTest::newRow("client by its last word")
            << "argetcli.dll" << TESS_EXPORT_GET_CLIENT << "fils"
            << "C3";
        QTest::newRow("client nobody is") << "argetcli.dll" << TESS_EXPORT_GET_CLIENT << "zzz"
                                          << "";
        // "keeping" is part of Bookkeeping but begins no word of it, so nothing is chosen and the
        // code comes back empty.
        QTest::newRow("task by a word, not inside one")
            << "tbgettask.dll" << TESS_EXPORT_GET_TASK << "keeping"
            << "";
    }
    void chosenByAnyWord()
    {
        QFETCH(QString, library);
        QFETCH(QString, exportName);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        // Added here and not in init, so that chosenByTyping still finds just two employees and
        // two clients in its lists.
        addRow(schemas::emp(), {{"Emp_Code", "E3"}, {"Emp_Name", "Marie Tremblay"}});
        // The accented letters are written as UTF-8 bytes. A hex escape takes in every hex digit
        // that follows it, so the "t" and the space after the escapes are what end them; a letter
        // from a to f there would be read as part of the byte.
        addRow(schemas::cli(),
               {{"Cli_code", "C3"},
                {"Cli_name", QString::fromUtf8("Boulangerie C\xc3\xb4t\xc3\xa9 et fils")}});
        m_ui->queueDialog({library.chopped(4), QDialog::Accepted, [&](QDialog &d) {
                               QTest::keyClicks(d.findChild<QLineEdit *>("Search"), typed);
                           }});
        QCOMPARE(lookUp(library, qPrintable(exportName)), code);
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    void escapeChoosesNothing_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("exportName");
        QTest::newRow("employee") << "pagetemp.dll" << TESS_EXPORT_GET_EMPLOYEE;
        QTest::newRow("client") << "argetcli.dll" << TESS_EXPORT_GET_CLIENT;
        QTest::newRow("file") << "tbgetfile.dll" << TESS_EXPORT_GET_FILE;
        QTest::newRow("task") << "tbgettask.dll" << TESS_EXPORT_GET_TASK;
    }
    void escapeChoosesNothing()
    {
        QFETCH(QString, library);
        QFETCH(QString, exportName);
        // Set for all four rows of data, though it is there for the file lookup, which lists the
        // files of the client named here.
        platform::assignModuleString(LinkSection.CallContext, QStringLiteral("C1"));
        // Something is searched for before Escape, so the test also covers giving up once a search
        // has begun. No code may come back and no message may be shown.
        m_ui->queueDialog({library.chopped(4), QDialog::Rejected, [](QDialog &d) {
                               auto *search = d.findChild<QLineEdit *>("Search");
                               QTest::keyClicks(search, "e");
                               QTest::keyClick(search, Qt::Key_Escape);
                           }});
        QCOMPARE(lookUp(library, qPrintable(exportName)), QString());
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY(m_ui->messages.isEmpty());
    }

    // Follows a new task from its maintenance window to the booked entry: tb02 saves task 77 at
    // 95, the clock times 50 minutes and picks the task through its lookup, and the detail table
    // must hold the task, its rate and the amount.
    void aTaskAddedInTb02IsBookedAtItsRate()
    {
        m_ui->queueDialog({"tb02", QDialog::Rejected, [](QDialog &d) {
                               click(d, "New");
                               type(d, "Tbtask_task", "77");
                               type(d, "Tbtask_desc", "Tax planning");
                               type(d, "Tbtask_type", "0");
                               type(d, "Tbtask_rate", "95");
                               click(d, "Save");
                           }});
        LogoAppForm->RunOption("tb02");
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));

        QStringList offered;
        m_ui->queueDialog({"Timer_dlg", QDialog::Rejected, [&](QDialog &d) {
                               auto &clock = static_cast<TTimer_dlg &>(d);
                               // The cast is not checked, so it relies on the window queued as
                               // "Timer_dlg" being a TTimer_dlg. The window is shown and made
                               // active because Qt delivers focus events to the active window
                               // only, and the steps below work by moving the focus.
                               clock.show();
                               QApplication::setActiveWindow(&clock);
                               QVERIFY(QTest::qWaitForWindowActive(&clock));
                               // The clock is set by hand before each button, 9:00 for the start
                               // and 9:50 for the end, so the 50 minutes take no real time.
                               platform::setNow(Started);
                               clock.Start_btn->click();
                               platform::setNow(Started.addSecs(50 * 60));
                               clock.End_btn->click();
                               // Tab takes the focus out of the field, which makes a QLineEdit
                               // report that its editing is finished. The client goes in before
                               // the file, because a file's number belongs to a client.
                               auto typeIn = [](QLineEdit *field, const QString &text) {
                                   field->setFocus();
                                   QTest::keyClicks(field, text);
                                   QTest::keyClick(field, Qt::Key_Tab);
                               };
                               typeIn(clock.DBEEmployee, "E1");
                               typeIn(clock.DBEClient, "C1");
                               typeIn(clock.DBEFile, "4");
                               // Queued from inside the clock's own window, just before the click
                               // that opens the lookup. The pendingAnswers check after the clock
                               // has closed covers this answer too.
                               m_ui->queueDialog(
                                   {"tbgettask", QDialog::Accepted, [&](QDialog &p) {
                                        auto *grid = p.findChild<QTableWidget *>("Grid");
                                        for (int r = 0; r < grid->rowCount(); ++r)
                                            offered << QString(grid->item(r, 0)->text());
                                        QTest::keyClicks(p.findChild<QLineEdit *>("Search"), "77");
                                    }});
                               // click() does not move the focus as a mouse click would, so it is
                               // set first and the field typed in last is left. The OK button
                               // below is treated the same way.
                               clock.Task_Search->setFocus();
                               clock.Task_Search->click();
                               QCOMPARE(clock.lblTask->text(), QStringLiteral("Tax planning"));
                               QCOMPARE(clock.DBERate->text(), QStringLiteral("95.00"));
                               clock.OKBtn->setFocus();
                               clock.OKBtn->click();
                               clock.Exit_btn->click();
                           }});
        LogoAppForm->Panels->TimerBtnDblClick();
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(offered, (QStringList{"1", "2", "77"}));

        // The entry is read through a separate table, so the values are those stored and not those
        // on the window. init adds no entries, so the first row is the one the clock booked.
        platform::Table detail;
        detail.setDatabaseName(m_install->dataFolder() + "1");
        schemas::declare(detail, schemas::tbtmpd());
        detail.open();
        detail.first();
        QVERIFY(!detail.eof());
        QCOMPARE(detail.fieldByName("Tbtmpd_task").asInteger(), 77);
        QCOMPARE(detail.fieldByName("Tbtmpd_rate").asFloat(), 95.0);
        // 50 minutes are booked as 1.0 hour, and 1.0 at 95 gives the 95.0 of the last check. The
        // rate is the one typed in tb02, not the 45 stored on E1.
        QCOMPARE(detail.fieldByName("Tbtmpd_hours").asFloat(), 1.0);
        QCOMPARE(detail.fieldByName("Tbtmpd_total_pay").asFloat(), 95.0);
    }
};

TESS_TEST_MAIN(TestLookups)
#include "tst_lookups.moc"
