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

// The runtime takes an integer, so the outcome becomes 1 when Localisation accepts the id and 0
// when it refuses it.
int32_t hostSetLanguage(int32_t id)
{
    return platform::Localisation::instance().setCurrent(id) ? 1 : 0;
}

// What module libraries reach of the desktop through the shared runtime.
const TessHost desktopHost = {hostCurrentLanguage, hostSetLanguage};

// The dialogs of the logged-in desktop (the about box and the first-run password's too,
// unless made already) and the time clock's data module.
void createDesktopDialogs(Application &app)
{
    TLogoAppForm *form = app.LogoAppForm;
    if (!app.AboutBox)
        app.AboutBox = new TAboutBox(form);
    app.ShortcutDlg = new TShortcutDlg(form);
    app.TipsDlg = new TTipsDlg(form);
    app.PropertiesDlg = new TPropertiesDlg(form);
    app.CompPasswd_frm = new TCompPasswd_frm(form);
    if (!app.Get_password)
        app.Get_password = new TGet_password(app, form);
    app.ReplaceDesktopDlg = new TReplaceDesktopDlg(form);
    app.Timer_dm = new TTimer_dm;
}

// The list panels' tables, which the login does without.
void createListDataModules(Application &app)
{
    app.Gl_DataModule = new TGl_DataModule;
    app.Ar_DataModule = new TAr_DataModule;
    app.Ap_DataModule = new TAp_DataModule;
    app.Emp_DataModule = new TEmp_DataModule;
}

} // namespace

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessellan"));
}

void createApplicationObjects(Application &app, DesktopBuild build)
{
    tess_host_register(&desktopHost);
    app.LogoAppForm = new TLogoAppForm(app, nullptr, build);
    TLogoAppForm *form = app.LogoAppForm;
    form->timeClock = [&app]() -> TTimer_dlg & { return timeClockDialog(app); };
    form->FormCreate();
    if (build == DesktopBuild::AtOnce)
        app.AboutBox = new TAboutBox(form);
    app.PasswordDlg = new TPasswordDlg(form);
    app.UserDataModule = new TUserDataModule;
    // The login needs the users and companies; the list panels' tables may come later.
    app.Co_DataModule = new TCo_DataModule;
    if (build == DesktopBuild::AtOnce)
        createListDataModules(app);
    form->bindDataModules();
    // Installed, the module libraries are not beside the program file.
    form->libraryLoader().setProgramFolder(installedModuleFolder());
    if (build == DesktopBuild::AtOnce) {
        createDesktopDialogs(app);
    } else {
        // The login may ask for the first-run password; the other dialogs come with the rest
        // of the desktop.
        app.Get_password = new TGet_password(app, form);
        form->completeStart = [&app] {
            createListDataModules(app);
            createDesktopDialogs(app);
        };
    }

    platform::Registry registry;
    applyDateCurrencySettings(registry, platform::Localisation::instance());
}

int runProgram(QApplication &qtApp)
{
    Application app;
    for (;;) {
        createApplicationObjects(app, DesktopBuild::AfterFirstDialog);
        connectSessionEnd(qtApp, *app.LogoAppForm);
        app.LogoAppForm->show();
        const int result = qtApp.exec();
        const bool again = app.LogoAppForm->logOutRequested();
        destroyApplicationObjects(app);
        // A log out starts over as the program does, so nothing of the last user stays.
        resetSession(app);
        if (!again)
            return result;
        platform::Localisation::instance().reset();
    }
}

TTimer_dlg &timeClockDialog(Application &app)
{
    // Few sessions open the time clock: it is built the first time it is.
    if (!app.Timer_dlg) {
        app.Timer_dlg = new TTimer_dlg(app.LogoAppForm);
        app.Timer_dlg->setStore(app.Timer_dm);
        app.Timer_dlg->setSessionRecord(&app.LinkSection);
        app.Timer_dlg->setLibraryFolder(installedModuleFolder());
    }
    return *app.Timer_dlg;
}

void destroyApplicationObjects(Application &app)
{
    tess_host_register(nullptr);
    delete app.Timer_dm;
    app.Timer_dm = nullptr;
    // Dialogs are children of the main window.
    delete app.LogoAppForm;
    app.LogoAppForm = nullptr;
    app.AboutBox = nullptr;
    app.PasswordDlg = nullptr;
    app.ShortcutDlg = nullptr;
    app.TipsDlg = nullptr;
    app.PropertiesDlg = nullptr;
    app.Timer_dlg = nullptr;
    app.CompPasswd_frm = nullptr;
    app.Get_password = nullptr;
    app.ReplaceDesktopDlg = nullptr;
    delete app.Emp_DataModule;
    app.Emp_DataModule = nullptr;
    delete app.Co_DataModule;
    app.Co_DataModule = nullptr;
    delete app.Ap_DataModule;
    app.Ap_DataModule = nullptr;
    delete app.Ar_DataModule;
    app.Ar_DataModule = nullptr;
    delete app.Gl_DataModule;
    app.Gl_DataModule = nullptr;
    delete app.UserDataModule;
    app.UserDataModule = nullptr;
}

namespace {

// Shows nothing during `--folders`: what would have been shown is reported instead.
class ReportingUi final : public platform::Ui
{
public:
    void message(const QString &text) override { messages << text; }
    // Rejected is what cancelling a dialog gives, so code that asks a question during the start
    // carries on as if the user had declined.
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
    Application app;
    createApplicationObjects(app);
    bool ok = reporting.messages.isEmpty();
    for (const QString &message : std::as_const(reporting.messages))
        out << "Message: " << message << '\n';

    auto file = [&](const QString &folder, const QString &name) {
        const bool found =
            QFileInfo(platform::nativePath(platform::joinFolder(folder, name))).isFile();
        out << "  " << name << (found ? ": found\n" : ": missing\n");
    };
    const QString program = linkText(app.LinkSection.ProgramFolder);
    out << "Program folder: " << program << " (" << platform::nativePath(program) << ")\n";
    file(program, QStringLiteral("Exec32.bmp"));
    for (const platform::Language &language : platform::Localisation::instance().languages())
        file(program, language.helpFile);
    const QString data = linkText(app.LinkSection.DataFolder);
    out << "Data folder: " << data << " (" << platform::nativePath(data) << ")\n";
    file(data, QStringLiteral("user.db"));

    platform::LibraryLoader &loader = app.LogoAppForm->libraryLoader();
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
    destroyApplicationObjects(app);
    resetSession(app);
    platform::setUi(nullptr);
    return ok ? 0 : 1;
}
