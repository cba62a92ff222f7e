#pragma once

#include <QString>

// How the company's fiscal year is divided (ctrl.DB's Ctrl_periods), beside the ledger's
// parameters in glpar.db.
namespace ledger {

// 12 periods of a month or 13 of four weeks; 12 when ctrl.DB says neither.
int periodsPerYear(const QString &companyFolder);

// Whether the month end has closed the year's last period: the year end comes next.
bool everyPeriodClosed(const QString &companyFolder);

// Whether the current fiscal year has begun: a period closed or an entry posted into one of
// its periods (the balance brought forward aside).
bool yearBegun(const QString &companyFolder);

// Sets Ctrl_periods. Refused (LedgerError) with nothing written once the year has begun:
// the slots already written follow the old division of the year.
void setPeriodsPerYear(const QString &companyFolder, int periods);

} // namespace ledger
