#include "Session.h"

#include "Application.h"
#include "StartupSettings.h"

#include "platform/ModuleString.h"

QString linkText(const char *slot)
{
    return platform::fromModuleString(slot);
}

void setLinkText(const char *&slot, const QString &text)
{
    platform::assignModuleString(slot, text);
}

void recordStartSettings(Application &app, const RegistrySettings &settings)
{
    setLinkText(app.LinkSection.CustomerFlag, settings.customer);
    app.LinkSection.LanguageId = settings.languageId;
    setLinkText(app.LinkSection.ProgramFolder, settings.programFolder);
    setLinkText(app.LinkSection.DataFolder, settings.dataFolder);
    app.PayrollFlag = settings.payroll;
    app.ShowTipsFlag = settings.showTips;
    app.FormPlacement = settings.formPlacement;
}

void resetSession(Application &app)
{
    TLinkSection &link = app.LinkSection;
    for (const char **slot :
         {&link.EmployeeCode, &link.UserName, &link.Spare1, &link.CompanyCode, &link.CompanyName,
          &link.Spare2, &link.Spare3, &link.CustomerFlag, &link.ProgramFolder, &link.DataFolder,
          &link.Spare4, &link.Spare5, &link.Spare6, &link.CallContext}) {
        platform::clearModuleString(*slot);
    }
    link.LanguageId = 0;
    link.SessionId = 0;
    link.UserDetail = 0;
    app.VersionCaption = QStringLiteral("Version ");
    app.PayrollFlag.clear();
    app.ShowTipsFlag.clear();
    app.FormPlacement.clear();
    app.SaveDesktopOnExit = true;
}
