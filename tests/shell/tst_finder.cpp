// The option finder of the main window and the names its bottom panel gives screen readers.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "desktop/ListPanels.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"
#include "shell/Menus.h"
#include "shell/OptionFinderDlg.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Takes every Ctrl+K it is shown, as a text field with X11 key bindings does.
struct EatsCtrlK final : QObject
{
    // Stays 0 as long as the main window takes the key before the watched field sees it.
    int eaten = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(e);
        // The modifiers must match exactly: Ctrl+Shift+K passes through.
        if (key->key() != Qt::Key_K || key->modifiers() != Qt::ControlModifier)
            return false;
        ++eaten;
        // Returning true ends the event here, so the watched object never gets it.
        return true;
    }
};

} // namespace

class TestFinder : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;
    QString m_log;

    // The libraries the test module was called as, in call order.
    QStringList libraries() const
    {
        QStringList out;
        QFile f(m_log);
        if (f.open(QIODevice::ReadOnly))
            for (const QString &line :
                 QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
                for (const QString &part : line.split(u'\t'))
                    if (part.startsWith(QLatin1String("library=")))
                        out << part.mid(8);
        return out;
    }
    // Types into the finder, checks its first line, and presses a key there.
    void answerFinder(const QString &typed, const QString &caption, const QString &module,
                      Qt::Key key = Qt::Key_Return)
    {
        const int result = key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected;
        m_ui->queueDialog({"OptionFinderDlg", result, [=](QDialog &d) {
                               auto *edit = d.findChild<QLineEdit *>("FindEdit");
                               auto *list = d.findChild<QTreeWidget *>("Matches");
                               QTest::keyClicks(edit, typed);
                               QVERIFY(list->topLevelItemCount() > 0);
                               QCOMPARE(list->topLevelItem(0)->text(0), caption);
                               QCOMPARE(list->topLevelItem(0)->text(2), module);
                               QTest::keyClick(edit, key);
                               QCOMPARE(d.result(), result);
                           }});
    }
    // As after login: the bottom panel shown, the option lists built.
    void loggedIn()
    {
        desktopApp.LogoAppForm->Panel1->setVisible(true);
        desktopApp.LogoAppForm->rebuildOptionLists();
    }

private slots:
    void init()
    {
        m_install = std::make_unique<TempInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        m_log = m_install->path() + "/calls.log";
        qputenv("TESS_TESTMODULE_LOG", QFile::encodeName(m_log));
        qputenv("TESS_TESTMODULE_RESULT", "1");
        startDesktop();
    }
    void cleanup()
    {
        destroyApplicationObjects(desktopApp);
        m_ui.reset();
        m_install.reset();
    }

    void enterRunsTheFirstMatch_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("library");
        QTest::newRow("en words") << int(platform::Localisation::English) << "journal entries"
                                  << "General journal entries"
                                  << "General ledger"
                                  << "gl03.dll";
        QTest::newRow("en code") << int(platform::Localisation::English) << "ar01"
                                 << "Maintenance of clients"
                                 << "Accounts receivable"
                                 << "ar01.dll";
        QTest::newRow("fr no accents")
            << int(platform::Localisation::French) << "ecritures"
            << QString::fromUtf8("Écritures au journal général") << "Grand livre"
            << "gl03.dll";
        QTest::newRow("fr any order")
            << int(platform::Localisation::French) << "employes liste"
            << QString::fromUtf8("Liste des employés") << "Travaux en cours"
            << "tb18.dll";
    }
    void enterRunsTheFirstMatch()
    {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QString, module);
        QFETCH(QString, library);
        platform::Localisation::instance().setCurrent(language);
        loggedIn();
        answerFinder(typed, caption, module);
        desktopApp.LogoAppForm->showOptionFinder();
        QCOMPARE(m_ui->dialogsShown, QStringList{"OptionFinderDlg"});
        QCOMPARE(libraries(), QStringList{library});
        QCOMPARE(m_ui->messages, QStringList());
    }

    // Each result shows its code, which tells apart the modules' "Print reports"; the empty
    // field lists the options last run, the latest first, however they were started.
    void codesShownAndRecentOptionsFirst()
    {
        loggedIn();
        m_ui->queueDialog(
            {"OptionFinderDlg", QDialog::Rejected, [](QDialog &d) {
                 auto *list = d.findChild<QTreeWidget *>("Matches");
                 QCOMPARE(list->topLevelItemCount(), 0); // nothing run yet
                 QTest::keyClicks(d.findChild<QLineEdit *>("FindEdit"), "print reports");
                 QStringList shown;
                 for (int i = 0; i < 3; ++i)
                     shown << list->topLevelItem(i)->text(1) + u' ' +
                                  list->topLevelItem(i)->text(2);
                 QCOMPARE(shown, (QStringList{"gl19 General ledger", "ar09 Accounts receivable",
                                              "ap07 Accounts payable"}));
             }});
        desktopApp.LogoAppForm->showOptionFinder();
        findMenuItem(*desktopApp.LogoAppForm, "gl03")->trigger();  // the menu bar
        findMenuItem(*desktopApp.LogoAppForm, "ar01p")->trigger(); // the desktop's popup
        desktopApp.LogoAppForm->RunOption("gl03S");                // a shortcut icon
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Accepted, [](QDialog &d) {
                               auto *list = d.findChild<QTreeWidget *>("Matches");
                               QCOMPARE(list->topLevelItemCount(), 2);
                               QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("gl03"));
                               QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("ar01"));
                               QTest::keyClick(d.findChild<QLineEdit *>("FindEdit"), Qt::Key_Down);
                               QTest::keyClick(d.findChild<QLineEdit *>("FindEdit"),
                                               Qt::Key_Return);
                           }});
        desktopApp.LogoAppForm->showOptionFinder();
        QCOMPARE(libraries(), (QStringList{"gl03.dll", "ar01.dll", "gl03.dll", "ar01.dll"}));
    }

    void arrowsInTheFieldChooseAnotherMatch()
    {
        loggedIn();
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Accepted, [](QDialog &d) {
                               auto *edit = d.findChild<QLineEdit *>("FindEdit");
                               auto *list = d.findChild<QTreeWidget *>("Matches");
                               QTest::keyClicks(edit, "maintenance of");
                               QCOMPARE(list->topLevelItem(1)->text(0),
                                        QStringLiteral("Maintenance of reports"));
                               for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
                                   QTest::keyClick(edit, key);
                               // The field keeps the focus and what was typed.
                               QCOMPARE(edit->text(), QStringLiteral("maintenance of"));
                               QTest::keyClick(edit, Qt::Key_Return);
                           }});
        desktopApp.LogoAppForm->showOptionFinder();
        QCOMPARE(libraries(), QStringList{"gl18.dll"});
    }

    void listsOnlyPermittedOptions()
    {
        loggedIn();
        findMenuItem(*desktopApp.LogoAppForm, "gl03")->setEnabled(false);
        desktopApp.LogoAppForm->rebuildOptionLists();
        // gl03 would come first; without its right the next best is offered.
        answerFinder("general journal", "General journal", "General ledger", Qt::Key_Escape);
        desktopApp.LogoAppForm->showOptionFinder();
        QVERIFY(libraries().isEmpty());
    }

    void theRightIsCheckedWhenRun()
    {
        loggedIn();
        // The right goes while the finder is open: the run is refused as a shortcut's is.
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Accepted, [](QDialog &d) {
                               QTest::keyClicks(d.findChild<QLineEdit *>("FindEdit"), "gl03");
                               findMenuItem(*desktopApp.LogoAppForm, "gl03")->setEnabled(false);
                               desktopApp.LogoAppForm->rebuildOptionLists();
                           }});
        desktopApp.LogoAppForm->showOptionFinder();
        QCOMPARE(m_ui->messages, QStringList{"You do not have access to this option"});
        QVERIFY(libraries().isEmpty());
    }

    void noMatchRunsNothing()
    {
        loggedIn();
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Rejected, [](QDialog &d) {
                               QTest::keyClicks(d.findChild<QLineEdit *>("FindEdit"), "xyzzy");
                               QTest::keyClick(d.findChild<QLineEdit *>("FindEdit"),
                                               Qt::Key_Return);
                               // Enter with nothing to choose leaves the finder open.
                               QCOMPARE(d.result(), int(QDialog::Rejected));
                           }});
        desktopApp.LogoAppForm->showOptionFinder();
        QVERIFY(libraries().isEmpty());
    }

    void captionsAsTheMenusShowThem()
    {
        desktopApp.LogoAppForm->ApplyCaptionVariants("Y", false);
        loggedIn();
        answerFinder("tax 2", "Tax 1 and Tax 2 report", "General ledger", Qt::Key_Escape);
        desktopApp.LogoAppForm->showOptionFinder();
    }

    void opensFromCtrlKAndTheFindBox()
    {
        TTransparentButton *icon =
            qobject_cast<TTransparentButton *>(desktopApp.LogoAppForm->findComponent("ClientBtn"));
        QVERIFY(icon);
        // Before login there is nothing to find.
        QTest::keyClick(icon, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_ui->dialogsShown, QStringList());

        loggedIn();
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Rejected, {}});
        QTest::keyClick(icon, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_ui->dialogsShown, QStringList{"OptionFinderDlg"});

        // In the note too, before the editor can take it: on X11 desktops a text field
        // reads Ctrl+K as "cut to the end of the line" (the stand-in below eats it so).
        EatsCtrlK editor;
        desktopApp.LogoAppForm->Panels->RichEdit1->installEventFilter(&editor);
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Rejected, {}});
        QTest::keyClick(desktopApp.LogoAppForm->Panels->RichEdit1, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_ui->dialogsShown.size(), 2);
        QCOMPARE(editor.eaten, 0);

        // The first letter typed in the box goes on in the finder.
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Rejected, [](QDialog &d) {
                               QCOMPARE(d.findChild<QLineEdit *>("FindEdit")->text(),
                                        QStringLiteral("t"));
                           }});
        QTest::keyClick(desktopApp.LogoAppForm->FindBox, Qt::Key_T);
        QCOMPARE(m_ui->dialogsShown.size(), 3);
        QCOMPARE(desktopApp.LogoAppForm->FindBox->text(), QString());
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    // The field right of the language box where it has room, else a button at the right
    // end that the language box makes room for: something to find with at every width.
    // What is typed in the bottom panel's box goes on in the finder, its first letter too:
    // "ar01" finds ar01, whatever the dialog does with its field when it comes up.
    void everyTypedCharacterReachesTheFinder()
    {
        loggedIn();
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Accepted, [](QDialog &d) {
                               d.show(); // as exec does, before the next key arrives
                               auto *edit = d.findChild<QLineEdit *>("FindEdit");
                               QTest::keyClicks(edit, "r01");
                               QCOMPARE(edit->text(), QStringLiteral("ar01"));
                               QTest::keyClick(edit, Qt::Key_Return);
                           }});
        QTest::keyClick(desktopApp.LogoAppForm->FindBox, Qt::Key_A);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(libraries(), QStringList{"ar01.dll"});
    }

    void findBoxAtTheRight_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QRect>("geometry"); // of the field, or of the button
        QTest::addColumn<bool>("field");
        QTest::addColumn<int>("languageWidth");
        QTest::newRow("wide") << 1200 << QRect(995, 4, 200, 22) << true << 153;
        QTest::newRow("narrow") << 900 << QRect(741, 4, 154, 22) << true << 153;
        QTest::newRow("just too narrow") << 805 << QRect(778, 4, 22, 22) << false << 153;
        QTest::newRow("design size") << 750 << QRect(723, 4, 22, 22) << false << 135;
        QTest::newRow("narrower still") << 640 << QRect(613, 4, 22, 22) << false << 60;
    }
    void findBoxAtTheRight()
    {
        QFETCH(int, windowWidth);
        QFETCH(QRect, geometry);
        QFETCH(bool, field);
        QFETCH(int, languageWidth);
        loggedIn();
        desktopApp.LogoAppForm->resize(windowWidth, 520);
        // A hidden window gets its resize events when shown; this is the one it would get.
        QResizeEvent resized(QSize(windowWidth, 30), desktopApp.LogoAppForm->Panel1->size());
        desktopApp.LogoAppForm->Panel1->resize(windowWidth, 30);
        QApplication::sendEvent(desktopApp.LogoAppForm->Panel1, &resized);
        QWidget *shown = field ? static_cast<QWidget *>(desktopApp.LogoAppForm->FindBox)
                               : static_cast<QWidget *>(desktopApp.LogoAppForm->FindButton);
        QWidget *other = field ? static_cast<QWidget *>(desktopApp.LogoAppForm->FindButton)
                               : static_cast<QWidget *>(desktopApp.LogoAppForm->FindBox);
        QCOMPARE(shown->geometry(), geometry);
        QVERIFY(shown->isVisibleTo(desktopApp.LogoAppForm->Panel1));
        QVERIFY(!other->isVisibleTo(desktopApp.LogoAppForm->Panel1));
        const QRect language = desktopApp.LogoAppForm->IntlLanguagesComboBox1->geometry();
        QCOMPARE(language.width(), languageWidth);
        QCOMPARE(language.left(), 584);
        if (windowWidth >= 750)
            QVERIFY(language.right() < geometry.left());
        // Either one opens the finder.
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Rejected, {}});
        if (field)
            QTest::keyClick(desktopApp.LogoAppForm->FindBox, Qt::Key_Return);
        else
            QTest::mouseClick(desktopApp.LogoAppForm->FindButton, Qt::LeftButton);
        QCOMPARE(m_ui->dialogsShown, QStringList{"OptionFinderDlg"});
    }

    // The bottom panel's boxes and the menus' items have a tooltip, and the same hint in the
    // status bar's first panel when the mouse or the keyboard is on them, in either language.
    void hintsInBothLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("boxHints"); // module, printer, company, language, find
        QTest::addColumn<QString>("optionHint");   // of gl03p in the desktop's popup
        QTest::addColumn<QString>("exitHint");
        QTest::addColumn<QString>("fileHint");
        QTest::newRow("English")
            << int(platform::Localisation::English)
            << QStringList{"The module whose menus are shown",
                           "The printer that reports are printed on",
                           "The company whose books you work in",
                           "The language of the desktop and its options",
                           "Find an option by words of its name or by its code (Ctrl+K)"}
            << "Option gl03, module General ledger"
            << "Save the desktop and end Tessellan"
            << "Shortcuts, log out and exit";
        QTest::newRow("French")
            << int(platform::Localisation::French)
            << QStringList{QString::fromUtf8("Le module dont les menus sont affich\xc3\xa9s"),
                           QString::fromUtf8("L'imprimante o\xc3\xb9 les rapports sont "
                                             "imprim\xc3\xa9s"),
                           "La compagnie dont vous tenez les livres",
                           "La langue du bureau et de ses options",
                           "Trouver une option par des mots de son nom ou par son code (Ctrl+K)"}
            << "Option gl03, module Grand livre"
            << "Enregistrer le bureau et quitter Tessellan"
            << "Raccourcis, fin de session et sortie";
    }
    void hintsInBothLanguages()
    {
        QFETCH(int, language);
        QFETCH(QStringList, boxHints);
        QFETCH(QString, optionHint);
        QFETCH(QString, exitHint);
        QFETCH(QString, fileHint);
        TLogoAppForm &f = *desktopApp.LogoAppForm;
        // Switched from the language box, as a user does.
        loggedIn();
        f.IntlLanguagesComboBox1->setCurrentIndex(f.IntlLanguagesComboBox1->findData(language));
        emit f.IntlLanguagesComboBox1->activated(f.IntlLanguagesComboBox1->currentIndex());
        QLabel *panel0 = f.StatusPanels[0];

        const QList<QWidget *> boxes{f.ModuleBox, f.ComboBox1, f.CompanyBox,
                                     f.IntlLanguagesComboBox1, f.FindBox};
        for (int i = 0; i < int(boxes.size()); ++i) {
            QCOMPARE(boxes[i]->toolTip(), boxHints[i]);
            panel0->clear();
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(boxes[i], &enter);
            QCOMPARE(panel0->text(), boxHints[i]);
        }
        QCOMPARE(f.FindButton->toolTip(), boxHints[4]);

        // Walking the desktop's popup menu to an option.
        QMenu *popup = f.Gl_PopupMenu;
        popup->popup(QPoint(20, 20));
        QMenu *transactions = popup->actions()[1]->menu();
        transactions->popup(QPoint(60, 40));
        QAction *item = findMenuItem(f, "gl03p");
        QVERIFY(transactions->toolTipsVisible());
        QCOMPARE(item->toolTip(), optionHint);
        panel0->clear();
        transactions->setActiveAction(item);
        QCOMPARE(panel0->text(), optionHint);
        transactions->hide();
        popup->hide();

        // The menu bar's File, and an item of its menu.
        QCOMPARE(f.Glmenu->actions()[0]->statusTip(), fileHint);
        QMenu *file = f.Glmenu->actions()[0]->menu();
        file->popup(QPoint(20, 20));
        panel0->clear();
        file->setActiveAction(findMenuItem(f, "GlmenuExit"));
        QCOMPARE(panel0->text(), exitHint);
        file->hide();
    }

    // A language switch tells a running screen reader that the window's title, the icons'
    // captions and the menu items changed name, and the names it reads then are French.
    void namesFollowTheLanguage()
    {
        QList<QPair<QObject *, QString>> renamed;
        TLogoAppForm &f = *desktopApp.LogoAppForm;
        f.nameAnnounced = [&renamed](QAccessibleInterface *iface) {
            renamed.append({iface->object(), iface->text(QAccessible::Name)});
        };
        loggedIn();
        f.IntlLanguagesComboBox1->setCurrentIndex(
            f.IntlLanguagesComboBox1->findData(int(platform::Localisation::French)));
        emit f.IntlLanguagesComboBox1->activated(f.IntlLanguagesComboBox1->currentIndex());
        f.nameAnnounced = {};

        auto nameOf = [&renamed](QObject *object) {
            for (const auto &r : std::as_const(renamed))
                if (r.first == object)
                    return r.second;
            return QStringLiteral("(no event)");
        };
        QCOMPARE(nameOf(&f), QString::fromUtf8("Bienvenue \xc3\xa0 Tessellan"));
        QCOMPARE(nameOf(f.findComponent("ClientBtn")), QStringLiteral("Liste des clients"));
        QCOMPARE(nameOf(f.findComponent("SupplierBtn")), QStringLiteral("Liste des fournisseurs"));
        QCOMPARE(nameOf(findMenuItem(f, "gl03")), QString::fromUtf8("\xc3\x89"
                                                                    "critures au journal "
                                                                    "g\xc3\xa9n\xc3\xa9ral"));
        QCOMPARE(nameOf(findMenuItem(f, "GlmenuLogOut")), QStringLiteral("Fermer la session"));
        QCOMPARE(nameOf(findMenuItem(f, "gl03p")), QString::fromUtf8("\xc3\x89"
                                                                     "critures au journal "
                                                                     "g\xc3\xa9n\xc3\xa9ral"));
    }

    void bottomPanelNames()
    {
        TLogoAppForm &f = *desktopApp.LogoAppForm;
        struct Expect
        {
            int language;
            QList<const char *> names;
        };
        const Expect expected[] = {
            {platform::Localisation::English,
             {"Desktop", "Module", "Printer", "Company", "Language", "Find an option",
              "Find an option"}},
            {platform::Localisation::French,
             {"Bureau", "Module", "Imprimante", "Compagnie", "Langue", "Trouver une option",
              "Trouver une option"}},
        };
        const QList<QWidget *> widgets{
            f.Wallpaper1, f.ModuleBox, f.ComboBox1, f.CompanyBox, f.IntlLanguagesComboBox1,
            f.FindBox,    f.FindButton};
        // What a screen reader reads for the control: its name, or for a combo box (whose
        // name is its entry) the label it is the buddy of.
        auto spoken = [](QWidget *w) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            const auto labels = iface->relations(QAccessible::Label);
            return labels.isEmpty() ? iface->text(QAccessible::Name)
                                    : labels.first().first->text(QAccessible::Name);
        };
        for (const Expect &e : expected) {
            platform::Localisation::instance().setCurrent(e.language);
            for (int i = 0; i < int(widgets.size()); ++i)
                QCOMPARE(spoken(widgets[i]), QString::fromUtf8(e.names[i]));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(f.ModuleBox)->role(), QAccessible::ComboBox);
    }
};

TESS_TEST_MAIN(TestFinder)
#include "tst_finder.moc"
