/*
 * Compares each company's general ledger balances with the posted lines behind them and gathers
 * the outcome as translated text. The company list is read first; each company then either ends
 * early with one line saying why, or has its ledger checked. Report lines and the count of
 * differences build up in one CheckReport across companies.
 */
#include "Check.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "platform/Localisation.h"

#include <QList>
#include <QPair>

namespace {

QString tr(const char *english)
{
    return platform::tr2("Check", QString::fromUtf8(english));
}

struct Company
{
    int code = 0;
    QString name;
};

// Copies the rows out, so the company table is already out of scope before the first ledger is
// opened.
QList<Company> companies(const QString &dataFolder)
{
    platform::Table comp;
    comp.setDatabaseName(dataFolder);
    schemas::declare(comp, schemas::comp());
    // Set before open(), as this pass only reads.
    comp.setReadOnly(true);
    comp.open();
    QList<Company> list;
    for (comp.first(); !comp.eof(); comp.next())
        list.append({comp.fieldByName(QStringLiteral("Comp_Code")).asInteger(),
                     comp.fieldByName(QStringLiteral("Comp_Name")).asString().trimmed()});
    return list;
}

} // namespace

CheckReport checkInstallation(const QString &dataFolder)
{
    CheckReport report;
    for (const Company &company : companies(dataFolder)) {
        // A company's folder is the data folder's text followed by its code.
        const QString folder = dataFolder + QString::number(company.code);
        const QString name = tr("Company %1 (%2)").arg(company.code).arg(company.name);
        // Asking the ledger would make its tables: a company that never had them has no books.
        if (!platform::Table::exists(folder, schemas::glpar().fileName)) {
            report.lines << tr("%1: no general ledger, nothing to check.").arg(name);
            continue;
        }
        ledger::Ledger books(folder, {QStringLiteral("tessellan-setup"), {}});
        // Tested before check(), so a ledger without a valid year start yields a line and no
        // differences.
        if (!books.parameters().yearStart.isValid()) {
            report.lines
                << tr("%1: the ledger's fiscal year start is not set, nothing to check.").arg(name);
            continue;
        }
        const QList<ledger::SlotDifference> found = books.check();
        if (found.isEmpty()) {
            report.lines << tr("%1: every slot agrees with its posted lines.").arg(name);
            continue;
        }
        for (const ledger::SlotDifference &d : found)
            report.lines << tr("%1: account %2, year %3, slot %4 holds %5; its posted lines add "
                               "up to %6.")
                                .arg(name)
                                .arg(d.account)
                                .arg(d.year)
                                .arg(d.slot)
                                .arg(ledger::formatCents(d.held), ledger::formatCents(d.lines));
        // Counts slots, not companies: two companies with 2 and 3 differing slots give 5. Skipped
        // companies add nothing, so zero can also mean that nothing was checked.
        report.differences += int(found.size());
    }
    return report;
}
