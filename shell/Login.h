#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class TCo_DataModule;
class TGet_password;
class TPasswordDlg;
class TUserDataModule;

// The first activation up to a matched password: the tables, this instance's session row
// (its id goes into the session record), the first company, the first-run personal password
// and the password loop. Messages and dialogs go through the platform seam; the main window
// does the logged-in steps.
class Login final
{
public:
    enum class Outcome {
        LoggedIn,   // User_table stands on the user whose password was typed
        Cancelled,  // the password dialog was cancelled
        NoSession,  // no session row could be taken (all held, folder read-only): message shown
        NoUsers,    // the installation has no user to log in: message shown
        Unfinished, // a set-up or a copy of the installation did not finish: message shown
        Refused,    // its tables are newer than the program, or their upgrade failed: message shown
    };

    Login(TCo_DataModule &companies, TUserDataModule &users, TPasswordDlg &password,
          TGet_password &firstRun);

    // The data folder in its Windows form, and whether this user has run the program here.
    QString dataFolder;
    bool firstRun = false;
    // Runs an option through the launcher ("creco" for an installation without companies).
    std::function<void(const QString &code)> runOption;

    // Probes of the data folder (a native path), replaceable for tests: whether this
    // process may create files in it, and the statfs() type of its file system.
    std::function<bool(const QString &folder)> folderWritable;
    std::function<quint64(const QString &folder)> fileSystemType;

    // Told the id of the session row taken, for the session record.
    std::function<void(int session)> sessionTaken;

    // Table errors are raised to the caller.
    Outcome run();

private:
    bool refuseUnfinished();
    bool upgradeIfOlder();
    bool takeSession();
    bool openUsers();
    void warnOfNetworkFolder();
    bool passwordLoop();

    TCo_DataModule &m_companies;
    TUserDataModule &m_users;
    TPasswordDlg &m_password;
    TGet_password &m_firstRun;
};
