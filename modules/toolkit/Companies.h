#pragma once

#include <QString>

namespace toolkit {

// Makes the folder of company `code` beside the common tables (`dataFolder` + code) with
// every company table, as the set-up program does. A folder that already holds the tables
// (a company removed from comp.db keeps its folder) is taken as it is. Raises
// platform::Error when the folder cannot be made.
void createCompanyFolder(const QString &dataFolder, int code);

// Adds company `code` named `name` to comp.db, after making its folder. Raises
// platform::Error (a translated text) when the number is taken or not a company number.
void addCompany(const QString &dataFolder, int code, const QString &name);

} // namespace toolkit
