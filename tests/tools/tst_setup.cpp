// The set-up program's installation: where it goes, what it holds, and no overwriting.
#include "Fixtures.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/UserPasswords.h"
#include "engine/Table.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "shell/Dialogs.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "tools/Setup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

// Counts the rows of one table through the program's own table engine, so it also proves that the
// table opens with the given schema. The folder and the fields must be set before open();
// read-only access keeps the count from changing what it inspects.
int rowsOf(const QString &folder, const platform::TableSchema &schema)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    return t.recordCount();
}

// The set-up program run in the current home under the locale `lang`; what it printed.
QString runSetup(const QString &lang, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These take precedence over LANG, so one of them inherited from the tester's session would
    // decide the language instead of the `lang` asked for.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    process.setProcessEnvironment(env);
    // Reports and refusals come back in one text, so the caller need not know which of the two
    // streams a message was written to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/tessellan-setup"),
                  arguments);
    // The result is not looked at: after a minute, or if the program did not start, the caller
    // gets whatever was printed so far and its search for the expected text fails.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAll());
}

} // namespace

// Each test makes its own TempHome, so the tests do not depend on each other's order. They call
// createInstallation() in this process, except the language test, which runs the real program
// because the locale comes from its environment.
class TestSetup : public QObject
{
    Q_OBJECT
private slots:
    void installationContents()
    {
        TempHome home;
        SetupOptions options;
        options.sample = true;
        options.sessions = 4;
        const SetupReport report = createInstallation(options);
        // Each path the report claims to have created must exist; the checks below then look
        // inside the files.
        for (const QString &file : report.created)
            QVERIFY2(QFile::exists(file), qPrintable(file));
        // home.drive() gives the host folder behind e:, which QFile and the bitmap loader need,
        // while the functions that take the program's own paths are given "e:\\tsdesk\\data".
        const QString bin = home.drive('e') + "/tsdesk/bin";
        const QString data = home.drive('e') + "/tsdesk/data";
        QVERIFY(report.created.contains(bin + "/Exec32.bmp"));
        QVERIFY(!platform::loadWindowsBitmap(bin + "/Exec32.bmp").isNull());
        QVERIFY(!platform::loadWindowsBitmap(bin + "/sysedit.bmp").isNull());
        QVERIFY(QFile::exists(bin + "/helpfr.hlp"));
        // One row per session asked for in the options, hence 4.
        QCOMPARE(rowsOf(data, schemas::session()), 4);
        QCOMPARE(rowsOf(data, schemas::user()), 1);
        QCOMPARE(rowsOf(data, schemas::desktop()), 0);
        // Two companies, each with a folder named after the data folder plus its number: data1 is
        // left empty for the user's own work, and data2 holds the sample rows.
        QCOMPARE(rowsOf(data, schemas::comp()), 2);
        QCOMPARE(rowsOf(data + "1", schemas::cli()), 0);
        QCOMPARE(rowsOf(data + "2", schemas::cli()), 300);
        QCOMPARE(rowsOf(data + "2", schemas::emp()), 300);
        // The factory password is a hashed setting of the installation, never in the clear.
        const QString factory = factoryPasswordHash("e:\\tsdesk\\data");
        // Checked in capitals, the form in which the password is hashed.
        QVERIFY(platform::verifyPassword(factory, "KIVU"));
        // Its row carries the locator of the password under the installation's own key.
        const QByteArray key = userpasswords::locatorKey("e:\\tsdesk\\data");
        QCOMPARE(key.size(), 32);
        platform::Table users;
        users.setDatabaseName(data);
        // Names the two fields that the checks below read.
        schemas::declare(users, schemas::user(), {"User_password", "User_locator"});
        users.open();
        // Also positions the table on the row found, which the next check reads.
        QVERIFY(users.locate("User_password", factory));
        // Computed again from the installation's key, the stored hash and the password itself; a
        // row written with another key or another hash would not match.
        QCOMPARE(users.fieldByName("User_locator").value().toInt(),
                 platform::passwordLocator(key, factory, "KIVU"));
        QFile settings(data + "/tessellan.ini");
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains("kivu"));
    }

    void neverOverwritesUnlessTold()
    {
        TempHome home;
        SetupOptions options;
        QVERIFY(!installationExists(options));
        createInstallation(options);
        QVERIFY(installationExists(options));
        // Without force an existing installation is an error, and the same options object succeeds
        // below once force is set.
        QVERIFY_THROWS_EXCEPTION(platform::Error, createInstallation(options));
        options.force = true;
        // The count is read back at the end, to show that the forced run rebuilt the session table
        // by its own options.
        options.sessions = 2;
        createInstallation(options);
        QCOMPARE(rowsOf(home.drive('e') + "/tsdesk/data", schemas::session()), 2);
    }

    // The factory password typed as a user types it, straight at the login (the registry
    // already says customer=y) and through the first-run dialog.
    void factoryPasswordLogsIn_data()
    {
        // Chooses between the two ways in; "personal" is the password picked in the first-run
        // dialog and stays unused otherwise.
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QString>("personal");
        QTest::newRow("returning workstation") << false << QString();
        QTest::newRow("first run") << true << QStringLiteral("mine");
    }
    void factoryPasswordLogsIn()
    {
        QFETCH(bool, firstRun);
        QFETCH(QString, personal);
        TempHome home;
        createInstallation(SetupOptions());
        platform::Registry().write("tsdesk", "showtips", "N");
        // With this value the program goes straight to the login; without it, the first-run dialog
        // comes before that.
        if (!firstRun)
            platform::Registry().write("tsdesk", "customer", "y");
        ScriptedUi ui;
        FixedPrinters printers({});
        // Builds one scripted answer: the dialog it is for, the result to return, and what to do
        // in it. The text is captured by value because the inner function runs much later, when
        // the dialog opens, and `text` here is gone by then.
        auto typing = [](const char *dialog, const QString &text) {
            return ScriptedUi::Answer{
                QString::fromLatin1(dialog), QDialog::Accepted, [text](QDialog &d) {
                    // Both dialogs name their entry field "Password", so one lookup serves the
                    // two.
                    auto *edit = d.findChild<QLineEdit *>(QStringLiteral("Password"));
                    edit->clear(); // the login dialog keeps the last text typed
                    QTest::keyClicks(edit, text);
                    // Null for the login dialog, so only the first-run dialog gets the
                    // confirmation and its own OK handler, which has to accept the pair.
                    if (auto *get = qobject_cast<TGet_password *>(&d)) {
                        QTest::keyClicks(get->Confirm, text); // asked twice
                        get->OKBtnClick();
                    }
                }};
        };
        // The order of queueing is the order of the dialogs. A first run expects three: choose
        // "mine", try "kivu" and be turned away, then log in with "mine". A returning workstation
        // expects one, with "kivu".
        if (firstRun)
            ui.queueDialog(typing("Get_password", personal));
        // After the first run the factory password no longer logs in; the one chosen does.
        if (firstRun)
            ui.queueDialog(typing("PasswordDlg", QStringLiteral("kivu")));
        ui.queueDialog(typing("PasswordDlg", firstRun ? personal : QStringLiteral("kivu")));
        // The session and the localisation are shared by the whole process, so both are reset
        // before the objects are built; otherwise the second row would start with the state of the
        // first.
        resetSession(desktopApp);
        platform::Localisation::instance().reset();
        createApplicationObjects(desktopApp);
        // Called directly instead of showing the form; the login runs inside this call and takes
        // its answers from the queue.
        desktopApp.LogoAppForm->FormActivate();
        // Both results are copied before the form is destroyed, and the checks come after the
        // destruction, so a failed one does not leave application objects behind for the next row.
        const bool loggedIn = desktopApp.LogoAppForm->loggedIn();
        const int pending = ui.pendingAnswers();
        destroyApplicationObjects(desktopApp);
        QCOMPARE(ui.messages, QStringList());
        QVERIFY(loggedIn);
        // An answer left over means that a dialog did not appear, for instance because "kivu"
        // still logged in after the first run.
        QCOMPARE(pending, 0);
    }

    // Only the data folder deleted: the company folder still holds tables. The set-up says so
    // before writing anything, instead of stopping half way with a new users table.
    void companyTablesWithoutUsersAreRefusedUntouched()
    {
        TempHome home;
        SetupOptions options;
        createInstallation(options);
        const QString data = home.drive('e') + "/tsdesk/data";
        // Removes the users and the other common tables, but leaves data1 with its company tables
        // beside them.
        QVERIFY(QDir(data).removeRecursively());
        try {
            createInstallation(options);
            QFAIL("no error");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().contains(data + "1"), qPrintable(e.message()));
        }
        // The data folder must not even have been created again, which shows that the refusal came
        // before the first write.
        QVERIFY(!QFile::exists(data));
        // With force the leftover company tables no longer stand in the way and a whole
        // installation results.
        options.force = true;
        createInstallation(options);
        QVERIFY(installationExists(options));
        QCOMPARE(rowsOf(data, schemas::user()), 1);
    }

    // Reports and refusals in the language of the session, like the program.
    void speaksTheSessionLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        // Used by position, in the order of the four runs in the test.
        QTest::addColumn<QStringList>("texts"); // made, refused, copied, a wrong number
        QTest::newRow("English") << "en_CA.UTF-8"
                                 << QStringList{"Created:", "An installation already exists in",
                                                "The installation is copied and checked.",
                                                "--sessions needs a whole number"};
        QTest::newRow("French") << "fr_CA.UTF-8"
                                << QStringList{"Créés :", "Une installation existe déjà dans",
                                               "L'installation est copiée et vérifiée.",
                                               "--sessions demande un nombre entier"};
    }
    // The four runs share one home and build on each other: the first creates the installation,
    // the second is refused because of it, and the third has something to copy. Changing their
    // order would change the messages.
    void speaksTheSessionLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        TempHome home;
        const QString made = runSetup(lang, {"--sessions", "2"});
        QVERIFY2(made.contains(texts[0]), qPrintable(made));
        const QString refused = runSetup(lang, {"--sessions", "2"});
        QVERIFY2(refused.contains(texts[1]), qPrintable(refused));
        const QString copied = runSetup(lang, {"--copy-to", "f:\\tsdesk\\data"});
        QVERIFY2(copied.contains(texts[2]), qPrintable(copied));
        const QString wrong = runSetup(lang, {"--sessions", "x"});
        QVERIFY2(wrong.contains(texts[3]), qPrintable(wrong));
    }

    void refusesNoSessions()
    {
        TempHome home;
        SetupOptions options;
        options.sessions = 0;
        QVERIFY_THROWS_EXCEPTION(platform::Error, createInstallation(options));
        // The refusal must leave nothing that a later run would take for an installation.
        QVERIFY(!installationExists(options));
    }
};

TESS_TEST_MAIN(TestSetup)
#include "tst_setup.moc"
