#pragma once

#include "ledger/Ledger.h"

#include <QString>
#include <QStringList>

// Books brought over from an older installation or an import hold balances in glm.DB's period
// slots with no posted lines behind them. Each such (fiscal year, slot) gets one entry whose
// lines are exactly the amounts the slots hold beyond their lines, so that every slot equals
// the sum of its lines from the first day. The entries leave the slots as they are.
namespace ledger {

struct OpeningReport
{
    QStringList lines;    // in the current language: per company, what was posted or why not
    QStringList refusals; // the lines of companies whose unexplained amounts do not balance
    int entries = 0;      // entries posted
};

// One company folder, in one transaction: every entry or none. A company whose ledger has no
// fiscal year start yet is left alone, and so is one where some year and slot's unexplained
// amounts do not sum to zero (the old books did not balance there): nothing is posted for it.
// `company` names it in the lines. Raises platform::Error when the folder cannot be read or
// written.
OpeningReport explainBalances(const QString &companyFolder, const QString &company,
                              const Poster &poster);

// Every company of the data folder's comp.db (its folder: the data folder's text followed by
// the company's code). A company with nothing to explain gets no line.
OpeningReport explainInstallationBalances(const QString &dataFolder, const Poster &poster);

// Who posts the entries an upgrade or an import makes.
Poster upgradePoster();

} // namespace ledger
