#pragma once

#include "TableVersions.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Brings an installation's tables to the versions this program declares: the set-up
// program's --upgrade, and the login when the installation is older than the program.
namespace tableversions {

// The tables an upgrade knows, by kind of folder (the program's own unless a test says).
struct Catalogue
{
    QList<schemas::VersionedTable> common = schemas::commonTables();
    QList<schemas::VersionedTable> company = schemas::companyTables();
};

// The version of each table of the list in the folder, by file name in lower case.
QHash<QString, int> storedVersions(const QString &folder,
                                   const QList<schemas::VersionedTable> &tables);

// Records the latest version of every table of the list in the folder's tessver.db, which
// must exist, in one transaction: for a folder whose tables were just made at those versions.
void recordVersions(const QString &folder, const QList<schemas::VersionedTable> &tables);

enum class Age {
    Current,
    Older, // some table is at an earlier version than the program's (or missing)
    Newer, // some table is at a later version than the program knows: it must not be used
};
Age installationAge(const QString &dataFolder, const Catalogue &catalogue = {});

// Upgrades the data folder and then each company folder of its comp.db, each folder in one
// transaction (a table it lacks is made first, empty): on disk after a copy of the folder's
// files to a dated folder beside it ("<folder>.before-upgrade-<yyyy-MM-dd>"). Does nothing
// to an installation that is current. Returns a line for each change and backup. Raises
// platform::Error, before anything is written, when a table is newer than the program; an
// upgrade that fails part way leaves the folder it was upgrading as it was.
QStringList upgradeInstallation(const QString &dataFolder, const Catalogue &catalogue = {});

} // namespace tableversions
