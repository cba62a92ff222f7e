#pragma once

#include <QRect>
#include <QString>

namespace platform {
class Localisation;
class Registry;
} // namespace platform

// The registry values the main window reads once at creation.
struct RegistrySettings
{
    QString customer;
    int languageId = 10;
    QString programFolder; // drive value + "\tsdesk\bin", nothing normalised (or installed)
    QString dataFolder;    // drive value + "\tsdesk\data"
    QString payroll;
    QString showTips;
    QString formPlacement;
    QString intl;
};

// The folders of an installed program, found from the program file's own folder
// (<prefix>/bin): <prefix>/share/tessellan for the program folder, <prefix>/lib/tessellan
// (or the multiarch lib folder) for the module libraries. Each is empty when it does not
// exist, as in the build tree, where the module libraries lie beside the program.
QString installedProgramFolder();
QString installedModuleFolder();

// Reads "software\brevant" (creating the key when missing). A "language" that is not a
// whole number, or names no language of the runtime, reads as English (10). With no
// "pgmdrive" value at all, an installed program's folder is `installedFolder` as it is (a
// POSIX folder text); a "pgmdrive" value, even an empty one, keeps value + "\tsdesk\bin".
RegistrySettings readRegistrySettings(platform::Registry &registry,
                                      const platform::Localisation &localisation,
                                      const QString &installedFolder = installedProgramFolder());

// The main window placement of a "Form" value.
struct FormPlacementValue
{
    int height = 520;
    int left = 20;
    int top = 36;
    int width = 750;
    bool useStoredPosition = false; // fifth item exactly "Y"
};

// A value with fewer than five items, or whose first four are not whole numbers
// (or give no positive size), yields the default placement as a whole.
FormPlacementValue parseFormPlacement(const QString &value);

// A stored placement (position and size) moved, and where it must be shrunk, so that it
// lies inside `area` (the screen's available geometry): a placement saved under another
// scaling or on a larger screen must not hide the window's bottom.
QRect placementInside(const QRect &placement, const QRect &area);

// The "Settings" step of start-up: date format, currency symbol and alignment for the
// program and for both languages.
void applyDateCurrencySettings(platform::Registry &registry, platform::Localisation &localisation);

inline bool flagIs(const QString &value, char letter)
{
    return value.size() == 1 && value[0].toLower() == QChar::fromLatin1(letter).toLower();
}
