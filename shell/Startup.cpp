#include "Startup.h"
#include "Session.h"

#include "Dialogs.h"
#include "LogoMain.h"
#include "SessionEnd.h"
#include "StartupSettings.h"

#include "data/DataModules.h"
#include "desktop/ShortcutDlg.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "timeclock/TBTimer_dlg_u.h"
#include "timeclock/Timer_dm_u.h"

#include "sdk/tessellan_sdk.h"

#include "platform/LibraryLoader.h"
#include "platform/NativePath.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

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

// The dialogs of the logged-in desktop (the about box and the first-run password's too,
// unless made already) and the time clock's data module.
void createDesktopDialogs()
{
    if (!AboutBox)
        AboutBox = new TAboutBox(LogoAppForm);
    ShortcutDlg = new TShortcutDlg(LogoAppForm);
    TipsDlg = new TTipsDlg(LogoAppForm);
    PropertiesDlg = new TPropertiesDlg(LogoAppForm);
    CompPasswd_frm = new TCompPasswd_frm(LogoAppForm);
    if (!Get_password)
        Get_password = new TGet_password(LogoAppForm);
    ReplaceDesktopDlg = new TReplaceDesktopDlg(LogoAppForm);
    Timer_dm = new TTimer_dm;
}

} // namespace

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessellan"));
}

void createApplicationObjects(DesktopBuild build)
{
    tess_host_register(&desktopHost);
    LogoAppForm = new TLogoAppForm(nullptr, build);
    LogoAppForm->FormCreate();
    if (build == DesktopBuild::AtOnce)
        AboutBox = new TAboutBox(LogoAppForm);
    PasswordDlg = new TPasswordDlg(LogoAppForm);
    UserDataModule = new TUserDataModule;
    if (build == DesktopBuild::AtOnce) {
        Gl_DataModule = new TGl_DataModule;
        Ar_DataModule = new TAr_DataModule;
        Ap_DataModule = new TAp_DataModule;
        Co_DataModule = new TCo_DataModule;
        Emp_DataModule = new TEmp_DataModule;
    } else {
        // The login needs the users and companies; the list panels' tables come later.
        Co_DataModule = new TCo_DataModule;
    }
    LogoAppForm->bindDataModules();
    // Installed, the module libraries are not beside the program file.
    LogoAppForm->libraryLoader().setProgramFolder(installedModuleFolder());
    if (build == DesktopBuild::AtOnce) {
        createDesktopDialogs();
    } else {
        // The login may ask for the first-run password; the other dialogs come with the rest
        // of the desktop.
        Get_password = new TGet_password(LogoAppForm);
        LogoAppForm->completeStart = [] {
            Gl_DataModule = new TGl_DataModule;
            Ar_DataModule = new TAr_DataModule;
            Ap_DataModule = new TAp_DataModule;
            Emp_DataModule = new TEmp_DataModule;
            createDesktopDialogs();
        };
    }

    platform::Registry registry;
    applyDateCurrencySettings(registry, platform::Localisation::instance());
}

int runProgram(QApplication &app)
{
    connectSessionEnd(app);
    for (;;) {
        createApplicationObjects(DesktopBuild::AfterFirstDialog);
        LogoAppForm->show();
        const int result = app.exec();
        const bool again = LogoAppForm->logOutRequested();
        destroyApplicationObjects();
        if (!again)
            return result;
        // A log out starts over as the program does, so nothing of the last user stays.
        resetSession();
        platform::Localisation::instance().reset();
    }
}

TTimer_dlg &timeClockDialog()
{
    // Few sessions open the time clock: it is built the first time it is.
    if (!Timer_dlg) {
        Timer_dlg = new TTimer_dlg(LogoAppForm);
        Timer_dlg->setSessionRecord(&LinkSection);
        Timer_dlg->setLibraryFolder(installedModuleFolder());
    }
    return *Timer_dlg;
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

namespace {

// Shows nothing during `--folders`: what would have been shown is reported instead.
class ReportingUi final : public platform::Ui
{
public:
    void message(const QString &text) override { messages << text; }
    int execDialog(QDialog &) override { return QDialog::Rejected; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    void showHelp(const QString &) override {}
    void showHelpTopic(const QString &, int) override {}

    QStringList messages;
};

} // namespace

int printFolders(QTextStream &out)
{
    ReportingUi reporting;
    platform::setUi(&reporting);
    // The start itself, up to the login: the main window reads the settings and loads its
    // wallpaper from the program folder.
    createApplicationObjects();
    bool ok = reporting.messages.isEmpty();
    for (const QString &message : std::as_const(reporting.messages))
        out << "Message: " << message << '\n';

    auto file = [&](const QString &folder, const QString &name) {
        const bool found =
            QFileInfo(platform::nativePath(platform::joinFolder(folder, name))).isFile();
        out << "  " << name << (found ? ": found\n" : ": missing\n");
    };
    const QString program = linkText(LinkSection.ProgramFolder);
    out << "Program folder: " << program << " (" << platform::nativePath(program) << ")\n";
    file(program, QStringLiteral("Exec32.bmp"));
    for (const platform::Language &language : platform::Localisation::instance().languages())
        file(program, language.helpFile);
    const QString data = linkText(LinkSection.DataFolder);
    out << "Data folder: " << data << " (" << platform::nativePath(data) << ")\n";
    file(data, QStringLiteral("user.db"));

    platform::LibraryLoader &loader = LogoAppForm->libraryLoader();
    out << "Module libraries: " << loader.programFolder() << '\n';
    // Name filters match without regard to case: GL03.DLL counts too.
    const QFileInfoList libraries =
        QDir(loader.programFolder())
            .entryInfoList({QStringLiteral("*.dll")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &library : libraries) {
        if (platform::LibraryHandle handle = loader.load(library.fileName())) {
            out << "  " << library.fileName() << ": loads\n";
            loader.unload(handle);
        } else {
            out << "  " << library.fileName() << ": " << loader.lastErrorText() << '\n';
            ok = false;
        }
    }
    out.flush();
    destroyApplicationObjects();
    platform::setUi(nullptr);
    return ok ? 0 : 1;
}
