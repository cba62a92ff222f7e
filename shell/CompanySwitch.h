#pragma once

#include <QString>

class TCo_DataModule;
class TCompPasswd_frm;
class TUserDataModule;

// The company box's choice: the company by name, its password unless it is the user's
// home company, the way back when that password is cancelled, and the company folder.
class CompanySwitch final
{
public:
    CompanySwitch(TCo_DataModule &companies, TUserDataModule &users, TCompPasswd_frm &password);

    struct Result
    {
        bool reverted = false; // the password was cancelled: back to the previous company
        QString companyName;   // Comp_Name of the company now current
    };

    // Makes the company named `chosen` current in the session record (the last of that
    // name wins) and points "menudata" at its folder under `dataFolder`.
    Result choose(const QString &chosen, const QString &dataFolder);

    // Points "menudata" at the current company's folder.
    static void connectCompanyFolder(TCo_DataModule &companies, const QString &dataFolder);

private:
    TCo_DataModule &m_companies;
    TUserDataModule &m_users;
    TCompPasswd_frm &m_password;
};
