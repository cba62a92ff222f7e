#pragma once

#include <QString>
#include <QStringList>

#include "engine/TableSchema.h"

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
    // Empty: the installation is private to its owner (0600 files, 0700 folders). Otherwise
    // the group that shares it (setgid folders, 0660/2770, no world access).
    QString group;
    // The program folder came with the installed program (read-only for users): it is
    // neither written nor given to the group.
    bool programFolderInstalled = false;
};

struct SetupReport
{
    QStringList created;  // native paths, in creation order
    bool rebuilt = false; // an interrupted installation was built again
};

enum class InstallationState {
    Missing,
    Incomplete, // a set-up began here and did not finish
    Complete,
};

InstallationState installationState(const SetupOptions &options);
// Whether the data folder holds a finished installation.
bool installationExists(const SetupOptions &options);

// Builds an installation whole or leaves it marked incomplete: a mark in the data folder is
// made before anything else and removed last, and an incomplete installation is built again
// from scratch. Throws platform::Error when a finished installation exists (unless force),
// when a company folder already holds tables, or when a file cannot be made.
SetupReport createInstallation(const SetupOptions &options);

// The tables of one company folder (Windows form or native), empty. Returns the files made.
QStringList createCompanyTables(const QString &companyFolder);

// Fills the list tables of a company folder with `count` realistic rows each.
void fillCompany(const QString &companyFolder, int count, unsigned seed = 1);

// The bitmap files of the program folder, drawn by us.
QStringList writeProgramFiles(const QString &programFolder);

// Copies the finished installation of the data folder `from` and its company folders to the
// data folder `to` (either may lie on a database server), table by table in one transaction
// per folder, each table in bulk (Table::appendRows: one COPY on a server), then compares the
// row count and a checksum of every table on both sides (the source's as the copy read it).
// The target must hold no installation; until the copy is checked it is marked unfinished,
// and a copy that fails part way takes away every table, file and folder it made, so that
// the target is left as it was. Returns a line per table.
// Throws platform::Error on any failure or difference.
QStringList copyInstallation(const QString &from, const QString &to);

struct UpgradeReport
{
    QStringList tables; // a line per table change and folder backup
    // A line per company whose balances were explained by opening entries, or could not be.
    QStringList books;
    QStringList booksRefused; // those of companies whose old books do not balance
    int entries = 0;          // opening entries posted
};

// Brings the installation of the data folder to the table versions of this program
// (tableversions::upgradeInstallation), then explains the balances its companies' glm.DB
// holds without posted lines by opening entries (ledger::explainInstallationBalances).
// Refuses an unfinished installation and one that is newer than the program (platform::Error).
UpgradeReport upgradeInstallation(const QString &dataFolder);

// The row count and checksum of a table as the copy compares them: the same on any storage
// and in any row order.
struct TableChecksum
{
    int rows = 0;
    quint64 sum = 0;
    bool operator==(const TableChecksum &) const = default;
};
TableChecksum tableChecksum(const QString &folder, const platform::TableSchema &schema);

// The declared tables of the data folder (companyFolder false) or of a company folder.
QList<platform::TableSchema> installationTables(bool companyFolder);
