#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Brings an installation kept in Paradox table files over: the common data folder and the
// folder of every company it lists become a new installation, made whole or not at all.
struct ImportOptions
{
    QString sourceFolder; // the old data folder; its company folders lie beside it
    QString programFolder = QStringLiteral("e:\\tsdesk\\bin");
    QString dataFolder = QStringLiteral("e:\\tsdesk\\data");
    QString factoryPassword = QStringLiteral("kivu");
    // An installed program folder is shared and read-only: the import leaves it as it is.
    bool programFolderInstalled = false;
};

struct TableImport
{
    QString folder;   // the new folder's name ("data", "data1")
    QString fileName; // user.db, cli.DB ...
    bool found = false;
    int rows = 0;              // rows read from the file
    int rowsAdded = 0;         // rows made for a table that must not be empty (free sessions)
    QStringList missingFields; // declared fields the file lacks, left empty
    QString refusal;           // why the file was not imported (its table is left empty)
};

struct ImportReport
{
    QList<TableImport> tables;
    int passwordsConverted = 0;
    QStringList created; // native folders, in creation order

    // In the current language.
    QString text() const;
};

// Throws platform::Error, leaving no installation behind, when one already exists, when the
// users or companies cannot be read, or when a file cannot be made. Any other table file
// that cannot be read is refused and reported; its table is left empty.
ImportReport importInstallation(const ImportOptions &options);
