// Menus and the option launcher, with real module libraries.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "data/Schemas.h"
#include "desktop/ShortcutDlg.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "engine/Table.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"
#include "shell/Menus.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <exception>

namespace {

// Turns one tab-separated log line into a field map. Each part is cut at its first equals sign, so
// "SessionId=3" gives the key "SessionId" and the value "3", and a value may itself contain equals
// signs. A part without the sign becomes both key and value, because left(-1) and mid(0) each
// return the whole string. A repeated key keeps its last value.
QMap<QString, QString> parseLine(const QString &line)
{
    QMap<QString, QString> fields;
    for (const QString &part : line.split(u'\t')) {
        const int eq = part.indexOf(u'=');
        fields.insert(part.left(eq), part.mid(eq + 1));
    }
    return fields;
}

// Counts the paint events of every widget while it lives.
class PaintCount final : public QObject
{
public:
    // A filter on the application object sees events before their receivers do, so no widget has
    // to be registered one by one. The destructor takes it off again, which confines the counting
    // to the object's scope.
    PaintCount() { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    // Holds one entry per paint event, in order of arrival, so an object painted twice is listed
    // twice.
    QList<QObject *> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted << watched;
        // Returning false lets the event go on to its receiver, so watching does not suppress the
        // painting itself.
        return false;
    }
};

// Serves as a recognisable terminate handler: the tests install it and later compare
// std::get_terminate() with its address. A terminate handler must not return, hence the abort.
[[noreturn]] void desktopTerminate()
{
    std::abort();
}

} // namespace

// Drives RunOption and the menus against a test module that is steered through environment
// variables and leaves a log line for each call. The tests set the module's behaviour with
// setModule(), launch an option, then compare the messages collected by m_ui with the lines read
// back by calls().
class TestLauncher : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;
    // Path of the module's call log, inside the installation made for the current test.
    QString m_log;

    // Reads the whole log again at each call, oldest launch first, so a result fetched earlier
    // does not grow with later launches. A log that cannot be opened yields an empty list, which
    // is how the tests see that no module was called.
    QList<QMap<QString, QString>> calls() const
    {
        QList<QMap<QString, QString>> out;
        QFile f(m_log);
        if (f.open(QIODevice::ReadOnly))
            for (const QString &line :
                 QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
                out << parseLine(line);
        return out;
    }

    // Sets what the test module will do at its next launches. The environment belongs to the
    // process and outlives a single test, so the optional variables are cleared before at most one
    // of them is set; otherwise a company or language from an earlier call would still take
    // effect.
    void setModule(const char *result, const char *extraName = nullptr,
                   const QByteArray &extra = {})
    {
        qputenv("TESS_TESTMODULE_RESULT", result);
        for (const char *name :
             {"TESS_TESTMODULE_LANGUAGE", "TESS_TESTMODULE_COMPANY", "TESS_TESTMODULE_MESSAGE"})
            qunsetenv(name);
        if (extraName)
            qputenv(extraName, extra);
    }

private slots:
    // Qt Test runs this before each test function and before each data row, so every row gets a
    // new installation, scripted UI and desktop. Nobody logs in here: the link fields a login
    // would leave behind are filled by hand.
    void init()
    {
        m_install = std::make_unique<TempInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        m_log = m_install->path() + "/calls.log";
        // The log path and the default result are in the environment before the desktop starts, so
        // they are in place for whichever launch comes first.
        qputenv("TESS_TESTMODULE_LOG", QFile::encodeName(m_log));
        setModule("1");
        startDesktop();
        setLinkText(desktopApp.LinkSection.UserName, QStringLiteral("Administrator"));
        desktopApp.LogoAppForm->setCompanyCode(1);
        setLinkText(desktopApp.LinkSection.CompanyName,
                    QString::fromUtf8("Soci\xc3\xa9t\xc3\xa9 1"));
        // The session and user detail get different numbers, so that a mix-up of the two slots
        // would show in the log, where they are expected as "3" and "7".
        desktopApp.LinkSection.SessionId = 3;
        desktopApp.LinkSection.UserDetail = 7;
    }
    void cleanup()
    {
        // The desktop objects go first, while the scripted UI and the installation they were
        // started with still exist.
        destroyApplicationObjects(desktopApp);
        m_ui.reset();
        m_install.reset();
    }

    // Pins the structure of the menus by position and by object name, then the captions after a
    // switch to French. Positions count every action of a menu, so inserting an item shifts the
    // indexes used below.
    void menuLayout()
    {
        TLogoAppForm &f = *desktopApp.LogoAppForm;
        for (QMenuBar *bar : {f.Glmenu, f.Armenu, f.Apmenu, f.Sysmenu, f.tb_menu, f.pa_menu})
            QCOMPARE(bar->actions().size(), 6);
        for (QMenu *popup : {f.Gl_PopupMenu, f.Ar_PopupMenu, f.Ap_PopupMenu, f.Sys_PopupMenu,
                             f.tb_PopupMenu, f.Pa_PopupMenu})
            QCOMPARE(popup->actions().size(), 7);
        QCOMPARE(f.Sysmenu->property("Tag").toInt(), 3);
        QCOMPARE(f.tb_menu->property("Tag").toInt(), 4);
        // The captions are not uniform between the bars: one has "File", another "&File", and the
        // Exit items carry their mnemonic on different letters. Each is compared as it stands, so
        // making them alike would fail here.
        QCOMPARE(f.Glmenu->actions()[0]->text(), QStringLiteral("File"));
        QCOMPARE(f.Armenu->actions()[0]->text(), QStringLiteral("&File"));
        // File: Shortcut, Log out, Exit.
        QCOMPARE(f.Apmenu->actions()[0]->menu()->actions()[1]->objectName(),
                 QStringLiteral("ApmenuLogOut"));
        QCOMPARE(f.Apmenu->actions()[0]->menu()->actions()[2]->text(), QStringLiteral("E&xit"));
        QCOMPARE(f.Glmenu->actions()[0]->menu()->actions()[2]->text(), QStringLiteral("&Exit"));
        QMenu *reports = f.Glmenu->actions()[3]->menu();
        QCOMPARE(reports->actions()[6]->objectName(), QStringLiteral("gl16"));
        // An item in a popup menu bears the code of its menu bar twin plus a final "p": gl16 and
        // gl16p, mcomP and mcomPp.
        QCOMPARE(f.Gl_PopupMenu->actions()[2]->menu()->actions()[6]->objectName(),
                 QStringLiteral("gl16p"));
        QVERIFY(findMenuItem(f, "mcomPp"));
        QVERIFY(findMenuItem(f, "pa21p"));
        QCOMPARE(findMenuItem(f, "ap10p")->text(), QStringLiteral("Print and  update cheques"));
        QCOMPARE(f.Gl_PopupMenu->actions()[4]->objectName(), QStringLiteral("Properties1"));
        QCOMPARE(f.tb_PopupMenu->actions()[4]->objectName(), QStringLiteral("MenuItem91"));
        QCOMPARE(f.DBGridPopupMenu->actions().size(), 3);
        QCOMPARE(f.DBGridPopupMenu->actions()[2]->text(), QStringLiteral("Print list"));
        QCOMPARE(f.ThingsToDoPopup->actions().size(), 3);
        QCOMPARE(f.ThingsToDoPopup->actions()[2]->text(), QStringLiteral("Print list"));

        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        // The captions are checked only after this call, which applies the newly chosen language
        // to the menus that already exist.
        retranslateMenus(f);
        QCOMPARE(f.Armenu->actions()[0]->text(), QStringLiteral("Fichier"));
        // The literal is split because a hex escape takes in all the hex digits that follow it:
        // without the break, the "d" of "dition" would be read as part of \x89. The same holds for
        // the other split literals below.
        QCOMPARE(f.tb_menu->actions()[1]->text(), QString::fromUtf8("&\xc3\x89"
                                                                    "dition"));
        QCOMPARE(f.Glmenu->actions()[1]->text(), QString::fromUtf8("\xc3\x89&dition"));
        QCOMPARE(f.pa_menu->actions()[5]->menu()->actions()[1]->text(), QStringLiteral("A propos"));
        QCOMPARE(f.Ar_PopupMenu->actions()[3]->text(), QStringLiteral("Procedures"));
        QCOMPARE(f.Ap_PopupMenu->actions()[3]->text(), QString::fromUtf8("Proc\xc3\xa9"
                                                                         "dures"));
        // The popup item and its menu bar twin have different French captions, "des comptes" and
        // "de comptes", so one text cannot be reused for both.
        QCOMPARE(findMenuItem(f, "ar08p")->text(), QString::fromUtf8("\xc3\x89tats des comptes"));
        QCOMPARE(findMenuItem(f, "ar08")->text(), QString::fromUtf8("\xc3\x89tats de comptes"));
        QCOMPARE(findMenuItem(f, "Reduce2")->text(), QString::fromUtf8("R\xc3\xa9"
                                                                       "duire"));
        QCOMPARE(findMenuItem(f, "PrintList1")->text(), QStringLiteral("Imprimer la liste"));
    }

    // Checks which widget the size commands act on and how they round. Truncation makes the pair
    // lossy: a width of 313 grows to 359 and comes back as 312, since 359 * 20 / 23 is 312.17.
    void enlargeAndReduce()
    {
        auto *panel = new QGroupBox(desktopApp.LogoAppForm->Wallpaper1);
        panel->resize(313, 169);
        auto *content = new QWidget(panel);
        // The menu is attached to a child of the panel, yet the panel is what must grow: the
        // command has to find the enclosing panel from the widget that was clicked.
        desktop::setPopupComponent(desktopApp.LogoAppForm->DBGridPopupMenu, content);
        findMenuItem(*desktopApp.LogoAppForm, "Enlarge1")->trigger();
        QCOMPARE(panel->size(), QSize(359, 194)); // trunc(313 * 1.15), trunc(169 * 1.15)
        desktop::setPopupComponent(desktopApp.LogoAppForm->DBGridPopupMenu, panel);
        findMenuItem(*desktopApp.LogoAppForm, "Reduce1")->trigger();
        QCOMPARE(panel->size(), QSize(312, 168)); // trunc(x * 20 / 23)
        // With the wallpaper itself as the clicked widget there is no panel around it, and the
        // command must leave the existing panel's size alone.
        desktop::setPopupComponent(desktopApp.LogoAppForm->DBGridPopupMenu,
                                   desktopApp.LogoAppForm->Wallpaper1);
        findMenuItem(*desktopApp.LogoAppForm, "Enlarge1")->trigger();
        QCOMPARE(panel->size(), QSize(312, 168));
    }

    // "Print list" is in the lists' menu as in the note's; both print the desktop's lists.
    void printListFromEveryPanel()
    {
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "PrintList1")->parent(),
                 desktopApp.LogoAppForm->DBGridPopupMenu);
        for (const char *item : {"PrintList1", "PrintThingsToDo"}) {
            m_ui->queueDialog({"PrintListDlg", QDialog::Rejected, {}});
            findMenuItem(*desktopApp.LogoAppForm, item)->trigger();
            // No answer left in the queue means that this item really opened the dialog, before
            // the next item is tried.
            QCOMPARE(m_ui->pendingAnswers(), 0);
        }
        QCOMPARE(m_ui->dialogsShown, (QStringList{"PrintListDlg", "PrintListDlg"}));
    }

    void menuAndPopupRunTheSameLibrary()
    {
        findMenuItem(*desktopApp.LogoAppForm, "gl03")->trigger();
        findMenuItem(*desktopApp.LogoAppForm, "gl03p")->trigger();
        const auto c = calls();
        QCOMPARE(c.size(), 2);
        // The whole field maps are compared, so every check on the first call below holds for the
        // popup's call as well.
        QCOMPARE(c[0], c[1]);
        QCOMPARE(c[0]["library"], QStringLiteral("gl03.dll"));
        QCOMPARE(c[0]["UserName"], QStringLiteral("Administrator"));
        QCOMPARE(c[0]["CompanyName"], QString::fromUtf8("Soci\xc3\xa9t\xc3\xa9 1"));
        QCOMPARE(c[0]["DataFolder"], QStringLiteral("e:\\tsdesk\\data"));
        QCOMPARE(c[0]["SessionId"], QStringLiteral("3"));
        QCOMPARE(c[0]["UserDetail"], QStringLiteral("7"));
        QCOMPARE(c[0]["LanguageId"], QStringLiteral("10"));
        QCOMPARE(c[0]["CustomerFlag"], QStringLiteral("<null>"));
        // Slots that nothing has filled must reach the module as null, not as empty text.
        for (const char *slot : {"EmployeeCode", "Spare1", "Spare2", "Spare3", "Spare4", "Spare5",
                                 "Spare6", "CallContext"})
            QCOMPARE(c[0][slot], QStringLiteral("<null>"));
        QVERIFY(m_ui->messages.isEmpty());
    }

    // Several options can share one library: ap07 runs gl19.dll and tells it the module through
    // CallContext, here "ap". The context must be emptied after a normal return, or the gl03
    // launched next would receive it too.
    void sharedReportLibrary()
    {
        desktopApp.LogoAppForm->RunOption("ap07");
        desktopApp.LogoAppForm->RunOption("gl03");
        const auto c = calls();
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0]["library"], QStringLiteral("gl19.dll"));
        QCOMPARE(c[0]["CallContext"], QStringLiteral("ap"));
        QCOMPARE(c[1]["CallContext"], QStringLiteral("<null>"));
        QCOMPARE(desktopApp.LinkSection.CallContext, nullptr);
    }

    // Each row pairs the value the module returns with the messages the desktop should then show;
    // only zero counts as a refusal.
    void results_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("ran") << QByteArray("1") << QStringList();
        QTest::newRow("refused") << QByteArray("0") << QStringList{"Access denied..."};
        // The low byte of 0x100 is zero, so a launcher that looked at only eight bits of the
        // result would wrongly report a refusal.
        QTest::newRow("all 32 bits count") << QByteArray("0x100") << QStringList();
        QTest::newRow("negative") << QByteArray("-1") << QStringList();
    }
    void results()
    {
        QFETCH(QByteArray, result);
        QFETCH(QStringList, messages);
        setModule(result.constData());
        desktopApp.LogoAppForm->RunOption("gl03");
        QCOMPARE(m_ui->messages, messages);
        // The refused row logs a call too: the refusal comes from the module's answer, after it
        // has been run.
        QCOMPARE(calls().size(), 1);
    }

    // The rows cover three stages: a code rejected for its characters, a library that is not
    // found, and a library that loads but lacks the entry point. The first two share a message
    // text and differ in the number at its end.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "gl99"
                                      << "error loading option gl99  2";
        // The message names gl99, not gl99p: the popup's suffix is dropped before the library is
        // looked up and reported.
        QTest::newRow("missing popup copy") << "gl99p"
                                            << "error loading option gl99  2";
        QTest::newRow("path separator") << "../../tmp/gl03"
                                        << "error loading option ../../tmp/gl03  22";
        QTest::newRow("outside the alphabet") << "gl 03"
                                              << "error loading option gl 03  22";
        QTest::newRow("no entry point") << "gl04"
                                        << "Option gl04 cannot be started: its library gl04.dll "
                                           "has no entry point \"ShowDllForm\".";
    }
    void loadFailures()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        desktopApp.LogoAppForm->RunOption(code);
        QCOMPARE(m_ui->messages.size(), 1);
        // A library found nowhere explains itself on a second line.
        QCOMPARE(m_ui->messages[0].section(u'\n', 0, 0), message);
        // In none of these cases may the module be entered, and no call context may be left for
        // the next launch.
        QVERIFY(calls().isEmpty());
        QCOMPARE(desktopApp.LinkSection.CallContext, nullptr);
    }

    // An error raised inside the module must become a message instead of ending the desktop. It
    // also skips the clearing after the call, so the "ap" context set for ap07 is still there when
    // gl03 runs, unlike after a normal return.
    void errorInsideTheOption()
    {
        setModule("raise", "TESS_TESTMODULE_MESSAGE", "Disk full");
        // The handler is installed before the launches, so that the comparison at the end shows
        // whether the launcher put the desktop's own handler back.
        std::set_terminate(desktopTerminate);
        desktopApp.LogoAppForm->RunOption("ap07");
        QCOMPARE(m_ui->messages, QStringList{"Option ap07 stopped on an error: Disk full"});
        // The launch ended at the error: the context was not emptied.
        QCOMPARE(linkText(desktopApp.LinkSection.CallContext), QStringLiteral("ap"));
        // The desktop goes on running options.
        setModule("1");
        desktopApp.LogoAppForm->RunOption("gl03");
        // The launch that failed is counted as well, since the module logs its call before raising
        // the error.
        QCOMPARE(calls().size(), 2);
        QCOMPARE(calls()[1]["CallContext"], QStringLiteral("ap"));
        QVERIFY(std::get_terminate() == &desktopTerminate);
    }

    // The terminate handler is shared by the whole process. Whatever the module does to it during
    // the launch, the desktop's own must be in force once RunOption returns.
    void moduleHandlerRemoved()
    {
        std::set_terminate(desktopTerminate);
        setModule("terminate");
        desktopApp.LogoAppForm->RunOption("gl03");
        QVERIFY(std::get_terminate() == &desktopTerminate);
    }

    // The captions are refreshed after ut02 even when its library could not be loaded; only an
    // error inside the module ends the launch before that step and leaves the old caption.
    void parametersReapplyVariants_data()
    {
        QTest::addColumn<bool>("libraryPresent");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ran") << true << QByteArray("1") << "Tax 1 and Tax 2 report";
        QTest::newRow("load failure") << false << QByteArray("1") << "Tax 1 and Tax 2 report";
        QTest::newRow("error inside") << true << QByteArray("raise") << "GST/HST and QST report";
    }
    void parametersReapplyVariants()
    {
        QFETCH(bool, libraryPresent);
        QFETCH(QByteArray, result);
        QFETCH(QString, caption);
        // Written after init() has started the desktop, so the menus still show the earlier
        // caption and a change can only come from the launch below.
        platform::Registry().write("Settings", "intl", "Y");
        setModule(result.constData());
        if (!libraryPresent) {
            // Found first in the program folder and not loadable: the real ut02.dll beside
            // the program stays out of reach.
            QFile broken(m_install->path() + "/ut02.dll");
            QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a library\n") > 0);
            // Closing writes the buffered bytes to disk before the loader tries the file.
            broken.close();
            desktopApp.LogoAppForm->libraryLoader().setProgramFolder(m_install->path());
        }
        desktopApp.LogoAppForm->RunOption("ut02");
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16")->text(), caption);
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16p")->text(), caption);
    }

    // Option codes started from the desktop run only if the shortcut dialog's permitted list holds
    // them. Neither ar091, which merely begins like the requested ar09S, nor the entry with an
    // empty code grants access.
    void desktopCodesNeedTheRight()
    {
        desktopApp.ShortcutDlg->appendOption("Maintenance of reports (ar)", "ar091");
        desktopApp.ShortcutDlg->appendOption("Print reports (ar)", "");
        desktopApp.LogoAppForm->RunOption("ar09S");
        QCOMPARE(m_ui->messages, QStringList{"You do not have access to this option"});
        QVERIFY(calls().isEmpty());
        desktopApp.ShortcutDlg->appendOption("Maintenance of clients (ar)", "ar01");
        // A plain QObject with a name is enough, because the key handler picks the option by the
        // sender's object name rather than by its type.
        QObject grid;
        grid.setObjectName("DBGrid1");
        desktopApp.LogoAppForm->DBGrid1KeyDown(&grid, Qt::Key_Insert);
        desktopApp.LogoAppForm->DBGrid1KeyDown(&grid, Qt::Key_Delete);
        // Insert and Delete together make a single call.
        QCOMPARE(calls().size(), 1);
        QCOMPARE(calls()[0]["library"], QStringLiteral("ar01.dll"));
        grid.setObjectName("DBGrid4");
        desktopApp.LogoAppForm->DBGrid1KeyDown(&grid, Qt::Key_Insert);
        // One more message than before: no permitted option exists for DBGrid4, so its launch is
        // refused like the first one.
        QCOMPARE(m_ui->messages.size(), 2);
    }

    // No login has filled the company box, so it starts empty. Only the company maintenance
    // option, from the bar or the popup, refills it; after creco it must still have no entries.
    void companyMaintenanceRefillsTheBox_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("entries");
        QTest::newRow("mcomP") << "mcomP" << 2;
        QTest::newRow("popup copy") << "mcomPp" << 2;
        QTest::newRow("creco") << "creco" << 0;
    }
    void companyMaintenanceRefillsTheBox()
    {
        QFETCH(QString, code);
        QFETCH(int, entries);
        desktopApp.Co_DataModule->Co_Table.setDatabaseName(m_install->dataFolder());
        desktopApp.Co_DataModule->Co_Table.open();
        // The module is told what to add as file, code and name joined by bars; here it writes
        // company 7 into comp.db during the launch.
        setModule("1", "TESS_TESTMODULE_COMPANY",
                  QFile::encodeName(m_install->dataFolder() + "/comp.db") +
                      "|7|Nouvelle compagnie");
        desktopApp.LogoAppForm->RunOption(code);
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->count(), entries);
        if (entries)
            QCOMPARE(desktopApp.LogoAppForm->CompanyBox->itemText(1),
                     QStringLiteral("Nouvelle compagnie"));
        // The desktop's table was open before the module wrote to the file, and must show the new
        // record in every row, even where the box is not refilled.
        QCOMPARE(desktopApp.Co_DataModule->Co_Table.recordCount(), 2);
    }

    // After the companies' maintenance the box still shows the company the desktop works in,
    // not the first one, also when the option renamed it.
    void companyMaintenanceKeepsTheCompanyInUse()
    {
        const QString data = m_install->dataFolder();
        desktopApp.Co_DataModule->Co_Table.setDatabaseName(data);
        desktopApp.Co_DataModule->Co_Table.open();
        setModule("1", "TESS_TESTMODULE_COMPANY", QFile::encodeName(data + "/comp.db") + "|2|Deux");
        desktopApp.LogoAppForm->RunOption("mcomP");
        // The box was empty until this launch; the refill selects company 1, the code set in
        // init().
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentIndex(), 0);
        desktopApp.LogoAppForm->CompanyBox->setCurrentIndex(1);
        // The change handler is called directly after the new index is set, and it moves the link
        // section to company 2.
        desktopApp.LogoAppForm->CompanyBox1Change();
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), QStringLiteral("2"));

        setModule("1", "TESS_TESTMODULE_COMPANY",
                  QFile::encodeName(data + "/comp.db") + "|3|Trois");
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->count(), 3);
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentText(), QStringLiteral("Deux"));
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), QStringLiteral("2"));

        // Renamed by the option (its table written behind the desktop's back).
        {
            // A second table object on the same file makes the change, so the desktop's own table
            // is not told of it. The block ends this object before the option runs.
            platform::Table comp;
            comp.setDatabaseName(data);
            schemas::declare(comp, schemas::comp());
            comp.open();
            QVERIFY(comp.findKey({2}));
            comp.edit();
            comp.fieldByName("Comp_Name").setValue(QStringLiteral("Deux inc."));
            comp.post();
        }
        // Resetting the module also clears the company variable, so this launch adds nothing and
        // the new name can only come from reading the table again.
        setModule("1");
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentText(), QStringLiteral("Deux inc."));
        // The name handed to modules must follow the rename too, not just the text in the box.
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyName), QStringLiteral("Deux inc."));
    }

    // The company list is read again after every option that may have written comp.db,
    // also after several in quick succession.
    void companiesAddedOneAfterAnotherAreSeen()
    {
        desktopApp.Co_DataModule->Co_Table.setDatabaseName(m_install->dataFolder());
        desktopApp.Co_DataModule->Co_Table.open();
        // This first run adds no company; it fills the box so that there is a baseline to count
        // from.
        desktopApp.LogoAppForm->RunOption("mcomP");
        const int before = desktopApp.LogoAppForm->CompanyBox->count();
        for (int code = 7; code <= 9; ++code) {
            setModule("1", "TESS_TESTMODULE_COMPANY",
                      QFile::encodeName(m_install->dataFolder() + "/comp.db") + "|" +
                          QByteArray::number(code) + "|Compagnie " + QByteArray::number(code));
            desktopApp.LogoAppForm->RunOption("mcomP");
            // Company 7 makes one entry more than the baseline, 8 makes two and 9 makes three, so
            // a single missed re-read fails at once.
            QCOMPARE(desktopApp.LogoAppForm->CompanyBox->count(), before + code - 6);
        }
    }

    // The launch paints at once, before the module's call and after it, what waits to be
    // painted: a widget changed before the click, and what the module's language change
    // altered, without going back to the event loop.
    void launchPaintsAtOnce()
    {
        // The answers are queued before FormActivate(), which runs the login and its dialogs.
        m_ui->queueDialog({"Get_password", QDialog::Accepted, {}}); // the first run
        m_ui->queueDialog({"PasswordDlg", QDialog::Accepted, [](QDialog &d) {
                               d.findChild<QLineEdit *>("Password")->setText("KIVU");
                           }});
        m_ui->queueDialog({"TipsDlg", QDialog::Accepted, {}});
        desktopApp.LogoAppForm->show();
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        // A window that is not yet exposed gets no paint events, so the test waits for it first.
        QVERIFY(QTest::qWaitForWindowExposed(desktopApp.LogoAppForm));
        auto *changed = new QWidget(desktopApp.LogoAppForm);
        changed->setGeometry(0, 0, 20, 20);
        changed->show();
        // Lets the paints already due from showing the window and the new widget pass before the
        // counting starts.
        QCoreApplication::processEvents();
        setModule("1", "TESS_TESTMODULE_LANGUAGE", "21062");
        PaintCount count;
        // update() only schedules a paint. As the test does not return to the event loop before
        // its checks, the paint can have come only from within RunOption.
        changed->update();
        desktopApp.LogoAppForm->RunOption("gl03");
        QVERIFY(count.painted.contains(changed));
        QVERIFY(count.painted.size() > 1); // the retranslated captions
    }

    // A language chosen inside an ordinary option is taken over by the desktop's language box.
    // After creco it is not: the module asks for 10, but the box stays at 21062.
    void moduleChangesTheLanguage()
    {
        setModule("1", "TESS_TESTMODULE_LANGUAGE", "21062");
        desktopApp.LogoAppForm->RunOption("gl03");
        QCOMPARE(desktopApp.LogoAppForm->IntlLanguagesComboBox1->currentData().toInt(), 21062);
        setModule("1", "TESS_TESTMODULE_LANGUAGE", "10");
        desktopApp.LogoAppForm->RunOption("creco");
        QCOMPARE(desktopApp.LogoAppForm->IntlLanguagesComboBox1->currentData().toInt(), 21062);
    }

    // The dialog's names and the permitted codes are parallel lists joined by row number, so both
    // must always have the same length.
    void optionLists()
    {
        desktopApp.LogoAppForm->rebuildOptionLists();
        QListWidget *names = desktopApp.ShortcutDlg->OptionNames;
        const QStringList codes = desktopApp.ShortcutDlg->permittedCodes();
        QCOMPARE(names->count(), codes.size());
        QCOMPARE(codes.size(), 95 - 25); // payroll "n": its options are left out
        QCOMPARE(names->item(8)->text(), QStringLiteral("Trial balance (gl)"));
        QCOMPARE(codes[8], QStringLiteral("gl08"));
        QVERIFY(codes.contains("mcomP"));
        QVERIFY(!codes.contains("pa101"));
        findMenuItem(*desktopApp.LogoAppForm, "gl08")->setEnabled(false);
        desktopApp.LogoAppForm->rebuildOptionLists();
        // A disabled item keeps its row, with an empty code in place of its own. Removing the row
        // from one list would shift every later name onto the wrong code.
        QCOMPARE(desktopApp.ShortcutDlg->permittedCodes()[8], QString());
        QCOMPARE(desktopApp.ShortcutDlg->OptionNames->count(), 70);

        // With a payroll flag other than "n" the 25 left-out options return, and the rebuilt list
        // has all 95.
        desktopApp.PayrollFlag = QStringLiteral("x");
        desktopApp.LogoAppForm->rebuildOptionLists();
        QCOMPARE(desktopApp.ShortcutDlg->permittedCodes().size(), 95);
        QVERIFY(desktopApp.ShortcutDlg->permittedCodes().contains("pa101"));
    }
};

TESS_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
