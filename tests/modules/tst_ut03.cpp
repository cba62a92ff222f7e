// Maintenance of users, run as the desktop runs it: logged in, through RunOption.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"
#include "shell/Menus.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace {

QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

// Finds the item for a whole module, or for one group below it when group is given. The result is
// null when the tree, the module or the group is missing, so callers that go straight on to
// setCheckState need names that exist.
QTreeWidgetItem *rightsItem(QDialog &d, const QString &module, const QString &group = {})
{
    // The tree is built when the user opens its tab.
    auto *tabs = d.findChild<QTabWidget *>(QStringLiteral("FormTabs"));
    tabs->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("RightsPage")));
    d.show();
    auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("Rights"));
    if (!tree)
        return nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == module)
            return group.isEmpty() ? tree->topLevelItem(i) : child(tree->topLevelItem(i), group);
    return nullptr;
}

struct UserRow
{
    QString name;
    QString passwordHash;
    QByteArray rights;
    int language = 0;
};

// Reads the file afresh through a table of its own on each call, so the result shows what was
// stored and not what a dialog holds. The key is User_code; a code stored twice would keep the row
// read last, since insert replaces.
QMap<QString, UserRow> users(const QString &folder)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schemas::user());
    t.open();
    QMap<QString, UserRow> out;
    for (t.first(); !t.eof(); t.next())
        out.insert(
            t.fieldByName("User_code").asString(),
            {t.fieldByName("User_name").asString(), t.fieldByName("User_password").asString(),
             t.fieldByName("User_security").asBytes(), t.fieldByName("User_language").asInteger()});
    return out;
}

// Lists the numbers of the set bits in rising order. Bit k sits in byte k / 8, at position k % 8
// from the low end: 105 is byte 13, value 0x02, and 316 is byte 39, value 0x10. An empty block
// gives an empty list.
QList<int> bitsOf(const QByteArray &block)
{
    QList<int> bits;
    for (int k = 0; k < block.size() * 8; ++k)
        if ((static_cast<unsigned char>(block[k / 8]) >> (k % 8)) & 1)
            bits << k;
    return bits;
}

// Only the difference between two calls has a meaning, because whatever the listing itself holds
// open is in both counts. Where /proc does not exist the list is empty and the result is 0.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                   .size());
}

} // namespace

// A test usually queues what is to happen in a window and then calls RunOption, which runs the
// queued function while the dialog is open and returns once it has ended. The checks after it look
// at the collected messages and at the table files. A failing QVERIFY or QCOMPARE inside a queued
// function leaves only that function, so the test itself goes on. Qt Test runs the private slots,
// each _data slot supplying the rows for the test of the same name.
class TestUt03 : public ModuleTestCase
{
    Q_OBJECT

    void login(const QString &password) { loginAs(*m_ui, password); }

    // Writes the row straight into the table, past the checks of the ut03 window. The default for
    // rights is 200 zero bytes, a block of full length with no bit set.
    void addUser(const QString &code, const QString &name, const QString &password,
                 const QByteArray &rights = QByteArray(200, '\0'))
    {
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder());
        schemas::declare(t, schemas::user());
        t.open();
        t.append();
        t.fieldByName("User_password").setValue(platform::hashPassword(password));
        t.fieldByName("User_code").setValue(code);
        t.fieldByName("User_name").setValue(name);
        t.fieldByName("User_language").setValue(0);
        t.fieldByName("User_company").setValue(1);
        t.fieldByName("User_security").setValue(rights);
        t.post();
    }

    // Every one of the 1600 bits is set, so BOB also holds bit 316, the one lastAdministrator
    // watches.
    void addSecondAdministrator() { addUser("BOB", "Bob", "other", QByteArray(200, char(0xff))); }

private slots:
    void newUserWithTheRightsOfOneGroup()
    {
        m_ui->queueDialog(
            {"ut03", QDialog::Rejected, [](QDialog &d) {
                 click(d, "New");
                 type(d, "User_code", "CLARA");
                 type(d, "User_name", "Clara Roy");
                 type(d, "Password", "clara7");
                 auto *language = d.findChild<QComboBox *>("User_language");
                 language->setCurrentIndex(language->findData(21062));
                 rightsItem(d, "Accounts receivable", "Edit")->setCheckState(0, Qt::Checked);
                 click(d, "Save");
             }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList());
        const auto rows = users(m_install->dataFolder());
        QVERIFY(rows.contains("CLARA"));
        QCOMPARE(rows["CLARA"].name, QStringLiteral("Clara Roy"));
        QCOMPARE(rows["CLARA"].language, 21062);
        // Typed as clara7 and verified as CLARA7: the case of the typed letters must make no
        // difference to the stored password.
        QVERIFY(platform::verifyPassword(rows["CLARA"].passwordHash, "CLARA7"));
        // Bits 105 and 106 both fall in byte 13, so the block is zero but for a 0x06 there.
        QCOMPARE(bitsOf(rows["CLARA"].rights), (QList<int>{105, 106})); // ar01, ar091
        // bitsOf sees set bits only, so a block cut short after byte 13 would pass the line above;
        // the length needs its own check.
        QCOMPARE(rows["CLARA"].rights.size(), 200);

        // The menu is judged under the new user, so the session has to change first. The login
        // also shows that the stored hash accepts the password as it was typed.
        login("clara7");
        QCOMPARE(linkText(desktopApp.LinkSection.UserName), QStringLiteral("Clara Roy"));
        for (const char *code : {"ar01", "ar091", "ar01p"})
            QVERIFY2(findMenuItem(*desktopApp.LogoAppForm, code)->isEnabled(), code);
        for (const char *code : {"ar05", "ar03", "gl01", "gl03", "ut03", "mcomP", "ap01"})
            QVERIFY2(!findMenuItem(*desktopApp.LogoAppForm, code)->isEnabled(), code);
    }

    void aSaveKeepsWhatItDidNotTouch_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("rightsOpened"); // the tree is built only when its tab opens
        QTest::newRow("the desktop's") << 0 << false;
        QTest::newRow("one the window does not know") << 5 << false;
        QTest::newRow("rights looked at") << 0 << true;
    }
    // Only the name is changed, so language, password hash and rights must come back as they were.
    // The password box is left alone, and a save must not take an untouched box for a new
    // password.
    void aSaveKeepsWhatItDidNotTouch()
    {
        QFETCH(int, language);
        QFETCH(bool, rightsOpened);
        {
            // The table lives in a block of its own, so it is destroyed before RunOption opens the
            // same file.
            platform::Table t;
            t.setDatabaseName(m_install->dataFolder());
            schemas::declare(t, schemas::user());
            t.open();
            QVERIFY(t.locate("User_code", "ADMIN"));
            t.edit();
            t.fieldByName("User_language").setValue(language);
            t.post();
        }
        const UserRow before = users(m_install->dataFolder())["ADMIN"];
        m_ui->queueDialog({"ut03", QDialog::Rejected, [rightsOpened](QDialog &d) {
                               selectRow(d, "ADMIN");
                               // Once the tree exists, a save could write the rights back from its
                               // check boxes; this case shows that bits without a check box
                               // survive that too.
                               if (rightsOpened)
                                   QVERIFY(rightsItem(d, "General ledger"));
                               type(d, "User_name", "Admin");
                               click(d, "Save");
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList());
        const UserRow after = users(m_install->dataFolder())["ADMIN"];
        QCOMPARE(after.name, QStringLiteral("Admin"));
        QCOMPARE(after.language, language); // not English, the first choice
        QCOMPARE(after.passwordHash, before.passwordHash);
        QCOMPARE(after.rights, before.rights); // bits of no option included
    }

    void theGridShowsEachTextWhole()
    {
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               auto *grid = d.findChild<QTableWidget *>("Grid");
                               // Wrapping is ruled out first, because the width test below
                               // measures each text as a single line.
                               QVERIFY(!grid->wordWrap());
                               const QFontMetrics metrics(grid->font());
                               for (int c = 0; c < grid->columnCount(); ++c)
                                   for (int r = 0; r < grid->rowCount(); ++r)
                                       QVERIFY2(
                                           grid->columnWidth(c) >=
                                               metrics.horizontalAdvance(grid->item(r, c)->text()),
                                           qPrintable(grid->item(r, c)->text()));
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList());
    }

    void newBringsTheFieldsForward()
    {
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               // Starts from the rights tab, so that index 0 below comes from New
                               // and not from the tab the window opened with.
                               QVERIFY(rightsItem(d, "General ledger")); // on the rights tab
                               click(d, "New");
                               auto *tabs = d.findChild<QTabWidget *>("FormTabs");
                               QCOMPARE(tabs->currentIndex(), 0);
                               // The dialog's own focusWidget names the child that has the focus
                               // or would get it on activation, so the check holds even when the
                               // window is not active.
                               QCOMPARE(d.focusWidget()->objectName(), QStringLiteral("User_code"));
                               click(d, "Cancel");
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList());
    }

    void passwordsStayUnique()
    {
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               click(d, "New");
                               type(d, "User_code", "DAN");
                               type(d, "User_name", "Dan");
                               type(d, "Password", "kivu");
                               click(d, "Save");
                               // The refused save leaves the new user still being entered; Cancel
                               // gives that up before the window is left.
                               click(d, "Cancel");
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList{"This password is already used by another user."});
        QVERIFY(!users(m_install->dataFolder()).contains("DAN"));
    }

    void aUserBelongsToACompanyThatExists()
    {
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "ADMIN");
                               type(d, "User_company", "9");
                               click(d, "Save");
                               click(d, "Cancel");
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList{"There is no company 9."});
    }

    void lastAdministrator_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<bool>("remove"); // remove the user, else take the right away
        QTest::addColumn<QString>("message");
        const QString keep =
            "Administrator is the last user with the right to maintain users; the right stays.";
        const QString stay = "Administrator is the last user with the right to maintain users "
                             "and cannot be removed.";
        QTest::newRow("right, alone") << false << false << keep;
        QTest::newRow("removal, alone") << false << true << stay;
        QTest::newRow("right, another holds it") << true << false << QString();
        QTest::newRow("removal, another holds it") << true << true << QString();
    }
    // The rule under test is that somebody must keep bit 316, the right to maintain users. With
    // ADMIN alone, both taking the right away and removing the user are refused with a message;
    // with BOB holding all bits too, both go through.
    void lastAdministrator()
    {
        QFETCH(bool, second);
        QFETCH(bool, remove);
        QFETCH(QString, message);
        if (second)
            addSecondAdministrator();
        m_ui->queueDialog(
            {"ut03", QDialog::Rejected, [remove](QDialog &d) {
                 selectRow(d, "ADMIN");
                 if (remove) {
                     click(d, "Delete");
                 } else {
                     rightsItem(d, "System manager", "Edit")->setCheckState(0, Qt::Unchecked);
                     click(d, "Save");
                     click(d, "Cancel");
                 }
             }});
        // The question is expected only when the removal may go ahead; a sole administrator is
        // refused without it, so no answer is queued. It is queued second because Delete opens it
        // while the ut03 window is still running its function.
        if (second && remove)
            m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, message.isEmpty() ? QStringList() : QStringList{message});
        const auto rows = users(m_install->dataFolder());
        const bool changed = !message.isEmpty() ? false : true;
        // In the case "right, alone" there is a message, so changed is false and bit 316 must
        // still be set. In "removal, another holds it" there is none, so changed is true and ADMIN
        // must be gone.
        if (remove)
            QCOMPARE(!rows.contains("ADMIN"), changed);
        else
            QCOMPARE(!bitsOf(rows["ADMIN"].rights).contains(316), changed);
    }

    void removingAUserRemovesTheirDesktop()
    {
        addSecondAdministrator();
        {
            platform::Table t;
            t.setDatabaseName(m_install->dataFolder());
            schemas::declare(t, schemas::desktop());
            t.open();
            // BOB has a row on each side of ADMIN's, so a removal that stops at the first match,
            // or takes in whatever follows it, leaves the wrong list.
            for (const char *owner : {"BOB", "ADMIN", "BOB"}) {
                t.append();
                t.fieldByName("Desktop_user").setValue(owner);
                t.fieldByName("Desktop_ComponentIndex").setValue(1);
                t.post();
            }
        }
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "BOB");
                               click(d, "Delete");
                           }});
        m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList());
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder());
        schemas::declare(t, schemas::desktop());
        t.open();
        QStringList owners;
        for (t.first(); !t.eof(); t.next())
            owners << t.fieldByName("Desktop_user").asString();
        QCOMPARE(owners, QStringList{"ADMIN"});
    }

    // Desktop_user holds the user code, so changing the code must also change it in the desktop
    // rows, or they would belong to nobody.
    void aRenamedUserKeepsTheirDesktop()
    {
        addSecondAdministrator();
        {
            platform::Table t;
            t.setDatabaseName(m_install->dataFolder());
            schemas::declare(t, schemas::desktop());
            t.open();
            for (const char *owner : {"BOB", "ADMIN"}) {
                t.append();
                t.fieldByName("Desktop_user").setValue(owner);
                t.fieldByName("Desktop_ComponentIndex").setValue(1);
                t.post();
            }
        }
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "BOB");
                               type(d, "User_code", "ROBERT");
                               click(d, "Save");
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages, QStringList());
        QVERIFY(users(m_install->dataFolder()).contains("ROBERT"));
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder());
        schemas::declare(t, schemas::desktop());
        t.open();
        QStringList owners;
        for (t.first(); !t.eof(); t.next())
            owners << t.fieldByName("Desktop_user").asString();
        owners.sort();
        QCOMPARE(owners, (QStringList{"ADMIN", "ROBERT"}));
    }

    void aRowHeldElsewhereIsNotOverwritten()
    {
        // This second table plays another user at work: edit holds the ADMIN row from here until
        // cancel, across the whole of RunOption. It must therefore stay outside any inner block.
        platform::Table other;
        other.setDatabaseName(m_install->dataFolder());
        schemas::declare(other, schemas::user());
        other.open();
        QVERIFY(other.locate("User_code", "ADMIN"));
        other.edit();
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "ADMIN");
                               type(d, "User_name", "Someone else");
                               click(d, "Save");
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        // The row is given up without a post, so a changed name below could only come from the
        // window.
        other.cancel();
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].contains("locked"), qPrintable(m_ui->messages[0]));
        QCOMPARE(users(m_install->dataFolder())["ADMIN"].name, QStringLiteral("Administrator"));
    }

    void frenchFromTheSession()
    {
        desktopApp.LinkSection.LanguageId = platform::Localisation::French;
        QString title, save;
        m_ui->queueDialog({"ut03", QDialog::Rejected, [&](QDialog &d) {
                               title = d.windowTitle();
                               save = d.findChild<QPushButton *>("Save")->text();
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(title, QStringLiteral("Maintenance des usagers"));
        QCOMPARE(save, QStringLiteral("&Enregistrer"));
    }

    void aFailingOptionStaysInsideTheModule()
    {
        // A data folder without the users table: the engine's message, and the desktop goes on.
        platform::Table::dropTable(m_install->dataFolder(), "user.db");
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].contains("user.db", Qt::CaseInsensitive),
                 qPrintable(m_ui->messages[0]));
        QVERIFY(desktopApp.LogoAppForm->isEnabled());
    }

    void usersListedByCode()
    {
        // Added out of order, so a grid that follows the order of entry fails; ADMIN is already in
        // the installation. Each user gets a password of their own, such as PWZED for ZED.
        for (const char *code : {"ZED", "BOB", "MAX", "CLEO", "ABEL", "NINA"})
            addUser(code, "Someone", QStringLiteral("PW") + code);
        QStringList listed;
        m_ui->queueDialog({"ut03", QDialog::Rejected, [&listed](QDialog &d) {
                               auto *grid = d.findChild<QTableWidget *>("Grid");
                               for (int row = 0; row < grid->rowCount(); ++row) {
                                   const QString code = grid->item(row, 0)->text();
                                   // A plain copy would share the buffer of the cell's text. This
                                   // constructor copies the characters, so the list owns them
                                   // after the option has ended.
                                   listed << QString(code.constData(), code.size());
                               }
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(listed, (QStringList{"ABEL", "ADMIN", "BOB", "CLEO", "MAX", "NINA", "ZED"}));
    }

    void typeToSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("key") << "bo"
                             << "BOB";
        // No code begins with zo, so the search has to fall back on the names and find Zoe, whose
        // code is U7.
        QTest::newRow("name") << "zo"
                              << "U7";
        QTest::newRow("key before name") << "a"
                                         << "ADMIN";
        QTest::newRow("nothing matches") << "q"
                                         << "ADMIN";
    }
    void typeToSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        addSecondAdministrator();
        addUser("U7", "Zoe", "SEVEN");
        QString current;
        m_ui->queueDialog({"ut03", QDialog::Rejected, [&](QDialog &d) {
                               auto *grid = d.findChild<QTableWidget *>("Grid");
                               // Fixes the starting row, which is also the expected result when
                               // nothing matches.
                               selectRow(d, "ADMIN");
                               QTest::keyClicks(grid, typed);
                               current = grid->item(grid->currentRow(), 0)->text();
                               current = QString(current.constData(), current.size());
                           }});
        desktopApp.LogoAppForm->RunOption("ut03");
        QCOMPARE(current, code);
    }

    void keyboardOnly()
    {
        // Insert in the grid starts a user, Tab walks the form, Enter saves; Delete in the
        // grid asks before it removes.
        m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) {
                               d.show();
                               // QApplication::focusWidget gives null unless a window of the
                               // application is active, and the typing below goes to the widget it
                               // returns.
                               QApplication::setActiveWindow(&d);
                               auto *grid = d.findChild<QTableWidget *>("Grid");
                               grid->setFocus();
                               auto focus = [] { return QApplication::focusWidget(); };
                               QTest::keyClick(grid, Qt::Key_Insert);
                               QCOMPARE(focus()->objectName(), QStringLiteral("User_code"));
                               QTest::keyClicks(focus(), "KEY");
                               // Relies on the tab order User_code, User_name, Password; a field
                               // put between them would receive the wrong text.
                               QTest::keyClick(focus(), Qt::Key_Tab);
                               QTest::keyClicks(focus(), "Kay");
                               QTest::keyClick(focus(), Qt::Key_Tab);
                               QTest::keyClicks(focus(), "pw9");
                               QTest::keyClick(focus(), Qt::Key_Return);
                               QVERIFY(grid->isEnabled()); // saved, back to browsing
                               selectRow(d, "KEY");
                               grid->setFocus();
                               QTest::keyClick(grid, Qt::Key_Delete);
                           }});
        // The answer is no, so KEY must still be there at the end.
        m_ui->queueDialog({"Confirm", QDialog::Rejected, {}});
        desktopApp.LogoAppForm->RunOption("ut03");
        // Shows that Delete did bring up the question. Without this check a Delete key that does
        // nothing would pass too.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList());
        const auto rows = users(m_install->dataFolder());
        // value gives an empty UserRow for a missing code, so a save that failed shows here as an
        // empty name.
        QCOMPARE(rows.value("KEY").name, QStringLiteral("Kay"));
        QVERIFY(platform::verifyPassword(rows.value("KEY").passwordHash, "PW9"));
    }

    void loadedAndUnloadedAHundredTimes()
    {
        // New is pressed and the window left with the entry unfinished, so the clean-up of an edit
        // in progress is counted as well.
        auto once = [this] {
            m_ui->queueDialog({"ut03", QDialog::Rejected, [](QDialog &d) { click(d, "New"); }});
            desktopApp.LogoAppForm->RunOption("ut03");
        };
        once(); // the toolkit stays loaded from the first call on
        // One string left behind by each round would raise this count by 100 at the end; windows
        // and descriptors are compared the same way.
        const long strings = tess_str_live_count();
        const int windows = int(QApplication::topLevelWidgets().size());
        const int descriptors = openDescriptors();
        for (int i = 0; i < 100; ++i)
            once();
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(tess_str_live_count(), strings);
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
        QCOMPARE(openDescriptors(), descriptors);
    }
};

TESS_TEST_MAIN(TestUt03)
#include "tst_ut03.moc"
