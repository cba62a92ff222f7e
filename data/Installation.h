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
