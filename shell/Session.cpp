#include "Session.h"

TLinkSection LinkSection{};

QString VersionCaption = QStringLiteral("Version ");
QString PayrollFlag;
QString ShowTipsFlag;
QString FormPlacement;
bool SaveDesktopOnExit = true;

QString linkText(const char *slot)
{
    return QString::fromUtf8(tess_str_text(slot), tess_str_length(slot));
}

void setLinkText(const char *&slot, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const char *fresh = tess_str_new(utf8.constData(), int32_t(utf8.size()));
    tess_str_release(slot);
    slot = fresh;
}

void resetSession()
{
    for (const char **slot :
         {&LinkSection.EmployeeCode, &LinkSection.UserName, &LinkSection.Spare1,
          &LinkSection.CompanyCode, &LinkSection.CompanyName, &LinkSection.Spare2,
          &LinkSection.Spare3, &LinkSection.CustomerFlag, &LinkSection.ProgramFolder,
          &LinkSection.DataFolder, &LinkSection.Spare4, &LinkSection.Spare5, &LinkSection.Spare6,
          &LinkSection.CallContext}) {
        tess_str_release(*slot);
        *slot = nullptr;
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
