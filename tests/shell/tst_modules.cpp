// Module switching, the language switch, caption variants, printers, hints and help.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "desktop/ListPanels.h"
#include "desktop/ShortcutDlg.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Localisation.h"
#include "platform/Printers.h"
#include "platform/Registry.h"
#include "shell/Dialogs.h"
#include "shell/LogoMain.h"
#include "shell/Menus.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "timeclock/TBTimer_dlg_u.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTest>

// Drives the main window through desktopApp and checks what a change of module, language or
// setting does to its menus, captions, option lists, printers, hints and help. Qt Test runs init
// before and cleanup after each data row, so a row starts with its own installation, scripted
// answers and printer list. Registry values that a test depends on are written before start().
// From there chooseModule and chooseLanguage act as the user would, and the results are read back
// from the form, the dialogs and the scripted interface.
class TestModules : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<FixedPrinters> m_printers;

    void start() { startDesktop(); }
    // Calls the handler itself after setting the index. QComboBox emits no change signal when the
    // index is already current, so relying on signals could leave index 0 unprocessed.
    void chooseModule(int index)
    {
        desktopApp.LogoAppForm->ModuleBox->setCurrentIndex(index);
        desktopApp.LogoAppForm->ModuleBox1Change();
    }
    // Takes a language id, not a list position: findData looks for the row whose item data equals
    // the id. An id that is not in the box gives -1, which would clear the selection before the
    // handler runs.
    void chooseLanguage(int id)
    {
        QComboBox *box = desktopApp.LogoAppForm->IntlLanguagesComboBox1;
        box->setCurrentIndex(box->findData(id));
        desktopApp.LogoAppForm->IntlLanguagesComboBoxChange();
    }

private slots:
    void init()
    {
        m_install = std::make_unique<TempInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        m_printers = std::make_unique<FixedPrinters>(QStringList{"Office laser"});
    }
    // Takes things down in the reverse of the order in init. The application objects go first,
    // while the printers, the scripted interface and the installation folder they may use still
    // exist. Qt Test calls this after a failed check as well, so nothing leaks into the next test.
    void cleanup()
    {
        destroyApplicationObjects(desktopApp);
        m_printers.reset();
        m_ui.reset();
        m_install.reset();
    }

    void moduleBoxSwapsMenus_data()
    {
        // index is the position in ModuleBox; bar and popup are the object names of the menu bar
        // and popup menu expected for it.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("popup");
        QTest::newRow("0") << 0 << "Glmenu"
                           << "Gl_PopupMenu";
        QTest::newRow("1") << 1 << "Armenu"
                           << "Ar_PopupMenu";
        QTest::newRow("2") << 2 << "Apmenu"
                           << "Ap_PopupMenu";
        QTest::newRow("3 time and billing") << 3 << "tb_menu"
                                            << "tb_PopupMenu";
        QTest::newRow("4 system manager") << 4 << "Sysmenu"
                                          << "Sys_PopupMenu";
        QTest::newRow("5 payroll") << 5 << "pa_menu"
                                   << "Pa_PopupMenu";
    }
    void moduleBoxSwapsMenus()
    {
        QFETCH(int, index);
        QFETCH(QString, bar);
        QFETCH(QString, popup);
        // Needed for the row with index 5. Without this value the box holds five entries, 0 to 4,
        // as languageSwitch checks, and payroll could not be selected.
        platform::Registry().write("tsdesk", "payroll", "Y");
        start();
        // An icon placed after start-up follows the module too.
        auto *late = new TTransparentButton(desktopApp.LogoAppForm->Wallpaper1);
        // The test gives this button no popup menu, so the one compared below must have been set
        // by the form.
        late->setObjectName("gl08S");
        desktopApp.LogoAppForm->insertComponent(late);
        chooseModule(index);
        QCOMPARE(desktopApp.LogoAppForm->menu()->objectName(), bar);
        QCOMPARE(desktopApp.LogoAppForm->Wallpaper1->PopupMenu->objectName(), popup);
        QCOMPARE(late->PopupMenu->objectName(), popup);
        QCOMPARE(desktopApp.LogoAppForm->EmployeeBtn->PopupMenu->objectName(), popup);
        // Index -1 means that no module is selected. The handler must then leave the last menu in
        // place: in row 2, for example, Apmenu is still the menu bar afterwards.
        desktopApp.LogoAppForm->ModuleBox->setCurrentIndex(-1);
        desktopApp.LogoAppForm->ModuleBox1Change();
        QCOMPARE(desktopApp.LogoAppForm->menu()->objectName(), bar);
    }

    void languageSwitch()
    {
        start();
        // A module other than the first is chosen before the language changes, to show that the
        // selection is kept. Index 2 must stay selected while its text becomes French.
        chooseModule(2);
        chooseLanguage(platform::Localisation::French);
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->count(), 5); // payroll stays out
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->currentIndex(), 2);
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->currentText(),
                 QStringLiteral("Comptes fournisseurs"));
        QCOMPARE(desktopApp.LogoAppForm->menu(), desktopApp.LogoAppForm->Apmenu);
        QCOMPARE(int(desktopApp.LinkSection.LanguageId), platform::Localisation::French);
        QCOMPARE(desktopApp.LogoAppForm->Error_Messages.value(4), QStringLiteral(" (car)"));
        QCOMPARE(desktopApp.LogoAppForm->windowTitle(),
                 QString::fromUtf8("Bienvenue \xc3\xa0 Tessellan"));
        // The literal is split after \xa9 because a hex escape takes in every hex digit that
        // follows. Written in one piece, the "e" of "er" would become part of the escape.
        QCOMPARE(desktopApp.ShortcutDlg->windowTitle(), QString::fromUtf8("Cr\xc3\xa9"
                                                                          "er un raccourci"));
        // Row 8 is the trial balance. The last check of this test reads slot 8 of permittedCodes
        // for the same option: once disabled, its code becomes an empty string instead of being
        // removed, so the positions of the other options do not shift.
        QCOMPARE(desktopApp.ShortcutDlg->OptionNames->item(8)->text(),
                 QString::fromUtf8("Balance de v\xc3\xa9rification (gl)"));
        QCOMPARE(platform::Localisation::instance().formatDate(QDate(2026, 12, 18)),
                 QStringLiteral("18/12/2026"));
        // longMonthNames counts from zero, so 11 is December. The literal is split because "c" is
        // a hex digit too.
        QCOMPARE(platform::Localisation::instance().programFormat().longMonthNames[11],
                 QString::fromUtf8("d\xc3\xa9"
                                   "cembre"));
        // Rights survive the re-translation.
        findMenuItem(*desktopApp.LogoAppForm, "gl08")->setEnabled(false);
        chooseLanguage(platform::Localisation::English);
        QVERIFY(!findMenuItem(*desktopApp.LogoAppForm, "gl08")->isEnabled());
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl08")->text(),
                 QStringLiteral("Trial balance"));
        QCOMPARE(desktopApp.ShortcutDlg->permittedCodes()[8], QString());
    }

    void payrollFlagX()
    {
        // "x" has an effect between the two others: the module box keeps its five entries, as if
        // payroll were off, yet payroll options such as pa101 are among the permitted codes. With
        // "Y" the box has a sixth entry at index 5.
        platform::Registry().write("tsdesk", "payroll", "x");
        start();
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->count(), 5);
        desktopApp.LogoAppForm->rebuildOptionLists();
        QVERIFY(desktopApp.ShortcutDlg->permittedCodes().contains("pa101"));
        // The box is checked again after the switch because translating it must not bring in the
        // payroll entry.
        chooseLanguage(platform::Localisation::French);
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->count(), 5);
    }

    void captionVariants_data()
    {
        // intl and language are the registry values set before start-up; gl16 and ap09 are the
        // captions expected from that pair.
        QTest::addColumn<QString>("intl");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("gl16");
        QTest::addColumn<QString>("ap09");
        QTest::newRow("English, intl Y") << "Y" << 10 << "Tax 1 and Tax 2 report"
                                         << "Edit check entries";
        // A lower-case "y" must count the same as "Y", so this row expects the captions of the row
        // above.
        QTest::newRow("English, intl y") << "y" << 10 << "Tax 1 and Tax 2 report"
                                         << "Edit check entries";
        QTest::newRow("English, intl N") << "N" << 10 << "GST/HST and QST report"
                                         << "Edit cheque entries";
        // In French just the tax report caption depends on intl. The ap09 text is the same in both
        // French rows, whereas in English it changes between "check" and "cheque".
        QTest::newRow("French, intl Y")
            << "Y" << 21062 << "Rapport Tax 1 et Tax 2"
            << QString::fromUtf8("Modification des ch\xc3\xa8ques \xc3\xa0 \xc3\xa9mettre");
        QTest::newRow("French, intl N")
            << "N" << 21062 << "Rapport TPS/TVH et TVQ"
            << QString::fromUtf8("Modification des ch\xc3\xa8ques \xc3\xa0 \xc3\xa9mettre");
    }
    void captionVariants()
    {
        QFETCH(QString, intl);
        QFETCH(int, language);
        QFETCH(QString, gl16);
        QFETCH(QString, ap09);
        // Both values have to be stored before start(), since the captions are compared straight
        // after start-up with no further call on the form.
        platform::Registry().write("Settings", "intl", intl);
        platform::Registry().write("tsdesk", "language", QString::number(language));
        start();
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16")->text(), gl16);
        // gl16 and gl16p are separate menu items with one caption between them, as are ap09 and
        // ap09p. A variant applied to just one of the pair fails here.
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16p")->text(), gl16);
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "ap09")->text(), ap09);
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "ap09p")->text(), ap09);
        // With the refresh flag the Canadian wording comes back.
        desktopApp.LogoAppForm->ApplyCaptionVariants("N", true);
        // By now "N" has been applied in each row, whatever intl it began with, so the expected
        // text depends on the language alone.
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "ut10p")->text(),
                 language == 10 ? QStringLiteral("Maintenance of cheque format")
                                : QString::fromUtf8("Maintenance du format de ch\xc3\xa8que"));
    }

    void frenchIntlUntilParametersRunAgain()
    {
        // The stored value stays "Y" for the whole test, but it shapes the captions at start-up
        // only. A language switch reloads the texts with the Canadian wording, so gl16 goes from
        // "Tax 1 and Tax 2 report" to "Rapport TPS/TVH et TVQ" and then to "GST/HST and QST
        // report", not back to its first text.
        platform::Registry().write("Settings", "intl", "Y");
        start();
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16")->text(),
                 QStringLiteral("Tax 1 and Tax 2 report"));
        chooseLanguage(platform::Localisation::French);
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16")->text(),
                 QStringLiteral("Rapport TPS/TVH et TVQ"));
        chooseLanguage(platform::Localisation::English);
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16")->text(),
                 QStringLiteral("GST/HST and QST report"));
        // The two spaces belong to the expected caption, as the comparison is exact.
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "ap10p")->text(),
                 QStringLiteral("Print and  update cheques"));
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "ap08")->text(),
                 QStringLiteral("List of cheques to be issued"));
    }

    void printerBoxSeesNewPrinters()
    {
        start();
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->count(), 1);
        // The list grows after start-up, so the box still shows one printer until ComboBoxEnter
        // reads the list again. The refill must keep "Office laser" selected.
        m_printers->list << "Cheque printer";
        desktopApp.LogoAppForm->ComboBoxEnter();
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->count(), 2);
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->currentText(), QStringLiteral("Office laser"));
        desktopApp.LogoAppForm->ComboBox1->setCurrentIndex(1);
        desktopApp.LogoAppForm->ComboBoxChange();
        QCOMPARE(platform::currentPrinter(), QStringLiteral("Cheque printer"));
    }

    void timeClockBuiltWhenFirstOpened()
    {
        start();
        // Start-up must not create the dialog; the first double click does.
        QCOMPARE(desktopApp.Timer_dlg, nullptr);
        QStringList titles;
        // The answer is queued before the click because the dialog opens and closes within
        // TimerBtnDblClick. The callback is the one moment at which the title can be read as the
        // user would see it.
        const auto open = [&] {
            m_ui->queueDialog(
                {"Timer_dlg", QDialog::Rejected, [&](QDialog &d) { titles << d.windowTitle(); }});
            desktopApp.LogoAppForm->Panels->TimerBtnDblClick();
        };
        // Built after a switch to French, it is in French, and follows the next switch.
        chooseLanguage(platform::Localisation::French);
        open();
        chooseLanguage(platform::Localisation::English);
        open();
        QCOMPARE(titles, (QStringList{"Horloge", "Timer"}));
        // Two titles came from one dialog object: the second opening reused the first dialog and
        // found it translated, instead of adding another child to the form.
        QCOMPARE(desktopApp.LogoAppForm->findChildren<TTimer_dlg *>().size(), 1);
        // Zero pending answers means that both queued dialogs really opened.
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    void hintsAndHelp()
    {
        start();
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. postEvent would need one allocated on the heap.
        QStatusTipEvent tip(QStringLiteral("Quiter l'application"));
        QCoreApplication::sendEvent(desktopApp.LogoAppForm, &tip);
        QCOMPARE(desktopApp.LogoAppForm->StatusPanels[0]->text(),
                 QStringLiteral("Quiter l'application"));
        desktopApp.LogoAppForm->HelpClick();
        chooseLanguage(platform::Localisation::French);
        desktopApp.LogoAppForm->HelpClick();
        QCOMPARE(m_ui->helpShown.size(), 2);
        QVERIFY(m_ui->helpShown[0].endsWith("/tsdesk/bin/help.hlp"));
        QVERIFY(m_ui->helpShown[1].endsWith("/tsdesk/bin/helpfr.hlp"));
        QVERIFY(QFile::exists(m_ui->helpShown[1]));
    }

    void aboutBox()
    {
        start();
        // A check that fails in here marks the test as failed but returns from the callback only.
        // If the dialog never opened, these checks would not run at all, which is why dialogsShown
        // is compared at the end.
        m_ui->queueDialog({"AboutBox", QDialog::Accepted, [](QDialog &d) {
                               QCOMPARE(d.windowTitle(), QStringLiteral("About"));
                               QCOMPARE(d.findChild<QLabel *>("ProductName")->text(),
                                        QStringLiteral("Tessellan"));
                               QCOMPARE(d.findChild<QLabel *>("Version")->text(),
                                        QStringLiteral("Version 1.0"));
                           }});
        findMenuItem(*desktopApp.LogoAppForm, "GlmenuAbout")->trigger();
        QCOMPARE(m_ui->dialogsShown, QStringList{"AboutBox"});
    }
};

// A class with Q_OBJECT defined in a .cpp needs its moc output included after it, or the
// meta-object code would be missing at link time.
TESS_TEST_MAIN(TestModules)
#include "tst_modules.moc"
