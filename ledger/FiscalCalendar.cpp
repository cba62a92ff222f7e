/*
 * Finds years and periods by stepping from a first guess until the date lies between two starts,
 * all counted from the stored year start.
 */
#include "FiscalCalendar.h"

namespace ledger {

QDate FiscalCalendar::startOfYear(int year) const
{
    return m_start.addYears(year - m_start.year());
}

int FiscalCalendar::yearOf(QDate date) const
{
    // With years starting 1 April, 15 February 2024 starts at 2024 and steps back to 2023.
    int year = date.year();
    while (date < startOfYear(year))
        --year;
    while (date >= startOfYear(year + 1))
        ++year;
    return year;
}

QDate FiscalCalendar::periodStart(int year, int period) const
{
    const QDate start = startOfYear(year);
    return m_periods == 13 ? start.addDays(28 * (period - 1)) : start.addMonths(period - 1);
}

QDate FiscalCalendar::periodEnd(int year, int period) const
{
    // The last period takes whatever days the year has left.
    if (period >= m_periods)
        return startOfYear(year + 1).addDays(-1);
    return periodStart(year, period + 1).addDays(-1);
}

int FiscalCalendar::periodOf(QDate date) const
{
    const int year = yearOf(date);
    int period = 1;
    while (period < m_periods && date >= periodStart(year, period + 1))
        ++period;
    return period;
}

} // namespace ledger
