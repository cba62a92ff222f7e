#pragma once

#include <QDate>

namespace ledger {

// Where a date falls in the fiscal years that begin on yearStart's day and month: 12
// periods of a month each, or 13 of four weeks each, the thirteenth running to the year's
// last day (one or two days more than four weeks).
class FiscalCalendar final
{
public:
    FiscalCalendar(QDate yearStart, int periods) : m_start(yearStart), m_periods(periods) {}

    QDate yearStart() const { return m_start; }
    int periods() const { return m_periods; }

    // The fiscal year a date falls in, named by the calendar year it begins in.
    int yearOf(QDate date) const;
    // The period (1 to periods()) of a date within its fiscal year.
    int periodOf(QDate date) const;
    // The first and last day of a period of the fiscal year beginning in `year`.
    QDate periodStart(int year, int period) const;
    QDate periodEnd(int year, int period) const;
    QDate startOfYear(int year) const;

private:
    QDate m_start;
    int m_periods;
};

} // namespace ledger
