/*
 * Holds the one session record and the values beside it. Its string slots own their text, so
 * change them through setLinkText rather than by assigning a pointer.
 */
#include "Session.h"

#include "platform/ModuleString.h"

TLinkSection LinkSection{};

QString VersionCaption = QStringLiteral("Version ");
QString PayrollFlag;
QString ShowTipsFlag;
QString FormPlacement;
bool SaveDesktopOnExit = true;

QString linkText(const char *slot)
{
    return platform::fromModuleString(slot);
}

void setLinkText(const char *&slot, const QString &text)
{
    platform::assignModuleString(slot, text);
}

void resetSession()
{
    // A string slot missing from this list would keep its text across a reset, so a new one in the
    // record must be added here.
    for (const char **slot :
         {&LinkSection.EmployeeCode, &LinkSection.UserName, &LinkSection.Spare1,
          &LinkSection.CompanyCode, &LinkSection.CompanyName, &LinkSection.Spare2,
          &LinkSection.Spare3, &LinkSection.CustomerFlag, &LinkSection.ProgramFolder,
          &LinkSection.DataFolder, &LinkSection.Spare4, &LinkSection.Spare5, &LinkSection.Spare6,
          &LinkSection.CallContext}) {
        platform::clearModuleString(*slot);
    }
    LinkSection.LanguageId = 0;
    LinkSection.SessionId = 0;
    LinkSection.UserDetail = 0;
    VersionCaption = QStringLiteral("Version ");
    PayrollFlag.clear();
    ShowTipsFlag.clear();
    FormPlacement.clear();
    SaveDesktopOnExit = true;
}
