#pragma once

#include <QDate>
#include <QDateTime>

namespace platform {

// "Today" and "now" for the whole program; tests fix them.
QDate today();
QDateTime now();
// Fixes the clock at `moment`; an invalid QDateTime restores the system clock.
void setNow(const QDateTime &moment);

} // namespace platform
