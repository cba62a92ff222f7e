#pragma once

#include "ledger/Money.h"

#include <QDate>
#include <QString>

// The sales tax report: over a date range, the tax collected and the input tax credits of the
// two sales taxes, read from the tax accounts the ledger's parameters name, and what is left
// to remit (or to claim back).
namespace ledger {

struct TaxFigures
{
    qint32 collectedAccount = 0; // 0: not set in the parameters
    qint32 inputAccount = 0;
    Cents collected = 0; // the collected account's credits less its debits over the range
    Cents input = 0;     // the input account's debits less its credits over the range
    Cents net() const { return collected - input; }
};

struct SalesTaxReport
{
    QDate from;
    QDate to;
    TaxFigures tax1;
    TaxFigures tax2;
    // To remit when positive, to claim when negative.
    Cents net() const { return tax1.net() + tax2.net(); }
};

// Reads the posted lines of the four tax accounts dated from `from` to `to`, both included.
// Balances brought forward (period 14) are not the tax of a period and are left out. Raises
// LedgerError when none of the four accounts is set.
SalesTaxReport salesTaxReport(const QString &companyFolder, QDate from, QDate to);

} // namespace ledger
