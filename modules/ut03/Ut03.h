#pragma once

#include <QString>

namespace platform {
class Table;
}

namespace ut03 {

// The option whose right lets a user maintain users: someone must always keep it.
constexpr const char *AdministratorOption = "ut03";

// Whether a user other than the one whose User_code is `exceptCode` holds the right.
bool anotherAdministrator(const QString &dataFolder, const QString &exceptCode);

} // namespace ut03
