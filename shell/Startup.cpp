#include "Startup.h"
#include "Session.h"

#include "Dialogs.h"
#include "LogoMain.h"
#include "StartupSettings.h"

#include "data/DataModules.h"
#include "desktop/ShortcutDlg.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "timeclock/TBTimer_dlg_u.h"
#include "timeclock/Timer_dm_u.h"

#include "sdk/tessellan_sdk.h"

#include <QCoreApplication>

namespace {

int32_t hostCurrentLanguage()
{
    return platform::Localisation::instance().currentId();
}

int32_t hostSetLanguage(int32_t id)
{
    return platform::Localisation::instance().setCurrent(id) ? 1 : 0;
}

// What module libraries reach of the desktop through the shared runtime.
const TessHost desktopHost = {hostCurrentLanguage, hostSetLanguage};

} // namespace

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessellan"));
}

void createApplicationObjects()
{
    tess_host_register(&desktopHost);
    LogoAppForm = new TLogoAppForm;
    LogoAppForm->FormCreate();
    AboutBox = new TAboutBox(LogoAppForm);
    PasswordDlg = new TPasswordDlg(LogoAppForm);
    UserDataModule = new TUserDataModule;
    Gl_DataModule = new TGl_DataModule;
    Ar_DataModule = new TAr_DataModule;
    Ap_DataModule = new TAp_DataModule;
    Co_DataModule = new TCo_DataModule;
    Emp_DataModule = new TEmp_DataModule;
    LogoAppForm->bindDataModules();
    ShortcutDlg = new TShortcutDlg(LogoAppForm);
    TipsDlg = new TTipsDlg(LogoAppForm);
    PropertiesDlg = new TPropertiesDlg(LogoAppForm);
    Timer_dlg = new TTimer_dlg(LogoAppForm);
    Timer_dlg->setSessionRecord(&LinkSection);
    CompPasswd_frm = new TCompPasswd_frm(LogoAppForm);
    Get_password = new TGet_password(LogoAppForm);
    ReplaceDesktopDlg = new TReplaceDesktopDlg(LogoAppForm);
    Timer_dm = new TTimer_dm;

    platform::Registry registry;
    applyDateCurrencySettings(registry, platform::Localisation::instance());
}

void destroyApplicationObjects()
{
    tess_host_register(nullptr);
    delete Timer_dm;
    Timer_dm = nullptr;
    // Dialogs are children of the main window.
    delete LogoAppForm;
    LogoAppForm = nullptr;
    AboutBox = nullptr;
    PasswordDlg = nullptr;
    ShortcutDlg = nullptr;
    TipsDlg = nullptr;
    PropertiesDlg = nullptr;
    Timer_dlg = nullptr;
    CompPasswd_frm = nullptr;
    Get_password = nullptr;
    ReplaceDesktopDlg = nullptr;
    delete Emp_DataModule;
    Emp_DataModule = nullptr;
    delete Co_DataModule;
    Co_DataModule = nullptr;
    delete Ap_DataModule;
    Ap_DataModule = nullptr;
    delete Ar_DataModule;
    Ar_DataModule = nullptr;
    delete Gl_DataModule;
    Gl_DataModule = nullptr;
    delete UserDataModule;
    UserDataModule = nullptr;
}
