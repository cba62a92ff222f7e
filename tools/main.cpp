/*
 * Parses the command line of the set-up tool and runs one job on an installation: write program
 * files, check, copy, upgrade, back up, restore, import or, when no other job is asked for,
 * create. main tests the job options in a fixed order and returns from the first that is set, so
 * the order decides which wins when several are given. The default folders are worked out before
 * the options are declared, because they appear in the help texts and serve as the option
 * defaults. Failures arrive as platform::Error and end with status 1; a malformed number gives 2,
 * a partial import 3, and books that disagree 4.
 */
#include "Backup.h"
#include "Check.h"
#include "Setup.h"
#include "import/Importer.h"

#include "launcher/Catalogue.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

namespace {

// Runs at the moment of the call, so the language has to be set before the first text is built.
// Placeholders such as %1 are filled in by the caller afterwards, on the translated text.
QString tr(const char *english)
{
    return platform::tr2("Setup", QString::fromUtf8(english));
}

// Serves both --import and the automatic repeat of an unfinished import, so the two give the same
// exit statuses: 0 for a whole import, 3 for a partial one, 1 for a failure.
int runImport(const QString &source, const SetupOptions &setup, QTextStream &out, QTextStream &err)
{
    ImportOptions options;
    options.sourceFolder = source;
    options.programFolder = setup.programFolder;
    options.programFolderInstalled = setup.programFolderInstalled;
    options.dataFolder = setup.dataFolder;
    try {
        const ImportReport report = importInstallation(options);
        // Printed before completeness is tested, so that a caller who gets status 3 also has the
        // account of what was left out.
        out << report.text();
        // Imported, but not all of it: a script must not take that for a whole import.
        return report.complete() ? 0 : 3;
    } catch (const platform::Error &e) {
        // A paradox::ReadError derives from platform::Error, so a damaged table file that the
        // importer does not deal with itself ends here too.
        err << e.message() << '\n';
        return 1;
    }
}

// The program folder of an installed program (<prefix>/share/tessellan beside <prefix>/bin),
// as a POSIX folder text; empty when running from the build tree.
QString installedProgramFolder()
{
    // The macro is a string literal joined to the slash at compile time, and cleanPath folds the
    // parent steps: /usr/bin with ../share/tessellan becomes /usr/share/tessellan.
    // applicationDirPath needs the application object, so this must not run before main has
    // constructed it.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/" TESS_BIN_TO_PROGRAMDIR));
    // The folder's existence is the whole test for an installed program; printInstalledOptions
    // relies on the same answer.
    return QFileInfo(folder).isDir() ? folder : QString();
}

// The folders the program itself looks in, read from the settings file as it reads them,
// so that the set-up builds where the program will look.
struct DefaultFolders
{
    // Comes in two forms: a POSIX path when programInstalled is true, otherwise a drive text such
    // as e:\tsdesk\bin. Code that opens it has to cope with both.
    QString program;
    bool programInstalled = false;
    QString data;
};

// Takes the result of installedProgramFolder, where empty means there is no installed folder to
// prefer.
DefaultFolders defaultFolders(const QString &installed)
{
    const platform::Registry registry;
    const QString tsdesk = QStringLiteral("tsdesk");
    DefaultFolders folders;
    // A pgmdrive entry in the settings wins over the installed folder. Only its absence selects
    // the installed one, which is why exists is asked rather than comparing the value with the e:
    // fallback.
    if (!installed.isEmpty() && !registry.exists(tsdesk, QStringLiteral("pgmdrive"))) {
        folders.program = installed;
        folders.programInstalled = true;
    } else {
        // With pgmdrive set to d: this gives d:\tsdesk\bin; with no entry and no installed folder
        // it gives e:\tsdesk\bin.
        folders.program = registry.read(tsdesk, QStringLiteral("pgmdrive"), QStringLiteral("e:")) +
                          QStringLiteral("\\tsdesk\\bin");
    }
    // Read the same way in both cases: an installed program folder has no bearing on where the
    // data lies.
    folders.data = registry.read(tsdesk, QStringLiteral("datadrive"), QStringLiteral("e:")) +
                   QStringLiteral("\\tsdesk\\data");
    return folders;
}

// The option libraries beside the programs, which the desktop runs from its menus.
void printInstalledOptions(QTextStream &out)
{
    // An installed program keeps its option libraries in its own library folder.
    QDir folder(QCoreApplication::applicationDirPath());
    const QString installed =
        QDir::cleanPath(folder.path() + QStringLiteral("/" TESS_BIN_TO_MODULEDIR));
    // Both folders must exist before the search moves; otherwise it stays beside the executable,
    // as for a build tree.
    if (!installedProgramFolder().isEmpty() && QFileInfo(installed).isDir())
        folder.setPath(installed);
    QStringList lines;
    // QDir's name filters ignore case unless told otherwise, so X.DLL is found as well as x.dll.
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.dll")}, QDir::Files,
                                                      QDir::Name | QDir::IgnoreCase)) {
        // Strips only the last suffix, so the code is the file name up to .dll. It is padded to
        // six columns below to line up the names. A library that is neither in the catalogue nor
        // creco is passed over without a line.
        const QString code = file.completeBaseName();
        if (const OptionEntry *option = catalogue::find(code))
            lines << QStringLiteral("  %1 %2 / %3")
                         .arg(code, -6)
                         .arg(option->english, option->french);
        else if (code == QLatin1String("creco")) // run by the login, not from a menu
            lines << QStringLiteral("  %1 %2").arg(code, -6).arg(
                tr("Create the first company (at the first login)"));
    }
    // Also reached when the folder does hold libraries but none of them was recognised.
    if (lines.isEmpty()) {
        out << tr("No option is installed in %1.").arg(QDir::toNativeSeparators(folder.path()))
            << '\n';
        return;
    }
    out << tr("Options installed in %1:").arg(QDir::toNativeSeparators(folder.path())) << '\n'
        << lines.join(u'\n') << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing the pictures needs a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so QT_QPA_PLATFORM has to be in the
    // environment before it. A value set by the user is left alone.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tessellan-setup"));
    // Messages and reports in the session's language, as the program speaks it.
    if (QLocale::system().language() == QLocale::French)
        platform::Localisation::instance().setCurrent(platform::Localisation::French);

    // The option texts below are translated as they are declared, which is why the language is
    // settled above.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Creates a Tessellan installation: the program folder's pictures and help files, the "
           "common tables (users, companies, sessions, desktops) and one folder per company."));
    parser.addHelpOption();
    SetupOptions options;
    // Used twice: the folder texts become option defaults, so parser.value yields them when the
    // option is not given, and programInstalled is consulted again when the options are filled in.
    const DefaultFolders defaults = defaultFolders(installedProgramFolder());
    const QCommandLineOption program(
        {QStringLiteral("program-folder")},
        defaults.programInstalled
            ? tr("Program folder (default: the installed %1, left as it is).").arg(defaults.program)
            : tr("Program folder (default %1, from pgmdrive in registry.ini).")
                  .arg(defaults.program),
        QStringLiteral("folder"), defaults.program);
    const QCommandLineOption data(
        {QStringLiteral("data-folder")},
        tr("Data folder (default %1, from datadrive in registry.ini).").arg(defaults.data),
        QStringLiteral("folder"), defaults.data);
    const QCommandLineOption sessions({QStringLiteral("sessions")},
                                      tr("Rows of session.DB (default 10)."), QStringLiteral("n"),
                                      QStringLiteral("10"));
    const QCommandLineOption sample({QStringLiteral("sample")},
                                    tr("Add a demo company with sample rows."));
    const QCommandLineOption size({QStringLiteral("size")},
                                  tr("Add a company with n rows per list table."),
                                  QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption force({QStringLiteral("force")},
                                   tr("Replace an existing installation."));
    const QCommandLineOption ifMissing(
        {QStringLiteral("if-missing")},
        tr("Do nothing when a finished installation exists (an unfinished one is "
           "built again)."));
    const QCommandLineOption group(
        {QStringLiteral("group")},
        tr("Share the installation with the members of a group (no access for "
           "others). Without it the installation is private to you."),
        QStringLiteral("name"));
    const QCommandLineOption programFiles(
        {QStringLiteral("write-program-files")},
        tr("Only write the program folder's pictures and help files into folder."),
        QStringLiteral("folder"));
    parser.addOptions(
        {program, data, sessions, sample, size, force, ifMissing, group, programFiles});
    const QCommandLineOption import(
        {QStringLiteral("import")},
        tr("Create the installation from the Paradox table files of an old data "
           "folder and its company folders. Exit status 3: imported, but something "
           "was left out (the report says what)."),
        QStringLiteral("folder"));
    parser.addOption(import);
    const QCommandLineOption copyTo(
        {QStringLiteral("copy-to")},
        tr("Copy the installation of the data folder, with its company folders, to "
           "another data folder (on disk or on a database server), then check every "
           "table's rows and checksum."),
        QStringLiteral("folder"));
    parser.addOption(copyTo);
    const QCommandLineOption upgrade(
        {QStringLiteral("upgrade")},
        tr("Bring the tables of the data folder and its company folders to this program's "
           "versions, each folder in one transaction (on disk after a copy of it to a dated "
           "folder beside it), then post opening entries that explain the balances each "
           "company's books hold without posted lines. Exit status 4: a company's balances "
           "do not balance, so nothing was posted for it (the report names where)."));
    parser.addOption(upgrade);
    const QCommandLineOption backup(
        {QStringLiteral("backup")},
        tr("Write the installation of the data folder, with its company folders and the "
           "settings, into one archive file (a tar of SQLite files and a manifest), while the "
           "program may be running."),
        QStringLiteral("file"));
    const QCommandLineOption restore(
        {QStringLiteral("restore")},
        tr("Check an archive written by --backup, then restore it into the data folder, "
           "which must be empty (with --force an installation there is moved aside to a "
           "dated folder first), and check every table's rows and checksum."),
        QStringLiteral("file"));
    parser.addOptions({backup, restore});
    const QCommandLineOption check(
        {QStringLiteral("check")},
        tr("Compare every account's period slots with the sum of its posted lines, in every "
           "company of the data folder, and print any difference. Exit status 4: a difference "
           "was found."));
    parser.addOption(check);
    // Handles --help and unknown options itself by ending the process, so nothing below runs in
    // those cases.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Stands before the numbers are parsed and the installation is looked at, since it needs only
    // its target folder.
    if (parser.isSet(programFiles)) {
        try {
            for (const QString &file : writeProgramFiles(parser.value(programFiles)))
                out << file << '\n';
        } catch (const platform::Error &e) {
            err << e.message() << '\n';
            return 1;
        }
        return 0;
    }
    if (parser.isSet(check)) {
        try {
            // Reads the data folder straight from the parser because options is not filled in
            // until later.
            const CheckReport report = checkInstallation(parser.value(data));
            for (const QString &line : report.lines)
                out << line << '\n';
            if (report.differences == 0) {
                out << tr("The books agree with their posted lines.") << '\n';
                return 0;
            }
            out << (report.differences == 1
                        ? tr("One slot differs from its posted lines.")
                        : tr("%1 slots differ from their posted lines.").arg(report.differences))
                << '\n';
            // Kept apart from 1, so that a script can tell books that differ from a check that
            // could not be carried out.
            return 4;
        } catch (const platform::Error &e) {
            err << e.message() << '\n';
            return 1;
        }
    }
    bool ok = false;
    options.programFolder = parser.value(program);
    // True only when the default was taken and that default is the installed folder. Naming the
    // same folder with --program-folder makes it false.
    options.programFolderInstalled = !parser.isSet(program) && defaults.programInstalled;
    options.dataFolder = parser.value(data);
    // toInt clears ok for text such as ten or 1.5, for an empty value and for a number too large
    // for an int.
    options.sessions = parser.value(sessions).toInt(&ok);
    if (!ok) {
        err << tr("--sessions needs a whole number") << '\n';
        return 2;
    }
    // Zero is the default and passes; -1 converts properly, so it needs the separate test for a
    // negative value.
    options.size = parser.value(size).toInt(&ok);
    if (!ok || options.size < 0) {
        err << tr("--size needs a whole number") << '\n';
        return 2;
    }
    options.sample = parser.isSet(sample);
    options.force = parser.isSet(force);
    options.group = parser.value(group);
    // Taken once, before any job changes the folder; the --if-missing test and the handling of an
    // unfinished set-up below both use this answer.
    const InstallationState state = installationState(options);
    // Comes before the jobs below, so with a complete installation --if-missing also keeps them
    // from running. --force cancels it, and an incomplete installation falls through to be built
    // again.
    if (parser.isSet(ifMissing) && !options.force && state == InstallationState::Complete) {
        // An import killed after it finished leaves only its staging folder behind.
        removeStaleImportFolders(options.dataFolder);
        out << tr("An installation already exists; nothing to do.") << '\n';
        printInstalledOptions(out);
        return 0;
    }
    if (parser.isSet(copyTo)) {
        try {
            for (const QString &line : copyInstallation(options.dataFolder, parser.value(copyTo)))
                out << line << '\n';
            out << tr("The installation is copied and checked.") << '\n';
        } catch (const platform::Error &e) {
            err << e.message() << '\n';
            return 1;
        }
        return 0;
    }
    if (parser.isSet(upgrade)) {
        try {
            const UpgradeReport report = upgradeInstallation(options.dataFolder);
            // Table lines are printed before those about the books.
            for (const QString &line : report.tables + report.books)
                out << line << '\n';
            // Up to date means no table line and no posted entry; lines about the books may still
            // have been printed above.
            out << (report.tables.isEmpty() && report.entries == 0
                        ? tr("The installation is up to date.")
                        : tr("The installation is upgraded."))
                << '\n';
            // Upgraded, but books that do not balance stay unexplained, as --check reports.
            if (!report.booksRefused.isEmpty()) {
                out.flush();
                return 4;
            }
        } catch (const platform::Error &e) {
            err << e.message() << '\n';
            return 1;
        }
        return 0;
    }
    // Backup is tested first in each choice, so it is the one carried out if both options are
    // given. The force flag matters only to restore.
    if (parser.isSet(backup) || parser.isSet(restore)) {
        try {
            const QStringList lines =
                parser.isSet(backup)
                    ? backupInstallation(options.dataFolder, parser.value(backup))
                    : restoreInstallation(parser.value(restore), options.dataFolder, options.force);
            for (const QString &line : lines)
                out << line << '\n';
            out << (parser.isSet(backup)
                        ? tr("The installation is backed up to %1.").arg(parser.value(backup))
                        : tr("The installation is restored and checked."))
                << '\n';
        } catch (const platform::Error &e) {
            err << e.message() << '\n';
            return 1;
        }
        return 0;
    }
    // An import asked for by name takes its own source folder and goes ahead of resuming an
    // unfinished one.
    if (parser.isSet(import))
        return runImport(parser.value(import), options, out, err);
    // An import cut short is made again from the folder it was reading.
    const QString unfinishedImport = state == InstallationState::Incomplete && !options.force
                                         ? unfinishedImportSource(options.dataFolder)
                                         : QString();
    // Empty when the state is not incomplete, when --force is given, or when no source was found;
    // the plain set-up below then builds the installation instead.
    if (!unfinishedImport.isEmpty()) {
        out << tr("The import into %1 was left unfinished; importing again from %2.")
                   .arg(platform::nativePath(options.dataFolder), unfinishedImport)
            << '\n';
        // The stream buffers its text, so without this the notice could appear only after the
        // import has ended.
        out.flush();
        return runImport(unfinishedImport, options, out, err);
    }
    if (state == InstallationState::Incomplete)
        out << tr("The installation in %1 was left unfinished by an interrupted set-up; "
                  "building it again.")
                   .arg(platform::nativePath(options.dataFolder))
            << '\n';
    out.flush();
    try {
        // Inside the try so that a platform::Error from the clean-up is reported like one from the
        // set-up itself, and ahead of it so that leftovers are gone before building starts.
        removeStaleImportFolders(options.dataFolder);
        const SetupReport report = createInstallation(options);
        if (options.programFolderInstalled)
            out << tr("Program folder (installed): %1").arg(options.programFolder) << '\n';
        out << tr("Created:") << '\n';
        for (const QString &file : report.created)
            out << "  " << file << '\n';
        printInstalledOptions(out);
        out << tr("The first start of tessellan asks you to choose your personal password.")
            << '\n';
    } catch (const platform::Error &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
