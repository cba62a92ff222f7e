/*
 * Reads and sets how many periods a company's fiscal year has, and tells how far that year has
 * got. The answers come from the first row of the control table and, for whether the year has
 * begun, from the ledger's parameters and journal as well. Each public function opens a connection
 * of its own on the company folder and drops it on return. Where the journal is needed, a Ledger
 * is constructed first so that its tables exist. The change of division makes its check and its
 * write in one transaction.
 */
#include "Periods.h"

#include "Ledger.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"

#include <memory>

namespace ledger {

namespace {

QString trText(const char *english)
{
    return platform::tr2("Periods", QString::fromLatin1(english));
}

// The table is bound to an open connection by its alias, so the caller's Database must outlive it.
// The schema has to be declared before the open.
std::unique_ptr<platform::Table> openTable(const QString &alias,
                                           const platform::TableSchema &schema)
{
    auto table = std::make_unique<platform::Table>(schema.fileName);
    table->setDatabaseName(alias);
    schemas::declare(*table, schema);
    table->open();
    return table;
}

// Looks at the control row first, which settles the matter without reading the journal when a
// period has been closed. The journal is searched only when that row is absent or still stands at
// period 1 with the closing flag off.
bool begun(const QString &alias)
{
    auto ctrl = openTable(alias, schemas::ctrl());
    if (!ctrl->isEmpty()) {
        ctrl->first();
        if (ctrl->fieldByName(QStringLiteral("Ctrl_gl_period")).asInteger() > 1 ||
            ctrl->fieldByName(QStringLiteral("Ctrl_eom_gl")).asBoolean())
            return true;
    }
    auto par = openTable(alias, schemas::glpar());
    if (par->isEmpty())
        return false;
    par->first();
    const QDate start = par->fieldByName(QStringLiteral("Glpar_year_start")).asDate();
    if (!start.isValid())
        return false;
    // The fiscal year goes by the calendar year it starts in: a start of 1 July 2024 gives 2024,
    // the value compared with Gljrn_year.
    const int year = start.year();
    // Entries are numbered as they are posted and a closed year takes no more: walking back
    // from the last, the current year's are met before any older one.
    auto jrn = openTable(alias, schemas::gljrn());
    for (jrn->last(); !jrn->bof() && !jrn->isEmpty(); jrn->prior()) {
        const int y = jrn->fieldByName(QStringLiteral("Gljrn_year")).asInteger();
        if (y < year)
            break;
        if (y == year &&
            jrn->fieldByName(QStringLiteral("Gljrn_period")).asInteger() != broughtForwardPeriod)
            return true;
    }
    return false;
}

} // namespace

int periodsPerYear(const QString &companyFolder)
{
    platform::Database db(QStringLiteral("PeriodsDatabase"));
    db.setDatabaseName(QStringLiteral("tessellan-periods"));
    db.params() = {QStringLiteral("path=") + companyFolder};
    db.open();
    auto ctrl = openTable(db.databaseName(), schemas::ctrl());
    if (ctrl->isEmpty())
        return 12;
    ctrl->first();
    // A stored value other than 13, zero included, reads as 12.
    return ctrl->fieldByName(QStringLiteral("Ctrl_periods")).asInteger() == 13 ? 13 : 12;
}

bool everyPeriodClosed(const QString &companyFolder)
{
    platform::Database db(QStringLiteral("PeriodsDatabase"));
    db.setDatabaseName(QStringLiteral("tessellan-periods"));
    db.params() = {QStringLiteral("path=") + companyFolder};
    db.open();
    auto ctrl = openTable(db.databaseName(), schemas::ctrl());
    // With no control row, no month end has been recorded.
    if (ctrl->isEmpty())
        return false;
    ctrl->first();
    return ctrl->fieldByName(QStringLiteral("Ctrl_eom_gl")).asBoolean();
}

bool yearBegun(const QString &companyFolder)
{
    // The ledger makes its tables at its first use of the folder.
    Ledger ledger(companyFolder, {});
    platform::Database db(QStringLiteral("PeriodsDatabase"));
    db.setDatabaseName(QStringLiteral("tessellan-periods"));
    db.params() = {QStringLiteral("path=") + companyFolder};
    db.open();
    return begun(db.databaseName());
}

void setPeriodsPerYear(const QString &companyFolder, int periods)
{
    // Checked before the folder is touched, so a bad count creates no tables.
    if (periods != 12 && periods != 13)
        throw LedgerError(trText("A fiscal year has 12 or 13 periods."));
    Ledger ledger(companyFolder, {});
    platform::Database db(QStringLiteral("PeriodsDatabase"));
    db.setDatabaseName(QStringLiteral("tessellan-periods"));
    db.params() = {QStringLiteral("path=") + companyFolder};
    db.open();
    db.startTransaction();
    try {
        auto ctrl = openTable(db.databaseName(), schemas::ctrl());
        const bool empty = ctrl->isEmpty();
        // An absent row counts as 12, so asking for 12 then writes nothing and adds no row. An
        // existing row is compared by its raw value: a stored 0 differs from 12 and goes through
        // the check below.
        const int before =
            empty ? 12
                  : (ctrl->first(), ctrl->fieldByName(QStringLiteral("Ctrl_periods")).asInteger());
        if (before != periods) {
            // Asked before the row goes into append or edit, because begun() opens the control
            // table again on this connection.
            if (begun(db.databaseName()))
                throw LedgerError(trText("The number of periods changes only before the year "
                                         "begins: a period is closed or an entry posted."));
            if (empty) {
                ctrl->append();
                // A new row starts in period 1, which begun() takes for a year not yet begun.
                ctrl->fieldByName(QStringLiteral("Ctrl_gl_period")).setValue(1);
            } else {
                ctrl->edit();
            }
            ctrl->fieldByName(QStringLiteral("Ctrl_periods")).setValue(periods);
            ctrl->post();
        }
        db.commit();
    } catch (...) {
        // A failed commit may already have ended the transaction, so it is rolled back only if
        // still open. The refusal above also leaves this way.
        if (db.inTransaction())
            db.rollback();
        throw;
    }
}

} // namespace ledger
