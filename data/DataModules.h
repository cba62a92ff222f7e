#pragma once

#include "engine/Table.h"

#include <QString>

// The data modules holding the desktop's table objects, created once at start-up.
// Members are declared in creation order; field objects are named table + field.

class TUserDataModule final
{
public:
    TUserDataModule();
    // Positions User_table on the user whose stored password hash matches `typed`; the key
    // is the installation's password locator key (data/UserPasswords.h).
    bool findByPassword(const QString &typed, const QByteArray &locatorKey = {});
    platform::DataSource User_datasource{QStringLiteral("User_datasource")};
    platform::Table User_table{QStringLiteral("User_table")};
    platform::DataSource DataSource1{QStringLiteral("DataSource1")};
    platform::Table Desktop_table{QStringLiteral("Desktop_table")};

    platform::Field *User_tableUser_password;
    platform::Field *User_tableUser_code;
    platform::Field *User_tableUser_name;
    platform::Field *User_tableUser_detail;
    platform::Field *User_tableUser_language;
    platform::Field *User_tableUser_company;
    platform::Field *User_tableUser_printer;
    platform::Field *User_tableUser_security;
};

class TCo_DataModule final
{
public:
    TCo_DataModule();
    // Opens session.DB and keeps the first row no other running instance holds in edit
    // state, for the life of the process; its Session_id, or 0 when every row is held.
    int takeSessionRow();
    platform::DataSource Co_DataSource{QStringLiteral("Co_DataSource")};
    platform::Table Co_Table{QStringLiteral("Co_Table")};
    platform::Database Database1{QStringLiteral("Database1")};
    platform::DataSource DataSource1{QStringLiteral("DataSource1")};
    platform::Table Session_table{QStringLiteral("Session_table")};
    platform::Database Database2{QStringLiteral("Database2")};
    platform::DataSource DataSource2{QStringLiteral("DataSource2")};
    platform::Table Ctrl_table{QStringLiteral("Ctrl_table")};

    platform::Field *Co_TableComp_Code;
    platform::Field *Co_TableComp_Name;
    platform::Field *Co_TableComp_Passwd;
    platform::Field *Session_tableSession_id;
    platform::Field *Session_tableSession_lock;
};

class TGl_DataModule final
{
public:
    TGl_DataModule();
    platform::DataSource Gl_DataSource{QStringLiteral("Gl_DataSource")};
    platform::Table Gl_Table{QStringLiteral("Gl_Table")};
    platform::DataSource Ctrl_Datasource{QStringLiteral("Ctrl_Datasource")};
    platform::Table Ctrl_table{QStringLiteral("Ctrl_table")};

    platform::Field *Gl_TableGlm_type;
    platform::Field *Gl_Tableglm_type_desc;

    // The account type in the current language; only the first letter counts.
    static QString typeDescription(const QString &storedType, bool french);

private:
    void Gl_TableCalcFields(platform::Table &table);
};

class TAr_DataModule final
{
public:
    TAr_DataModule();
    platform::DataSource Ar_DataSource{QStringLiteral("Ar_DataSource")};
    platform::Table Ar_Table{QStringLiteral("Ar_Table")};
};

class TAp_DataModule final
{
public:
    TAp_DataModule();
    platform::DataSource Ap_DataSource{QStringLiteral("Ap_DataSource")};
    platform::Table Ap_Table{QStringLiteral("Ap_Table")};
};

class TEmp_DataModule final
{
public:
    TEmp_DataModule();
    platform::DataSource Emp_DataSource{QStringLiteral("Emp_DataSource")};
    platform::Table Emp_Table{QStringLiteral("Emp_Table")};
    platform::Field *Emp_TableEmp__children;
};

// The one instance of each, created by the start-up sequence.
extern TUserDataModule *UserDataModule;
extern TCo_DataModule *Co_DataModule;
extern TGl_DataModule *Gl_DataModule;
extern TAr_DataModule *Ar_DataModule;
extern TAp_DataModule *Ap_DataModule;
extern TEmp_DataModule *Emp_DataModule;
