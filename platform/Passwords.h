#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace platform {

// The stored form of a password: a salted, slow one-way hash. Empty stays empty.
QString hashPassword(const QString &password);
// Whether `password` is the one `stored` was made from: the slow check.
bool verifyPassword(const QString &stored, const QString &password);
// How many slow checks this process has made, so that a test sees the work of a login
// without timing it.
quint64 passwordChecksMade();

// A new random key for password locators.
QByteArray newLocatorKey();
// The short keyed locator kept beside `hash`, the stored hash of `password` (see
// tess_password_locator), or -1 when the key, the hash or the password is empty.
int passwordLocator(const QByteArray &key, const QString &hash, const QString &password);
// Whether a row holding `hash` and the locator `stored` may hold `password`: a row
// without a locator, or with one that is not of this hash and key, may hold any.
bool locatorAdmits(const QVariant &stored, const QByteArray &key, const QString &hash,
                   const QString &password);

} // namespace platform
