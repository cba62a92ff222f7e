// `cmake --install` into a temporary prefix, and a start from there: the set-up program
// and the program find the installed program folder and module libraries by themselves.
#include "ServerDatabase.h"
#include "TestMain.h"

#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "shell/StartupSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a finished child process left behind. exitCode keeps -1 when the program could not start,
// ran out of time or crashed, so a check for 0 or 1 rejects all three at once.
struct Run
{
    // Stays -1 unless the process ended by itself; an exit code reported by a program on Linux is
    // never negative, so the two cannot be confused.
    int exitCode = -1;
    QString out;
};

// Starts a program without a shell, so arguments with spaces or backslashes arrive unchanged, and
// blocks until it ends. By default the child inherits the test's own environment; tests that play
// a new user pass userEnvironment() instead.
Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Run r;
    // The wait returns false both when two minutes have passed and when the program never started.
    // Either way the caller gets the untouched Run: exit code -1 and no output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed process to be gone before p is destroyed, because a QProcess
        // destroyed while its child still runs complains and blocks.
        p.waitForFinished();
        return r;
    }
    // exitCode() has a meaning only after a normal exit, so a crash is turned into -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    // Standard error is added only after a failure. A successful run's output therefore stays pure
    // standard output, which the callers split into lines and compare, while a failing one carries
    // its error text into the test message.
    if (r.exitCode != 0)
        r.out += QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A user with nothing yet: own settings, own data drives, no library path from the build.
QProcessEnvironment userEnvironment(const QString &home)
{
    // Works on a copy of the test's environment, so PATH and the like still reach the child and
    // only the entries below differ.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), home);
    // The two XDG variables are set as well as HOME, because they take precedence over it: a value
    // inherited from the tester's session would lead the programs to real settings and real data.
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    // Lets the Qt programs start on a machine without a display.
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // An inherited library path could let the loader find the libraries outside the prefix and so
    // hide that an installed program does not find its own.
    e.remove(QStringLiteral("LD_LIBRARY_PATH"));
    return e;
}

} // namespace

// Installs once, in initTestCase(), and lets the tests share that tree. A test that adds or
// renames something in the prefix has to put it back before its first check that may fail, since a
// failed check leaves the function at once and the next tests use the same files.
class TestInstall : public QObject
{
    Q_OBJECT

private:
    // Deleted with everything in it when the test object goes, so nothing of the installation
    // outlives the run.
    QTemporaryDir m_prefix;
    // Kept so that a file found missing later can be reported together with what the install step
    // printed.
    QString m_installLog;

    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    // TESS_INSTALL_MODULEDIR is a string literal relative to the prefix, which is why it can be
    // joined to a path here and to other literals in the table of files.
    QString moduleFolder() const { return installed(QStringLiteral(TESS_INSTALL_MODULEDIR)); }

private slots:
    // Qt Test runs this slot before the others and runs none of them if it fails, so the tests
    // below may rely on a complete installation.
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const Run r = run(QStringLiteral(CMAKE_COMMAND),
                          {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                           QStringLiteral("--prefix"), m_prefix.path()});
        // Stored before the check, so the log is there whatever the outcome.
        m_installLog = r.out;
        QVERIFY2(r.exitCode == 0, qPrintable(r.out));
    }

    // Each row gives a path relative to the prefix and whether other accounts must be able to
    // execute it: true for the two programs, false for libraries and data.
    void installedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("program") << QStringLiteral("bin/tessellan") << true;
        QTest::newRow("set-up program") << QStringLiteral("bin/tessellan-setup") << true;
        // The macro and the slash are adjacent literals, joined at compile time before
        // QStringLiteral sees them.
        const QString lib = QStringLiteral(TESS_INSTALL_MODULEDIR "/");
        QTest::newRow("string runtime") << lib + QStringLiteral("libtessrt.so.1") << false;
        QTest::newRow("password hashing") << lib + QStringLiteral("libtesspass.so.1") << false;
        QTest::newRow("PostgreSQL backend") << lib + QStringLiteral("libtess_pgsql.so") << false;
        for (const char *file :
             {"Exec32.bmp", "sysedit.bmp", "client.bmp", "timer.bmp", "help.hlp", "helpfr.hlp"})
            QTest::newRow(file) << QStringLiteral("share/tessellan/") + QString::fromLatin1(file)
                                << false;
        QTest::newRow("menu entry")
            << QStringLiteral("share/applications/tessellan.desktop") << false;
        QTest::newRow("icon") << QStringLiteral("share/icons/hicolor/scalable/apps/tessellan.svg")
                              << false;
    }

    // Everything a user of another account needs is there and readable by them: the set-up
    // program writes its own files private to their owner, an installed tree must not be.
    void installedFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo info(installed(path));
        QVERIFY2(info.isFile(), qPrintable(path + QStringLiteral(" missing\n") + m_installLog));
        QVERIFY(info.permissions() & QFileDevice::ReadOther);
        // Compared in both directions: a program without the execute bit for others fails, and so
        // does a library or data file that has it.
        QCOMPARE(bool(info.permissions() & QFileDevice::ExeOther), executable);
        // Walks from the file's folder up to the prefix, but does not test the prefix itself:
        // QTemporaryDir creates that one for its owner only. For
        // share/applications/tessellan.desktop it tests applications, then share. On a folder the
        // execute bit is the right to pass through, without which a readable file inside cannot be
        // reached.
        for (QDir dir = info.dir(); dir.absolutePath() != QDir(m_prefix.path()).absolutePath();
             dir.cdUp())
            QVERIFY2(QFileInfo(dir.absolutePath()).permissions() & QFileDevice::ExeOther,
                     qPrintable(dir.absolutePath()));
    }

    // Test programs, test libraries and test doubles stay in the build tree; nothing
    // installed looks for its libraries there.
    void nothingOfTheTests()
    {
        // Empty when the tool is absent. The names and markers are then still checked; only the
        // library search paths are not.
        const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
        int binaries = 0;
        QDirIterator it(m_prefix.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString name = it.fileName();
            QVERIFY2(!name.startsWith(QLatin1String("tst_")) &&
                         !name.contains(QLatin1String("testsupport")) &&
                         !name.contains(QLatin1String("crash_at_write")),
                     qPrintable(file));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // The four bytes that open every ELF file. The literal is split because E is a
            // hexadecimal digit: written in one piece, the escape would take it in as part of the
            // number.
            if (!bytes.startsWith("\x7f"
                                  "ELF"))
                continue;
            ++binaries;
            // Searched in the raw bytes, so a marker is found wherever it was compiled in, whether
            // as a symbol name or as text, and without any tool.
            for (const char *marker : {"TESS_TESTMODULE_", "TESS_LOOKUP_", "tess_noentry_marker"})
                QVERIFY2(!bytes.contains(marker),
                         qPrintable(file + QLatin1String(": ") + QLatin1String(marker)));
            if (readelf.isEmpty())
                continue;
            const Run r = run(readelf, {QStringLiteral("-d"), file});
            QCOMPARE(r.exitCode, 0);
            // Takes the list between the brackets and checks each entry. From
            // "[$ORIGIN/../lib:$ORIGIN]" come "$ORIGIN/../lib" and "$ORIGIN", and both pass; an
            // absolute build folder does not. The loader replaces $ORIGIN by the folder of the
            // binary itself, so the tree works under whatever prefix it was given.
            for (const QString &line : r.out.split(u'\n'))
                if (line.contains(QLatin1String("RUNPATH")) ||
                    line.contains(QLatin1String("RPATH")))
                    for (const QString &entry :
                         line.section(u'[', 1).section(u']', 0, 0).split(u':'))
                        QVERIFY2(entry.startsWith(QLatin1String("$ORIGIN")),
                                 qPrintable(file + QLatin1String(": ") + line));
        }
        // Without a lower bound, a tree with no binaries in it would pass the loop above without a
        // single check.
        QVERIFY(binaries >= 4);
    }

    void desktopEntry()
    {
        const QString entry = installed(QStringLiteral("share/applications/tessellan.desktop"));
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(f.readAll());
        // The newlines on both sides demand the whole line, so "TryExec=tessellan" or
        // "Exec=tessellan %f" would not match. The command is a bare name, not a path into the
        // prefix.
        QVERIFY(text.contains(QLatin1String("\nExec=tessellan\n")));
        // The icon is found by the name the entry gives.
        QVERIFY(text.contains(QLatin1String("\nIcon=tessellan\n")));
        const QString validate =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The two checks above have already run by now, so only the validator's opinion is lost
        // when the tool is absent.
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        const Run r = run(validate, {entry});
        // Exit code 0 is not enough: a remark on standard output fails the test too.
        QVERIFY2(r.exitCode == 0 && r.out.trimmed().isEmpty(), qPrintable(r.out));
    }

    // A new user runs the installed set-up program, then the installed program: neither is
    // told where anything is, and the program folder is not copied into the user's drive.
    void startFromInstall()
    {
        // Empty at the start, so whatever the programs find must come from the installed tree or
        // from the set-up run just below.
        QTemporaryDir home;
        const QProcessEnvironment env = userEnvironment(home.path());
        const Run setup = run(installed(QStringLiteral("bin/tessellan-setup")),
                              {QStringLiteral("--sample")}, env);
        QVERIFY2(setup.exitCode == 0, qPrintable(setup.out));
        const QString programFolder = installed(QStringLiteral("share/tessellan"));
        QVERIFY2(setup.out.contains(QStringLiteral("Program folder (installed): ") + programFolder),
                 qPrintable(setup.out));
        const QString drive = home.filePath(QStringLiteral(".local/share/tessellan/drives/e"));
        QVERIFY(QFileInfo::exists(drive + QStringLiteral("/tsdesk/data2/cli.DB")));
        // The program folder is used in place. A bin folder on the user's drive would mean that it
        // had been copied.
        QVERIFY(!QFileInfo::exists(drive + QStringLiteral("/tsdesk/bin")));

        // A module library in the installed folder, linked against the installed runtime, under a
        // code no shipped module has.
        QVERIFY(QFile::copy(QStringLiteral(TEST_MODULE),
                            QDir(moduleFolder()).filePath(QStringLiteral("gl99.dll"))));
        const Run start =
            run(installed(QStringLiteral("bin/tessellan")), {QStringLiteral("--folders")}, env);
        // Removed before the first check of the result, so that a failure does not leave the extra
        // library in the prefix shared with the other tests.
        QFile::remove(QDir(moduleFolder()).filePath(QStringLiteral("gl99.dll")));
        QVERIFY2(start.exitCode == 0, qPrintable(start.out));
        const QStringList lines = start.out.split(u'\n');
        // The list is searched for whole lines, not for parts of them. In the first text arg()
        // fills both %1 with the same folder: an installed program folder is already a host path,
        // so the name and the place in brackets agree.
        for (const QString &expected :
             {QStringLiteral("Program folder: %1 (%1)").arg(programFolder),
              QStringLiteral("  Exec32.bmp: found"), QStringLiteral("  helpfr.hlp: found"),
              QStringLiteral("  user.db: found"),
              QStringLiteral("Module libraries: ") + moduleFolder(),
              QStringLiteral("  gl99.dll: loads")})
            QVERIFY2(lines.contains(expected), qPrintable(expected + u'\n' + start.out));
    }

    // The installed programs start without libpq and load the PostgreSQL backend from their
    // own library folder once a drive maps to a server; without it, the user is told which
    // library is missing and why, and the program ends normally.
    void serverDriveFromInstall()
    {
        // Comes before the skip below, so this half of the test also runs where no server is
        // configured. ldd lists indirect dependencies as well, so a libpq pulled in through
        // another library would show up.
        const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
        if (!ldd.isEmpty()) {
            for (const char *program : {"bin/tessellan", "bin/tessellan-setup"}) {
                const Run r = run(ldd, {installed(QString::fromLatin1(program))});
                QCOMPARE(r.exitCode, 0);
                QVERIFY2(!r.out.contains(QLatin1String("libpq")), qPrintable(r.out));
            }
        }
        if (serverdb::connection().isEmpty())
            QSKIP("TESS_TEST_PG names no PostgreSQL server");
        QTemporaryDir home;
        // The settings file written next lies under the XDG_CONFIG_HOME of this environment, where
        // the child processes look.
        const QProcessEnvironment env = userEnvironment(home.path());
        {
            // The inner block ends the registry object's life before any child process starts.
            platform::Registry registry(
                home.filePath(QStringLiteral(".config/brevant/registry.ini")));
            registry.open();
            registry.write(QStringLiteral("Drives"), QStringLiteral("p:"), serverdb::connection());
        }
        // Shared by both set-up runs below, so that the presence of the backend library is the
        // only thing that changes their result.
        const QStringList arguments{QStringLiteral("--data-folder"),
                                    QStringLiteral("p:\\tsdesk\\data"), QStringLiteral("--force")};
        const QString setup = installed(QStringLiteral("bin/tessellan-setup"));
        const QString backend = QDir(moduleFolder()).filePath(QStringLiteral("libtess_pgsql.so"));

        // Hides the library by renaming it within its folder. The name goes back right after the
        // run and before its result is judged, so a failed check cannot leave the shared
        // installation without its backend.
        QVERIFY(QFile::rename(backend, backend + QStringLiteral(".away")));
        QProcessEnvironment english = env; // the loader's reason as it spells it untranslated
        english.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        const Run missing = run(setup, arguments, english);
        QVERIFY(QFile::rename(backend + QStringLiteral(".away"), backend));
        // Exactly 1, the code of a reported failure; a crash or a timeout would give -1. Because
        // the code is not 0, the text searched next holds standard error as well.
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.out.contains(QStringLiteral("The PostgreSQL backend cannot be loaded")) &&
                     missing.out.contains(QStringLiteral("Library: ") + backend) &&
                     missing.out.contains(QLatin1String("No such file")),
                 qPrintable(missing.out));

        const Run made = run(setup, arguments, env);
        QVERIFY2(made.exitCode == 0, qPrintable(made.out));
        // A local folder for p: would mean that the tables had gone to the user's disk instead of
        // to the server the drive maps to.
        QVERIFY(
            !QFileInfo::exists(home.filePath(QStringLiteral(".local/share/tessellan/drives/p"))));
    }

    // The build tree's program is not taken for an installed one, whatever was installed.
    void buildTreeStart()
    {
        // No set-up program has run in this home, so the printed lines alone are judged and the
        // exit code is not.
        QTemporaryDir home;
        const QString bin = qEnvironmentVariable("TESSELLAN_BIN_DIR");
        const Run start = run(QDir(bin).filePath(QStringLiteral("tessellan")),
                              {QStringLiteral("--folders")}, userEnvironment(home.path()));
        const QStringList lines = start.out.split(u'\n');
        // Unlike in the installed case, the two parts differ: the folder as the program names it,
        // on drive e:, and in brackets the host path behind it.
        QVERIFY2(lines.contains(QStringLiteral("Program folder: e:\\tsdesk\\bin (%1)")
                                    .arg(home.filePath(QStringLiteral(
                                        ".local/share/tessellan/drives/e/tsdesk/bin")))),
                 qPrintable(start.out));
        // A program in the build tree takes module libraries from the folder it lies in itself.
        QVERIFY2(lines.contains(QStringLiteral("Module libraries: ") + QDir(bin).absolutePath()),
                 qPrintable(start.out));
    }

    // hasValue is a column of its own because an empty "pgmdrive" and a missing one have different
    // results, and the text alone could not tell the rows apart.
    void programFolderText_data()
    {
        QTest::addColumn<bool>("installedProgram");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("pgmdrive");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed, no value")
            << true << false << QString() << QStringLiteral("/opt/t/share/tessellan");
        QTest::newRow("installed, e:")
            << true << true << QStringLiteral("e:") << QStringLiteral("e:\\tsdesk\\bin");
        // A value that was written counts even when it is empty: the fixed part is simply put
        // behind nothing, and no drive is filled in.
        QTest::newRow("installed, empty value")
            << true << true << QString() << QStringLiteral("\\tsdesk\\bin");
        QTest::newRow("installed, POSIX prefix") << true << true << QStringLiteral("/srv/acc")
                                                 << QStringLiteral("/srv/acc\\tsdesk\\bin");
        QTest::newRow("build tree, no value")
            << false << false << QString() << QStringLiteral("e:\\tsdesk\\bin");
        QTest::newRow("build tree, f:")
            << false << true << QStringLiteral("f:") << QStringLiteral("f:\\tsdesk\\bin");
    }

    // Only a missing "pgmdrive" yields the installed folder: a value the user wrote wins.
    void programFolderText()
    {
        QFETCH(bool, installedProgram);
        QFETCH(bool, hasValue);
        QFETCH(QString, pgmdrive);
        QFETCH(QString, expected);
        // A new registry file for each row, so a value written by one row cannot reach the next.
        QTemporaryDir dir;
        platform::Registry registry(dir.filePath(QStringLiteral("registry.ini")));
        registry.open();
        if (hasValue)
            registry.write(QStringLiteral("tsdesk"), QStringLiteral("pgmdrive"), pgmdrive);
        // The last argument carries the installed program folder, or a null string for a program
        // from the build tree.
        const RegistrySettings s = readRegistrySettings(
            registry, platform::Localisation::instance(),
            installedProgram ? QStringLiteral("/opt/t/share/tessellan") : QString());
        QCOMPARE(s.programFolder, expected);
        // The same in every row: "pgmdrive" and the installed folder move the program folder and
        // leave the data folder alone.
        QCOMPARE(s.dataFolder, QStringLiteral("e:\\tsdesk\\data"));
    }
};

// The test class stands in this .cpp, so the moc output has to be included after it; without that,
// the Q_OBJECT members would be missing at link time.
TESS_TEST_MAIN(TestInstall)
#include "tst_install.moc"
