/*
 * Stores password hashes, each with a locator where the table has one, and finds the user row a
 * typed password belongs to. A search copies the rows into memory through a read-only table, sorts
 * out those whose locator rules them out, and runs the slow verification on the rest. The table
 * read is gone before a found row's locator is written through a second one. Writing and searching
 * must use the same key, since a locator is computed from key, hash and typed text together.
 */
#include "UserPasswords.h"

#include "Installation.h"
#include "Schemas.h"

#include "platform/Error.h"
#include "platform/Passwords.h"

namespace userpasswords {

namespace {

const QString keySetting = QStringLiteral("PasswordLocatorKey");
const QString passwordField = QStringLiteral("User_password");
const QString codeField = QStringLiteral("User_code");
const QString locatorField = QStringLiteral("User_locator");

struct Row
{
    QString hash;
    QString code;
    QVariant locator;
};

// Every row's hash, code and locator: a cheap read, before any slow check.
QList<Row> readRows(const QString &database, bool *hasLocators)
{
    platform::Table t;
    t.setDatabaseName(database);
    schemas::declare(t, schemas::user(), {passwordField, codeField});
    // Must come before open(), as it adds a field to a closed table. Null means the file has no
    // such column, and the rows then carry a null locator.
    platform::Field *locator = declareLocator(t);
    t.setReadOnly(true);
    t.open();
    platform::Field &hash = t.fieldByName(passwordField);
    platform::Field &code = t.fieldByName(codeField);
    QList<Row> rows;
    for (t.first(); !t.eof(); t.next())
        rows.append({hash.asString(), code.asString(), locator ? locator->value() : QVariant()});
    *hasLocators = locator != nullptr;
    return rows;
}

// A negative `expected` means no locator could be computed. The null test matters because toInt()
// gives 0 for a null value, which would pass for a stored locator of 0.
bool holdsLocator(const Row &row, int expected)
{
    return expected >= 0 && !row.locator.isNull() && row.locator.toInt() == expected;
}

// The rows that may hold `typed`: those with its locator first, then those without one.
QList<const Row *> candidates(const QList<Row> &rows, const QString &typed, const QByteArray &key)
{
    // The result points into `rows`, so the caller must keep that list alive and unchanged.
    QList<const Row *> located, others;
    for (const Row &row : rows) {
        if (!platform::locatorAdmits(row.locator, key, row.hash, typed))
            continue;
        (holdsLocator(row, platform::passwordLocator(key, row.hash, typed)) ? located : others)
            .append(&row);
    }
    return located + others;
}

void writeLocator(const QString &database, const QString &hash, int locator)
{
    // Only a help to later logins: a folder we may not write or a row held elsewhere just
    // leaves the row to be checked again next time.
    try {
        platform::Table t;
        t.setDatabaseName(database);
        schemas::declare(t, schemas::user(), {passwordField, locatorField});
        t.setLockWait(0);
        t.open();
        // The row is found by its hash: if the password has changed since it was read, nothing
        // matches and nothing is written.
        if (t.locate(passwordField, hash)) {
            t.edit();
            t.fieldByName(locatorField).setValue(locator);
            t.post();
        }
    } catch (const platform::Error &) {
    }
}

} // namespace

QByteArray locatorKey(const QString &dataFolder)
{
    return QByteArray::fromHex(installationSetting(dataFolder, keySetting).toLatin1());
}

QByteArray makeLocatorKey(const QString &dataFolder)
{
    QByteArray key = locatorKey(dataFolder);
    // An existing key is kept, since locators already stored were computed with it and a new key
    // would not reproduce them.
    if (key.isEmpty()) {
        key = platform::newLocatorKey();
        setInstallationSetting(dataFolder, keySetting, QString::fromLatin1(key.toHex()));
    }
    return key;
}

platform::Field *declareLocator(platform::Table &users)
{
    if (platform::Field *declared = users.findField(locatorField))
        return declared;
    // Opening a separate table that declares just this column shows whether the file has it, while
    // `users` stays closed and can still take the field.
    platform::Table probe;
    probe.setDatabaseName(users.databaseName());
    probe.setTableName(users.tableName());
    probe.addField(schemas::field(schemas::user(), locatorField));
    probe.setReadOnly(true);
    try {
        probe.open();
    } catch (const platform::Error &) {
        return nullptr; // a file made before locators; opening it for real says if not
    }
    return &users.addField(schemas::field(schemas::user(), locatorField));
}

void setPassword(platform::Table &users, const QString &typed, const QByteArray &key)
{
    const QString hash = platform::hashPassword(typed);
    users.fieldByName(passwordField).setValue(hash);
    if (platform::Field *locator = users.findField(locatorField)) {
        const int value = platform::passwordLocator(key, hash, typed);
        // A negative value is stored as null, which marks the row as having no locator.
        locator->setValue(value < 0 ? QVariant() : QVariant(value));
    }
}

void rememberLocator(const QString &database, const QString &hash, const QString &typed,
                     const QByteArray &key)
{
    const int value = platform::passwordLocator(key, hash, typed);
    if (value >= 0)
        writeLocator(database, hash, value);
}

QString findHash(const QString &database, const QString &typed, const QByteArray &key)
{
    if (typed.isEmpty())
        return {};
    bool hasLocators = false;
    const QList<Row> rows = readRows(database, &hasLocators);
    const QList<const Row *> checked = candidates(rows, typed, key);
    for (const Row *row : checked)
        if (platform::verifyPassword(row->hash, typed)) {
            const int expected = platform::passwordLocator(key, row->hash, typed);
            // Without the column there is nothing to write to, and a row already holding the right
            // value is left alone.
            if (hasLocators && expected >= 0 && !holdsLocator(*row, expected))
                writeLocator(database, row->hash, expected);
            return row->hash;
        }
    // No row shares the locator: a check all the same, against a hash it cannot match.
    if (checked.isEmpty() && !rows.isEmpty())
        platform::verifyPassword(rows.first().hash, typed);
    return {};
}

bool usedByAnother(const QString &database, const QString &typed, const QByteArray &key,
                   const QString &exceptCode)
{
    if (typed.isEmpty())
        return false;
    bool hasLocators = false;
    const QList<Row> rows = readRows(database, &hasLocators);
    // The code is compared first, so no slow check is spent on the excepted user's own row.
    for (const Row *row : candidates(rows, typed, key))
        if (row->code != exceptCode && platform::verifyPassword(row->hash, typed))
            return true;
    return false;
}

} // namespace userpasswords
