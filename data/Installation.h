#pragma once

#include <QString>

// Settings of an installation, shared by every workstation: a file "tessellan.ini" in the
// data folder.

// The stored hash of the factory password (empty when there is none).
QString factoryPasswordHash(const QString &dataFolder);
void setFactoryPasswordHash(const QString &dataFolder, const QString &hash);
