/*
 * Reads and writes named settings of an installation through one pair of functions, which hide
 * where the values are kept. Each call asks onServer about the data folder and then uses either
 * the ini file or the settings table, with the same key in both. The factory password functions
 * are thin wrappers that fix the key.
 */
#include "Installation.h"

#include "platform/Error.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "platform/Table.h"

namespace {

// These names are part of the stored data; with either one changed, hashes already saved in ini
// files would no longer be found. Table rows carry the key but not the section.
const QString section = QStringLiteral("Installation");
const QString factory = QStringLiteral("FactoryPassword");

bool onServer(const QString &dataFolder)
{
    return !platform::driveConnection(dataFolder).isEmpty();
}

platform::Registry settingsOf(const QString &dataFolder)
{
    return platform::Registry(
        platform::nativePath(platform::joinFolder(dataFolder, QStringLiteral("tessellan.ini"))));
}

// One row per setting, keyed by Setting_name, with values of up to 255 characters.
platform::TableSchema settingsSchema()
{
    using platform::FieldType;
    return {QStringLiteral("settings.db"),
            {{QStringLiteral("Setting_name"), FieldType::Text, 40, true},
             {QStringLiteral("Setting_value"), FieldType::Text, 255, false}},
            {{{}, {QStringLiteral("Setting_name")}, true, true}}};
}

void declare(platform::Table &t, const QString &dataFolder)
{
    t.setDatabaseName(dataFolder);
    t.setTableName(settingsSchema().fileName);
    for (const platform::FieldDef &f : settingsSchema().fields)
        t.addField(f);
}

} // namespace

QString installationSetting(const QString &dataFolder, const QString &key)
{
    if (!onServer(dataFolder))
        return settingsOf(dataFolder).read(section, key);
    platform::Table t;
    declare(t, dataFolder);
    t.setReadOnly(true);
    try {
        t.open();
    } catch (const platform::Error &) {
        // Whatever stops the table from opening gives the same answer as a missing key. Errors
        // raised after the opening still reach the caller.
        return {}; // an installation without settings yet
    }
    return t.findKey({key}) ? t.fieldByName(QStringLiteral("Setting_value")).asString() : QString();
}

void setInstallationSetting(const QString &dataFolder, const QString &key, const QString &value)
{
    if (!onServer(dataFolder)) {
        settingsOf(dataFolder).write(section, key, value);
        return;
    }
    try {
        platform::Table::createTable(dataFolder, settingsSchema());
    } catch (const platform::Error &) {
        // Most often it stands already; if not, opening it says why.
    }
    platform::Table t;
    declare(t, dataFolder);
    // Outside the try block on purpose of the step above: a failed creation is ignored, but a
    // failed opening must reach the caller.
    t.open();
    if (t.findKey({key})) {
        t.edit();
    } else {
        // A new row needs its key, while an edited one already has it. Saving the same key twice
        // therefore appends once and then updates that row.
        t.append();
        t.fieldByName(QStringLiteral("Setting_name")).setValue(key);
    }
    t.fieldByName(QStringLiteral("Setting_value")).setValue(value);
    t.post();
}

QString installationSettingsFile()
{
    return settingsSchema().fileName;
}

QString factoryPasswordHash(const QString &dataFolder)
{
    return installationSetting(dataFolder, factory);
}

void setFactoryPasswordHash(const QString &dataFolder, const QString &hash)
{
    setInstallationSetting(dataFolder, factory, hash);
}
