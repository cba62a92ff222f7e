#pragma once

#include "launcher/TableChangeCheck.h"
#include "platform/Component.h"
#include "platform/LibraryLoader.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

struct Application;
class QAccessibleInterface;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class TOptionFinderDlg;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;
class QToolButton;
class TTransparentButton;
class TUserSecurityManager;
namespace desktop {
class DesktopKeyboard;
class DesktopSession;
class ListPanels;
} // namespace desktop
namespace launcher {
class OptionRunner;
}
class TTimer_dlg;
class TWallpaper;

// How much of the desktop its constructor builds: everything, or what a start needs before
// its first dialog (the frame and the wallpaper), leaving the rest to completeDesktop().
enum class DesktopBuild { AtOnce, AfterFirstDialog };

// The main window: the desktop. Closing it ends the program.
class TLogoAppForm final : public QWidget,
                           public platform::ComponentOwner,
                           public platform::Component
{
    Q_OBJECT
public:
    // The window works with the dialogs, data modules and session record of `app`.
    explicit TLogoAppForm(Application &app, QWidget *parent = nullptr,
                          DesktopBuild build = DesktopBuild::AtOnce);
    ~TLogoAppForm() override;

    // Builds what the constructor left for later (menus, icons, list panels, the bottom
    // panel and status bar), applies to it the settings and data modules already given, and
    // lets the desktop paint. A start that defers it asks for it once the first dialog is on
    // screen; everything that needs those parts before then calls it. Does nothing once built.
    void completeDesktop();
    bool desktopComplete() const { return m_desktopBuilt; }
    // Called once by completeDesktop(), before it binds the data modules: what the start left
    // for later besides the window's own parts.
    std::function<void()> completeStart;
    // The time clock dialog, which whoever made the window builds when first asked for.
    std::function<TTimer_dlg &()> timeClock;

    QString className() const override { return QStringLiteral("TLogoAppForm"); }
    const platform::PropertyTable &publishedProperties() const override;

    // Start-up and settings.
    void FormCreate();
    void FormShow();
    void ReadRegistrySettings();
    void Set_up_link();
    void UpdateStatusBar();
    QString GetFileVersion() const;
    void DisableTips();
    // Maximises the window while the screen is exactly 640 pixels wide.
    void applyScreenRule(int screenWidth);

    // Swaps the window's menu bar (the frames are owned by the window).
    void setMenu(QMenuBar *menu);
    QMenuBar *menu() const;

    // Captions of the option items that depend on "intl"; filled with the catalogue.
    void ApplyCaptionVariants(const QString &intl, bool refresh);

    // The message list, in the current language, and its entries.
    QStringList Error_Messages;
    enum ErrorMessage : int {
        CannotLoadImageMessage = 0,
        ShortcutExistsMessage = 1,
        NoAccessMessage = 2,
        FirstModuleSuffixMessage = 3, // " (gl)" of module tag 0, then one per tag
    };
    void loadErrorMessages();

    // Menus: the frame before login, the six module menu bars and their popups.
    QMenuBar *MainMenu = nullptr;
    QMenuBar *Glmenu = nullptr;
    QMenuBar *Armenu = nullptr;
    QMenuBar *Apmenu = nullptr;
    QMenuBar *Sysmenu = nullptr;
    QMenuBar *tb_menu = nullptr;
    QMenuBar *pa_menu = nullptr;
    QMenu *Gl_PopupMenu = nullptr;
    QMenu *Ar_PopupMenu = nullptr;
    QMenu *Ap_PopupMenu = nullptr;
    QMenu *Sys_PopupMenu = nullptr;
    QMenu *tb_PopupMenu = nullptr;
    QMenu *Pa_PopupMenu = nullptr;
    // The right-click menus of the list panels and of the note.
    QMenu *DBGridPopupMenu = nullptr;
    QMenu *ThingsToDoPopup = nullptr;
    void Enlarge1Click();
    void Reduce1Click();
    void Enlarge2Click();
    void Reduce2Click();

    TWallpaper *Wallpaper1 = nullptr;
    // The list panels, the note and their grids, owned by this window.
    desktop::ListPanels *Panels = nullptr;
    TTransparentButton *EmployeeBtn = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *ModuleBox = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *CompanyBox = nullptr;
    QComboBox *IntlLanguagesComboBox1 = nullptr;
    // At the right of the bottom panel: typing in it opens the finder with the text.
    QLineEdit *FindBox = nullptr;
    // In its place where the window is too narrow for the field: opens the finder.
    QToolButton *FindButton = nullptr;
    TOptionFinderDlg *OptionFinderDlg = nullptr;
    // Ctrl+K: the finder over the options the user may run; the chosen one starts as a
    // shortcut would, through the same right.
    void showOptionFinder(const QString &typed = QString());
    desktop::DesktopKeyboard *Keyboard = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusPanels[4] = {};

    void ExitApp();
    // The workstation's session row must stay ours: a connection to the server lost and
    // taken up again may find that another workstation took it meanwhile. Then the program
    // says so and ends, as it cannot go on without its session. Checked when the window is
    // activated and after every option.
    void checkSessionRowHeld();
    // File > Log out: the desktop saved and the session row let go as at exit; the window
    // closes and the program starts over at the login (runProgram).
    void LogOut();
    bool logOutRequested() const { return m_logOutRequested; }

    // Modules, language, printer, hints.
    void ModuleBox1Change();
    void IntlLanguagesComboBoxChange();
    void ComboBoxEnter();
    void ComboBoxChange();
    void ShowHint(const QString &hint);
    // The menus and popups of module box entry `index` (0 to 5); others change nothing.
    void applyModule(int index);
    void Exit_app();

    // Login and company.
    void FormActivate();
    void CompanyBox1Change();
    // The company in use, by its number; the session record holds it as text for the
    // module libraries. Set at login and by the company box.
    int companyCode() const { return m_companyCode; }
    void setCompanyCode(int code);
    void ApplyUserRights();
    // The desktop of the logged-in user: restored after login, saved on exit.
    void Set_Desktop();
    void Save_Desktop();
    // The save at the end of the session (SIGTERM, logout, shutdown): as at close, except
    // that a desktop not restored in full is kept without asking. `final`: nothing is
    // saved after it.
    void saveForSessionEnd(bool final);
    // Whether the login ended with a user logged in.
    bool loggedIn() const { return m_loggedIn; }

    TUserSecurityManager *UserSecurityManager1 = nullptr;
    // Binds the security component to the user table once the data modules exist.
    void bindDataModules();
    // Re-reads every caption of the window in the current language.
    void retranslate();
    // Told of each name change announced to assistive tools after a language switch: Qt
    // passes the announcements on only to a platform bridge, which tests have none of.
    std::function<void(QAccessibleInterface *)> nameAnnounced;

    // Options: every menu item, shortcut icon and list panel ends in RunOption.
    void ExecuteOption(QAction *sender);
    void ExecuteIconOption(QObject *sender);
    void DBGrid1KeyDown(QObject *sender, int key);
    void RunOption(const QString &code);
    platform::LibraryHandle LoadOptionLibrary(const QString &code);
    QString OptionLibraryName(const QString &code);
    void AfterOption(platform::LibraryHandle handle, const QString &code);
    platform::LibraryLoader &libraryLoader() { return m_loader; }
    desktop::DesktopSession &desktopSession() { return *m_desktop; }
    Application &application() { return m_app; }
    // Hides QWidget::repaint() on purpose: the repaint at once of a launch, before and
    // after the module's call, paints now what waits to be painted (changed or exposed);
    // what the backing store holds unchanged is not drawn again.
    void repaint();

    // The option lists of the create-shortcut dialog.
    void GetMenuInfo(QMenuBar *menu, int first, int last);
    void rebuildOptionLists();

    // Frame items of the menus.
    void Shortcut1Click();
    void HelpClick();
    void About();
    void PropertiesClick(QMenu *popup);
    void DeleteShortcutClick(QMenu *popup);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The parts completeDesktop() adds, and the start settings that act on them.
    void buildDesktop();
    void applyStartSettings();
    void bindDesktopToData();
    void retranslateFrame();
    void fillModuleBox();
    void fillLanguageBox();
    void fillPrinterBox(const QStringList &names);
    void placeFindBox();
    void retranslateNamesAndHints();
    // Tells assistive tools that the window's, the icons' and the menu items' names changed.
    void announceNewNames();
    void selectModule(int index);
    void refillCompanyBox();
    // Points "menudata" at the current company's folder.
    void connectCompanyFolder();
    int m_companyCode = 0;
    // The double-click handler a (built-in or shortcut) icon gets by its name.
    void connectIcon(TTransparentButton *icon);
    Application &m_app;
    QStackedWidget *m_menuStack = nullptr;
    // The frame menu before login: its items are not catalogue options, so they are
    // re-read here rather than by the menus' bilingual texts.
    struct MainMenuItem
    {
        QAction *action;
        const char *english;
        const char *hint = nullptr;
    };
    QList<MainMenuItem> m_mainMenuItems;
    void retranslateMainMenu();
    platform::LibraryLoader m_loader;
    std::unique_ptr<launcher::OptionRunner> m_runner;
    std::unique_ptr<desktop::DesktopSession> m_desktop;
    // comp.db as the catch-up after an option last saw it.
    launcher::TableChangeCheck m_companyFile;
    // The desktop's part of AfterOption.
    void catchUpAfterOption(const QString &code);
    void login();
    void enterFailedState();
    // The options last run this session, the latest first, for the finder's empty field.
    QStringList m_recentOptions;
    void rememberRecentOption(const QString &code);
    bool m_shown = false;
    bool m_loginStarted = false;
    bool m_loggedIn = false;
    bool m_exitSaved = false;
    bool m_logOutRequested = false;
    bool m_sessionRowLost = false;
    bool m_printersListed = false;
    bool m_desktopBuilt = false;
    bool m_settingsRead = false;
    bool m_dataModulesBound = false;
    // The "intl" setting, for the caption variants of menus built after it was read.
    QString m_intl;
    // Waits for the first dialog's exposure to ask for the rest of the desktop.
    QObject *m_completionTrigger = nullptr;
    QRect placementRect() const;
};
