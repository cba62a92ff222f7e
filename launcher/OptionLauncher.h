#pragma once

#include <QString>
#include <QStringList>

// The window-free half of running an option: codes, library names, the right test.
namespace launcher {

struct StrippedCode
{
    QString code;
    bool fromDesktop = false; // an "S" was removed: the right must be tested
};

// Removes at most one trailing "p" (a popup copy), then at most one "S" (the desktop).
StrippedCode stripSuffixes(const QString &code);

// Option codes are letters and digits; anything else (a path separator above all) never
// reaches the library loader.
bool isValidCode(const QString &code);

// A desktop-started code must equal one whole line of the permitted list, case-sensitively.
bool isPermitted(const QString &code, const QStringList &dllList);

// The library file of an option; report options share two libraries and tell them the
// calling module through `callContext` (left untouched for every other code).
QString optionLibraryName(const QString &code, QString *callContext);

} // namespace launcher
