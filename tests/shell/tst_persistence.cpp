// The user's desktop saved at close and restored at the next login.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "desktop/DesktopStore.h"
#include "desktop/ListPanels.h"
#include "desktop/ShortcutDlg.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "shell/Dialogs.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/SessionEnd.h"
#include "shell/Startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <csignal>

// Checks what is stored of the user's desktop, when it is stored, and what the next login makes of
// it. The usual path is logIn, some changes, closeAndRestart, then savedRows to look at the stored
// rows or a second logIn to look at the restored window. The application objects are destroyed in
// between, so the two sessions share just what was written to the tables and the registry. Other
// tests end the session by SIGTERM or a crash, mostly in a separate process so that the test
// program survives.
class TestPersistence : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    // Builds a new desktop and logs in through the real activation path. With standardDesktop the
    // check box is ticked, and the saved desktop is then not restored.
    void logIn(bool standardDesktop = false)
    {
        startDesktop();
        desktopApp.LogoAppForm->show();
        // Queued before FormActivate, which opens the password dialog and needs its answer ready.
        m_ui->queueDialog(
            {"PasswordDlg", QDialog::Accepted, [standardDesktop](QDialog &d) {
                 d.findChild<QLineEdit *>("Password")->setText("KIVU");
                 d.findChild<QCheckBox *>("DesktopCheckBox")->setChecked(standardDesktop);
             }});
        desktopApp.LogoAppForm->FormActivate();
        // A failure here is recorded but returns from this helper only; the calling test carries
        // on.
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
    }
    // Closing the window is what saves the desktop, so it comes before the objects are destroyed.
    // Nothing is started again here: the next logIn does that.
    void closeAndRestart()
    {
        desktopApp.LogoAppForm->close();
        destroyApplicationObjects(desktopApp);
    }
    // Reads the rows through a data module of its own, pointed straight at the data folder. It
    // therefore works with no application objects alive, in the middle of a session, and after
    // another process wrote the tables.
    QList<DesktopRow> savedRows()
    {
        TUserDataModule users;
        users.User_table.setDatabaseName(m_install->dataFolder());
        users.Desktop_table.setDatabaseName(m_install->dataFolder());
        users.User_table.open();
        users.Desktop_table.open();
        return DesktopStore(users).rows();
    }
    // Gives null both when no component has the name and when the component is not a button, so a
    // null result shows that the icon is absent.
    TTransparentButton *icon(const QString &name) const
    {
        return qobject_cast<TTransparentButton *>(desktopApp.LogoAppForm->findComponent(name));
    }

private slots:
    void init()
    {
        m_install = std::make_unique<TempInstallation>(true);
        m_ui = std::make_unique<ScriptedUi>();
        platform::Registry().write("tsdesk", "customer", "y");
        platform::Registry().write("tsdesk", "showtips", "N");
    }
    // Also runs after closeAndRestart, so destroyApplicationObjects must cope with objects that
    // are already gone.
    void cleanup()
    {
        destroyApplicationObjects(desktopApp);
        m_ui.reset();
        m_install.reset();
    }

    void saveAndRestore()
    {
        logIn();
        // A moved, open client list, a shortcut, the accounts-payable module, French.
        desktopApp.LogoAppForm->Panels->ClientBtnDblClick();
        // isHidden looks at the panel's own state, while isVisible would also depend on its
        // parents being shown.
        QVERIFY(!desktopApp.LogoAppForm->Panels->ClientList->isHidden());
        desktopApp.LogoAppForm->Panels->ClientList->move(120, 40);
        m_ui->queueDialog({"ShortcutDlg", QDialog::Accepted, [](QDialog &d) {
                               auto *list = d.findChild<QListWidget *>("OptionNames");
                               list->setCurrentItem(
                                   list->findItems("Trial balance (gl)", Qt::MatchExactly)[0]);
                           }});
        desktopApp.LogoAppForm->Shortcut1Click();
        QVERIFY(icon("gl08S"));
        icon("gl08S")->move(400, 300);
        desktopApp.LogoAppForm->ModuleBox->setCurrentIndex(2);
        desktopApp.LogoAppForm->ModuleBox1Change();
        desktopApp.LogoAppForm->Panels->RichEdit1->setPlainText("Call the bank\nPay rent");
        desktopApp.LogoAppForm->move(20, 36);
        desktopApp.LogoAppForm->resize(750, 520);
        closeAndRestart();
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join(" / ")));

        const QList<DesktopRow> rows = savedRows();
        // operator[] adds a zero for a type not seen before, so a missing row type shows up below
        // as a count of 0.
        QMap<int, int> perType;
        // Collected in row order and left unsorted, because the order is what is compared. Panels
        // are stored in stacking order, whereas grids stay in index order.
        QList<int> panelIndexes, gridIndexes;
        for (const DesktopRow &r : rows) {
            ++perType[r.type];
            if (r.type == 2)
                panelIndexes << r.index;
            if (r.type == 3)
                gridIndexes << r.index;
            // Types 0 to 4 store a component stream, which begins with the signature TPF0. Rows of
            // higher types carry no blob.
            if (r.type <= 4)
                QVERIFY(r.blob.startsWith("TPF0"));
            else
                QVERIFY(r.blob.isEmpty());
        }
        QCOMPARE(perType[0], 1);
        QCOMPARE(perType[1], 6); // five built-in icons (no payroll) and the shortcut
        // Bottom to top: the client list, opened last, lies on top.
        QCOMPARE(panelIndexes, (QList<int>{1, 2, 3, 4, 0}));
        QCOMPARE(gridIndexes, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(perType[4], 1);
        for (int t : {6, 7, 8, 9})
            QCOMPARE(perType[t], 1);
        // The numbers are height, left, top and width: 520 and 750 come from resize(750, 520), 20
        // and 36 from move(20, 36).
        QCOMPARE(platform::Registry().read("tsdesk", "Form"), QStringLiteral("520,20,36,750,Y"));

        logIn();
        TListPanel *clients = desktopApp.LogoAppForm->Panels->ClientList;
        QVERIFY(!clients->isHidden());
        QCOMPARE(clients->pos(), QPoint(120, 40));
        QCOMPARE(clients->tag(), 1);
        // Showing the client list again is not enough; its table has to be opened as well.
        QVERIFY(desktopApp.Ar_DataModule->Ar_Table.active());
        QVERIFY(icon("gl08S"));
        QCOMPARE(icon("gl08S")->pos(), QPoint(400, 300));
        QCOMPARE(icon("gl08S")->Caption(), QStringLiteral("Trial balance (gl)"));
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->currentIndex(), 2);
        QCOMPARE(desktopApp.LogoAppForm->menu(), desktopApp.LogoAppForm->Apmenu);
        // The restored icon takes the popup menu of the restored module, index 2, although its own
        // option code begins with gl.
        QCOMPARE(icon("gl08S")->PopupMenu.data(), desktopApp.LogoAppForm->Ap_PopupMenu);
        QCOMPARE(desktopApp.LogoAppForm->Panels->RichEdit1->toPlainText(),
                 QStringLiteral("Call the bank\nPay rent"));
        // The option's module is not installed, so the load error proves that the double-click
        // handler was connected again and that gl08S still leads to option gl08. Only the first
        // line of the message is compared.
        icon("gl08S")->OnDblClick(icon("gl08S"));
        QCOMPARE(m_ui->messages.last().section(u'\n', 0, 0),
                 QStringLiteral("error loading option gl08  2"));
    }

    void deletedIconStaysDeleted()
    {
        logIn();
        // Tells the popup which component it was opened on; DeleteShortcutClick deletes that one.
        desktop::setPopupComponent(desktopApp.LogoAppForm->Gl_PopupMenu, icon("ClientBtn"));
        desktopApp.LogoAppForm->DeleteShortcutClick(desktopApp.LogoAppForm->Gl_PopupMenu);
        closeAndRestart();
        logIn();
        QVERIFY(!icon("ClientBtn"));
        // Shows that the other icons were restored, so ClientBtn is missing because it was deleted
        // and not because the restore failed.
        QVERIFY(icon("TimerBtn"));
    }

    void standardDesktopIsSavedOverTheOldOne()
    {
        logIn();
        desktopApp.LogoAppForm->Panels->ClientBtnDblClick();
        closeAndRestart();
        // The second session ignores the saved open client list, and closing it stores the
        // standard desktop. The third login restores normally and still finds the list hidden, so
        // the earlier save has been overwritten.
        logIn(true);
        QVERIFY(desktopApp.LogoAppForm->Panels->ClientList->isHidden());
        closeAndRestart();
        logIn();
        QVERIFY(desktopApp.LogoAppForm->Panels->ClientList->isHidden());
    }

    void partlyRestoredDesktopIsReplacedOnlyWhenConfirmed_data()
    {
        // answer is the result given to the question whether the damaged save may be replaced.
        QTest::addColumn<int>("answer");
        QTest::newRow("keep") << int(QDialog::Rejected);
        QTest::newRow("replace") << int(QDialog::Accepted);
    }
    void partlyRestoredDesktopIsReplacedOnlyWhenConfirmed()
    {
        QFETCH(int, answer);
        logIn();
        desktopApp.LogoAppForm->Panels->RichEdit1->setPlainText("Call the bank at 10; pay rent");
        closeAndRestart();
        QList<DesktopRow> damaged = savedRows();
        qsizetype panel = -1;
        // Finds the first panel row; the loop ends as soon as panel is no longer -1.
        for (qsizetype i = 0; i < damaged.size() && panel < 0; ++i)
            if (damaged[i].kind() == DesktopRowType::Panel)
                panel = i;
        // Twenty bytes keep the signature but cut the stream off inside its contents, so the
        // restore fails at this row.
        damaged[panel].blob.truncate(20);
        {
            // The save is written through the alias, as the desktop writes it.
            platform::Database menumydb(QStringLiteral("Database2"));
            menumydb.setDatabaseName(QStringLiteral("menumydb"));
            menumydb.params() = {QStringLiteral("path=e:\\tsdesk\\data")};
            // The enclosing block ends this data module and the database before logIn opens its
            // own.
            TUserDataModule users;
            users.User_table.open();
            DesktopStore(users).replaceRows(damaged);
        }

        logIn();
        // The message counts rows from one: a damaged row at index 6 in a list of 20 is reported
        // as "Row 7 of 20".
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].startsWith(
                     QStringLiteral("Row %1 of %2").arg(panel + 1).arg(damaged.size())),
                 qPrintable(m_ui->messages[0]));
        // Has to be queued before the close, which asks this question because the restore was
        // incomplete.
        m_ui->queueDialog({"ReplaceDesktopDlg", answer, {}});
        closeAndRestart();
        QCOMPARE(m_ui->pendingAnswers(), 0);
        // After "keep" the rows must equal the damaged ones exactly, including the shortened blob,
        // so that nothing of the old save is lost without consent.
        if (answer == QDialog::Rejected)
            QCOMPARE(savedRows(), damaged);
        else
            QVERIFY(savedRows() != damaged); // the user chose the desktop as it was shown
    }

    void changedDesktopIsSavedBeforeAnOptionLoads()
    {
        logIn();
        desktopApp.LogoAppForm->Panels->RichEdit1->setPlainText("typed this session");
        // Read after typing but before any option runs, to show that typing alone has not stored
        // the note.
        const QList<DesktopRow> before = savedRows();
        desktopApp.LogoAppForm->RunOption("gl08"); // not installed: only the load is tried
        const QList<DesktopRow> after = savedRows();
        QVERIFY(after != before);
        bool found = false;
        for (const DesktopRow &r : after)
            found = found ||
                    (r.kind() == DesktopRowType::Note && r.blob.contains("typed this session"));
        QVERIFY(found);
        // Unchanged since: the next option writes nothing (the rows keep their keys).
        desktopApp.LogoAppForm->RunOption("gl08");
        QCOMPARE(savedRows(), after);
    }

    void terminationSavesTheDesktop()
    {
        QProcess desktop;
        // Runs in its own process because SIGTERM is meant to end it. The argument is the text it
        // puts in the note.
        desktop.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/desktop_process",
                      {"typed before SIGTERM"});
        // Waiting for "ready" keeps the signal from arriving while the process is still being set
        // up.
        QVERIFY(desktop.waitForReadyRead(30000));
        QCOMPARE(desktop.readAllStandardOutput().trimmed(), QByteArray("ready"));
        ::kill(pid_t(desktop.processId()), SIGTERM);
        QVERIFY(desktop.waitForFinished(30000));
        // A process killed by an unhandled SIGTERM would be reported as CrashExit. NormalExit with
        // code 0 means that it caught the signal and finished by itself.
        QCOMPARE(desktop.exitStatus(), QProcess::NormalExit);
        QCOMPARE(desktop.exitCode(), 0);
        bool found = false;
        for (const DesktopRow &r : savedRows())
            found = found ||
                    (r.kind() == DesktopRowType::Note && r.blob.contains("typed before SIGTERM"));
        QVERIFY(found);
        QVERIFY(!platform::Registry().read("tsdesk", "Form").isEmpty());
    }

    // The end of the session is answered by the window it was connected for, as long as
    // that window lives: one gone (a log out) leaves the next to save its own desktop.
    void terminationSavesTheDesktopOfTheWindowOfTheMoment()
    {
        {
            // Leaves behind a connection made for a window that no longer exists. The signal
            // raised later must be answered by the second window and must not reach this one.
            Application earlier;
            createApplicationObjects(earlier);
            connectSessionEnd(*qApp, *earlier.LogoAppForm);
            destroyApplicationObjects(earlier);
            resetSession(earlier);
        }
        logIn();
        connectSessionEnd(*qApp, *desktopApp.LogoAppForm);
        desktopApp.LogoAppForm->Panels->RichEdit1->setPlainText("typed before SIGTERM");
        ::raise(SIGTERM);
        const auto noteSaved = [this] {
            for (const DesktopRow &r : savedRows())
                if (r.kind() == DesktopRowType::Note && r.blob.contains("typed before SIGTERM"))
                    return true;
            return false;
        };
        // The save need not be finished when raise returns. QTRY_VERIFY keeps the event loop
        // running and reads the rows again until the note appears or the time is up.
        QTRY_VERIFY(noteSaved());
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join(" / ")));
    }

    void terminationEndsTheProgramWhileTheLoginAsks()
    {
        // The program itself, held in its password dialog: the dialog reports itself shown
        // on descriptor 1.
        QProcess program;
        // Starts from a copy of the current environment, because setProcessEnvironment replaces
        // all of it and the program still needs the rest.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TESS_SHOWN_FD", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/tessellan");
        QVERIFY(program.waitForReadyRead(30000));
        // Descriptor 1 is standard output, which is why the dialog's report can be read here.
        QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("exposed"));
        ::kill(pid_t(program.processId()), SIGTERM);
        // The result is kept so that a program that hangs is killed before the failing check
        // leaves the test.
        const bool ended = program.waitForFinished(10000);
        if (!ended)
            program.kill();
        QVERIFY2(ended, "SIGTERM left the program waiting in its password dialog");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    }

    void crashingModuleLeavesTheDesktopSaved()
    {
        QProcess desktop;
        const QString bin = qEnvironmentVariable("TESSELLAN_BIN_DIR");
        // The arguments are the note text, the option to run and the folder that holds its module.
        desktop.start(bin + "/desktop_process",
                      {"typed before the crash", "zz99", bin + "/../crashmodule"});
        QVERIFY(desktop.waitForFinished(30000));
        // After a crash no closing code runs, so a note found below must have been stored before
        // the module was loaded.
        QCOMPARE(desktop.exitStatus(), QProcess::CrashExit); // the module took the desktop down
        bool found = false;
        for (const DesktopRow &r : savedRows())
            found = found ||
                    (r.kind() == DesktopRowType::Note && r.blob.contains("typed before the crash"));
        QVERIFY(found);
    }

    void cancelledLoginSavesNothing()
    {
        logIn();
        // Makes the saved desktop differ from a fresh one, so that a save made by the cancelled
        // login would show in the rows.
        desktopApp.LogoAppForm->Panels->ClientBtnDblClick();
        closeAndRestart();
        const QList<DesktopRow> before = savedRows();
        resetSession(desktopApp);
        // The steps of logIn are spelled out here because that helper accepts the dialog and then
        // requires a logged-in form.
        createApplicationObjects(desktopApp);
        m_ui->queueDialog({"PasswordDlg", QDialog::Rejected, {}});
        desktopApp.LogoAppForm->FormActivate();
        destroyApplicationObjects(desktopApp);
        QCOMPARE(savedRows(), before);
    }
};

TESS_TEST_MAIN(TestPersistence)
#include "tst_persistence.moc"
