// An installation left unfinished by a set-up or a copy that was killed: the desktop's
// login and the time clock refuse it, naming the command that finishes it, and write
// nothing to it (the next set-up or copy would build it again and lose what was entered).
#include "Fixtures.h"
#include "ServerDatabase.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Installation.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"
#include "platform/ModuleString.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "sdk/tessellan_sdk.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "timeclock/TBTimer_dlg_u.h"
#include "timeclock/Timer_dm_u.h"
#include "tools/Setup.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

const QString files = QStringLiteral("e:\\tsdesk\\data");
const QString copyOnDisk = QStringLiteral("f:\\tsdesk\\data");
// The drive p: means the server once leaveUnfinished has written it under "Drives"; e: and f: are
// mapped to nothing here and stay folders in the temporary home.
const QString onServer = QStringLiteral("p:\\tsdesk\\data");

// The set-up program killed just before its nth write to a file.
bool killedAtWrite(long n, const QStringList &arguments)
{
    QProcess process;
    // Starting from the test's own environment lets the child see the same home and settings as
    // the test; the two variables below are added to it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CRASH_AT_WRITE));
    env.insert(QStringLiteral("TESS_CRASH_AT_WRITE"), QString::number(n));
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/tessellan-setup"),
                  arguments);
    // True needs a crash within 60 seconds. A run with fewer than n writes ends normally and gives
    // false, so a finished installation is not taken for an interrupted one.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::CrashExit;
}

// Every file under the folders with a digest of its bytes: what a login must leave alone.
QStringList contentsOf(const QStringList &folders)
{
    QStringList found;
    for (const QString &folder : folders) {
        // Hidden and system files are listed too, so that a file left under such a name would also
        // show up as a change.
        QDirIterator it(platform::nativePath(folder), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                return {QStringLiteral("cannot read ") + f.fileName()};
            // Path and digest share one line, so an added, removed or altered file changes the
            // list in any of the three cases.
            found << f.fileName() + u' ' +
                         QString::fromLatin1(
                             QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                 .toHex());
        }
    }
    // QDirIterator promises no order, and the lists taken before and after are compared element by
    // element.
    found.sort();
    return found;
}

void dropServerSchemas()
{
    // DROP SCHEMA takes no name from a query, hence the block that builds each statement as text.
    // The names hold a slash, so they must be quoted, and CASCADE is needed because the schemas
    // still hold tables.
    serverdb::run(serverdb::connection(),
                  "DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                  "WHERE nspname LIKE 'tsdesk/%' LOOP EXECUTE 'DROP SCHEMA ' || "
                  "quote_ident(s) || ' CASCADE'; END LOOP; END$$");
}

} // namespace

// Each data row goes the same way: leaveUnfinished makes the broken installation, contentsOf
// records its files, the time clock and then the desktop's login are tried on it, and the files
// are compared at the end. Both refusals must begin and end with the same texts from the row.
class TestUnfinished : public QObject
{
    Q_OBJECT

    // Leaves the data folder of `where` unfinished as `how` would; returns that data folder.
    QString leaveUnfinished(const QString &where, const QString &how, const TempHome &home)
    {
        SetupOptions options;
        options.programFolder = home.drive('c') + QStringLiteral("/tsdesk/bin");
        if (where == u"server") {
            // The mapping has to stand before createInstallation is given a folder on p:.
            platform::Registry().write("Drives", "p:", serverdb::connection());
            options.dataFolder = onServer;
            if (how == u"set-up") {
                // The installation is first made whole in this process. The separate program then
                // needs --force to replace it, and is killed while doing so.
                createInstallation(options);
                // The only file a set-up on a server writes is in the program folder, after
                // its mark.
                if (!killedAtWrite(1, {"--force", "--data-folder", onServer, "--program-folder",
                                       options.programFolder}))
                    return {};
                return onServer;
            }
            // A copy to a server writes no file at all: its mark, as it leaves it.
            SetupOptions source = options;
            // The source keeps the program folder chosen above but has its data on disk, since it
            // is what gets copied to the server.
            source.dataFolder = files;
            createInstallation(source);
            copyInstallation(files, onServer);
            // The mark is set after a complete copy and names the source folder, which the refusal
            // expected for this row quotes after "a copy into it from".
            markUnfinished(onServer, files);
            return onServer;
        }
        options.dataFolder = files;
        // Needed in both cases below: --force has an installation to replace, and --copy-to has
        // one to read. Neither command line names a data folder, so both depend on the program's
        // default being this one.
        createInstallation(options);
        // The first write is the mark, the second the first picture or the first table.
        if (how == u"set-up")
            return killedAtWrite(2, {"--force", "--program-folder", options.programFolder})
                       ? files
                       : QString();
        // The unfinished folder is the target of the copy, not its source, so that is what the
        // caller gets. An empty string means that the kill did not happen as planned.
        return killedAtWrite(2, {"--copy-to", copyOnDisk}) ? copyOnDisk : QString();
    }

private slots:
    // Qt Test calls this after each data row, failed ones included. The language belongs to a
    // process-wide object and the schemas to a server outside the temporary home, so either would
    // otherwise carry over into the next row.
    void cleanup()
    {
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        if (!serverdb::connection().isEmpty())
            dropServerSchemas();
    }

    void refusedByLoginAndTimeClock_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("login"); // the start of the login's refusal
        QTest::addColumn<QString>("command");
        const int en = platform::Localisation::English;
        const int fr = platform::Localisation::French;
        // In the copy command %1 is the source and %2 the target: copy.arg(files, copyOnDisk)
        // gives tessellan-setup --data-folder 'e:\tsdesk\data' --copy-to 'f:\tsdesk\data'. The
        // set-up command has one folder, the unfinished one.
        const QString setUp = "tessellan-setup --if-missing --data-folder '%1'";
        const QString copy = "tessellan-setup --data-folder '%1' --copy-to '%2'";
        QTest::newRow("set-up killed") << "files"
                                       << "set-up" << en
                                       << "The installation in the data folder " + files +
                                              " is unfinished: its set-up was interrupted"
                                       << setUp.arg(files);
        QTest::newRow("set-up killed, French")
            << "files"
            << "set-up" << fr
            << QString::fromUtf8("L'installation du dossier de données ") + files +
                   QString::fromUtf8(" est inachevée : sa mise en place a été interrompue")
            << setUp.arg(files);
        QTest::newRow("copy killed") << "files"
                                     << "copy" << en
                                     << "The installation in the data folder " + copyOnDisk +
                                            " is unfinished: a copy into it from " + files
                                     << copy.arg(files, copyOnDisk);
        QTest::newRow("copy killed, French")
            << "files"
            << "copy" << fr
            << QString::fromUtf8("L'installation du dossier de données ") + copyOnDisk +
                   QString::fromUtf8(" est inachevée : une copie de ") + files
            << copy.arg(files, copyOnDisk);
        QTest::newRow("server, set-up killed")
            << "server"
            << "set-up" << en
            << "The installation in the data folder " + onServer +
                   " is unfinished: its set-up was interrupted"
            << setUp.arg(onServer);
        QTest::newRow("server, copy unfinished")
            << "server"
            << "copy" << en
            << "The installation in the data folder " + onServer +
                   " is unfinished: a copy into it from " + files
            << copy.arg(files, onServer);
    }
    void refusedByLoginAndTimeClock()
    {
        QFETCH(QString, where);
        QFETCH(QString, how);
        QFETCH(int, language);
        QFETCH(QString, login);
        QFETCH(QString, command);
        // Decided for each row, so the rows on files still run where there is no server.
        if (where == u"server" && serverdb::connection().isEmpty())
            QSKIP("TESS_TEST_PG names no PostgreSQL server");
        TempHome home;
        const QString data = leaveUnfinished(where, how, home);
        // Stops here if the kill missed; what follows would say nothing about an unfinished
        // installation.
        QVERIFY(!data.isEmpty());
        QVERIFY(unfinishedInstallation(data).unfinished);
        platform::Registry().write("tsdesk", "pgmdrive", "c:");
        // The first two characters are the drive: "f:" for f:\tsdesk\data. The login finds its
        // installation through these registry entries, while the time clock is given its folder
        // directly.
        platform::Registry().write("tsdesk", "datadrive", data.left(2));
        platform::Registry().write("tsdesk", "customer", "y");
        platform::Registry().write("tsdesk", "showtips", "N");
        const QStringList folders{data, data + u'1'};
        // Taken before either program touches the installation, and after the set-up or copy has
        // left its own traces.
        const QStringList before = contentsOf(folders);

        ScriptedUi ui;
        FixedPrinters printers({});
        platform::Localisation::instance().setCurrent(language);
        // The time clock, shown on that installation's company, opens nothing and closes.
        TLinkSection link{};
        platform::assignModuleString(link.CompanyCode, QStringLiteral("1"));
        platform::assignModuleString(link.DataFolder, data);
        // Declared before the clock, which is handed its address, so that the store is destroyed
        // after it.
        TTimer_dm store;
        TTimer_dlg clock(nullptr);
        clock.setStore(&store);
        clock.setSessionRecord(&link);
        clock.show();
        // Lets whatever the dialog posted while being shown, such as its own closing, take effect
        // before its state is checked.
        QCoreApplication::processEvents();
        QVERIFY(!clock.isVisible());
        QVERIFY(!store.IsOpen());
        QVERIFY(!clock.Start_btn->isEnabled());
        QCOMPARE(ui.messages.size(), 1);
        // The start says what was interrupted and the end is the command to run; the wording
        // between them is left open, so it can change without breaking the test.
        QVERIFY2(ui.messages[0].startsWith(login), qPrintable(ui.messages[0]));
        QVERIFY2(ui.messages[0].endsWith(command), qPrintable(ui.messages[0]));
        // Emptied so that the messages looked at after the login are the login's own.
        ui.messages.clear();
        platform::clearModuleString(link.CompanyCode);
        platform::clearModuleString(link.DataFolder);

        // The desktop's login asks for no password.
        resetSession(desktopApp);
        platform::Localisation::instance().reset();
        createApplicationObjects(desktopApp);
        // Chosen again because the reset above and the creation of the objects could both undo the
        // row's language.
        platform::Localisation::instance().setCurrent(language);
        desktopApp.LogoAppForm->FormActivate();
        // Read before the form is destroyed. The checks wait until after the destruction, because
        // a failing QVERIFY returns at once and would leave the application objects standing.
        const bool loggedIn = desktopApp.LogoAppForm->loggedIn();
        destroyApplicationObjects(desktopApp);
        QVERIFY(!loggedIn);
        QVERIFY(ui.dialogsShown.isEmpty());
        // A set-up killed while writing the pictures also leaves a wallpaper that cannot load.
        QVERIFY(!ui.messages.isEmpty());
        // The refusal must be the last message; one about the wallpaper may come before it.
        const QString refusal = ui.messages.takeLast();
        QVERIFY2(refusal.startsWith(login), qPrintable(refusal));
        QVERIFY2(refusal.endsWith(command), qPrintable(refusal));

        // One comparison covers both attempts, the time clock's and the login's.
        QCOMPARE(contentsOf(folders), before);
    }
};

TESS_TEST_MAIN(TestUnfinished)
#include "tst_unfinished.moc"
