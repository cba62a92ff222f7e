#pragma once

#include <QString>
#include <QStringList>

// Builds an installation: the program folder's files, the common tables and one folder
// per company, where the program looks for them (the registry's drive values).
struct SetupOptions
{
    QString programFolder = QStringLiteral("e:\\tsdesk\\bin"); // Windows form or native
    QString dataFolder = QStringLiteral("e:\\tsdesk\\data");
    int sessions = 10;   // free rows of session.DB
    bool sample = false; // a demo company with a few hundred rows per table
    int size = 0;        // rows per list table of a benchmark company (0: none)
    bool force = false;  // replace an existing installation
    QString factoryPassword = QStringLiteral("kivu");
};

struct SetupReport
{
    QStringList created; // native paths, in creation order
};

// Whether the data folder already holds an installation (its users table).
bool installationExists(const SetupOptions &options);

// Throws platform::Error when an installation exists (unless force) or a file cannot be made.
SetupReport createInstallation(const SetupOptions &options);

// The tables of one company folder (Windows form or native), empty. Returns the files made.
QStringList createCompanyTables(const QString &companyFolder);

// Fills the list tables of a company folder with `count` realistic rows each.
void fillCompany(const QString &companyFolder, int count, unsigned seed = 1);

// The bitmap files of the program folder, drawn by us.
QStringList writeProgramFiles(const QString &programFolder);
