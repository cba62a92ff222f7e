/*
 * Sets up companies on disk and in the common company table: addCompany checks the number, makes
 * the folder through createCompanyFolder and only then adds the row, so a failure to make the
 * folder leaves no company listed without tables.
 */
#include "Companies.h"

#include "toolkit/Entry.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "tools/Setup.h"

namespace toolkit {

void createCompanyFolder(const QString &dataFolder, int code)
{
    // The number is appended with nothing between, so dataFolder must end in a separator: "data/"
    // and 3 give "data/3".
    const QString folder = dataFolder + QString::number(code);
    if (platform::Table::exists(folder, schemas::ctrl().fileName))
        return;
    createCompanyTables(folder);
}

void addCompany(const QString &dataFolder, int code, const QString &name)
{
    if (code <= 0)
        throw platform::Error(tr("Companies", QStringLiteral("The company number must be a "
                                                             "whole number above 0.")));
    platform::Table comp;
    comp.setDatabaseName(dataFolder);
    schemas::declare(comp, schemas::comp());
    comp.open();
    // Asked before the folder is made, so a number already taken leaves the disk untouched.
    if (comp.locate(QStringLiteral("Comp_Code"), code))
        throw platform::Error(
            tr("Companies", QStringLiteral("Company %1 already exists.")).arg(code));
    createCompanyFolder(dataFolder, code);
    comp.append();
    comp.fieldByName(QStringLiteral("Comp_Code")).setValue(code);
    comp.fieldByName(QStringLiteral("Comp_Name")).setValue(name);
    comp.post();
}

} // namespace toolkit
