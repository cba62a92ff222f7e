#pragma once

#include <QString>

namespace platform {

// The folder of drive letter `drive` ("e:"): the "Drives" section of the registry,
// else $XDG_DATA_HOME/tessellan/drives/<letter>.
QString driveFolder(const QString &drive);

// Turns a folder or file text in its Windows form (e:\tsdesk\data1\cli.DB) into a
// native path. "x:" maps through driveFolder(), a text rooted at "\" without a drive
// lies on drive e:, backslashes become slashes, an absolute POSIX path stays as it is.
// Components that exist on disk under another case are matched without regard to case.
QString nativePath(const QString &text);

// A folder text whose drive maps to a database server ("e:=postgresql:///tessellan?host=/run/
// postgresql" in "Drives"): the connection text, and in *folder the folder's path on that
// drive in lower case with "/" between its parts ("tsdesk/data1"; empty for the drive's root).
// Empty for a folder on disk.
QString driveConnection(const QString &text, QString *folder = nullptr);

// Joins a Windows-form folder text and a file name the way the system does ("\" between).
QString joinFolder(const QString &folder, const QString &name);

} // namespace platform
