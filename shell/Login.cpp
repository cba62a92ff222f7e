#include "Login.h"

#include "Dialogs.h"

#include "data/DataModules.h"
#include "data/Installation.h"
#include "data/Upgrade.h"
#include "data/UserPasswords.h"
#include "ledger/OpeningEntries.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "platform/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <unistd.h>

// The write test and the file system lookup are held as replaceable functions, set here to the
// real ones. The code using them checks for an empty function and then skips its test.
Login::Login(TCo_DataModule &companies, TUserDataModule &users, TPasswordDlg &password,
             TGet_password &firstRun)
    : folderWritable([](const QString &folder) {
          return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
      }),
      fileSystemType(platform::fileSystemType), m_companies(companies), m_users(users),
      m_password(password), m_firstRun(firstRun)
{
}

Login::Outcome Login::run()
{
    if (refuseUnfinished())
        return Outcome::Unfinished;
    if (!upgradeIfOlder())
        return Outcome::Refused;
    platform::Database &menumydb = m_companies.Database2;
    menumydb.close();
    menumydb.params() = {QStringLiteral("path=") + dataFolder};
    menumydb.open();

    if (!takeSession())
        return Outcome::NoSession;
    warnOfNetworkFolder();

    platform::Table &comp = m_companies.Co_Table;
    comp.setDatabaseName(dataFolder);
    comp.open();
    if (comp.isEmpty() && runOption)
        runOption(QStringLiteral("creco"));

    // The same folder as the alias: through the alias the desktop save is one transaction.
    m_users.User_table.setDatabaseName(menumydb.databaseName());
    m_users.Desktop_table.setDatabaseName(menumydb.databaseName());
    if (!openUsers())
        return Outcome::NoUsers;
    m_users.Desktop_table.open();

    if (firstRun) {
        // Cancelled: the program ends as it was, to ask again at the next start.
        if (platform::ui().execDialog(m_firstRun) != QDialog::Accepted)
            return Outcome::Cancelled;
        platform::Registry registry;
        registry.open();
        registry.write(QStringLiteral("tsdesk"), QStringLiteral("customer"), QStringLiteral("y"));
    }

    return passwordLoop() ? Outcome::LoggedIn : Outcome::Cancelled;
}

// The next set-up or copy builds an unfinished installation again: whatever is entered in
// it would be lost, so nothing is written to it, not even a session row.
bool Login::refuseUnfinished()
{
    const UnfinishedInstallation state = unfinishedInstallation(dataFolder);
    if (!state.unfinished)
        return false;
    platform::ui().message(
        state.copiedFrom.isEmpty()
            ? platform::tr2("Login",
                            QStringLiteral("The installation in the data folder %1 is unfinished: "
                                           "its set-up was interrupted, and the next set-up builds "
                                           "it again from scratch, so nothing can be entered in "
                                           "it. Finish it first: tessellan-setup --if-missing "
                                           "--data-folder '%1'"))
                  .arg(dataFolder)
            : platform::tr2("Login",
                            QStringLiteral("The installation in the data folder %1 is unfinished: "
                                           "a copy into it from %2 was interrupted, and the next "
                                           "copy makes it again from scratch, so nothing can be "
                                           "entered in it. Finish the copy first: tessellan-setup "
                                           "--data-folder '%2' --copy-to '%1'"))
                  .arg(dataFolder, state.copiedFrom));
    return true;
}

// Before anything is written: an installation older than the program is brought up to date
// (the upgrade keeps a copy of each folder it changes), a newer one is refused.
bool Login::upgradeIfOlder()
{
    try {
        if (tableversions::installationAge(dataFolder) == tableversions::Age::Current)
            return true;
        tableversions::upgradeInstallation(dataFolder);
    } catch (const platform::Error &e) {
        platform::ui().message(e.message());
        return false;
    }
    // Balances the older books hold without lines get their opening entries. Books that do
    // not balance, or cannot be read, are only named: the login goes on, and --check and
    // --upgrade take them up again.
    try {
        const ledger::OpeningReport books =
            ledger::explainInstallationBalances(dataFolder, ledger::upgradePoster());
        if (!books.refusals.isEmpty())
            platform::ui().message(books.refusals.join(u'\n'));
    } catch (const platform::Error &e) {
        platform::ui().message(e.message());
    }
    return true;
}

bool Login::takeSession()
{
    const QString folder = platform::nativePath(dataFolder);
    // On a server the folder is a schema: the server's own refusal reaches the caller.
    const bool onServer = !platform::driveConnection(dataFolder).isEmpty();
    // Without write access no session row can be held; that is not other instances' doing.
    if (!onServer && folderWritable && !folderWritable(folder)) {
        platform::ui().message(
            platform::tr2("Login", QStringLiteral("The data folder %1 (%2) cannot be written, so "
                                                  "Tessellan cannot open a session in it. Ask "
                                                  "for write access to that folder, then start "
                                                  "Tessellan again."))
                .arg(dataFolder, folder));
        return false;
    }
    // An engine error (a missing or damaged session table) reaches the caller as it is.
    const int session = m_companies.takeSessionRow();
    if (session == 0) {
        platform::ui().message(platform::tr2(
            "Login",
            QStringLiteral("Every session of this installation is in use by another running "
                           "Tessellan. Close one of them, then start Tessellan again.")));
        return false;
    }
    if (sessionTaken)
        sessionTaken(session);
    return true;
}

bool Login::openUsers()
{
    const QString file = platform::joinFolder(dataFolder, QStringLiteral("user.db"));
    const QString native = platform::nativePath(file);
    const QFileInfo info(native);
    QString reason;
    // A table on a server has no file to look at: opening it says whether it is there.
    const bool onServer = !platform::driveConnection(dataFolder).isEmpty();
    if (onServer || (info.exists() && info.size() > 0)) {
        try {
            m_users.User_table.open();
            if (!m_users.User_table.isEmpty())
                return true;
        } catch (const platform::BusyError &) {
            // The users are there; another program keeps the file from us for now.
            platform::ui().message(
                platform::tr2("Login", QStringLiteral("The users table %1 (%2) is in use by "
                                                      "another program; try again."))
                    .arg(file, native));
            return false;
        } catch (const platform::EngineError &e) {
            reason = e.message();
        }
    }
    // Asking for a password nobody can have would loop for ever.
    QString text =
        platform::tr2("Login", QStringLiteral("This installation has no users: the user table %1 "
                                              "(%2) is missing, empty or holds no user, so "
                                              "nobody can log in. Run the set-up program "
                                              "(tessellan-setup) to repair the installation."))
            .arg(file, native);
    if (!reason.isEmpty())
        text += u'\n' + reason;
    platform::ui().message(text);
    return false;
}

// Only warns, so login continues afterwards. A server folder is passed over because the message
// concerns SQLite files. With no lookup function the kind stays empty and nothing is shown.
void Login::warnOfNetworkFolder()
{
    if (!platform::driveConnection(dataFolder).isEmpty())
        return;
    const QString folder = platform::nativePath(dataFolder);
    const QString kind =
        fileSystemType ? platform::networkFileSystemName(fileSystemType(folder)) : QString();
    if (kind.isEmpty())
        return;
    platform::ui().message(
        platform::tr2("Login",
                      QStringLiteral("The data folder %1 (%2) is on a network file system (%3). "
                                     "The SQLite backend serves one workstation at a time: "
                                     "several workstations sharing this folder can lose or "
                                     "damage entries. For several workstations, use the "
                                     "PostgreSQL backend."))
            .arg(dataFolder, folder, kind));
}

// Asks until a password matches a user or the dialog is cancelled. The key depends only on the
// data folder, so it is fetched once.
bool Login::passwordLoop()
{
    int result = QDialog::Rejected;
    bool found = false;
    const QByteArray key = userpasswords::locatorKey(dataFolder);
    do {
        result = platform::ui().execDialog(m_password);
        found = m_users.findByPassword(m_password.Password->text(), key);
    } while (!found && result != QDialog::Rejected);
    // Both conditions are needed, because the lookup also runs after Cancel: a correct password
    // followed by Cancel sets found, yet must not log in.
    return result == QDialog::Accepted && found;
}
