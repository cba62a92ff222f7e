#pragma once

#include <QString>

class TCo_DataModule;
class TCompPasswd_frm;
class TUserDataModule;

// The company box's choice: the company by name, its password unless it is the user's
// home company, the way back when that password is cancelled, and the company folder.
// The caller records the choice before connecting the folder, which may fail.
class CompanySwitch final
{
public:
    CompanySwitch(TCo_DataModule &companies, TUserDataModule &users, TCompPasswd_frm &password);

    struct Result
    {
        bool reverted = false; // the password was cancelled: back to the previous company
        bool found = false;    // the company table has the company now current
        int companyCode = 0;   // Comp_Code of the company now current
        QString companyName;   // its Comp_Name, when found
    };

    // Chooses the company named `chosen` (the last of that name wins; none of that name
    // leaves `current`), asking for its password.
    Result choose(const QString &chosen, int current);

    // Points "menudata" at the folder of company `code`.
    static void connectCompanyFolder(TCo_DataModule &companies, const QString &dataFolder,
                                     int code);

private:
    TCo_DataModule &m_companies;
    TUserDataModule &m_users;
    TCompPasswd_frm &m_password;
};
