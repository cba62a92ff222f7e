// Start-up of the main window and the link to the logged-in user's company.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "StartOutline.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "platform/VersionResource.h"
#include "shell/Dialogs.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

// Starts the desktop inside the test process and checks the window, menus, placement, wallpaper
// and session record that result. Most cases keep one order: a temporary installation, then the
// registry value or file the case is about, then a scripted dialog handler, then start(), since
// start-up acts on all of them. Cases that need a user go on with logInAs and then Set_up_link.
// The objects live in the global desktopApp, which cleanup destroys after each test. The last case
// compares a start in a separate process with one made here.
class TestStartup : public QObject
{
    Q_OBJECT

    void start() { startDesktop(); }

    // What the login does before Set_up_link: open the common tables, find the user.
    void logInAs(const QString &password)
    {
        // The folder comes from the session record, which start-up fills, so start() has to run
        // before this helper.
        const QString data = linkText(desktopApp.LinkSection.DataFolder);
        desktopApp.Co_DataModule->Database2.params() = {QStringLiteral("path=") + data};
        desktopApp.Co_DataModule->Database2.open();
        desktopApp.Co_DataModule->Co_Table.setDatabaseName(data);
        desktopApp.Co_DataModule->Co_Table.open();
        desktopApp.UserDataModule->User_table.setDatabaseName(data);
        desktopApp.UserDataModule->User_table.open();
        QVERIFY(desktopApp.UserDataModule->findByPassword(password));
    }

private slots:
    // Qt Test calls this after each test and each data row, also when a check has returned early.
    // It runs after the test's own locals are gone, and also after tests that never called
    // start(), so it has to cope with an application that holds no objects.
    void cleanup() { destroyApplicationObjects(desktopApp); }

    void firstRunWindow()
    {
        TempInstallation install;
        ScriptedUi ui;
        start();
        QCOMPARE(desktopApp.LogoAppForm->windowTitle(), QStringLiteral("Welcome to Tessellan"));
        QCOMPARE(desktopApp.LogoAppForm->menu(), desktopApp.LogoAppForm->Glmenu);
        QCOMPARE(desktopApp.LogoAppForm->Wallpaper1->PopupMenu,
                 desktopApp.LogoAppForm->Gl_PopupMenu);
        QVERIFY(!desktopApp.LogoAppForm->Wallpaper1->Wallpaper().isNull());
        QVERIFY(ui.messages.isEmpty());
        // isHidden asks about the widget's own hidden flag, so it gives an answer before the
        // window is shown; isVisible would be false for every child at this point.
        QVERIFY(desktopApp.LogoAppForm->StatusBar->isHidden());
        QVERIFY(desktopApp.LogoAppForm->Panel1->isHidden());
        QCOMPARE(linkText(desktopApp.LinkSection.ProgramFolder), QStringLiteral("e:\\tsdesk\\bin"));
        QCOMPARE(linkText(desktopApp.LinkSection.DataFolder), QStringLiteral("e:\\tsdesk\\data"));
        QCOMPARE(desktopApp.LinkSection.CallContext, nullptr);
        QCOMPARE(int(desktopApp.LinkSection.LanguageId), 10);
        QCOMPARE(desktopApp.LogoAppForm->IntlLanguagesComboBox1->currentText(),
                 QStringLiteral("Canadian English"));
        // Payroll hidden by default: five modules and no employee icon.
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->count(), 5);
        QCOMPARE(desktopApp.LogoAppForm->EmployeeBtn, nullptr);
        // The search by object name covers a button that was created but not stored in the field,
        // which the null check above would miss.
        QVERIFY(!desktopApp.LogoAppForm->findChild<TTransparentButton *>(
            QStringLiteral("EmployeeBtn")));
        QVERIFY(QFile::exists(install.registryFile()));

        desktopApp.LogoAppForm->show();
        QCOMPARE(desktopApp.LogoAppForm->size(), QSize(750, 520));
    }

    // The whole value counts, not its first letter: "Y" and "y" add the sixth module and the
    // employee icon, while "yes" gives the same five modules as "n".
    void payroll_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("modules");
        QTest::addColumn<bool>("employeeIcon");
        QTest::newRow("Y") << "Y" << 6 << true;
        QTest::newRow("y") << "y" << 6 << true;
        QTest::newRow("yes") << "yes" << 5 << false;
        QTest::newRow("n") << "n" << 5 << false;
    }
    void payroll()
    {
        QFETCH(QString, value);
        QFETCH(int, modules);
        QFETCH(bool, employeeIcon);
        TempInstallation install;
        // Has to stand after TempInstallation, which redirects the registry file to the test's own
        // folder, and before start(), which reads the value.
        platform::Registry().write("tsdesk", "payroll", value);
        ScriptedUi ui;
        start();
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->count(), modules);
        QCOMPARE(desktopApp.LogoAppForm->EmployeeBtn != nullptr, employeeIcon);
        if (employeeIcon)
            QVERIFY(!desktopApp.LogoAppForm->EmployeeBtn->isHidden());
        // The flag keeps the text exactly as stored: "y" is not raised to "Y", and "yes" stays
        // "yes" although it counts as no.
        QCOMPARE(desktopApp.PayrollFlag, value);
    }

    void storedPlacement_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QRect>("placed"); // inside the offscreen screen's 800 x 800
        // Height is the first number and width the fourth: 500 and 700 give a window 700 wide and
        // 500 high at 10, 10.
        QTest::newRow("inside") << "500,10,10,700,Y" << QRect(10, 10, 700, 500);
        // The window is moved, not shrunk. With 750 of 800 taken, the left edge can be at most 800
        // - 750 = 50; with 520 of 800 taken, the top can be at most 800 - 520 = 280.
        QTest::newRow("partly off screen") << "520,300,400,750,Y" << QRect(50, 280, 750, 520);
        // 900 x 900 cannot fit by moving, so the size is cut to the 800 x 800 screen and the
        // corner goes to 0, 0.
        QTest::newRow("larger") << "900,10,10,900,Y" << QRect(0, 0, 800, 800);
    }
    void storedPlacement()
    {
        QFETCH(QString, value);
        QFETCH(QRect, placed);
        TempInstallation install;
        platform::Registry().write("tsdesk", "Form", value);
        ScriptedUi ui;
        start();
        desktopApp.LogoAppForm->show();
        // The expected rectangles hold only for this screen, so a run on a different one fails
        // here rather than with a puzzling placement.
        QCOMPARE(desktopApp.LogoAppForm->screen()->availableGeometry(), QRect(0, 0, 800, 800));
        QCOMPARE(QRect(desktopApp.LogoAppForm->pos(), desktopApp.LogoAppForm->size()), placed);
    }

    void mainMenuFollowsTheLanguage()
    {
        TempInstallation install;
        platform::Registry().write("tsdesk", "language", "21062");
        ScriptedUi ui;
        start();
        // Before any login: the frame menu in the registry's language.
        const auto texts = [] {
            // Flattens the menu bar to one list, each top entry followed by its items. It reads
            // the live actions on every call, so it can be used again after a change of language;
            // each top entry must have a menu.
            QStringList out;
            for (QAction *top : desktopApp.LogoAppForm->MainMenu->actions()) {
                out << top->text();
                for (QAction *item : top->menu()->actions())
                    out << item->text();
            }
            return out;
        };
        // The two escapes are the UTF-8 bytes of a capital A with grave accent; the space after
        // them also ends the second escape.
        QCOMPARE(texts(), (QStringList{"&Fichier", "&Quitter", "&Aide",
                                       QString::fromUtf8("\xc3\x80 &propos")}));
        // Switches the language under a window that already exists: the second comparison passes
        // only if the menu is retranslated in place, without another start().
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        QCOMPARE(texts(), (QStringList{"&File", "E&xit", "&Help", "&About"}));
    }

    void noDisplayNameInTitles()
    {
        nameApplication();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tessellan"));
        // Unset, the display name follows the application name; a set one would be
        // appended to every window title by the window system.
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        // Had nameApplication set a display name, that name would come back here instead of
        // "probe".
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
        // The application name belongs to the whole process, so it is put back for the tests that
        // follow.
        nameApplication();
    }

    void screenRule_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("maximised");
        // 640 is the last width that maximises and 641 the first that does not, so the pair pins
        // the comparison to "up to and including 640".
        QTest::newRow("640") << 640 << true;
        QTest::newRow("641") << 641 << false;
        QTest::newRow("800") << 800 << false;
    }
    void screenRule()
    {
        QFETCH(int, width);
        QFETCH(bool, maximised);
        TempHome home;
        // The form is built directly, without start(). It is declared after the temporary home and
        // so destroyed before it, while the private folders still exist.
        TLogoAppForm form(desktopApp);
        // The width is passed in, so the rule can be tried for screens the test machine does not
        // have; the window state can be read without showing the form.
        form.applyScreenRule(width);
        QCOMPARE(bool(form.windowState() & Qt::WindowMaximized), maximised);
    }

    void missingWallpaper_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content stands for no file at all: the test removes the bitmap and writes a new
        // one only when there is content.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a bitmap") << QByteArray("GIF89a not really");
        // The length is given because the bytes include zeros; without it the array would stop at
        // the first zero, after three bytes. Eight bytes end inside the bitmap file header.
        QTest::newRow("truncated bitmap") << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8);
    }
    void missingWallpaper()
    {
        QFETCH(QByteArray, content);
        TempInstallation install;
        const QString file = install.programFolder() + "/Exec32.bmp";
        QFile::remove(file);
        if (!content.isEmpty()) {
            // The file object lives only in this block, so the content is flushed and closed
            // before start() loads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ScriptedUi ui;
        start();
        // Exactly one message is expected, and start-up carries on to a window without a picture
        // instead of stopping.
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Can not load the image")});
        QVERIFY(desktopApp.LogoAppForm->Wallpaper1->Wallpaper().isNull());
    }

    void frenchAtStart()
    {
        TempInstallation install;
        platform::Registry().write("tsdesk", "language", "21062");
        const QString file = install.programFolder() + "/Exec32.bmp";
        // The missing bitmap is only a means to provoke a message during start-up, which shows
        // that the stored language is already in force when the wallpaper is loaded.
        QFile::remove(file);
        ScriptedUi ui;
        start();
        QCOMPARE(ui.messages, QStringList{QString::fromUtf8("Impossible d'utiliser cette image")});
        QCOMPARE(desktopApp.LogoAppForm->IntlLanguagesComboBox1->currentData().toInt(), 21062);
    }

    // Two sets of the program's objects side by side: each window works with the session
    // record, dialogs and data modules of its own, and ending one leaves the other whole.
    void applicationObjectsBelongToTheirOwner()
    {
        TempInstallation install(true);
        ScriptedUi ui;
        Application other;
        createApplicationObjects(other);
        start();
        QVERIFY(other.LogoAppForm != desktopApp.LogoAppForm);
        QCOMPARE(&desktopApp.LogoAppForm->application(), &desktopApp);
        QCOMPARE(desktopApp.PasswordDlg->parentWidget(),
                 static_cast<QWidget *>(desktopApp.LogoAppForm));
        QCOMPARE(other.PasswordDlg->parentWidget(), static_cast<QWidget *>(other.LogoAppForm));
        QVERIFY(other.Co_DataModule != desktopApp.Co_DataModule);

        logInAs(QStringLiteral("KIVU"));
        desktopApp.LogoAppForm->Set_up_link();
        QCOMPARE(linkText(desktopApp.LinkSection.UserName), QStringLiteral("Administrator"));
        QCOMPARE(linkText(other.LinkSection.UserName), QString());
        QCOMPARE(linkText(other.LinkSection.CompanyCode), QString());
        QCOMPARE(other.LogoAppForm->CompanyBox->count(), 0);
        QVERIFY(!other.Co_DataModule->Database1.connected());

        // Cleanup looks after desktopApp only, so this set is ended by hand. Ending it while the
        // first is logged in lets the checks below notice anything the two shared.
        destroyApplicationObjects(other);
        resetSession(other);
        QCOMPARE(other.LogoAppForm, nullptr);
        QCOMPARE(linkText(desktopApp.LinkSection.UserName), QStringLiteral("Administrator"));
        desktopApp.LogoAppForm->UpdateStatusBar();
        QCOMPARE(desktopApp.LogoAppForm->StatusPanels[1]->text(), QStringLiteral("Administrator"));
        QVERIFY(desktopApp.Co_DataModule->Database1.connected());
        QVERIFY(ui.messages.isEmpty());
    }

    void setUpLink()
    {
        TempInstallation install(true);
        ScriptedUi ui;
        start();
        logInAs(QStringLiteral("KIVU"));
        desktopApp.LogoAppForm->Set_up_link();
        QCOMPARE(linkText(desktopApp.LinkSection.UserName), QStringLiteral("Administrator"));
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), QStringLiteral("1"));
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyName), QStringLiteral("My company"));
        // A first run leaves 10 here after start-up, so the 0 shows that the login replaced it.
        QCOMPARE(int(desktopApp.LinkSection.LanguageId), 0); // User_language copied even when 0
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->count(), 2);
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentText(), QStringLiteral("My company"));
        // The company's folder is the data folder with the company code appended: "e:\tsdesk\data"
        // and code "1" give "e:\tsdesk\data1".
        QCOMPARE(desktopApp.Co_DataModule->Database1.params(),
                 QStringList{QStringLiteral("path=e:\\tsdesk\\data1")});
        QVERIFY(desktopApp.Co_DataModule->Database1.connected());
        QVERIFY(!desktopApp.Co_DataModule->Ctrl_table.active());
        QVERIFY(!desktopApp.LogoAppForm->Panel1->isHidden());
        QCOMPARE(desktopApp.LogoAppForm->StatusPanels[1]->text(), QStringLiteral("Administrator"));
        // The test program carries no version resource.
        QCOMPARE(desktopApp.LogoAppForm->StatusPanels[3]->text(), QStringLiteral("Version "));
        QVERIFY(ui.messages.isEmpty());
    }

    void setUpLinkWithoutCompanyFolder()
    {
        TempInstallation install;
        QVERIFY(QDir(install.dataFolder() + "1").removeRecursively());
        ScriptedUi ui;
        start();
        logInAs(QStringLiteral("KIVU"));
        // The engine error reaches the caller of Set_up_link, and Panel1, which a successful link
        // shows, stays hidden.
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, desktopApp.LogoAppForm->Set_up_link());
        QVERIFY(desktopApp.LogoAppForm->Panel1->isHidden());
    }

    void programVersion()
    {
        const QString program = qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/tessellan";
        QCOMPARE(platform::readVersionValue(program, "040904E4", "FileVersion"),
                 QStringLiteral("1.0.0.0"));
        // A value name that is absent, and below a program without any version resource, both give
        // an empty string rather than an error.
        QCOMPARE(platform::readVersionValue(program, "040904E4", "Missing"), QString());
        QCOMPARE(platform::readVersionValue(QCoreApplication::applicationFilePath(), "040904E4",
                                            "FileVersion"),
                 QString());
    }

    void disableTips()
    {
        TempHome home;
        TLogoAppForm form(desktopApp);
        form.DisableTips();
        QCOMPARE(platform::Registry().read("tsdesk", "showtips"), QStringLiteral("N"));
    }

    void programStartCompletesTheDesktop_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("password given without showing the dialog") << QStringLiteral("at-once");
        QTest::newRow("password given from the dialog's loop") << QStringLiteral("in-dialog");
    }

    void programStartCompletesTheDesktop()
    {
        // The program's own start leaves menus, icons, panels and most dialogs until its
        // first dialog is up; logged in, it shows what a start that builds it all at once shows.
        QFETCH(QString, answer);
        TempInstallation install;
        QProcess program;
        // The child inherits the environment that the temporary home has changed, so it works on
        // this test's installation.
        program.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/program_start", {answer});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QStringList shown = QString::fromLocal8Bit(program.readAllStandardOutput())
                                .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(shown.size() > 2);
        // The closing mark proves that the output was not cut short. Both marker lines are taken
        // off because the outline built below has no counterpart for them.
        QCOMPARE(shown.takeLast(), QStringLiteral("end"));
        QCOMPARE(shown.takeFirst(), QStringLiteral("complete when asked 0"));

        FactoryLoginUi ui;
        platform::setUi(&ui);
        start();
        desktopApp.LogoAppForm->show();
        desktopApp.LogoAppForm->FormActivate();
        QStringList expected = desktopOutline(*desktopApp.LogoAppForm);
        // Taken out before the first check that could return early, because the global pointer
        // would otherwise outlive the local ui.
        platform::setUi(nullptr);
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        for (const QString &message : std::as_const(ui.messages))
            expected << QStringLiteral("message ") + message;
        // Comparing line by line names the first line that differs; qMin keeps both indexes in
        // range, and the size check afterwards catches surplus lines on either side.
        for (qsizetype i = 0; i < qMin(shown.size(), expected.size()); ++i)
            QCOMPARE(shown[i], expected[i]);
        QCOMPARE(shown.size(), expected.size());
    }
};

TESS_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
