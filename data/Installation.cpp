/*
 * Keeps an installation's named settings, in an ini file inside the data folder or, when the
 * folder stands for a server connection, in a table there. installationSetting and
 * setInstallationSetting hide that choice, and the factory password hash passes through them. The
 * unfinished mark uses them only on a server; otherwise it is a file of its own. markUnfinished,
 * unfinishedInstallation and markFinished therefore have to agree on both forms of the mark.
 */
#include "Installation.h"

#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString section = QStringLiteral("Installation");
const QString factory = QStringLiteral("FactoryPassword");
// The mark of an unfinished installation: a file of the data folder, or on a server (no
// folder for a file) a setting, "1" for a set-up or the source of a copy.
const QString unfinishedFile = QStringLiteral("setup-incomplete");
const QString unfinishedSetting = QStringLiteral("SetupIncomplete");
const QString setUpValue = QStringLiteral("1");
const QByteArray copiedFromLine = QByteArrayLiteral("from=");

// The test behind every choice of storage here: a folder with a non-empty drive connection is a
// server.
bool onServer(const QString &dataFolder)
{
    return !platform::driveConnection(dataFolder).isEmpty();
}

// A write of the settings goes through a temporary file beside them that takes their place
// at the end; a write killed on the way leaves it behind. One old enough to belong to no write
// still running is removed when the settings are next read or written.
void removeLostTemporaries(const QString &settingsFile)
{
    const QFileInfo settings(settingsFile);
    const QDir folder = settings.absoluteDir();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Each question mark stands for exactly one character, so tessellan.ini.aB3xYz matches but
    // tessellan.ini.bak does not. With the limit of 60 seconds, a match last modified 59 seconds
    // ago stays and one of 61 seconds goes.
    const QString pattern = settings.fileName() + QStringLiteral(".??????");
    for (const QFileInfo &file : folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden)) {
        if (file.lastModified().toUTC() < before)
            QFile::remove(file.filePath());
    }
}

// Reads and writes both come through here, so the clean-up runs before either touches the file.
platform::Registry settingsOf(const QString &dataFolder)
{
    const QString file =
        platform::nativePath(platform::joinFolder(dataFolder, QStringLiteral("tessellan.ini")));
    removeLostTemporaries(file);
    return platform::Registry(file);
}

// One row holds one setting. Both createTable and declare take their columns from here, which
// keeps the stored table and the table object alike.
platform::TableSchema settingsSchema()
{
    using platform::FieldType;
    return {QStringLiteral("settings.db"),
            {{QStringLiteral("Setting_name"), FieldType::Text, 40, true},
             {QStringLiteral("Setting_value"), FieldType::Text, 255, false}},
            {{{}, {QStringLiteral("Setting_name")}, true, true}}};
}

// Has to run before open(), since it tells the table which database, file and fields it works
// with.
void declare(platform::Table &t, const QString &dataFolder)
{
    t.setDatabaseName(dataFolder);
    t.setTableName(settingsSchema().fileName);
    for (const platform::FieldDef &f : settingsSchema().fields)
        t.addField(f);
}

} // namespace

// On a server an empty result has several meanings: no such key, a key stored with an empty value,
// or a table that could not be opened. Callers cannot tell them apart.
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
    // Creation is tried on every server write, so the first setting needs no separate preparation.
    try {
        platform::Table::createTable(dataFolder, settingsSchema());
    } catch (const platform::Error &) {
        // Most often it stands already; if not, opening it says why.
    }
    platform::Table t;
    declare(t, dataFolder);
    // Stands outside the try block, so a failure here reaches the caller as an exception.
    t.open();
    // An existing row is edited and only a new one gets its name set, so writing a key twice
    // leaves one row with the later value.
    if (t.findKey({key})) {
        t.edit();
    } else {
        t.append();
        t.fieldByName(QStringLiteral("Setting_name")).setValue(key);
    }
    t.fieldByName(QStringLiteral("Setting_value")).setValue(value);
    t.post();
}

// The bare file name, without a folder.
QString installationSettingsFile()
{
    return settingsSchema().fileName;
}

// On a server an empty value means finished, "1" an unfinished set-up, and other text an
// unfinished copy whose source is that text.
UnfinishedInstallation unfinishedInstallation(const QString &dataFolder)
{
    UnfinishedInstallation state;
    if (onServer(dataFolder)) {
        const QString value = installationSetting(dataFolder, unfinishedSetting);
        state.unfinished = !value.isEmpty();
        if (value != setUpValue)
            state.copiedFrom = value;
        return state;
    }
    QFile mark(unfinishedMarkFile(dataFolder));
    // The file's existence alone decides. If it cannot be read, the installation still counts as
    // unfinished, with copiedFrom left empty.
    state.unfinished = mark.exists();
    if (state.unfinished && mark.open(QIODevice::ReadOnly))
        for (const QByteArray &line : mark.readAll().split('\n'))
            if (line.startsWith(copiedFromLine))
                state.copiedFrom = QString::fromUtf8(line.mid(copiedFromLine.size()));
    return state;
}

// An empty copiedFrom marks a set-up. For a file, false means it could not be opened or fully
// written; on a server a failed table write throws instead, so that branch returns only true.
bool markUnfinished(const QString &dataFolder, const QString &copiedFrom)
{
    if (onServer(dataFolder)) {
        setInstallationSetting(dataFolder, unfinishedSetting,
                               copiedFrom.isEmpty() ? setUpValue : copiedFrom);
        return true;
    }
    QFile mark(unfinishedMarkFile(dataFolder));
    // The first line is for people. Only the line starting with "from=" is read back, so
    // "from=/srv/a" yields "/srv/a".
    QByteArray text = copiedFrom.isEmpty()
                          ? QByteArrayLiteral("tessellan-setup has not finished building this "
                                              "installation.\n")
                          : QByteArrayLiteral("tessellan-setup has not finished copying this "
                                              "installation.\n") +
                                copiedFromLine + copiedFrom.toUtf8() + '\n';
    return mark.open(QIODevice::WriteOnly | QIODevice::Truncate) && mark.write(text) == text.size();
}

QString unfinishedMarkFile(const QString &dataFolder)
{
    return platform::nativePath(platform::joinFolder(dataFolder, unfinishedFile));
}

// With a file, false also comes back when there was no mark to remove, while the server branch
// succeeds either way.
bool markFinished(const QString &dataFolder)
{
    if (onServer(dataFolder)) {
        // The row stays with an empty value, which unfinishedInstallation takes as finished.
        setInstallationSetting(dataFolder, unfinishedSetting, QString());
        return true;
    }
    return QFile::remove(unfinishedMarkFile(dataFolder));
}

QString factoryPasswordHash(const QString &dataFolder)
{
    return installationSetting(dataFolder, factory);
}

// Stores the hash as given; the hashing is up to the caller.
void setFactoryPasswordHash(const QString &dataFolder, const QString &hash)
{
    setInstallationSetting(dataFolder, factory, hash);
}
