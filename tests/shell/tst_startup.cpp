// Start-up of the main window and the link to the logged-in user's company.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "StartOutline.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "platform/VersionResource.h"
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

class TestStartup : public QObject
{
    Q_OBJECT

    void start() { startDesktop(); }

    // What the login does before Set_up_link: open the common tables, find the user.
    void logInAs(const QString &password)
    {
        const QString data = linkText(LinkSection.DataFolder);
        Co_DataModule->Database2.params() = {QStringLiteral("path=") + data};
        Co_DataModule->Database2.open();
        Co_DataModule->Co_Table.setDatabaseName(data);
        Co_DataModule->Co_Table.open();
        UserDataModule->User_table.setDatabaseName(data);
        UserDataModule->User_table.open();
        QVERIFY(UserDataModule->findByPassword(password));
    }

private slots:
    void cleanup() { destroyApplicationObjects(); }

    void firstRunWindow()
    {
        TempInstallation install;
        ScriptedUi ui;
        start();
        QCOMPARE(LogoAppForm->windowTitle(), QStringLiteral("Welcome to Tessellan"));
        QCOMPARE(LogoAppForm->menu(), LogoAppForm->Glmenu);
        QCOMPARE(LogoAppForm->Wallpaper1->PopupMenu, LogoAppForm->Gl_PopupMenu);
        QVERIFY(!LogoAppForm->Wallpaper1->Wallpaper().isNull());
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(LogoAppForm->StatusBar->isHidden());
        QVERIFY(LogoAppForm->Panel1->isHidden());
        QCOMPARE(linkText(LinkSection.ProgramFolder), QStringLiteral("e:\\tsdesk\\bin"));
        QCOMPARE(linkText(LinkSection.DataFolder), QStringLiteral("e:\\tsdesk\\data"));
        QCOMPARE(LinkSection.CallContext, nullptr);
        QCOMPARE(int(LinkSection.LanguageId), 10);
        QCOMPARE(LogoAppForm->IntlLanguagesComboBox1->currentText(),
                 QStringLiteral("Canadian English"));
        // Payroll hidden by default: five modules and no employee icon.
        QCOMPARE(LogoAppForm->ModuleBox->count(), 5);
        QCOMPARE(LogoAppForm->EmployeeBtn, nullptr);
        QVERIFY(!LogoAppForm->findChild<TTransparentButton *>(QStringLiteral("EmployeeBtn")));
        QVERIFY(QFile::exists(install.registryFile()));

        LogoAppForm->show();
        QCOMPARE(LogoAppForm->size(), QSize(750, 520));
    }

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
        platform::Registry().write("tsdesk", "payroll", value);
        ScriptedUi ui;
        start();
        QCOMPARE(LogoAppForm->ModuleBox->count(), modules);
        QCOMPARE(LogoAppForm->EmployeeBtn != nullptr, employeeIcon);
        if (employeeIcon)
            QVERIFY(!LogoAppForm->EmployeeBtn->isHidden());
        QCOMPARE(PayrollFlag, value);
    }

    void storedPlacement_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QRect>("placed"); // inside the offscreen screen's 800 x 800
        QTest::newRow("inside") << "500,10,10,700,Y" << QRect(10, 10, 700, 500);
        QTest::newRow("partly off screen") << "520,300,400,750,Y" << QRect(50, 280, 750, 520);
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
        LogoAppForm->show();
        QCOMPARE(LogoAppForm->screen()->availableGeometry(), QRect(0, 0, 800, 800));
        QCOMPARE(QRect(LogoAppForm->pos(), LogoAppForm->size()), placed);
    }

    void mainMenuFollowsTheLanguage()
    {
        TempInstallation install;
        platform::Registry().write("tsdesk", "language", "21062");
        ScriptedUi ui;
        start();
        // Before any login: the frame menu in the registry's language.
        const auto texts = [] {
            QStringList out;
            for (QAction *top : LogoAppForm->MainMenu->actions()) {
                out << top->text();
                for (QAction *item : top->menu()->actions())
                    out << item->text();
            }
            return out;
        };
        QCOMPARE(texts(), (QStringList{"&Fichier", "&Quitter", "&Aide",
                                       QString::fromUtf8("\xc3\x80 &propos")}));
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
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
        nameApplication();
    }

    void screenRule_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("640") << 640 << true;
        QTest::newRow("641") << 641 << false;
        QTest::newRow("800") << 800 << false;
    }
    void screenRule()
    {
        QFETCH(int, width);
        QFETCH(bool, maximised);
        TempHome home;
        TLogoAppForm form;
        form.applyScreenRule(width);
        QCOMPARE(bool(form.windowState() & Qt::WindowMaximized), maximised);
    }

    void missingWallpaper_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a bitmap") << QByteArray("GIF89a not really");
        QTest::newRow("truncated bitmap") << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8);
    }
    void missingWallpaper()
    {
        QFETCH(QByteArray, content);
        TempInstallation install;
        const QString file = install.programFolder() + "/Exec32.bmp";
        QFile::remove(file);
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ScriptedUi ui;
        start();
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Can not load the image")});
        QVERIFY(LogoAppForm->Wallpaper1->Wallpaper().isNull());
    }

    void frenchAtStart()
    {
        TempInstallation install;
        platform::Registry().write("tsdesk", "language", "21062");
        const QString file = install.programFolder() + "/Exec32.bmp";
        QFile::remove(file);
        ScriptedUi ui;
        start();
        QCOMPARE(ui.messages, QStringList{QString::fromUtf8("Impossible d'utiliser cette image")});
        QCOMPARE(LogoAppForm->IntlLanguagesComboBox1->currentData().toInt(), 21062);
    }

    void setUpLink()
    {
        TempInstallation install(true);
        ScriptedUi ui;
        start();
        logInAs(QStringLiteral("KIVU"));
        LogoAppForm->Set_up_link();
        QCOMPARE(linkText(LinkSection.UserName), QStringLiteral("Administrator"));
        QCOMPARE(linkText(LinkSection.CompanyCode), QStringLiteral("1"));
        QCOMPARE(linkText(LinkSection.CompanyName), QStringLiteral("My company"));
        QCOMPARE(int(LinkSection.LanguageId), 0); // User_language copied even when 0
        QCOMPARE(LogoAppForm->CompanyBox->count(), 2);
        QCOMPARE(LogoAppForm->CompanyBox->currentText(), QStringLiteral("My company"));
        QCOMPARE(Co_DataModule->Database1.params(),
                 QStringList{QStringLiteral("path=e:\\tsdesk\\data1")});
        QVERIFY(Co_DataModule->Database1.connected());
        QVERIFY(!Co_DataModule->Ctrl_table.active());
        QVERIFY(!LogoAppForm->Panel1->isHidden());
        QCOMPARE(LogoAppForm->StatusPanels[1]->text(), QStringLiteral("Administrator"));
        // The test program carries no version resource.
        QCOMPARE(LogoAppForm->StatusPanels[3]->text(), QStringLiteral("Version "));
        QVERIFY(ui.messages.isEmpty());
    }

    void setUpLinkWithoutCompanyFolder()
    {
        TempInstallation install;
        QVERIFY(QDir(install.dataFolder() + "1").removeRecursively());
        ScriptedUi ui;
        start();
        logInAs(QStringLiteral("KIVU"));
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, LogoAppForm->Set_up_link());
        QVERIFY(LogoAppForm->Panel1->isHidden());
    }

    void programVersion()
    {
        const QString program = qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/tessellan";
        QCOMPARE(platform::readVersionValue(program, "040904E4", "FileVersion"),
                 QStringLiteral("1.0.0.0"));
        QCOMPARE(platform::readVersionValue(program, "040904E4", "Missing"), QString());
        QCOMPARE(platform::readVersionValue(QCoreApplication::applicationFilePath(), "040904E4",
                                            "FileVersion"),
                 QString());
    }

    void disableTips()
    {
        TempHome home;
        TLogoAppForm form;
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
        program.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/program_start", {answer});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QStringList shown = QString::fromLocal8Bit(program.readAllStandardOutput())
                                .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(shown.size() > 2);
        QCOMPARE(shown.takeLast(), QStringLiteral("end"));
        QCOMPARE(shown.takeFirst(), QStringLiteral("complete when asked 0"));

        FactoryLoginUi ui;
        platform::setUi(&ui);
        start();
        LogoAppForm->show();
        LogoAppForm->FormActivate();
        QStringList expected = desktopOutline(*LogoAppForm);
        platform::setUi(nullptr);
        QVERIFY(LogoAppForm->loggedIn());
        for (const QString &message : std::as_const(ui.messages))
            expected << QStringLiteral("message ") + message;
        for (qsizetype i = 0; i < qMin(shown.size(), expected.size()); ++i)
            QCOMPARE(shown[i], expected[i]);
        QCOMPARE(shown.size(), expected.size());
    }
};

TESS_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
