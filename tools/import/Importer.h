#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Brings an installation kept in Paradox table files over: the common data folder and the
// folder of every company it lists become a new installation. The installation is marked
// unfinished before anything is written and the mark is cleared last; an unfinished import is
// cleared away and made again by the next one.
struct ImportOptions
{
    QString sourceFolder; // the old data folder; its company folders lie beside it
    QString programFolder = QStringLiteral("e:\\tsdesk\\bin");
    QString dataFolder = QStringLiteral("e:\\tsdesk\\data");
    QString factoryPassword = QStringLiteral("kivu");
    // An installed program folder is shared and read-only: the import leaves it as it is.
    bool programFolderInstalled = false;
    // Each table file is read by a child process; one that sends nothing for this long is
    // taken for damaged.
    int readSilenceMs = 10000;
};

struct TableImport
{
    QString folder;   // the new folder's name ("data", "data1")
    QString fileName; // user.db, cli.DB ...
    bool found = false;
    int rowsRead = 0;          // rows read from the file
    int rows = 0;              // rows imported
    int rowsAdded = 0;         // rows made for a table that must not be empty (free sessions)
    QStringList missingFields; // declared fields the file lacks, left empty
    QString refusal;           // why the file was not imported (its table is left empty)
    // Each line names the row ("row 3 (C00012)") and what was done to it.
    QStringList rowsLeftOut; // rows that could not be kept
    QStringList valuesCut;   // texts longer than their field, cut to fit
    QStringList valuesSet;   // empty required fields given their default
};

struct ImportReport
{
    QList<TableImport> tables;
    QStringList foldersLeftOut;        // old company folders comp.db does not list
    QList<int> companiesWithoutFolder; // listed companies with no folder: left empty
    int passwordsConverted = 0;
    // Per company, the opening entries that explain the balances its old glm.DB holds
    // without lines, or why they were not posted (ledger::explainInstallationBalances).
    QStringList books;
    QStringList created;  // native folders, in creation order
    bool rebuilt = false; // an unfinished import was cleared away first

    // Whether everything the old installation held came across whole: no file refused, no
    // row left out, no text cut, no company folder left behind.
    bool complete() const;
    // In the current language.
    QString text() const;
};

// Throws platform::Error, leaving no installation behind, when one already exists, when the
// users or companies cannot be read or hold no user, or when a file cannot be made. Any
// other table file that cannot be read is refused and reported; its table is left empty.
ImportReport importInstallation(const ImportOptions &options);

// The old data folder an unfinished import into `dataFolder` was reading, or empty when the
// data folder holds no unfinished import.
QString unfinishedImportSource(const QString &dataFolder);

// Removes the staging folders that imports into `dataFolder` left when they were killed and
// that no running import holds: they hold password hashes and the office's accounts.
void removeStaleImportFolders(const QString &dataFolder);
