/*
 * Bridges QString passwords to the SDK's C functions, passing passwords as UTF-8 and hashes as
 * Latin-1. A locator is a number computed from key, hash and password, which locatorAdmits()
 * compares with a stored value.
 */
#include "Passwords.h"

#include "Error.h"

#include "sdk/tessellan_password.h"

#include <QRandomGenerator>

#include <atomic>

namespace platform {

namespace {

// Atomic, so checks made on several threads are all counted.
std::atomic<quint64> checksMade{0};

} // namespace

QString hashPassword(const QString &password)
{
    // An empty password is stored as an empty text, not as a hash.
    if (password.isEmpty())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[TESS_PASSWORD_HASH_SIZE];
    if (!tess_password_hash(utf8.constData(), int32_t(utf8.size()), out))
        throw Error(QStringLiteral("The password could not be protected (out of memory?)"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &password)
{
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    ++checksMade;
    return tess_password_verify(hash.constData(), utf8.constData(), int32_t(utf8.size())) == 1;
}

quint64 passwordChecksMade()
{
    return checksMade.load();
}

QByteArray newLocatorKey()
{
    QByteArray key(TESS_PASSWORD_LOCATOR_KEY_SIZE, Qt::Uninitialized);
    // Fills whole 32-bit words, so the key size must be a multiple of four.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(key.data()),
                                         reinterpret_cast<quint32 *>(key.data() + key.size()));
    return key;
}

int passwordLocator(const QByteArray &key, const QString &hash, const QString &password)
{
    // The negative result tells locatorAdmits() that there is nothing to compare.
    if (key.isEmpty() || hash.isEmpty() || password.isEmpty())
        return -1;
    const QByteArray latin = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return tess_password_locator(reinterpret_cast<const unsigned char *>(key.constData()),
                                 int32_t(key.size()), latin.constData(), utf8.constData(),
                                 int32_t(utf8.size()));
}

bool locatorAdmits(const QVariant &stored, const QByteArray &key, const QString &hash,
                   const QString &password)
{
    const int expected = passwordLocator(key, hash, password);
    if (expected < 0 || stored.isNull() || !stored.isValid())
        return true;
    const int value = stored.toInt();
    // Refuses only when the parts above the low byte agree but the values differ: with 773
    // expected, 774 is refused, while 773 and 517 are admitted.
    return value == expected || (value >> 8) != (expected >> 8);
}

} // namespace platform
