#include "Passwords.h"

#include "Error.h"

#include "sdk/tessellan_password.h"

namespace platform {

QString hashPassword(const QString &password)
{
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
    return tess_password_verify(hash.constData(), utf8.constData(), int32_t(utf8.size())) == 1;
}

} // namespace platform
