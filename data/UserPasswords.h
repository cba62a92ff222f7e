#pragma once

#include "engine/Table.h"

#include <QByteArray>
#include <QString>

// Users log in by password alone, so the login must find the row whose hash the typed
// password verifies. Beside each hash user.db keeps its locator (User_locator, see
// platform::passwordLocator): only the rows sharing the typed password's locator are given
// the slow check. The locator key is an installation setting, never in user.db; rows
// without a locator (tables made before it, or written by older programs) are checked
// too, and get theirs at their next successful login.
namespace userpasswords {

// The installation's locator key; empty for an installation made before locators.
QByteArray locatorKey(const QString &dataFolder);
// The installation's key, made and kept first if it has none (the set-up program).
QByteArray makeLocatorKey(const QString &dataFolder);

// Declares User_locator on the closed `users` table (folder and file name set) when its
// file has that column; the field, or null for a file made before it.
platform::Field *declareLocator(platform::Table &users);

// Writes the hash of `typed` and, when `users` declares it, its locator into the row being
// edited or inserted.
void setPassword(platform::Table &users, const QString &typed, const QByteArray &key);

// Writes the locator of `typed` beside `hash` in the users of `database` (a folder or an
// alias), for a writer whose table does not declare it; quietly does nothing if it cannot.
void rememberLocator(const QString &database, const QString &hash, const QString &typed,
                     const QByteArray &key);

// The stored hash of the user of `database` (a folder or an alias) whose password is
// `typed`, or empty. Checks every row that may hold it and at least one, so that the time
// taken tells nothing of which locators are in use; writes the found row's locator when
// it lacks one.
QString findHash(const QString &database, const QString &typed, const QByteArray &key);

// Whether a user other than `exceptCode` has the password `typed`.
bool usedByAnother(const QString &database, const QString &typed, const QByteArray &key,
                   const QString &exceptCode);

} // namespace userpasswords
