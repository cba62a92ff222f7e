/*
 * Stateless conversions from clock time to booked hours, from hours to field text, and from task
 * and employee rates to the rate shown.
 */
#include "TimeEntryRules.h"

#include <cmath>

double TimeEntryRules::QuarterHours(int hours, int minutes)
{
    // Integer division drops the quarter begun and the 1 adds it back: 2 h 50 min gives 3 + 1
    // quarters, so 3.0; 15 min gives 0.5.
    const double total = hours + (minutes > 0 ? (minutes / 15 + 1) * 0.25 : 0.0);
    return total > 0 ? total : 0.25;
}

bool TimeEntryRules::HoursInRange(double hours)
{
    // A margin far below a hundredth, so that 99.99 read from text is not refused by its
    // last bit.
    constexpr double margin = 1e-9;
    return std::isfinite(hours) && hours >= MinHours - margin && hours <= MaxHours + margin;
}

QString TimeEntryRules::HoursFieldValue(double hours)
{
    if (!HoursInRange(hours))
        return {};
    // Rounded, since 1.15 * 100 falls just below 115 and truncating would lose a hundredth.
    return QStringLiteral("%1").arg(qRound(hours * 100), 4, 10, QLatin1Char('0'));
}

QString TimeEntryRules::HoursFromDisplay(const QString &display, QChar separator)
{
    QString number = display;
    return number.replace(u'.', separator);
}

std::optional<double> TimeEntryRules::PickedTaskRate(int taskType, int rateType, double taskRate,
                                                     double employeeRate)
{
    if (taskType != 1)
        return taskRate;
    if (rateType == 2)
        return taskRate + employeeRate;
    return std::nullopt;
}

double TimeEntryRules::TypedTaskRate(double taskRate, double employeeRate)
{
    return taskRate != 0 ? taskRate : employeeRate;
}
