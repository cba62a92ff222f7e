#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Backup and restore of a whole installation in one archive file: a ustar tar of the table
// files as SQLite files, the installation's settings, a manifest and the archive's checksum
// (docs/architecture.md describes the layout).

// Steps done of total, for a progress bar.
using BackupProgress = std::function<void(int done, int total)>;

// The version of a table file's declaration that this program writes, as the manifest
// records it; a restore upgrades tables of an older one.
int tableFileVersion(const QString &fileName);

// Writes the finished installation of the data folder (on disk or on a server) with its
// company folders and the settings file into `archive` (0600), each folder as one committed
// state while other workstations go on writing. Returns a line per table.
// Throws platform::Error on any failure; no archive is left then.
QStringList backupInstallation(const QString &dataFolder, const QString &archive,
                               const BackupProgress &progress = {});

// Checks the archive whole (its checksum, every member's, every table's rows and checksum,
// and that this program is not older than the one that wrote it) before anything is
// written, then restores it into the data folder (on disk or on a server, whatever the
// archive came from): an empty one, or with force one whose installation is first moved
// aside to a dated folder (put back if the restore fails). Every table is compared with the
// manifest afterwards. The settings file is restored where there is none.
// Returns a line per table; throws platform::Error, leaving the target as it was.
QStringList restoreInstallation(const QString &archive, const QString &dataFolder, bool force,
                                const BackupProgress &progress = {});
