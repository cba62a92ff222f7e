#pragma once

#include "sdk/tessellan_sdk.h"

#include <QString>

class TAboutBox;
class TAp_DataModule;
class TAr_DataModule;
class TCo_DataModule;
class TCompPasswd_frm;
class TEmp_DataModule;
class TGet_password;
class TGl_DataModule;
class TLogoAppForm;
class TPasswordDlg;
class TPropertiesDlg;
class TReplaceDesktopDlg;
class TShortcutDlg;
class TTimer_dlg;
class TTimer_dm;
class TTipsDlg;
class TUserDataModule;

// The program's objects: the main window, its dialogs, the data modules and the session.
// One owner (runProgram, or a test) makes them with createApplicationObjects and hands
// this down by reference; nothing reaches them another way.
struct Application
{
    TLogoAppForm *LogoAppForm = nullptr;

    // Dialogs, children of the main window.
    TAboutBox *AboutBox = nullptr;
    TPasswordDlg *PasswordDlg = nullptr;
    TTipsDlg *TipsDlg = nullptr;
    TCompPasswd_frm *CompPasswd_frm = nullptr;
    TGet_password *Get_password = nullptr;
    TReplaceDesktopDlg *ReplaceDesktopDlg = nullptr;
    TShortcutDlg *ShortcutDlg = nullptr;
    TPropertiesDlg *PropertiesDlg = nullptr;
    // Built when first opened (timeClockDialog).
    TTimer_dlg *Timer_dlg = nullptr;

    TUserDataModule *UserDataModule = nullptr;
    TCo_DataModule *Co_DataModule = nullptr;
    TGl_DataModule *Gl_DataModule = nullptr;
    TAr_DataModule *Ar_DataModule = nullptr;
    TAp_DataModule *Ap_DataModule = nullptr;
    TEmp_DataModule *Emp_DataModule = nullptr;
    TTimer_dm *Timer_dm = nullptr;

    // The session record every module library call receives a copy of; its strings belong
    // to the desktop. Beside it, the start settings the desktop keeps for itself.
    TLinkSection LinkSection{};
    QString VersionCaption = QStringLiteral("Version ");
    QString PayrollFlag;
    QString ShowTipsFlag;
    QString FormPlacement;
    bool SaveDesktopOnExit = true;
};
