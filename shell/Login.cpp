#include "Login.h"

#include "Dialogs.h"
#include "Session.h"

#include "data/DataModules.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "platform/Ui.h"

#include <QLineEdit>

Login::Login(TCo_DataModule &companies, TUserDataModule &users, TPasswordDlg &password,
             TGet_password &firstRun)
    : m_companies(companies), m_users(users), m_password(password), m_firstRun(firstRun)
{
}

Login::Outcome Login::run()
{
    platform::Database &menumydb = m_companies.Database2;
    menumydb.close();
    menumydb.params() = {QStringLiteral("path=") + dataFolder};
    menumydb.open();

    const int session = m_companies.takeSessionRow();
    if (session == 0) {
        platform::ui().message(platform::tr2(
            "Login",
            QStringLiteral("Every session of this installation is in use by another running "
                           "Tessellan. Close one of them, then start Tessellan again.")));
        return Outcome::NoSession;
    }
    LinkSection.SessionId = session;

    platform::Table &comp = m_companies.Co_Table;
    comp.setDatabaseName(dataFolder);
    comp.open();
    if (comp.isEmpty() && runOption)
        runOption(QStringLiteral("creco"));

    // The same folder as the alias: through the alias the desktop save is one transaction.
    m_users.User_table.setDatabaseName(menumydb.databaseName());
    m_users.Desktop_table.setDatabaseName(menumydb.databaseName());
    m_users.User_table.open();
    m_users.Desktop_table.open();

    if (firstRun) {
        platform::ui().execDialog(m_firstRun);
        platform::Registry registry;
        registry.open();
        registry.write(QStringLiteral("tsdesk"), QStringLiteral("customer"), QStringLiteral("y"));
    }

    return passwordLoop() ? Outcome::LoggedIn : Outcome::Cancelled;
}

bool Login::passwordLoop()
{
    int result = QDialog::Rejected;
    bool found = false;
    do {
        result = platform::ui().execDialog(m_password);
        found = m_users.findByPassword(m_password.Password->text());
    } while (!found && result != QDialog::Rejected);
    return result == QDialog::Accepted && found;
}
