#pragma once

#include <QString>

// Settings of an installation, shared by every workstation: a file "tessellan.ini" in the
// data folder, or rows of the data folder's table settings.db when it lies on a database
// server (where there is no folder to keep a file in).

// The stored hash of the factory password (empty when there is none).
QString factoryPasswordHash(const QString &dataFolder);
void setFactoryPasswordHash(const QString &dataFolder, const QString &hash);

// One value of the installation's settings (empty when unset). Raises platform::Error when
// the settings cannot be written.
QString installationSetting(const QString &dataFolder, const QString &key);
void setInstallationSetting(const QString &dataFolder, const QString &key, const QString &value);

// The table the settings are rows of on a database server.
QString installationSettingsFile();

// A set-up or a copy that began in the data folder and has not finished. The next set-up or
// copy builds such an installation again from scratch, so nothing may be written to it
// meanwhile: the login and the time clock refuse it.
struct UnfinishedInstallation
{
    bool unfinished = false;
    QString copiedFrom; // the data folder a copy came from; empty for a set-up
};
// Read from the mark: a file in the data folder, or an installation setting on a server.
UnfinishedInstallation unfinishedInstallation(const QString &dataFolder);
// Set before anything else is written (copiedFrom: the copy's source, empty for a set-up)
// and cleared once the installation is whole. On disk the data folder must exist; false
// when the mark cannot be written or removed. A server's refusal raises platform::Error.
bool markUnfinished(const QString &dataFolder, const QString &copiedFrom = QString());
bool markFinished(const QString &dataFolder);
// The native path of the mark's file in a data folder on disk (the import adds lines of its
// own to it).
QString unfinishedMarkFile(const QString &dataFolder);
