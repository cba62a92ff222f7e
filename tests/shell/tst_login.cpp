// The first activation: session row, first-run password, login loop, company choice.
#include "Fixtures.h"
#include "LoginInstallation.h"
#include "LostConnection.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "ServerDatabase.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "data/Installation.h"
#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/Upgrade.h"
#include "data/UserPasswords.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "platform/Printers.h"
#include "platform/Registry.h"
#include "shell/CompanySwitch.h"
#include "shell/Dialogs.h"
#include "shell/Login.h"
#include "shell/LogoMain.h"
#include "shell/Menus.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "tools/Setup.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>

namespace {

// The main window a dialog of the login belongs to.
TLogoAppForm *desktopOf(QDialog &dialog)
{
    // Gives null when the parent is not the main window, so it suits only dialogs that the window
    // created as its children.
    return qobject_cast<TLogoAppForm *>(dialog.parentWidget());
}

// Types into the dialog's password field as a user would, then answers.
ScriptedUi::Answer typing(const char *dialog, const QString &text, int result = QDialog::Accepted)
{
    // The text is captured by value because the callback runs later, when the dialog is shown,
    // long after this function has returned.
    return {QString::fromLatin1(dialog), result, [text](QDialog &d) {
                // Found by object name, not by class, so the same helper serves PasswordDlg and
                // Get_password, whose first field carries the same name.
                auto *edit = d.findChild<QLineEdit *>(QStringLiteral("Password"));
                // Emptied first, so that text left from an earlier showing cannot end up in front
                // of what is typed now.
                edit->clear();
                // Key events go through the field's own input handling, which setText would pass
                // by: "secret" typed here has to match the stored "SECRET".
                QTest::keyClicks(edit, text);
            }};
}

// Opens one table of the folder for writing, hands it to `fill` and closes it again. `fill` must
// post its own records; nothing is posted here.
void setRows(const QString &folder, const platform::TableSchema &schema,
             const std::function<void(platform::Table &)> &fill)
{
    platform::Table t;
    t.setDatabaseName(folder);
    // The folder and the field list must both be set before open(), which works from them.
    schemas::declare(t, schema);
    t.open();
    fill(t);
    t.close();
}

// A locator key of the test's own, so that the passwords sharing a locator are the same at
// every run.
const QByteArray fixedKey =
    QByteArray::fromHex("4c6f67696e2074657374206b6579206f66207468697274792074776f20627974");

// Every user replaced by `count` users U1..Un with passwords PASS1..PASSn and their locators.
void replaceUsers(const QString &folder, int count, const QByteArray &key)
{
    // The key goes into the installation's settings as hex text, so that the login computes
    // locators with the very key the rows below are made with.
    setInstallationSetting(folder, QStringLiteral("PasswordLocatorKey"),
                           QString::fromLatin1(key.toHex()));
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schemas::user());
    // Adds the locator column to the declared fields; schemas::declare alone is not enough for
    // setPassword to have a place for it. It has to come before open().
    userpasswords::declareLocator(t);
    t.open();
    // Each delete shortens the table, so the loop goes back to the first row every time and ends
    // when none is left. With a `count` of 0 the table stays empty, which some tests want.
    for (t.first(); !t.isEmpty(); t.first())
        t.deleteRecord();
    // Numbering starts at 1: a count of 2 gives U1 with PASS1 and U2 with PASS2, and PASS0 is
    // never a password.
    for (int i = 1; i <= count; ++i) {
        t.append();
        // Called on the record being appended, before post(), so that the password and its locator
        // are written together in one row.
        userpasswords::setPassword(t, QStringLiteral("PASS%1").arg(i), key);
        t.fieldByName("User_code").setValue(QStringLiteral("U%1").arg(i));
        t.fieldByName("User_name").setValue(QStringLiteral("User %1").arg(i));
        t.fieldByName("User_language").setValue(0);
        t.fieldByName("User_company").setValue(1);
        // 200 bytes of 0xff set every rights bit, so no menu item is closed to these users.
        t.fieldByName("User_security").setValue(QByteArray(200, char(0xff)));
        t.post();
    }
}

// user.db made anew as the set-up program made it before locators.
void recreateWithoutLocators(const QString &folder)
{
    // The table is dropped on the server or its file removed, according to where the login tests
    // keep their data. A failing QVERIFY here leaves this helper only; the calling test goes on
    // with the failure recorded.
    if (loginOnServer())
        QVERIFY(serverdb::run(serverdb::connection(), "DROP TABLE \"tsdesk/data\".\"user\""));
    else
        QVERIFY(QFile::remove(platform::nativePath(platform::joinFolder(folder, "user.db"))));
    // Starts from the present schema and takes out the fields that came later, so the old layout
    // need not be written down a second time. The new table has no rows: users must be added after
    // this call.
    platform::TableSchema old = schemas::user();
    old.fields.removeIf(
        [&](const platform::FieldDef &f) { return schemas::addedLater(old, f.name); });
    platform::Table::createTable(folder, old);
}

// Reads the locator straight from the table, past the program's own data modules. An unknown code
// gives an invalid QVariant, whose toInt() is 0.
QVariant storedLocator(const QString &folder, const QString &code)
{
    platform::Table t;
    t.setDatabaseName(folder);
    // Only the two columns needed are declared; the locator is named here because the plain user
    // schema does not bring it in.
    schemas::declare(t, schemas::user(), {"User_code", "User_locator"});
    t.setReadOnly(true);
    t.open();
    return t.locate("User_code", code) ? t.fieldByName("User_locator").value() : QVariant();
}

// A print system that takes its time to answer, as the system's does: it counts the asks.
class SlowPrinters final : public platform::Printers
{
public:
    // Registers itself as the print system in use, so creating the object is enough to put it in
    // force.
    explicit SlowPrinters(QStringList printers) : list(std::move(printers))
    {
        platform::setPrinters(this);
    }
    // Unhooks itself so that the platform keeps no pointer to a dead object: the test's local goes
    // out of scope before cleanup() destroys the desktop.
    ~SlowPrinters() override { platform::setPrinters(nullptr); }
    QStringList installed() const override
    {
        // The count is mutable because installed() is const; it lets a test tell a start that asks
        // nothing from one that does.
        ++asked;
        return list;
    }
    // The first printer of the list is the default; an empty list gives an empty name.
    QString defaultPrinter() const override { return list.value(0); }
    // Answering false marks this print system as one that makes its caller wait, the case in which
    // the printer box is filled only at the login.
    bool listedAtOnce() const override { return false; }
    QStringList list;
    mutable int asked = 0;
};

} // namespace

// QTest runs each slot without parameters as a test, with init() before and cleanup() after it,
// and a slot ending in _data gives the rows for its namesake. A test first prepares registry and
// tables, then calls start(), queues the answers in the order the dialogs will come, and calls
// FormActivate(), which runs the whole login before it returns. Results are read from the global
// desktopApp, from the registry and from what m_ui recorded.
class TestLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoginInstallation> m_install;
    // Answers the dialogs from a queue instead of a user, and records the names of the dialogs
    // shown and the messages given. Answers must be queued before the call that opens the dialog.
    std::unique_ptr<ScriptedUi> m_ui;
    // A fixed list of printers, so that results do not depend on the machine running the tests.
    std::unique_ptr<FixedPrinters> m_printers;

    // Builds the program's objects in desktopApp. Whatever the start reads must be in place
    // before, and pointers into desktopApp are good only after it.
    void start() { startDesktop(); }

    // A user who has already set a password on this machine.
    void returningUser()
    {
        // With this value present the login goes straight to PasswordDlg; without it the first-run
        // dialog Get_password comes first.
        platform::Registry().write("tsdesk", "customer", "y");
        // Keeps the tips dialog away, which would otherwise follow the login and need an answer of
        // its own.
        platform::Registry().write("tsdesk", "showtips", "N");
    }

    // Adds a user to those already there. The password is given in upper case, since the password
    // field turns typed letters into capitals. Without `rights` the user may do everything.
    void addUser(const QString &password, const QString &code, int language, int company,
                 const QString &printer = {}, QByteArray rights = QByteArray(200, char(0xff)))
    {
        setRows(m_install->dataFolder(), schemas::user(), [&](platform::Table &t) {
            t.append();
            // Only the hash is written and no locator, so users added here go through the login's
            // handling of rows that lack one.
            t.fieldByName("User_password").setValue(platform::hashPassword(password));
            t.fieldByName("User_code").setValue(code);
            t.fieldByName("User_name").setValue(code + QStringLiteral(" name"));
            t.fieldByName("User_language").setValue(language);
            t.fieldByName("User_company").setValue(company);
            t.fieldByName("User_printer").setValue(printer);
            t.fieldByName("User_security").setValue(rights);
            t.post();
        });
    }

    // Makes a company's own tables and its row in the company list. An empty password leaves the
    // company open: choosing it brings up no dialog.
    void addCompany(int code, const QString &name, const QString &password)
    {
        // Company folders are named by the data folder with the code appended, so code 2 lies in
        // "data2" beside "data". On disk the folder has to exist before its tables are created; on
        // the server there is none to make.
        if (!loginOnServer())
            QDir().mkpath(m_install->dataFolder() + QString::number(code));
        createCompanyTables(m_install->dataFolder() + QString::number(code));
        setRows(m_install->dataFolder(), schemas::comp(), [&](platform::Table &t) {
            t.append();
            t.fieldByName("Comp_Code").setValue(code);
            t.fieldByName("Comp_Name").setValue(name);
            t.fieldByName("Comp_Passwd").setValue(platform::hashPassword(password));
            t.post();
        });
    }

private slots:
    void init()
    {
        // Three session rows: few enough for everySessionHeld to occupy them all, and enough for
        // two holders beside the program in twoProcessesNeverShareARow.
        m_install = std::make_unique<LoginInstallation>(3);
        m_ui = std::make_unique<ScriptedUi>();
        // The order matters: "Office laser" comes first and is the printer a user falls back to
        // when his own is not installed.
        m_printers = std::make_unique<FixedPrinters>(QStringList{"Office laser", "Front desk"});
    }
    void cleanup()
    {
        // The desktop goes first, while the printers, the scripted dialogs and the data folder it
        // uses still exist; the rest follows in the reverse order of init().
        destroyApplicationObjects(desktopApp);
        m_printers.reset();
        m_ui.reset();
        m_install.reset();
    }

    void typedLowerCaseLogsInUpperCaseUser()
    {
        returningUser();
        addUser("SECRET", "MARIE", 0, 1, "Front desk");
        start();
        // Two answers for one activation: the wrong password brings the dialog up again inside the
        // same FormActivate() call.
        m_ui->queueDialog(typing("PasswordDlg", "wrong"));
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(m_ui->dialogsShown, (QStringList{"PasswordDlg", "PasswordDlg"}));
        QVERIFY(m_ui->messages.isEmpty()); // a wrong password says nothing
        QCOMPARE(linkText(desktopApp.LinkSection.UserName), QStringLiteral("MARIE name"));
        // No other instance runs, so the first session row is free and is the one taken.
        QCOMPARE(int(desktopApp.LinkSection.SessionId), 1);
        QVERIFY(!desktopApp.LogoAppForm->StatusBar->isHidden());
        QVERIFY(!desktopApp.LogoAppForm->Panel1->isHidden());
        // The dialog object lives on after the login, so the password must not stay in its field.
        QCOMPARE(desktopApp.PasswordDlg->Password->text(), QString());
        // The user's own printer becomes current, not the first of the list, and the box must show
        // the same one.
        QCOMPARE(platform::currentPrinter(), QStringLiteral("Front desk"));
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->currentText(), QStringLiteral("Front desk"));
        QCOMPARE(desktopApp.LogoAppForm->ModuleBox->currentIndex(), 0);
        QVERIFY(desktopApp.SaveDesktopOnExit);
    }

    void cancelEndsWithoutSaving_data()
    {
        QTest::addColumn<QString>("lastTyped");
        // Cancel has to win whatever is in the field, so one row types a wrong password and the
        // other the right one.
        QTest::newRow("wrong") << "nope";
        QTest::newRow("even the right one") << "SECRET";
    }
    void cancelEndsWithoutSaving()
    {
        QFETCH(QString, lastTyped);
        returningUser();
        addUser("SECRET", "MARIE", 0, 1);
        start();
        // Shown beforehand, so that the last check proves the window was closed and not merely
        // never opened.
        desktopApp.LogoAppForm->show();
        m_ui->queueDialog(typing("PasswordDlg", lastTyped, QDialog::Rejected));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(!desktopApp.LogoAppForm->loggedIn());
        // With no user logged in there is no desktop to save, so the flag must be off before the
        // window goes.
        QVERIFY(!desktopApp.SaveDesktopOnExit);
        QVERIFY(!desktopApp.LogoAppForm->isVisible());
    }

    void firstRunSetsThePersonalPassword()
    {
        // The "customer" value is left unset on purpose: its absence is what makes this a first
        // run.
        platform::Registry().write("tsdesk", "showtips", "N");
        start();
        auto empty = typing("Get_password", "");
        // Replaces the callback that typing() made, so the helper supplies only the dialog name
        // and the result. The checks run while the dialog is up, and the cast relies on the queued
        // name matching the class.
        empty.before = [this](QDialog &d) {
            auto &dialog = static_cast<TGet_password &>(d);
            dialog.OKBtnClick(); // nothing typed: the dialog stays
            // A dialog's result starts as Rejected and changes only when it is accepted, so this
            // shows that the OK click was not taken.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // Hidden as typed, and twice.
            QCOMPARE(dialog.Password->echoMode(), QLineEdit::Password);
            QCOMPARE(dialog.Confirm->echoMode(), QLineEdit::Password);
            QTest::keyClicks(dialog.Password, "mine");
            // The field itself makes capitals of what is typed, which is why the stored password
            // is "MINE" and small letters work at the login.
            QCOMPARE(dialog.Password->text(), QStringLiteral("MINE"));
            dialog.OKBtnClick(); // the second field still empty
            QVERIFY(m_ui->messages.isEmpty());
            QTest::keyClicks(dialog.Confirm, "mien");
            dialog.OKBtnClick();
            QCOMPARE(m_ui->messages,
                     QStringList{"The two passwords differ. Type the same password twice."});
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // Both fields are emptied after a mismatch, since a hidden text cannot be corrected by
            // eye; the user starts over with both.
            QCOMPARE(dialog.Password->text(), QString());
            QCOMPARE(dialog.Confirm->text(), QString());
            QTest::keyClicks(dialog.Password, "mine");
            QTest::keyClicks(dialog.Confirm, "mine");
            dialog.OKBtnClick();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            m_ui->messages.clear();
        };
        m_ui->queueDialog(empty);
        // This answer has to fail and bring the dialog back; if "kivu" still worked, the login
        // would end here with two dialogs shown instead of three.
        m_ui->queueDialog(typing("PasswordDlg", "kivu")); // the factory password is gone
        m_ui->queueDialog(typing("PasswordDlg", "mine"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(platform::Registry().read("tsdesk", "customer"), QStringLiteral("y"));
        QCOMPARE(desktopApp.LinkSection.CustomerFlag, nullptr); // keeps its start-up value this run
        QCOMPARE(m_ui->dialogsShown.size(), 3);
        // Only a hash is stored.
        QVERIFY(!desktopApp.UserDataModule->User_tableUser_password->asString().contains("MINE"));
        // Storing the password needs a writable table; afterwards the program's table must be back
        // to read-only.
        QVERIFY(desktopApp.UserDataModule->User_table.readOnly());
        // Its row carries the locator of the new password.
        const QString folder = m_install->dataFolder();
        // The locator is made from the installation's key, the stored hash and the password in
        // capitals. Computing it again from these three shows that the row's hash and locator were
        // written as a pair.
        QCOMPARE(storedLocator(folder, "ADMIN").toInt(),
                 platform::passwordLocator(
                     userpasswords::locatorKey(folder),
                     desktopApp.UserDataModule->User_tableUser_password->asString(), "MINE"));
    }

    // Cancel at the first run ends the program as it found it: asked again next time, the
    // factory password still the one that logs in.
    void firstRunCancelChangesNothing()
    {
        platform::Registry().write("tsdesk", "showtips", "N");
        start();
        desktopApp.LogoAppForm->show();
        // The callback types half of a new password and then clicks Cancel itself, so the test
        // covers the button's own handling and shows that the typed text is not kept.
        m_ui->queueDialog({"Get_password", QDialog::Rejected, [](QDialog &d) {
                               auto &dialog = static_cast<TGet_password &>(d);
                               QTest::keyClicks(dialog.Password, "mine");
                               QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
                               QCOMPARE(dialog.result(), int(QDialog::Rejected));
                           }});
        desktopApp.LogoAppForm->FormActivate();
        QCOMPARE(m_ui->dialogsShown, QStringList{"Get_password"});
        QVERIFY(!desktopApp.LogoAppForm->loggedIn());
        QVERIFY(!desktopApp.SaveDesktopOnExit);
        QVERIFY(!desktopApp.LogoAppForm->isVisible());
        // Had this value been written, the next start would skip the first-run dialog and the user
        // would never be asked for a password of his own.
        QVERIFY(!platform::Registry().exists("tsdesk", "customer"));
        // Ends the first run completely, leaving registry and tables as that run left them, so
        // that the start below is a true second run on the same installation.
        destroyApplicationObjects(desktopApp);

        start();
        // The first-run dialog must come again. It is accepted with nothing typed, which leaves
        // the stored password alone, so "kivu" has to log in next.
        m_ui->queueDialog({"Get_password", QDialog::Accepted, {}});
        m_ui->queueDialog(typing("PasswordDlg", "kivu"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
    }

    // The password fields read as their labels to a screen reader.
    void passwordFieldsNamedByTheirLabels_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("names"); // login, first run twice, company
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QStringList{"Enter password:", "Enter your password here",
                                                "Enter it again", "Enter password:"};
        QTest::newRow("French") << int(platform::Localisation::French)
                                << QStringList{"Entrez votre mot de passe",
                                               "Entrez votre mot de passe ici",
                                               "Entrez-le de nouveau", "Entrez le mot de passe"};
    }
    void passwordFieldsNamedByTheirLabels()
    {
        QFETCH(int, language);
        QFETCH(QStringList, names);
        start();
        // Set after the start, so the names must follow a change of language on dialogs that
        // already exist.
        platform::Localisation::instance().setCurrent(language);
        // The order must match the "names" column: login, first-run password, its repetition,
        // company password.
        const QList<QLineEdit *> fields{
            desktopApp.PasswordDlg->Password, desktopApp.Get_password->Password,
            desktopApp.Get_password->Confirm, desktopApp.CompPasswd_frm->Password};
        for (int i = 0; i < int(fields.size()); ++i) {
            // Asks through the accessibility interface, as a screen reader does, rather than
            // reading the label beside the field.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(fields[i]);
            QCOMPARE(iface->role(), QAccessible::EditableText);
            QCOMPARE(iface->text(QAccessible::Name), names[i]);
        }
    }

    void sessionRows()
    {
        returningUser();
        // Another running instance holds row 1 (its own open file, its own lock).
        platform::Table other;
        other.setDatabaseName(m_install->dataFolder());
        schemas::declare(other, schemas::session());
        other.open();
        // edit() locks the record the table stands on, and after open() that is the first one.
        other.edit();
        start();
        m_ui->queueDialog(typing("PasswordDlg", "kivu", QDialog::Rejected));
        m_ui->queueDialog(typing("PasswordDlg", "kivu", QDialog::Rejected));
        desktopApp.LogoAppForm->FormActivate();
        // The session row is taken before the password is asked, so its number is set although the
        // login was cancelled. Row 1 is locked, so the search moves on to row 2.
        QCOMPARE(int(desktopApp.LinkSection.SessionId), 2);
        // Gives up the edit and with it the lock on row 1.
        other.cancel();
    }

    // Another workstation took this one's session row while the server connection was away:
    // at the next activation the program says so and ends; while the server is still away,
    // it goes on and asks again later.
    void sessionRowTakenMeanwhileEndsTheProgram()
    {
        returningUser();
        // Put in place before the start, so that the program's tables already work over the
        // storage whose connection the test can take away.
        LostConnection storage(m_install->dataFolder());
        start();
        m_ui->queueDialog(typing("PasswordDlg", "kivu"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        desktopApp.LogoAppForm->show();

        // First case: the server cannot be asked. That is no proof that the row is lost, so the
        // program must neither speak nor close.
        storage.setDown(true);
        // A real activation event sent to the window, not a call of FormActivate(): the check
        // hangs on the window being activated again.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(desktopApp.LogoAppForm, &activate);
        storage.setDown(false);
        QCOMPARE(m_ui->messages, QStringList());
        QVERIFY(desktopApp.LogoAppForm->isVisible());

        // Second case: the connection is back and the lock still held, so again nothing is said.
        QCoreApplication::sendEvent(desktopApp.LogoAppForm, &activate);
        QCOMPARE(m_ui->messages, QStringList());

        // Third case: the connection works but the locks are gone, and now another workstation may
        // own the row.
        storage.setLocksLost(true);
        QCoreApplication::sendEvent(desktopApp.LogoAppForm, &activate);
        QCoreApplication::sendEvent(desktopApp.LogoAppForm, &activate); // said once
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].contains("another workstation has taken"),
                 qPrintable(m_ui->messages[0]));
        // The window may close only after the event handler has returned, so the check runs the
        // event loop and tries again until its time limit.
        QTRY_VERIFY(!desktopApp.LogoAppForm->isVisible());
    }

    void twoProcessesNeverShareARow()
    {
        returningUser();
        // Starts a separate process that takes a session row and prints its number, and returns
        // the process with that number. Real processes are needed, since locks between tables of
        // one process would not prove the same.
        auto holder = [this] {
            auto *p = new QProcess(this);
            p->start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/session_holder",
                     {m_install->dataFolder()});
            // Waits up to ten seconds for the number. If none comes, the output is empty, toInt()
            // gives 0 and the comparison after the call fails.
            p->waitForReadyRead(10000);
            return std::make_pair(p, p->readAllStandardOutput().trimmed().toInt());
        };
        auto [first, firstId] = holder();
        QCOMPARE(firstId, 1);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "kivu", QDialog::Rejected));
        desktopApp.LogoAppForm->FormActivate();
        // The first holder has row 1, so the program gets 2. It keeps that row after the cancelled
        // login, which is why the second holder gets 3.
        QCOMPARE(int(desktopApp.LinkSection.SessionId), 2);
        auto [second, secondId] = holder();
        QCOMPARE(secondId, 3);
        // A killed process cannot tidy up after itself, so row 1 can come free only if the lock
        // ends with its holder.
        first->kill();
        // Waits until the process is really gone; a holder started sooner could still find row 1
        // locked and all three rows taken.
        first->waitForFinished();
        auto [third, thirdId] = holder();
        QCOMPARE(thirdId, 1); // the killed instance's row is free again
        // Only these two still run; the first was ended above. Waiting for each one lets its lock
        // go before the installation is removed.
        for (QProcess *p : {second, third}) {
            p->kill();
            p->waitForFinished();
        }
    }

    void printerNotInstalled()
    {
        returningUser();
        // A printer name that init() does not list, as when a printer was taken away after the
        // user chose it.
        addUser("SECRET", "MARIE", 0, 1, "Gone printer");
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        // The login goes through without a message and falls back to "Office laser", both as the
        // current printer and in the box.
        QCOMPARE(platform::currentPrinter(), QStringLiteral("Office laser"));
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->currentText(), QStringLiteral("Office laser"));
    }

    void slowPrintSystemAskedAtLogin_data()
    {
        QTest::addColumn<QString>("userPrinter");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("installed") << "Front desk"
                                   << "Front desk";
        QTest::newRow("gone") << "Gone printer"
                              << "Office laser";
    }
    void slowPrintSystemAskedAtLogin()
    {
        QFETCH(QString, userPrinter);
        QFETCH(QString, chosen);
        // Released before the slow one registers itself, so that the slow one is the last to be
        // set and the one the program asks.
        m_printers.reset();
        SlowPrinters printers({"Office laser", "Front desk"});
        returningUser();
        addUser("SECRET", "MARIE", 0, 1, userPrinter);
        start();
        // The box is hidden until the login: the start does not wait on the print system.
        QCOMPARE(printers.asked, 0);
        // Until the login the box is empty; two entries appear once the user is in.
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->count(), 0);
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->count(), 2);
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->currentText(), chosen);
        QCOMPARE(platform::currentPrinter(), chosen);
        // Opening the box asks again and offers what was added since.
        printers.list << "Cheque printer";
        // The refresh must keep the user's choice: the third printer is added to the list while
        // the selected one stays.
        desktopApp.LogoAppForm->ComboBoxEnter();
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->count(), 3);
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->currentText(), chosen);
    }

    void everySessionHeld()
    {
        returningUser();
        // The tables are kept until the end of the test, because a lock lasts only as long as the
        // table that holds it.
        std::vector<std::unique_ptr<platform::Table>> holders;
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_unique<platform::Table>();
            t->setDatabaseName(m_install->dataFolder());
            schemas::declare(*t, schemas::session());
            t->open();
            // Rows are numbered from 1, so the loop locks 1, 2 and 3, which is every row init()
            // made.
            t->findKey({i + 1});
            t->edit();
            holders.push_back(std::move(t));
        }
        start();
        // No answer is queued: without a session row the login must stop before it asks for a
        // password.
        desktopApp.LogoAppForm->FormActivate();
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY(m_ui->messages[0].contains("in use by another running Tessellan"));
        QVERIFY(m_ui->dialogsShown.isEmpty());
        QVERIFY(!desktopApp.SaveDesktopOnExit);
    }

    void emptyCompanyTableRunsCreco()
    {
        returningUser();
        QFile::remove(m_install->dataFolder() + "/comp.db");
        // Made anew with the same layout but without rows, so the login finds a valid company
        // table that lists no company.
        platform::Table::createTable(m_install->dataFolder(), schemas::comp());
        const QString log = m_install->path() + "/calls.log";
        // These two variables tell the test module where to write its calls and what result to
        // return; they must be set before the login loads it.
        qputenv("TESS_TESTMODULE_LOG", QFile::encodeName(log));
        qputenv("TESS_TESTMODULE_RESULT", "1");
        start();
        // The check sits in the callback because only the moment the password dialog appears tells
        // the order; after FormActivate() the log would exist either way.
        m_ui->queueDialog({"PasswordDlg", QDialog::Rejected, [log](QDialog &) {
                               QVERIFY(QFile(log).exists()); // creco ran first
                           }});
        desktopApp.LogoAppForm->FormActivate();
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("library=creco.dll"));
        qunsetenv("TESS_TESTMODULE_LOG");
    }

    void tipsAndLanguage()
    {
        // Only the first run is switched off. returningUser() is not used because it would switch
        // off the tips too.
        platform::Registry().write("tsdesk", "customer", "y");
        addUser("SECRET", "LUC", platform::Localisation::French, 1);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        m_ui->queueDialog({"TipsDlg", QDialog::Accepted, [](QDialog &d) {
                               // Shown in the user's language, its title too.
                               QCOMPARE(d.windowTitle(), QStringLiteral("Astuce"));
                               // Ticking the box asks for no more tips from the next start on.
                               d.findChild<QCheckBox *>("CheckBox1")->setChecked(true);
                           }});
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(platform::Registry().read("tsdesk", "showtips"), QStringLiteral("N"));
        // The registry already says "N", but the value read at the start stays unchanged for this
        // run.
        QCOMPARE(desktopApp.ShowTipsFlag, QStringLiteral("y"));
        QCOMPARE(int(desktopApp.LinkSection.LanguageId), platform::Localisation::French);
        QCOMPARE(desktopApp.LogoAppForm->IntlLanguagesComboBox1->currentData().toInt(), 21062);
        // The window and the login dialog were built before the user was known, so both must be
        // translated again once his language is set.
        QCOMPARE(desktopApp.LogoAppForm->windowTitle(),
                 QString::fromUtf8("Bienvenue \xc3\xa0 Tessellan"));
        QCOMPARE(desktopApp.PasswordDlg->windowTitle(), QStringLiteral("Mot de passe"));
    }

    void rightsFilterTheMenus()
    {
        returningUser();
        // Starts with no right at all, so every item found enabled below owes it to the one bit
        // set next or is not subject to rights.
        QByteArray rights(200, '\0');
        // Byte 1 covers bits 8 to 15 and 0x80 is the highest bit of a byte: 8 + 7 = 15.
        rights[1] = char(0x80); // bit 15: gl03
        addUser("SECRET", "ANNE", 0, 1, {}, rights);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(findMenuItem(*desktopApp.LogoAppForm, "gl03")->isEnabled());
        // gl03p opens with the same bit as gl03, while gl01 and gl12p, whose bits are not set,
        // stay closed.
        QVERIFY(findMenuItem(*desktopApp.LogoAppForm, "gl03p")->isEnabled());
        QVERIFY(!findMenuItem(*desktopApp.LogoAppForm, "gl01")->isEnabled());
        QVERIFY(!findMenuItem(*desktopApp.LogoAppForm, "gl12p")->isEnabled());
        QVERIFY(findMenuItem(*desktopApp.LogoAppForm, "GlmenuExit")->isEnabled());
        QVERIFY(findMenuItem(*desktopApp.LogoAppForm, "Properties1")->isEnabled());
        QVERIFY(findMenuItem(*desktopApp.LogoAppForm, "DeleteShortCut")->isEnabled());
        // The rights mark the four option groups only: every module's File and Help, and all
        // they hold, stay usable.
        for (QMenuBar *bar : {desktopApp.LogoAppForm->Glmenu, desktopApp.LogoAppForm->Armenu,
                              desktopApp.LogoAppForm->Apmenu, desktopApp.LogoAppForm->Sysmenu,
                              desktopApp.LogoAppForm->tb_menu, desktopApp.LogoAppForm->pa_menu}) {
            const QList<QAction *> top = bar->actions();
            // With fewer than two menus, first() and last() would be the same one and the loop
            // below would check only half of what it means to.
            QVERIFY(top.size() >= 2);
            for (QAction *frame : {top.first(), top.last()}) {
                QVERIFY2(frame->isEnabled(), qPrintable(bar->objectName() + u' ' + frame->text()));
                // Separators are let through, as their enabled state means nothing to the user.
                for (QAction *item : frame->menu()->actions())
                    QVERIFY2(item->isSeparator() || item->isEnabled(),
                             qPrintable(bar->objectName() + u' ' + item->objectName()));
            }
        }
    }

    void tableErrorLeavesOnlyExit()
    {
        returningUser();
        // Taking the session table away makes the very first step of the login fail.
        QFile::remove(m_install->dataFolder() + "/session.DB");
        start();
        desktopApp.LogoAppForm->FormActivate();
        QCOMPARE(m_ui->messages.size(), 1);
        // Compared without regard to case, so the test depends on the table being named and not on
        // how its file name is spelled.
        QVERIFY(m_ui->messages[0].contains("session.DB", Qt::CaseInsensitive));
        QVERIFY(!desktopApp.LogoAppForm->loggedIn());
        // The window falls back to its plain main menu instead of a module's menu, and the panel
        // with the boxes stays hidden.
        QCOMPARE(desktopApp.LogoAppForm->menu(), desktopApp.LogoAppForm->MainMenu);
        QVERIFY(desktopApp.LogoAppForm->Panel1->isHidden());
        // Later activations do not start the login over, and closing saves nothing.
        desktopApp.LogoAppForm->FormActivate();
        desktopApp.LogoAppForm->close();
        QCOMPARE(m_ui->messages.size(), 1);
    }

    void companyChoice_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QStringList>("typed"); // answers of the company password dialog
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("code");
        // "Open books" has an empty password, so no answer is listed: the switch must happen
        // without a dialog.
        QTest::newRow("unprotected") << "Open books" << QStringList() << false << "3";
        QTest::newRow("protected, right")
            << "Closed books" << QStringList{"bad", "Key4"} << false << "4";
        // The right password is typed and then cancelled, so the user stays in his home company 2
        // and the text must not count.
        QTest::newRow("protected, cancel") << "Closed books" << QStringList{"Key4"} << true << "2";
        QTest::newRow("home company not asked") << "Home" << QStringList() << false << "2";
        // Companies 5 and 6 share the name, and the box chooses by name, so the higher, later one
        // is reached.
        QTest::newRow("duplicate name: last wins") << "Twins" << QStringList() << false << "6";
    }
    void companyChoice()
    {
        QFETCH(QString, pick);
        QFETCH(QStringList, typed);
        QFETCH(bool, cancelled);
        QFETCH(QString, code);
        returningUser();
        // The home company has a password too. No answer is queued for it at the login or in the
        // "Home" row, so any question there would show up as a failure.
        addCompany(2, "Home", "HomeKey");
        addCompany(3, "Open books", "");
        addCompany(4, "Closed books", "Key4");
        addCompany(5, "Twins", "");
        addCompany(6, "Twins", "");
        addUser("SECRET", "PAUL", 0, 2);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentText(), QStringLiteral("Home"));
        for (int i = 0; i < typed.size(); ++i) {
            // Only the final answer can be a cancel. In the "right" row both are accepted: "bad"
            // fails and brings the dialog back, then "Key4" opens the company.
            const bool last = i == typed.size() - 1;
            m_ui->queueDialog({"CompPasswd_frm",
                               last && cancelled ? QDialog::Rejected : QDialog::Accepted,
                               [text = typed[i], pick](QDialog &d) {
                                   // It says which company asks.
                                   QCOMPARE(d.findChild<QLabel *>("CompanyLabel")->text(),
                                            "The company " + pick + " has a password of its own.");
                                   auto *edit = d.findChild<QLineEdit *>("Password");
                                   // Never the last text typed, right or wrong.
                                   QCOMPARE(edit->text(), QString());
                                   edit->setText(text);
                               }});
        }
        desktopApp.LogoAppForm->CompanyBox->setCurrentIndex(
            desktopApp.LogoAppForm->CompanyBox->findText(pick));
        // The switch is this handler's work; it reads the entry just set in the box.
        desktopApp.LogoAppForm->CompanyBox1Change();
        // Nothing left over means that the dialog came as often as expected: twice for "bad" then
        // "Key4", once for the cancel.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), code);
        // The database path is the data folder's text with the company code appended, so code 4
        // gives a path ending in "data4". After a cancel it must still end in "data2".
        QCOMPARE(desktopApp.Co_DataModule->Database1.params(),
                 QStringList{"path=" + LoginInstallation::dataText() + code});
        // The box was already on "Closed books" when the dialog came, so a cancel has to set it
        // back, or it would name a company the user is not in.
        if (cancelled)
            QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentText(), QStringLiteral("Home"));
        QVERIFY(m_ui->messages.isEmpty());

        // The next showing is empty too, after a right password as after a cancel.
        if (!typed.isEmpty()) {
            // One answer is enough for both cases, because the detour over "Home" below asks for
            // no password.
            m_ui->queueDialog({"CompPasswd_frm", QDialog::Rejected, [](QDialog &d) {
                                   QCOMPARE(d.findChild<QLineEdit *>("Password")->text(),
                                            QString());
                               }});
            desktopApp.LogoAppForm->CompanyBox->setCurrentIndex(
                desktopApp.LogoAppForm->CompanyBox->findText("Closed books"));
            if (!cancelled) { // already there: go home first, then back
                desktopApp.LogoAppForm->CompanyBox->setCurrentIndex(
                    desktopApp.LogoAppForm->CompanyBox->findText("Home"));
                desktopApp.LogoAppForm->CompanyBox1Change();
                desktopApp.LogoAppForm->CompanyBox->setCurrentIndex(
                    desktopApp.LogoAppForm->CompanyBox->findText("Closed books"));
            }
            desktopApp.LogoAppForm->CompanyBox1Change();
            QCOMPARE(m_ui->pendingAnswers(), 0);
        }
    }

    // File > Log out, as the program runs: the desktop is saved, the session row let go, and
    // the login comes back with nothing of the last user left.
    void logOutShowsTheLoginAgain()
    {
        returningUser();
        addCompany(2, "Home", "");
        addCompany(3, "Other books", "");
        addUser("SECRET", "PAUL", platform::Localisation::French, 2);
        const QString folder = m_install->dataFolder();
        // Counts the rows saved for PAUL. It opens the table afresh at each call, so it sees what
        // is stored at that moment, and read-only, so it changes nothing.
        auto desktopRows = [folder] {
            platform::Table t;
            t.setDatabaseName(folder);
            schemas::declare(t, schemas::desktop());
            t.setReadOnly(true);
            t.open();
            int rows = 0;
            for (t.first(); !t.eof(); t.next())
                rows += t.fieldByName("Desktop_user").asString() == QLatin1String("PAUL");
            return rows;
        };
        QCOMPARE(desktopRows(), 0);
        // runProgram builds and owns its objects, so start() is not used here; the session and the
        // language are put back to their first state by hand.
        resetSession(desktopApp);
        platform::Localisation::instance().reset();
        m_ui->queueDialog({"PasswordDlg", QDialog::Accepted, [](QDialog &d) {
                               // runProgram owns the objects: reached from its window.
                               TLogoAppForm *form = desktopOf(d);
                               QTest::keyClicks(d.findChild<QLineEdit *>("Password"), "secret");
                               // Once the login is done, the user picks another company and
                               // logs out from the menu.
                               QTimer::singleShot(0, [form] {
                                   QVERIFY(form->loggedIn());
                                   // A company other than the home company 2 is picked, so that
                                   // the restored desktop at the end can be told from a plain new
                                   // login.
                                   form->CompanyBox->setCurrentIndex(
                                       form->CompanyBox->findText("Other books"));
                                   form->CompanyBox1Change();
                                   QAction *item = findMenuItem(*form, "GlmenuLogOut");
                                   // The French text shows that the menu follows the user's
                                   // language, which the second login must then have dropped
                                   // again.
                                   QCOMPARE(item->text(), QStringLiteral("Fermer la session"));
                                   item->trigger();
                               });
                           }});
        // Starts at -1, so that a second login that never comes is told apart from one that finds
        // no rows; both fail the check after the run.
        int rowsAtSecondLogin = -1;
        // Capturing by reference holds because runProgram returns before this function's locals
        // end.
        m_ui->queueDialog({"PasswordDlg", QDialog::Rejected, [&](QDialog &d) {
                               // Counted while the second login waits, which proves that logging
                               // out saved the desktop and not the end of the program.
                               rowsAtSecondLogin = desktopRows();
                               Application &app = desktopOf(d)->application();
                               // The row was let go and taken again; no user yet.
                               QCOMPARE(int(app.LinkSection.SessionId), 1);
                               QCOMPARE(linkText(app.LinkSection.UserName), QString());
                               QCOMPARE(linkText(app.LinkSection.CompanyName), QString());
                               QVERIFY(!app.LogoAppForm->loggedIn());
                               // English again: the language of the user who left must not carry
                               // over to the next login.
                               QCOMPARE(d.windowTitle(), QStringLiteral("Password Dialog"));
                           }});
        // Runs the whole program, both logins included. The cancel at the second one ends it, and
        // that counts as a normal end.
        QCOMPARE(runProgram(*qApp), 0);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->dialogsShown, (QStringList{"PasswordDlg", "PasswordDlg"}));
        QVERIFY(rowsAtSecondLogin > 0);
        // The saved desktop is the one of the log out: the company picked then.
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentText(), QStringLiteral("Other books"));
        // PAUL's home company is 2, so code 3 can only come from the saved desktop.
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), QStringLiteral("3"));
    }

    // A desktop saved on a protected company asks for its password at the next login, and
    // names it, in the user's language.
    void restoredCompanyAsksByName_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << "The company Closed books has a password of its own.";
        QTest::newRow("French") << int(platform::Localisation::French)
                                << "La compagnie Closed books a son propre mot de passe.";
    }
    void restoredCompanyAsksByName()
    {
        QFETCH(int, language);
        QFETCH(QString, label);
        returningUser();
        // The home company is protected as well, yet only "Closed books" may ask: at each start
        // the queue has no answer for "Home".
        addCompany(2, "Home", "HomeKey");
        addCompany(4, "Closed books", "Key4");
        addUser("SECRET", "PAUL", language, 2);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        // First run: the password is given correctly, so that the desktop can be saved while
        // "Closed books" is open.
        m_ui->queueDialog({"CompPasswd_frm", QDialog::Accepted, [](QDialog &d) {
                               d.findChild<QLineEdit *>("Password")->setText("Key4");
                           }});
        desktopApp.LogoAppForm->CompanyBox->setCurrentIndex(
            desktopApp.LogoAppForm->CompanyBox->findText("Closed books"));
        desktopApp.LogoAppForm->CompanyBox1Change();
        desktopApp.LogoAppForm->close(); // saves the desktop, company box included
        // A full end and a new start on the same installation, so that the company comes back from
        // storage and not from memory.
        destroyApplicationObjects(desktopApp);

        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        // Both answers are queued before the activation, because the company question comes up
        // inside the login, right after the user's password.
        m_ui->queueDialog({"CompPasswd_frm", QDialog::Rejected, [label](QDialog &d) {
                               QCOMPARE(d.findChild<QLabel *>("CompanyLabel")->text(), label);
                           }});
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(m_ui->pendingAnswers(), 0);
        // Cancelled: the home company stays, in the context and in the box.
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), QStringLiteral("2"));
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->currentText(), QStringLiteral("Home"));
    }

    // The company switch without the window's box: what it reports back to the box.
    void companySwitchReportsTheWayBack()
    {
        returningUser();
        addCompany(2, "Home", "HomeKey");
        addCompany(4, "Closed books", "Key4");
        addUser("SECRET", "PAUL", 0, 2);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        // Works on the same data modules and the same dialog as the window, but leaves the box,
        // the session record and the company folder to its caller.
        CompanySwitch change(*desktopApp.Co_DataModule, *desktopApp.UserDataModule,
                             *desktopApp.CompPasswd_frm);
        const QString data = linkText(desktopApp.LinkSection.DataFolder);

        m_ui->queueDialog({"CompPasswd_frm", QDialog::Rejected, {}});
        // The second argument is the current company, which is the one to go back to. On a cancel
        // the result carries that company's code and name, with `reverted` telling the box to
        // change its entry.
        CompanySwitch::Result r = change.choose("Closed books", 2);
        QVERIFY(r.reverted);
        QVERIFY(r.found);
        QCOMPARE(r.companyCode, 2);
        QCOMPARE(r.companyName, QStringLiteral("Home"));

        m_ui->queueDialog({"CompPasswd_frm", QDialog::Accepted, [](QDialog &d) {
                               d.findChild<QLineEdit *>("Password")->setText("Key4");
                           }});
        r = change.choose("Closed books", 2);
        QVERIFY(!r.reverted);
        QCOMPARE(r.companyCode, 4);
        QCOMPARE(r.companyName, QStringLiteral("Closed books"));
        // The switch reports the company; the session record and the folder are the window's.
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), QStringLiteral("2"));
        QCOMPARE(desktopApp.Co_DataModule->Database1.params(),
                 QStringList{"path=e:\\tsdesk\\data2"});
        // Connecting the folder is a step of its own: the text of the data folder and code 4 give
        // "data4". A caller that leaves it out stays connected to "data2".
        CompanySwitch::connectCompanyFolder(*desktopApp.Co_DataModule, data, r.companyCode);
        QCOMPARE(desktopApp.Co_DataModule->Database1.params(),
                 QStringList{"path=e:\\tsdesk\\data4"});

        // No company of that name: the current one stays, by its number.
        r = change.choose("No such books", 2);
        // No password was refused, so `reverted` is false although the company did not change. A
        // caller has to go by companyCode and not by this flag alone.
        QVERIFY(!r.reverted);
        QCOMPARE(r.companyCode, 2);
        QCOMPARE(r.companyName, QStringLiteral("Home"));
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    // The login steps without the window: what a data folder the login cannot use says.
    void readOnlyDataFolderSaysSo()
    {
        returningUser();
        start();
        // Runs the steps of the login directly. Its probes are replaceable functions, so a test
        // can claim a state of the disk without bringing it about.
        Login steps(*desktopApp.Co_DataModule, *desktopApp.UserDataModule, *desktopApp.PasswordDlg,
                    *desktopApp.Get_password);
        steps.dataFolder = linkText(desktopApp.LinkSection.DataFolder);
        QString probed;
        // Says "not writable" for any folder and notes which one was asked about. As no permission
        // is changed, this also works for root.
        steps.folderWritable = [&probed](const QString &folder) {
            probed = folder;
            return false;
        };
        QCOMPARE(steps.run(), Login::Outcome::NoSession);
        // The login was given the folder as the program writes it, e:\tsdesk\data, but the probe
        // must receive the real path. The message names both, so the user can find the folder.
        QCOMPARE(probed, m_install->dataFolder());
        QCOMPARE(m_ui->messages,
                 QStringList{"The data folder e:\\tsdesk\\data (" + m_install->dataFolder() +
                             ") cannot be written, so Tessellan cannot open a session in it. Ask "
                             "for write access to that folder, then start Tessellan again."});
        QVERIFY(m_ui->dialogsShown.isEmpty());
    }

    void readOnlyDataFolderEndsTheProgram()
    {
        // Permission bits do not stop root, so the login would succeed and the test would prove
        // nothing.
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        returningUser();
        // Reading and entering stay allowed and only writing is taken away, so the failure comes
        // from the write and not from a folder that cannot be found.
        QFile::setPermissions(m_install->dataFolder(), QFile::ReadOwner | QFile::ExeOwner |
                                                           QFile::ReadGroup | QFile::ExeGroup);
        start();
        desktopApp.LogoAppForm->show();
        desktopApp.LogoAppForm->FormActivate();
        // Write access is given back before the first check: a failing check leaves the test at
        // once, and the installation's folder could then not be cleared away.
        QFile::setPermissions(m_install->dataFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].contains("cannot be written"), qPrintable(m_ui->messages[0]));
        QVERIFY(!desktopApp.SaveDesktopOnExit);
        QVERIFY(!desktopApp.LogoAppForm->isVisible());
    }

    void installationWithoutUsersSaysSo_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("language");
        QTest::newRow("no row") << "rows" << int(platform::Localisation::English);
        QTest::newRow("empty file") << "empty" << int(platform::Localisation::English);
        QTest::newRow("missing file") << "missing" << int(platform::Localisation::English);
        QTest::newRow("no table") << "table" << int(platform::Localisation::English);
        QTest::newRow("no row, French") << "rows" << int(platform::Localisation::French);
    }
    void installationWithoutUsersSaysSo()
    {
        QFETCH(QString, damage);
        QFETCH(int, language);
        returningUser();
        const QString file = m_install->dataFolder() + "/user.db";
        if (damage == "rows") {
            // The table stays whole and merely has no rows left, the one case here in which it can
            // be opened and read normally.
            setRows(m_install->dataFolder(), schemas::user(), [](platform::Table &t) {
                for (t.first(); !t.isEmpty();)
                    t.deleteRecord();
            });
        } else if (damage == "empty") {
            // Opening with Truncate and closing again leaves a file of zero length, which exists
            // but holds no table.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else if (damage == "missing") {
            QVERIFY(QFile::remove(file));
        } else {
            QVERIFY(QFile::remove(file));
            // A valid database file under the right name, but holding the company table, so
            // opening the file succeeds and only the user table is missing.
            QVERIFY(QFile::copy(m_install->dataFolder() + "/comp.db", file));
        }
        start();
        // Set by hand after the start, since no user can log in here and bring his language with
        // him.
        platform::Localisation::instance().setCurrent(language);
        desktopApp.LogoAppForm->show();
        desktopApp.LogoAppForm->FormActivate();
        QCOMPARE(m_ui->messages.size(), 1);
        // The expected text stops at the opening bracket; the real path of the file and the
        // closing bracket are added in the check, as they differ from run to run.
        const QString expected =
            language == platform::Localisation::French
                ? QString::fromUtf8("Cette installation n'a aucun usager : la table des usagers "
                                    "e:\\tsdesk\\data\\user.db (")
                : QStringLiteral("This installation has no users: the user table "
                                 "e:\\tsdesk\\data\\user.db (");
        QVERIFY2(m_ui->messages[0].startsWith(expected + file + ")"),
                 qPrintable(m_ui->messages[0]));
        QVERIFY(m_ui->dialogsShown.isEmpty()); // no password dialog nobody can answer
        QVERIFY(!desktopApp.LogoAppForm->loggedIn());
        QVERIFY(!desktopApp.SaveDesktopOnExit);
    }

    // Another program keeps user.db busy for longer than the engine waits: the users are
    // there, and the message says to try again instead of sending for the set-up program.
    void busyUserTableIsNoMissingUser()
    {
        returningUser();
        const QString file = m_install->dataFolder() + "/user.db";
        sqlite3 *other = nullptr;
        // A connection of its own, outside the engine, plays the other program.
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
        // read or write. It lasts until the ROLLBACK below.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        start();
        // Shortens the wait to 200 milliseconds so that the test does not sit out the usual one.
        // It has to come after start(), which makes the database object, and before the activation
        // that reads the table.
        desktopApp.Co_DataModule->Database2.setBusyTimeout(200);
        desktopApp.LogoAppForm->show();
        desktopApp.LogoAppForm->FormActivate();
        // Let go before the checks, so that a failing one does not leave the file locked for the
        // clean-up.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(m_ui->messages, QStringList{"The users table e:\\tsdesk\\data\\user.db (" + file +
                                             ") is in use by another program; try again."});
        QVERIFY(m_ui->dialogsShown.isEmpty());
        QVERIFY(!desktopApp.LogoAppForm->loggedIn());
    }

    void networkDataFolderWarns_data()
    {
        QTest::addColumn<quint64>("type");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("warning"); // empty: none
        QTest::newRow("ext4") << quint64(0xEF53) << int(platform::Localisation::English)
                              << QString();
        QTest::newRow("tmpfs") << quint64(0x01021994) << int(platform::Localisation::English)
                               << QString();
        QTest::newRow("NFS") << quint64(0x6969) << int(platform::Localisation::English)
                             << "is on a network file system (NFS). The SQLite backend serves "
                                "one workstation at a time";
        // Two different type numbers lead to the same SMB/CIFS text, so each one needs a row.
        QTest::newRow("SMB2") << quint64(0xFE534D42) << int(platform::Localisation::English)
                              << "network file system (SMB/CIFS)";
        QTest::newRow("CIFS") << quint64(0xFF534D42) << int(platform::Localisation::English)
                              << "network file system (SMB/CIFS)";
        QTest::newRow("sshfs, French")
            << quint64(0x65735546) << int(platform::Localisation::French)
            << QString::fromUtf8("est sur un syst\xc3\xa8me de fichiers r\xc3\xa9seau (FUSE). Le "
                                 "moteur SQLite ne sert qu'un poste de travail \xc3\xa0 la fois");
    }
    void networkDataFolderWarns()
    {
        QFETCH(quint64, type);
        QFETCH(int, language);
        QFETCH(QString, warning);
        returningUser();
        addUser("SECRET", "MARIE", 0, 1);
        start();
        // Must be set after start() and before run(), as the warning is given in the language
        // current at that moment, before the user is known.
        platform::Localisation::instance().setCurrent(language);
        Login steps(*desktopApp.Co_DataModule, *desktopApp.UserDataModule, *desktopApp.PasswordDlg,
                    *desktopApp.Get_password);
        steps.dataFolder = linkText(desktopApp.LinkSection.DataFolder);
        QString probed;
        // Reports the type from the data row in place of the disk's own, so the network cases need
        // no network folder.
        steps.fileSystemType = [&](const QString &folder) {
            probed = folder;
            return type;
        };
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        QCOMPARE(steps.run(), Login::Outcome::LoggedIn); // a warning, not a refusal
        QCOMPARE(probed, m_install->dataFolder());
        if (warning.isEmpty()) {
            QVERIFY(m_ui->messages.isEmpty());
        } else {
            QCOMPARE(m_ui->messages.size(), 1);
            QVERIFY2(m_ui->messages[0].contains(warning), qPrintable(m_ui->messages[0]));
            // The warning must name the real folder, so that the user can see which one is meant.
            QVERIFY(m_ui->messages[0].contains(m_install->dataFolder()));
        }
    }

    // Only the rows sharing the typed password's locator get the slow check: as few with
    // fifty users as with one, right password or wrong, and never none.
    void slowChecksStayFewWhateverTheUsers_data()
    {
        QTest::addColumn<int>("users");
        QTest::newRow("one user") << 1;
        QTest::newRow("fifty users") << 50;
    }
    void slowChecksStayFewWhateverTheUsers()
    {
        QFETCH(int, users);
        returningUser();
        const QString folder = m_install->dataFolder();
        replaceUsers(folder, users, fixedKey);
        // With one user this is "PASS1" again; with fifty it is "PASS50", the row that a plain
        // search from the top would reach last.
        const QString last = QStringLiteral("PASS%1").arg(users);
        for (const QString &typed : {QStringLiteral("PASS1"), last, QStringLiteral("WRONG"),
                                     QStringLiteral("NOBODY"), QStringLiteral("PASS0")}) {
            // The counter runs on through the whole process, so only the difference before and
            // after a call says what that call cost.
            const quint64 before = platform::passwordChecksMade();
            const QString hash = userpasswords::findHash(folder, typed, fixedKey);
            const quint64 checks = platform::passwordChecksMade() - before;
            // The lower bound also covers unknown passwords, which must cost a check too. The
            // upper bound leaves room for a second row that happens to share the locator.
            QVERIFY2(checks >= 1 && checks <= 2,
                     qPrintable(typed + u' ' + QString::number(checks)));
            // Only PASS1 and the last password exist. "WRONG" and "NOBODY" fail the first test and
            // "PASS0" the second, so for these three an empty hash is expected.
            QCOMPARE(hash.isEmpty(), !typed.startsWith("PASS") || typed == "PASS0");
        }
        start();
        m_ui->queueDialog(typing("PasswordDlg", "wrong"));
        m_ui->queueDialog(typing("PasswordDlg", last.toLower()));
        const quint64 before = platform::passwordChecksMade();
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(linkText(desktopApp.LinkSection.UserName), QStringLiteral("User %1").arg(users));
        // Two attempts of at most two checks each, the wrong one and the right one, make four,
        // whatever the number of users.
        QVERIFY(platform::passwordChecksMade() - before <= 4);
    }

    // Rows written before locators, or whose locator no longer fits their hash, still log
    // in, and get a locator that fits where the table has the column.
    void rowsWithoutAFittingLocatorLogIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no locator") << "none";
        QTest::newRow("locator of an earlier hash") << "earlier hash";
        QTest::newRow("locator under another key") << "other key";
        QTest::newRow("table without the column") << "no column";
    }
    void rowsWithoutAFittingLocatorLogIn()
    {
        QFETCH(QString, kind);
        returningUser();
        const QString folder = m_install->dataFolder();
        // A count of 0 removes all users and still stores the key, so MARIE is the only row and
        // the expected locator can be computed with fixedKey.
        replaceUsers(folder, 0, fixedKey);
        // Done before the user is added, because the new table starts out empty.
        if (kind == "no column")
            recreateWithoutLocators(folder);
        addUser("SECRET", "MARIE", 0, 1); // as older writers do: no locator
        if (kind == "earlier hash" || kind == "other key") {
            const QByteArray key = kind == "other key" ? platform::newLocatorKey() : fixedKey;
            // Made from a second hash of "SECRET", not the one in the row. For "earlier hash" the
            // key is right and only the hash differs; for "other key" the key is wrong as well.
            const int stale =
                platform::passwordLocator(key, platform::hashPassword("SECRET"), "SECRET");
            platform::Table t;
            t.setDatabaseName(folder);
            schemas::declare(t, schemas::user(), {"User_code", "User_locator"});
            t.open();
            QVERIFY(t.locate("User_code", "MARIE"));
            t.edit();
            t.fieldByName("User_locator").setValue(stale);
            t.post();
        }
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(linkText(desktopApp.LinkSection.UserName), QStringLiteral("MARIE name"));
        // Read after the login, so that the locator below is checked against the hash the row
        // holds now.
        const QString hash = desktopApp.UserDataModule->User_tableUser_password->asString();
        if (kind == "no column") {
            platform::Table t;
            t.setDatabaseName(folder);
            schemas::declare(t, schemas::user());
            // A null result means that the table still has no such column. The version record was
            // left alone here, and the login works with the table as it is.
            QCOMPARE(userpasswords::declareLocator(t), nullptr);
        } else {
            // The login has replaced the missing or stale value with one that fits the key and the
            // present hash, so the next login finds the row by its locator.
            QCOMPARE(storedLocator(folder, "MARIE").toInt(),
                     platform::passwordLocator(fixedKey, hash, "SECRET"));
        }
    }
    // The version record of the data folder's user.db: none (version 1) or the one given.
    void setUserTableVersion(int version)
    {
        // Having a parameter, this method is not run as a test although it stands among the slots.
        const QString folder = m_install->dataFolder();
        platform::Table t;
        t.setDatabaseName(folder);
        schemas::declare(t, schemas::tessver());
        t.open();
        // Any earlier record goes first, so there is never more than one for the table. For
        // version 1 that is all, since no record means version 1.
        if (t.locate("Tessver_table", QStringLiteral("user.db")))
            t.deleteRecord();
        if (version > 1) {
            t.append();
            t.fieldByName("Tessver_table").setValue(QStringLiteral("user.db"));
            t.fieldByName("Tessver_version").setValue(version);
            t.post();
        }
    }

    void olderInstallationIsUpgradedAtLogin()
    {
        returningUser();
        const QString folder = m_install->dataFolder();
        recreateWithoutLocators(folder);
        // The missing version record is what makes the login upgrade. Without this step the table
        // would count as current and stay without its column.
        setUserTableVersion(1);
        addUser("SECRET", "MARIE", 0, 1);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY2(desktopApp.LogoAppForm->loggedIn(), qPrintable(m_ui->messages.join('\n')));
        QVERIFY(m_ui->messages.isEmpty());
        platform::Table t;
        t.setDatabaseName(folder);
        schemas::declare(t, schemas::user());
        // The opposite of the "no column" case above: after the upgrade the column can be
        // declared. The version record must have moved to 2 along with it.
        QVERIFY(userpasswords::declareLocator(t) != nullptr);
        QCOMPARE(tableversions::storedVersions(folder, schemas::commonTables()).value("user.db"),
                 2);
        // On disk the upgrade leaves a copy of the data folder beside it, named after it with
        // ".before-upgrade-" and a suffix. Exactly one is expected, as only one upgrade ran.
        if (!loginOnServer()) {
            const QString native = platform::nativePath(folder);
            const QStringList kept = QFileInfo(native).dir().entryList(
                {QFileInfo(native).fileName() + ".before-upgrade-*"}, QDir::Dirs);
            QCOMPARE(kept.size(), 1);
        }
    }

    // An older company's chart holding balances without lines, as the old program left it:
    // the login's upgrade explains them by opening entries, or names books that do not balance
    // and logs in all the same.
    void olderBooksAreExplainedAtLogin_data()
    {
        QTest::addColumn<double>("sales");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("message");
        // Sales of -250.00 offset the 250.00 of cash in period 3, and the balances brought forward
        // are 1000 and -1000. Both groups come to zero, so each can be posted as one entry: two in
        // all.
        QTest::newRow("balanced") << -250.0 << 2 << QString();
        QTest::newRow("unbalanced")
            << -249.99 << 0
            << "the balances of year 2026, period 3 do not balance: their debits and credits "
               "differ by 0.01; nothing was posted for this company.";
    }
    void olderBooksAreExplainedAtLogin()
    {
        QFETCH(double, sales);
        QFETCH(int, entries);
        QFETCH(QString, message);
        returningUser();
        // Company 1, the one addUser() gives MARIE below; its folder is the data folder's name
        // with the code appended.
        const QString company = m_install->dataFolder() + u'1';
        {
            // The inner block closes the ledger before the chart is filled in by hand below.
            ledger::Ledger books(company, {QStringLiteral("TESTER"), {}});
            ledger::Parameters p;
            // With the year starting on 1 January 2026, period 3 is March 2026, the period the
            // message names.
            p.yearStart = QDate(2026, 1, 1);
            books.setParameters(p);
        }
        // Account, description, type, balance brought forward and balance of March. With sales of
        // -249.99, March comes to 250.00 - 249.99 = 0.01, the difference the message reports.
        const QList<std::tuple<int, const char *, const char *, double, double>> chart{
            {1000, "Cash", "Asset", 1000.0, 250.0},
            {3000, "Capital stock", "Capital", -1000.0, 0.0},
            {4000, "Sales", "Revenue", 0.0, sales}};
        // Written straight into the chart, past the ledger, so that the balances stand there
        // without any journal line to account for them.
        setRows(company, schemas::glm(), [&](platform::Table &t) {
            for (const auto &[account, description, type, forward, march] : chart) {
                t.append();
                t.fieldByName("Glm_account").setValue(account);
                t.fieldByName("Glm_Description").setValue(QString::fromLatin1(description));
                t.fieldByName("Glm_type").setValue(QString::fromLatin1(type));
                t.fieldByName("Glm_summarize").setValue(QStringLiteral("N"));
                t.fieldByName("Glm_current14").setValue(forward);
                t.fieldByName("Glm_current3").setValue(march);
                t.post();
            }
        });
        // The books are looked at during the upgrade, so the common tables are set back to the old
        // version to bring one about.
        recreateWithoutLocators(m_install->dataFolder());
        setUserTableVersion(1);
        addUser("SECRET", "MARIE", 0, 1);
        start();
        m_ui->queueDialog(typing("PasswordDlg", "secret"));
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY2(desktopApp.LogoAppForm->loggedIn(), qPrintable(m_ui->messages.join('\n')));
        if (message.isEmpty()) {
            QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        } else {
            // A company whose books do not balance is reported once, and the login still succeeds.
            QCOMPARE(m_ui->messages.size(), 1);
            QVERIFY2(m_ui->messages[0].contains(message), qPrintable(m_ui->messages[0]));
        }
        platform::Table jrn;
        jrn.setDatabaseName(company);
        schemas::declare(jrn, schemas::gljrn());
        jrn.open();
        // In the unbalanced case nothing at all is posted, not even the balances brought forward,
        // which would balance by themselves.
        QCOMPARE(jrn.recordCount(), entries);
        ledger::Ledger books(company, {QStringLiteral("TESTER"), {}});
        // With the entries posted, the check has nothing to report. Without them it finds four
        // things, matching the four balances in the chart that are not zero.
        QCOMPARE(books.check().size(), entries ? 0 : 4);
    }

    void newerInstallationIsRefusedAtLogin()
    {
        returningUser();
        addUser("SECRET", "MARIE", 0, 1);
        // Far above the version 2 this program knows, as if a later program had already upgraded
        // the folder.
        setUserTableVersion(99);
        start();
        desktopApp.LogoAppForm->FormActivate();
        QVERIFY(!desktopApp.LogoAppForm->loggedIn());
        QCOMPARE(m_ui->dialogsShown, QStringList()); // not even the password is asked
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages.first().contains("newer than this program"),
                 qPrintable(m_ui->messages.first()));
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }
};

// Supplies the main function that runs the class. The .moc file is included after it because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
TESS_TEST_MAIN(TestLogin)
#include "tst_login.moc"
