/*
 * Adds up posted ledger lines into the tax collected and the input tax over a date range.
 * salesTaxReport takes the account numbers and the fiscal calendar from a Ledger, then walks the
 * lines through its own read-only table, one pass for each account that is set. The sums stay
 * debit positive until the report turns the collected side round.
 */
#include "SalesTax.h"

#include "Ledger.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"

namespace ledger {

namespace {

QString trText(const char *english)
{
    return platform::tr2("SalesTax", QString::fromLatin1(english));
}

// Debits less credits of the account's lines dated in the range.
Cents movement(platform::Table &lin, const FiscalCalendar &calendar, qint32 account, QDate from,
               QDate to)
{
    if (account == 0)
        return 0;
    platform::Field &acc = lin.fieldByName(QStringLiteral("Gllin_account"));
    platform::Field &year = lin.fieldByName(QStringLiteral("Gllin_year"));
    platform::Field &period = lin.fieldByName(QStringLiteral("Gllin_period"));
    platform::Field &date = lin.fieldByName(QStringLiteral("Gllin_date"));
    platform::Field &amount = lin.fieldByName(QStringLiteral("Gllin_amount"));
    const int lastYear = calendar.yearOf(to);
    Cents sum = 0;
    // Needs the by-account index selected beforehand. The fiscal years only bound the walk, from
    // the account's first line in the year of `from`; the dates decide what counts, so a line
    // outside them is passed over and does not end it.
    for (bool on = lin.findNearest({account, calendar.yearOf(from)}); on && !lin.eof();
         lin.next()) {
        if (acc.asInteger() != account || year.asInteger() > lastYear)
            break;
        if (period.asInteger() == broughtForwardPeriod)
            continue;
        const QDate d = date.asDate();
        if (d < from || d > to)
            continue;
        sum += centsFromStored(amount.asFloat());
    }
    return sum;
}

} // namespace

SalesTaxReport salesTaxReport(const QString &companyFolder, QDate from, QDate to)
{
    SalesTaxReport report;
    report.from = from;
    report.to = to;
    Parameters parameters;
    FiscalCalendar calendar(QDate(), 12);
    {
        Ledger ledger(companyFolder, {});
        parameters = ledger.parameters();
        calendar = ledger.calendar();
    }
    if (!parameters.tax1Collected && !parameters.tax2Collected && !parameters.tax1Input &&
        !parameters.tax2Input)
        throw LedgerError(trText("The ledger's parameters name no tax account."));
    report.tax1.collectedAccount = parameters.tax1Collected;
    report.tax1.inputAccount = parameters.tax1Input;
    report.tax2.collectedAccount = parameters.tax2Collected;
    report.tax2.inputAccount = parameters.tax2Input;
    // Comes after the accounts are filled in, so an invalid or reversed range still returns their
    // numbers, with zero figures.
    if (!from.isValid() || !to.isValid() || from > to)
        return report;

    static int serial = 0;
    platform::Database database(QStringLiteral("SalesTaxDatabase"));
    database.setDatabaseName(QStringLiteral("tessellan-salestax-%1").arg(++serial));
    database.params() = {QStringLiteral("path=") + companyFolder};
    database.open();
    platform::Table lin(schemas::gllin().fileName);
    lin.setDatabaseName(database.databaseName());
    schemas::declare(lin, schemas::gllin());
    lin.setReadOnly(true);
    lin.open();
    lin.setIndexName(QStringLiteral("Gllin_by_account"));
    // With credits of 500.00 and debits of 20.00 on a collected account, movement gives -48000
    // cents and the report shows 48000.
    for (TaxFigures *tax : {&report.tax1, &report.tax2}) {
        // A collected account holds a credit balance: what was collected is its credits.
        tax->collected = -movement(lin, calendar, tax->collectedAccount, from, to);
        tax->input = movement(lin, calendar, tax->inputAccount, from, to);
    }
    return report;
}

} // namespace ledger
