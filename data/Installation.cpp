#include "Installation.h"

#include "platform/NativePath.h"
#include "platform/Registry.h"

namespace {

platform::Registry settingsOf(const QString &dataFolder)
{
    return platform::Registry(
        platform::nativePath(platform::joinFolder(dataFolder, QStringLiteral("tessellan.ini"))));
}

const QString section = QStringLiteral("Installation");
const QString factory = QStringLiteral("FactoryPassword");

} // namespace

QString factoryPasswordHash(const QString &dataFolder)
{
    return settingsOf(dataFolder).read(section, factory);
}

void setFactoryPasswordHash(const QString &dataFolder, const QString &hash)
{
    settingsOf(dataFolder).write(section, factory, hash);
}
