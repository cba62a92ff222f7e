#pragma once

#include <QString>

namespace platform {

// The stored form of a password: a salted, slow one-way hash. Empty stays empty.
QString hashPassword(const QString &password);
// Whether `password` is the one `stored` was made from.
bool verifyPassword(const QString &stored, const QString &password);

} // namespace platform
