/*
 * Runs the main window from bare frame to exit. The constructor makes the frame; buildDesktop adds
 * menus, icons, panels and the option runner, either at once or later through completeDesktop.
 * FormCreate reads the settings, the first setVisible places the window and queues FormActivate,
 * and login then fills the session record, applies the user's rights and restores the saved
 * desktop. The flags m_desktopBuilt, m_settingsRead and m_dataModulesBound let settings and data
 * modules arrive before or after the build. Options run through m_runner, which calls back here to
 * refresh what they may have changed. Closing saves the desktop once, and only after a completed
 * login.
 */
#include "LogoMain.h"

#include "Application.h"
#include "CompanySwitch.h"
#include "Dialogs.h"
#include "FirstExposure.h"
#include "Login.h"
#include "Menus.h"
#include "OptionFinderDlg.h"
#include "Session.h"
#include "StartupSettings.h"

#include "data/DataModules.h"
#include "desktop/BuiltInIcons.h"
#include "desktop/DesktopKeyboard.h"
#include "desktop/DesktopSession.h"
#include "desktop/ListPanels.h"
#include "desktop/ShortcutDlg.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "engine/Table.h"
#include "launcher/Catalogue.h"
#include "launcher/OptionFinder.h"
#include "launcher/OptionRunner.h"
#include "launcher/UserSecurity.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Printers.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "platform/VersionResource.h"
#include "timeclock/TBTimer_dlg_u.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {

// The position is the ModuleBox index, and applyModule lists its menu bars and popups in the same
// order, so a change here must be made there too. Payroll stands last so that removing entry 5
// leaves the other indexes as they are.
const char *const moduleNames[] = {QT_TRANSLATE_NOOP("ModuleBox", "General ledger"),
                                   QT_TRANSLATE_NOOP("ModuleBox", "Accounts receivable"),
                                   QT_TRANSLATE_NOOP("ModuleBox", "Accounts payable"),
                                   QT_TRANSLATE_NOOP("ModuleBox", "Time and Billing"),
                                   QT_TRANSLATE_NOOP("ModuleBox", "System manager"),
                                   QT_TRANSLATE_NOOP("ModuleBox", "Payroll")};
// Error_Messages is filled in this order and read by index, so an entry may not be moved on its
// own. The module suffixes are picked by FirstModuleSuffixMessage plus the Tag of a menu bar;
// their order has sys before tb, unlike moduleNames.
const char *const errorMessages[] = {
    QT_TRANSLATE_NOOP("Error_Messages", "Can not load the image"),
    QT_TRANSLATE_NOOP("Error_Messages", "This Shortcut already exists on the desktop"),
    QT_TRANSLATE_NOOP("Error_Messages", "You do not have access to this option"),
    QT_TRANSLATE_NOOP("Error_Messages", " (gl)"),
    QT_TRANSLATE_NOOP("Error_Messages", " (ar)"),
    QT_TRANSLATE_NOOP("Error_Messages", " (ap)"),
    QT_TRANSLATE_NOOP("Error_Messages", " (sys)"),
    QT_TRANSLATE_NOOP("Error_Messages", " (tb)"),
    QT_TRANSLATE_NOOP("Error_Messages", " (pa)")};

// The find button's picture, drawn so that it needs no icon theme.
QIcon magnifierIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    // The handle starts just outside the ring and its round cap closes the gap. The ring is
    // centred on (6, 6) with radius 4 and reaches 5 with its pen; (10, 10) is about 5.7 from the
    // centre, and the cap of radius 1.5 comes back to about 4.2.
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(pixmap);
}

// The combo boxes of Panel1 stand at fixed places, 22 pixels high and 4 from the top of the 30
// pixel panel. The object name matters later: retranslateNamesAndHints derives the name of the
// box's hidden label from it.
QComboBox *panelBox(QWidget *panel, const char *name, int left, int width)
{
    auto *box = new QComboBox(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    box->setFont(font);
    box->setGeometry(left, 4, width, 22);
    return box;
}

} // namespace

TLogoAppForm::TLogoAppForm(Application &app, QWidget *parent, DesktopBuild build)
    : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("LogoAppForm"));
    setWindowTitle(platform::tr2("TLogoAppForm", QStringLiteral("Welcome to Tessellan")));
    resize(750, 520);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Holds the main menu bar and one bar for each module, one shown at a time by setMenu. The
    // fixed vertical policy keeps the stack at its own height, so the wallpaper, added with
    // stretch 1, takes the space that is left.
    m_menuStack = new QStackedWidget(this);
    m_menuStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_menuStack);

    Wallpaper1 = new TWallpaper(this);
    layout->addWidget(Wallpaper1, 1);
    insertComponent(Wallpaper1);
    loadErrorMessages();

    // A deferred build leaves the window with just the stack, the wallpaper and the messages. The
    // messages are loaded in both cases because FormCreate may have to report a missing picture
    // before the desktop exists.
    if (build == DesktopBuild::AtOnce) {
        buildDesktop();
        return;
    }
    // Nothing of the desktop is painted until it is complete: the first dialog reaches the
    // screen first, and the desktop fills in behind it.
    setUpdatesEnabled(false);
}

// Runs once, from the constructor or from completeDesktop. The order matters: the menu frames come
// before the list panels that are handed their popups, the boxes before their fillers, and the
// names and hints last, when every widget they are set on exists. Settings and data are not
// applied here; applyStartSettings and bindDesktopToData do that afterwards.
void TLogoAppForm::buildDesktop()
{
    m_desktopBuilt = true;
    auto *layout = static_cast<QVBoxLayout *>(this->layout());

    // No bar is native: said for the application, the first bar does not ask D-Bus for a
    // global menu only to be taken off it again.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    MainMenu = menuFrame(this, "MainMenu", 0);
    QMenu *file = MainMenu->addMenu(QString());
    // The actions are made without text and listed here with their English keys;
    // retranslateMainMenu sets the texts now and again at each language change. An entry without a
    // third value, like this one, has no hint.
    m_mainMenuItems.append({file->menuAction(), QT_TRANSLATE_NOOP("MainMenu", "&File")});
    QAction *exit = file->addAction(QString());
    m_mainMenuItems.append({exit, QT_TRANSLATE_NOOP("MainMenu", "E&xit"),
                            QT_TRANSLATE_NOOP("MainMenu", "Quit the application")});
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    connect(exit, &QAction::triggered, this, &TLogoAppForm::ExitApp);
    QMenu *help = MainMenu->addMenu(QString());
    m_mainMenuItems.append({help->menuAction(), QT_TRANSLATE_NOOP("MainMenu", "&Help")});
    QAction *about = help->addAction(QString());
    m_mainMenuItems.append({about, QT_TRANSLATE_NOOP("MainMenu", "&About"),
                            QT_TRANSLATE_NOOP("MainMenu", "The version of Tessellan")});
    for (QMenu *menu : {file, help})
        menu->setToolTipsVisible(true);
    connect(about, &QAction::triggered, this, &TLogoAppForm::About);
    retranslateMainMenu();
    createMenuFrames(*this);
    for (QMenuBar *bar : {MainMenu, Glmenu, Armenu, Apmenu, Sysmenu, tb_menu, pa_menu})
        m_menuStack->addWidget(bar);
    // This bar stays in front until applyModule shows that of a module. enterFailedState returns
    // to it, as it offers exit and help without any option.
    m_menuStack->setCurrentWidget(MainMenu);

    Panels = new desktop::ListPanels(Wallpaper1, DBGridPopupMenu, ThingsToDoPopup, this);
    // A second pointer to an icon that the desktop owns. Wherever that icon is destroyed the
    // pointer must be cleared as well: applyStartSettings, DeleteShortcutClick and the
    // iconsDestroyed callback do so.
    EmployeeBtn = nullptr;
    for (TTransparentButton *icon : desktop::createBuiltInIcons(Wallpaper1)) {
        insertComponent(icon);
        connectIcon(icon);
        if (icon->objectName() == QLatin1String("EmployeeBtn"))
            EmployeeBtn = icon;
    }
    // Registered as components, the parts are found by name through findComponent, as
    // DeleteShortcutClick does to hide the list belonging to an icon.
    for (QObject *c : Panels->components())
        insertComponent(c);
    // Looked up at each call instead of being copied now: the dialog may not exist yet, and its
    // codes change whenever rebuildOptionLists runs. Without the dialog nothing is permitted.
    Panels->permittedCodes = [this] {
        return m_app.ShortcutDlg ? m_app.ShortcutDlg->permittedCodes() : QStringList();
    };
    Panels->gridKeyDown = [this](QObject *sender, int key) { DBGrid1KeyDown(sender, key); };
    Panels->showTimeClock = [this] {
        if (timeClock)
            platform::ui().execDialog(timeClock());
        const QSignalBlocker block(IntlLanguagesComboBox1);
        IntlLanguagesComboBox1->setCurrentIndex(
            IntlLanguagesComboBox1->findData(platform::Localisation::instance().currentId()));
    };

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Stays hidden until Set_up_link has filled the boxes. Its visibility is also the sign, for
    // the keyboard's openFinder, that a user has logged in.
    Panel1->setFixedHeight(30);
    Panel1->setVisible(false);
    layout->addWidget(Panel1);
    ModuleBox = panelBox(Panel1, "ModuleBox", 5, 161);
    ComboBox1 = panelBox(Panel1, "ComboBox1", 177, 178);
    CompanyBox = panelBox(Panel1, "CompanyBox", 365, 209);
    IntlLanguagesComboBox1 = panelBox(Panel1, "IntlLanguagesComboBox1", 584, 153);
    for (QComboBox *box : {ModuleBox, ComboBox1, CompanyBox, IntlLanguagesComboBox1})
        insertComponent(box);
    connect(CompanyBox, &QComboBox::activated, this, &TLogoAppForm::CompanyBox1Change);
    connect(ModuleBox, &QComboBox::activated, this, &TLogoAppForm::ModuleBox1Change);
    connect(IntlLanguagesComboBox1, &QComboBox::activated, this,
            &TLogoAppForm::IntlLanguagesComboBoxChange);
    connect(ComboBox1, &QComboBox::activated, this, &TLogoAppForm::ComboBoxChange);
    // eventFilter turns a FocusIn on this box into ComboBoxEnter, which lists the printers afresh
    // each time the user comes to it.
    ComboBox1->installEventFilter(this);
    FindBox = new QLineEdit(Panel1);
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setFont(ModuleBox->font());
    FindButton = new QToolButton(Panel1);
    FindButton->setObjectName(QStringLiteral("FindButton"));
    FindButton->setIcon(magnifierIcon());
    FindButton->setAutoRaise(true);
    connect(FindButton, &QToolButton::clicked, this, [this] { showOptionFinder(); });
    Panel1->installEventFilter(this);
    placeFindBox();
    // The first character typed opens the finder, which takes the rest.
    connect(FindBox, &QLineEdit::textEdited, this, [this](const QString &text) {
        // clear() does not emit textEdited, so this handler is not entered again. The typed text
        // travels on to the finder, and the box is empty when the user comes back to it.
        FindBox->clear();
        if (!text.isEmpty())
            showOptionFinder(text);
    });
    connect(FindBox, &QLineEdit::returnPressed, this, [this] { showOptionFinder(); });
    OptionFinderDlg = new TOptionFinderDlg(this);
    // Gives the finder the translated name for a module's tag, asked at the moment of use so that
    // it follows the language. An unknown tag gives an empty name.
    OptionFinderDlg->moduleName = [](int tag) {
        for (const ModuleEntry &m : catalogue::modules())
            if (m.tag == tag)
                return platform::tr2("ModuleBox", QString::fromLatin1(m.english));
        return QString();
    };
    // Connected only in the build, as retranslate works on menus and boxes that do not exist
    // before it. For a language set earlier, FormCreate calls retranslateFrame itself.
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &TLogoAppForm::retranslate);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(19);
    StatusBar->setSizeGripEnabled(false);
    // Together 725 pixels, which fits the window's initial width of 750. Panel 0 shows hints,
    // panel 1 the user and panel 3 the version; UpdateStatusBar leaves panel 2 empty.
    const int widths[4] = {275, 200, 100, 150};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusBar->addWidget(StatusPanels[i]);
    }
    StatusBar->setVisible(false);
    layout->addWidget(StatusBar);

    UserSecurityManager1 = new TUserSecurityManager(this);

    // What the option runner needs from the desktop, given as callbacks so that each run sees the
    // state of that moment: the permitted codes, the refusal text in the current language and the
    // work to do after an option. The host is moved into the runner below, so nothing may be set
    // on it after that.
    launcher::OptionHost host;
    host.permittedCodes = [this] {
        return m_app.ShortcutDlg ? m_app.ShortcutDlg->permittedCodes() : QStringList();
    };
    host.noAccessText = [this] { return Error_Messages.value(NoAccessMessage); };
    host.repaint = [this] { repaint(); };
    host.catchUp = [this](const QString &code) { catchUpAfterOption(code); };
    host.parametersChanged = [this] {
        platform::Registry registry;
        ApplyCaptionVariants(
            registry.read(QStringLiteral("Settings"), QStringLiteral("intl"), QStringLiteral("N")),
            true);
    };
    host.beforeLoad = [this] {
        // A module that crashes takes the desktop with it: what changed is saved first.
        if (m_app.SaveDesktopOnExit && m_loggedIn && !m_exitSaved)
            platform::guarded([this] { m_desktop->saveIfChanged(placementRect()); });
    };
    // Must exist before the first RunOption, which uses it without a check. This is why login
    // completes the desktop before it lets the login steps run an option.
    m_runner =
        std::make_unique<launcher::OptionRunner>(m_app.LinkSection, m_loader, std::move(host));
    buildModuleMenus(*this);
    buildPanelPopups(*this);
    // A popup's hints reach no window but the popup's own: the filter takes them from there.
    for (QMenu *menu : findChildren<QMenu *>())
        menu->installEventFilter(this);
    fillModuleBox();
    fillLanguageBox();

    // Clicking the bare desktop takes the focus there, where the arrows reach the icons.
    Wallpaper1->setFocusPolicy(Qt::ClickFocus);
    Keyboard = new desktop::DesktopKeyboard(this, Wallpaper1, *Panels, Panel1);
    Keyboard->openFinder = [this] {
        // Not before login: there is nothing the user may run yet.
        if (Panel1->isVisibleTo(this))
            showOptionFinder();
    };
    retranslateNamesAndHints();
}

TLogoAppForm::~TLogoAppForm()
{
    // Another form may have taken the place by now, so the shared pointer is cleared only when it
    // still names this one.
    if (m_app.LogoAppForm == this)
        m_app.LogoAppForm = nullptr;
}

const platform::PropertyTable &TLogoAppForm::publishedProperties() const
{
    static const platform::PropertyTable table = platform::controlProperties(QRect(0, 0, 750, 520));
    return table;
}

void TLogoAppForm::loadErrorMessages()
{
    Error_Messages.clear();
    for (const char *text : errorMessages)
        Error_Messages << platform::tr2("Error_Messages", QString::fromLatin1(text));
}

void TLogoAppForm::fillModuleBox()
{
    // The number of entries is kept, so a payroll entry that was removed does not come back with a
    // language change: a box of 5 is refilled with 5, an empty one with all 6. The selection is
    // put back too; after the first fill it is -1, and nothing is selected until selectModule.
    const int count = ModuleBox->count() ? ModuleBox->count() : 6;
    const int selected = ModuleBox->currentIndex();
    ModuleBox->clear();
    for (int i = 0; i < count; ++i)
        ModuleBox->addItem(platform::tr2("ModuleBox", QString::fromLatin1(moduleNames[i])));
    ModuleBox->setCurrentIndex(selected);
}

void TLogoAppForm::fillLanguageBox()
{
    // The id is stored as the data of each entry. Everything that selects here goes through
    // findData with the id, so the order and spelling of the names do not matter.
    IntlLanguagesComboBox1->clear();
    for (const platform::Language &language : platform::Localisation::instance().languages())
        IntlLanguagesComboBox1->addItem(language.name, language.id);
}

void TLogoAppForm::fillPrinterBox(const QStringList &names)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // When the current printer is not among the names indexOf gives -1, and the box shows no
    // selection instead of a wrong printer.
    ComboBox1->setCurrentIndex(names.indexOf(platform::currentPrinter()));
    // Without a printer, lists still go to PDF files: the empty box says so.
    ComboBox1->setPlaceholderText(
        names.isEmpty() ? platform::tr2("PrinterBox", QStringLiteral("No printer: PDF only"))
                        : QString());
    // Tells login that the list is already there, so it does not fill the box again, and tells
    // retranslate that an empty box does mean there is no printer.
    m_printersListed = true;
}

void TLogoAppForm::placeFindBox()
{
    // Right of the language box, at most 200 pixels wide; where that leaves less than 60, a
    // button at the right end instead, the language box giving up what the button needs.
    const int right = Panel1->width() - 5;
    // The language box ends at 584 + 153 = 737, and 4 pixels of gap give 741. A panel 1000 wide
    // has right = 995 and left = 795, so the field gets its full 200. A panel 750 wide has right =
    // 745 and left = 741; only 4 pixels remain, and the button is used.
    const int left = qMax(741, right - 200);
    const bool field = right - left >= 60;
    FindBox->setVisible(field);
    FindButton->setVisible(!field);
    if (field) {
        FindBox->setGeometry(left, 4, right - left, 22);
        IntlLanguagesComboBox1->setGeometry(584, 4, 153, 22);
    } else {
        FindButton->setGeometry(right - 22, 4, 22, 22);
        // In a very narrow panel the language box keeps its least width of 60 and can reach under
        // the button, which therefore has to lie on top. At 750 they do not meet: the box gets 745
        // - 26 - 584 = 135 and ends at 719, the button starts at 723.
        FindButton->raise();
        IntlLanguagesComboBox1->setGeometry(584, 4, qBound(60, right - 26 - 584, 153), 22);
    }
}

// Opens the finder with whatever was typed so far and runs the option chosen. The entries are
// built anew each time, so a changed language, changed rights and the recent options all show.
// Errors are reported by guarded and leave the desktop running.
void TLogoAppForm::showOptionFinder(const QString &typed)
{
    platform::guarded([&] {
        const QStringList permitted =
            m_app.ShortcutDlg ? m_app.ShortcutDlg->permittedCodes() : QStringList();
        QList<launcher::FinderEntry> entries = launcher::OptionFinder::catalogueEntries(
            platform::Localisation::instance().currentId(), permitted);
        // The captions the menus show, variants included.
        for (launcher::FinderEntry &e : entries)
            if (const QAction *item = findMenuItem(*this, e.code))
                e.caption = QString(item->text()).remove(u'&');
        OptionFinderDlg->prepare(std::move(entries), typed, m_recentOptions);
        if (platform::ui().execDialog(*OptionFinderDlg) != QDialog::Accepted)
            return;
        const QString code = OptionFinderDlg->chosenCode();
        // The appended S is the form desktop icons carry as their name. rememberRecentOption takes
        // it off again before it looks in the catalogue.
        if (!code.isEmpty())
            RunOption(code + u'S');
    });
}

void TLogoAppForm::retranslateNamesAndHints()
{
    // The macros only mark the English texts for the translators; the lookup happens in the loops
    // below. The function can therefore run at the end of the build and again for each new
    // language.
    const struct
    {
        QWidget *widget;
        const char *name;
    } names[] = {{ModuleBox, QT_TRANSLATE_NOOP("Accessible", "Module")},
                 {ComboBox1, QT_TRANSLATE_NOOP("Accessible", "Printer")},
                 {CompanyBox, QT_TRANSLATE_NOOP("Accessible", "Company")},
                 {IntlLanguagesComboBox1, QT_TRANSLATE_NOOP("Accessible", "Language")},
                 {FindBox, QT_TRANSLATE_NOOP("Accessible", "Find an option")},
                 {FindButton, QT_TRANSLATE_NOOP("Accessible", "Find an option")},
                 {Wallpaper1, QT_TRANSLATE_NOOP("Accessible", "Desktop")},
                 {StatusBar, QT_TRANSLATE_NOOP("Accessible", "Status bar")}};
    for (const auto &n : names) {
        const QString name = platform::tr2("Accessible", QString::fromLatin1(n.name));
        n.widget->setAccessibleName(name);
        // On Linux a combo box reads its current entry as its name; what the box is for
        // comes from the label it is the buddy of, which the panel has no room to show.
        if (auto *box = qobject_cast<QComboBox *>(n.widget)) {
            // Found again by its name on later calls, so a language change sets a new text on the
            // one label rather than adding another. Panel1 owns it.
            auto *label = Panel1->findChild<QLabel *>(box->objectName() + QStringLiteral("Label"));
            if (!label) {
                label = new QLabel(Panel1);
                label->setObjectName(box->objectName() + QStringLiteral("Label"));
                label->setBuddy(box);
                label->hide();
            }
            label->setText(name);
        }
    }
    FindBox->setPlaceholderText(platform::tr2("Accessible", QStringLiteral("Find (Ctrl+K)")));

    const struct
    {
        QWidget *widget;
        const char *hint;
    } hints[] = {
        {ModuleBox, QT_TRANSLATE_NOOP("Hint", "The module whose menus are shown")},
        {ComboBox1, QT_TRANSLATE_NOOP("Hint", "The printer that reports are printed on")},
        {CompanyBox, QT_TRANSLATE_NOOP("Hint", "The company whose books you work in")},
        {IntlLanguagesComboBox1,
         QT_TRANSLATE_NOOP("Hint", "The language of the desktop and its options")},
        {FindBox,
         QT_TRANSLATE_NOOP("Hint", "Find an option by words of its name or by its code (Ctrl+K)")},
        {FindButton,
         QT_TRANSLATE_NOOP("Hint", "Find an option by words of its name or by its code (Ctrl+K)")}};
    for (const auto &h : hints) {
        const QString hint = platform::tr2("Hint", QString::fromLatin1(h.hint));
        h.widget->setToolTip(hint);
        // Qt sends the status tip to the window as an event when the pointer enters the widget;
        // event() hands it to ShowHint, which writes it in the first status panel.
        h.widget->setStatusTip(hint);
    }
}

void TLogoAppForm::setMenu(QMenuBar *menu)
{
    m_menuStack->setCurrentWidget(menu);
}

QMenuBar *TLogoAppForm::menu() const
{
    // The cast holds because buildDesktop puts nothing but menu bars into the stack. Before the
    // build the stack is empty and the result is null.
    return static_cast<QMenuBar *>(m_menuStack->currentWidget());
}

void TLogoAppForm::selectModule(int index)
{
    // Selecting from code does not run the module change handler.
    const QSignalBlocker block(ModuleBox);
    ModuleBox->setCurrentIndex(index);
    applyModule(index);
}

// Shows the bar of a module and gives its popup to the wallpaper and to each icon among the
// components, so a right click anywhere on the desktop offers that module. Both tables follow the
// order of moduleNames: index 3 is tb and 4 is Sys. An index outside 0 to 5, such as the -1 of an
// empty selection, changes nothing.
void TLogoAppForm::applyModule(int index)
{
    QMenuBar *const bars[] = {Glmenu, Armenu, Apmenu, tb_menu, Sysmenu, pa_menu};
    QMenu *const popups[] = {Gl_PopupMenu, Ar_PopupMenu,  Ap_PopupMenu,
                             tb_PopupMenu, Sys_PopupMenu, Pa_PopupMenu};
    if (index < 0 || index > 5)
        return;
    setMenu(bars[index]);
    Wallpaper1->PopupMenu = popups[index];
    for (QObject *c : components())
        if (auto *button = qobject_cast<TTransparentButton *>(c))
            button->PopupMenu = popups[index];
}

void TLogoAppForm::ModuleBox1Change()
{
    applyModule(ModuleBox->currentIndex());
}

void TLogoAppForm::IntlLanguagesComboBoxChange()
{
    // Remembered first, since setting the language runs retranslate, which clears and refills the
    // module box. The selection and the missing payroll entry are made sure of again below.
    const int module = ModuleBox->currentIndex();
    platform::Localisation::instance().setCurrent(IntlLanguagesComboBox1->currentData().toInt());
    // Read back from the localisation rather than from the box, so the session record holds the
    // language that is really in force.
    m_app.LinkSection.LanguageId = platform::Localisation::instance().currentId();
    UpdateStatusBar();
    {
        const QSignalBlocker block(ModuleBox);
        ModuleBox->setCurrentIndex(module);
        if (!flagIs(m_app.PayrollFlag, 'y') && ModuleBox->count() > 5)
            ModuleBox->removeItem(5);
    }
    // The option names in the shortcut dialog are copies of the menu captions, which have just
    // changed language.
    rebuildOptionLists();
}

void TLogoAppForm::ComboBoxEnter()
{
    fillPrinterBox(platform::printers().installed());
}

void TLogoAppForm::ComboBoxChange()
{
    const QStringList installed = platform::printers().installed();
    const int index = ComboBox1->currentIndex();
    // Covers the -1 of a box without a selection and a list that has become shorter since the box
    // was filled; the current printer then stays as it is.
    if (index >= 0 && index < installed.size())
        platform::setCurrentPrinter(installed[index]);
}

void TLogoAppForm::ShowHint(const QString &hint)
{
    // The status panels are made in buildDesktop, and a status tip can reach the window before
    // that.
    if (!m_desktopBuilt)
        return;
    StatusPanels[0]->setText(hint);
}

bool TLogoAppForm::event(QEvent *event)
{
    // Coming back to the window is the moment to notice that the session row was lost while the
    // user was elsewhere or the computer asleep.
    if (event->type() == QEvent::WindowActivate)
        checkSessionRowHeld();
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

bool TLogoAppForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the handling of the tip here. Other events are looked at and passed on,
    // so the menus, the panel and the printer box behave as usual.
    if (event->type() == QEvent::StatusTip && qobject_cast<QMenu *>(watched)) {
        ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    if (watched == Panel1 && event->type() == QEvent::Resize)
        placeFindBox();
    if (watched == ComboBox1 && event->type() == QEvent::FocusIn)
        ComboBoxEnter();
    return QWidget::eventFilter(watched, event);
}

void TLogoAppForm::applyScreenRule(int screenWidth)
{
    if (screenWidth == 640)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TLogoAppForm::ReadRegistrySettings()
{
    platform::Registry registry;
    const RegistrySettings s = readRegistrySettings(registry, platform::Localisation::instance());
    recordStartSettings(m_app, s);
    platform::Localisation::instance().setCurrent(s.languageId);
    // Kept for a deferred build: the menus whose captions it changes do not exist yet, and
    // completeDesktop applies it once they do.
    m_intl = s.intl;
    if (m_desktopBuilt)
        ApplyCaptionVariants(s.intl, false);
}

void TLogoAppForm::ApplyCaptionVariants(const QString &intl, bool refresh)
{
    applyCaptionVariants(*this, intl, refresh);
}

// Reads the settings and the wallpaper picture, and works with or without a built desktop. What
// needs the boxes and icons is in applyStartSettings, which runs here when they exist and
// otherwise from completeDesktop. A picture that cannot be loaded is reported, and the start goes
// on.
void TLogoAppForm::FormCreate()
{
    if (const QScreen *screen = this->screen())
        applyScreenRule(screen->geometry().width());
    setLinkText(m_app.LinkSection.CallContext, QString());
    ReadRegistrySettings();
    if (!m_desktopBuilt)
        retranslateFrame();

    const QString picture = platform::joinFolder(linkText(m_app.LinkSection.ProgramFolder),
                                                 QStringLiteral("Exec32.bmp"));
    if (!Wallpaper1->loadFromFile(platform::nativePath(picture)))
        platform::ui().message(Error_Messages.value(CannotLoadImageMessage));

    m_settingsRead = true;
    if (m_desktopBuilt)
        applyStartSettings();
}

// Needs both the built desktop and the settings. Without the payroll flag 'y' the payroll entry
// and the employee icon are removed for good, not just hidden. The last step selects the first
// module, which needs the box in its final form.
void TLogoAppForm::applyStartSettings()
{
    if (flagIs(m_app.PayrollFlag, 'y')) {
        EmployeeBtn->setVisible(true);
    } else {
        // Payroll is entry 5, so it is present only while the box has more than five entries; a
        // second call finds five and removes nothing.
        if (ModuleBox->count() > 5)
            ModuleBox->removeItem(5);
        delete EmployeeBtn;
        EmployeeBtn = nullptr;
    }

    auto &localisation = platform::Localisation::instance();
    localisation.setCurrent(int(m_app.LinkSection.LanguageId));
    {
        const QSignalBlocker block(IntlLanguagesComboBox1);
        IntlLanguagesComboBox1->setCurrentIndex(
            IntlLanguagesComboBox1->findData(int(m_app.LinkSection.LanguageId)));
    }
    // The box is hidden until the login, which lists the printers when the print system
    // would keep the start waiting.
    if (platform::printers().listedAtOnce())
        fillPrinterBox(platform::printers().installed());
    selectModule(0);
}

// Finishes a deferred start, and may be called by anyone who needs the whole desktop: the first
// exposed dialog, an option run during login, the end of the login steps or its failure. Whoever
// comes first does the work. A call still queued by the trigger arrives later and returns at the
// first test.
void TLogoAppForm::completeDesktop()
{
    if (m_desktopBuilt)
        return;
    // The trigger has no more to do, and deleting it also takes its filter off the application.
    // The queued call it may have made is addressed to this form and does not depend on it.
    delete m_completionTrigger;
    m_completionTrigger = nullptr;
    buildDesktop();
    // As a start that builds everything at once would have had them, in its order.
    if (m_settingsRead) {
        ApplyCaptionVariants(m_intl, false);
        applyStartSettings();
    }
    // The start's own remainder may make data modules that the binding needs.
    if (completeStart)
        std::exchange(completeStart, {})();
    if (m_dataModulesBound)
        bindDesktopToData();
    // Last, so the first paint shows the finished desktop and not its parts appearing one by one.
    setUpdatesEnabled(true);
}

void TLogoAppForm::FormShow()
{
    const FormPlacementValue p = parseFormPlacement(m_app.FormPlacement);
    resize(p.width, p.height);
    if (p.useStoredPosition) {
        QRect placement(p.left, p.top, p.width, p.height);
        // A position stored on a larger or since removed screen is moved inside the usable area,
        // and the size is taken from the result because it may have been changed too.
        if (const QScreen *screen = this->screen())
            placement = placementInside(placement, screen->availableGeometry());
        resize(placement.size());
        move(placement.topLeft());
    } else if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Without a stored position the window is centred. A 750 by 520 window on a free area of
        // 1920 by 1080 starts at 585, 280; the area's own origin is added, as a desktop bar or a
        // second screen can shift it.
        move(area.x() + (area.width() - p.width) / 2, area.y() + (area.height() - p.height) / 2);
    }
}

void TLogoAppForm::setVisible(bool visible)
{
    // The placement is made before the window is mapped: on X11 a window moved once it is
    // being shown lands with its client area, not its frame, at the stored place, and the
    // saved position then creeps up by the title bar at every start.
    if (visible && !m_shown) {
        m_shown = true;
        FormShow();
        // The first activation logs in, once the window is on screen.
        QTimer::singleShot(0, this, &TLogoAppForm::FormActivate);
    }
    QWidget::setVisible(visible);
}

// Saving comes first, while the window still has its place and its icons. The close is accepted in
// any case: an error while saving is reported inside Exit_app and does not keep the window open.
void TLogoAppForm::closeEvent(QCloseEvent *event)
{
    Exit_app();
    event->accept();
}

void TLogoAppForm::Exit_app()
{
    // Without a logged-in user (a login stopped by an error) there is no desktop to save.
    if (!m_app.SaveDesktopOnExit || !m_loggedIn || m_exitSaved)
        return;
    // Set before the save, not after it: the save may open a dialog, and a further close during
    // that time must not start a second one.
    m_exitSaved = true;
    platform::guarded([this] {
        // The callback is the question whether to write over a saved desktop that was not restored
        // in full. Without the dialog the answer is no, and the saved one is kept.
        m_desktop->saveAtExit(placementRect(), [this] {
            return m_app.ReplaceDesktopDlg &&
                   platform::ui().execDialog(*m_app.ReplaceDesktopDlg) == QDialog::Accepted;
        });
    });
}

void TLogoAppForm::saveForSessionEnd(bool final)
{
    if (!m_app.SaveDesktopOnExit || !m_loggedIn || m_exitSaved)
        return;
    // A final call makes the closeEvent that follows skip its own save. After one that is not
    // final the session may go on, and the desktop is saved again at the real exit.
    m_exitSaved = final;
    // Nobody may be there to answer: a desktop not restored in full is kept.
    platform::guarded([this] { m_desktop->saveAtExit(placementRect(), {}); });
}

QRect TLogoAppForm::placementRect() const
{
    // Position with the window frame, size without it, which is just what move() and resize() in
    // FormShow expect. Taking the position from geometry() instead would shift the window by its
    // frame at every start.
    return QRect(x(), y(), width(), height());
}

void TLogoAppForm::ExitApp()
{
    close();
}

void TLogoAppForm::LogOut()
{
    if (!m_loggedIn)
        return;
    // Set before close(), which runs closeEvent at once. The save in there still finds its tables
    // open; the session row is given back only afterwards.
    m_logOutRequested = true;
    close();
    // The next login, of whoever it is, may take this row again.
    platform::guarded([this] {
        m_app.Co_DataModule->Session_table.cancel();
        m_app.Co_DataModule->Session_table.close();
    });
    // No session: takeSessionRow uses 0 in the same sense, when it finds no free row.
    m_app.LinkSection.SessionId = 0;
}

void TLogoAppForm::UpdateStatusBar()
{
    StatusPanels[1]->setText(linkText(m_app.LinkSection.UserName));
    StatusPanels[2]->clear();
    StatusPanels[3]->setText(m_app.VersionCaption + GetFileVersion());
}

QString TLogoAppForm::GetFileVersion() const
{
    return platform::readVersionValue(QCoreApplication::applicationFilePath(),
                                      QStringLiteral("040904E4"), QStringLiteral("FileVersion"));
}

void TLogoAppForm::DisableTips()
{
    platform::Registry registry;
    registry.open();
    registry.write(QStringLiteral("tsdesk"), QStringLiteral("showtips"), QStringLiteral("N"));
}

// Copies the logged-in user and company into the session record and fills the company box.
// User_table must stand on the user who logged in, as the login leaves it. The loop runs Co_Table
// to its end, so findKey must follow to put it on the user's company, whose name is read from the
// current row below.
void TLogoAppForm::Set_up_link()
{
    platform::Table &comp = m_app.Co_DataModule->Co_Table;

    CompanyBox->clear();
    for (comp.first(); !comp.eof(); comp.next())
        CompanyBox->addItem(m_app.Co_DataModule->Co_TableComp_Name->asString());

    setLinkText(m_app.LinkSection.UserName, m_app.UserDataModule->User_tableUser_name->asString());
    m_app.LinkSection.UserDetail = m_app.UserDataModule->User_tableUser_detail->asInteger();
    UpdateStatusBar();

    // Must come before the search and connectCompanyFolder, since both work from m_companyCode.
    setCompanyCode(m_app.UserDataModule->User_tableUser_company->asInteger());
    m_app.LinkSection.LanguageId = m_app.UserDataModule->User_tableUser_language->asInteger();

    if (comp.findKey({m_companyCode}))
        setLinkText(m_app.LinkSection.CompanyName,
                    m_app.Co_DataModule->Co_TableComp_Name->asString());

    connectCompanyFolder();

    // Nothing is read from the table. Opening it tries the folder just connected, and an error
    // raised here ends the login through FormActivate, before the panel is shown.
    m_app.Co_DataModule->Ctrl_table.open();
    m_app.Co_DataModule->Ctrl_table.close();

    // With no entry of that name (an empty company table) the box is left unselected.
    const QString current =
        comp.isEmpty() ? QString() : m_app.Co_DataModule->Co_TableComp_Name->asString();
    {
        const QSignalBlocker block(CompanyBox);
        CompanyBox->setCurrentIndex(CompanyBox->findText(current, Qt::MatchExactly));
    }
    Panel1->setVisible(true);
}

void TLogoAppForm::ExecuteOption(QAction *sender)
{
    RunOption(sender->objectName());
}

void TLogoAppForm::ExecuteIconOption(QObject *sender)
{
    RunOption(sender->objectName());
}

void TLogoAppForm::DBGrid1KeyDown(QObject *sender, int key)
{
    if (key != Qt::Key_Insert || !sender)
        return;
    struct Grid
    {
        const char *name;
        const char *code;
        platform::Table *table;
    };
    // Insert in a list runs the option named beside its grid. The tables are looked up at each key
    // press because a data module may be missing; its grid still runs the option, and just the
    // refresh is left out.
    const Grid grids[] = {
        {"DBGrid1", "ar01S", m_app.Ar_DataModule ? &m_app.Ar_DataModule->Ar_Table : nullptr},
        {"DBGrid2", "ap01S", m_app.Ap_DataModule ? &m_app.Ap_DataModule->Ap_Table : nullptr},
        {"DBGrid3", "gl01S", m_app.Gl_DataModule ? &m_app.Gl_DataModule->Gl_Table : nullptr},
        {"DBGrid4", "pa101S", m_app.Emp_DataModule ? &m_app.Emp_DataModule->Emp_Table : nullptr},
    };
    for (const Grid &g : grids) {
        if (sender->objectName() != QLatin1String(g.name))
            continue;
        RunOption(QString::fromLatin1(g.code));
        // The option may have added a record, which the open list does not show until it is read
        // again.
        if (g.table && g.table->active())
            platform::guarded([&] { g.table->refresh(); });
        return;
    }
}

QString TLogoAppForm::OptionLibraryName(const QString &code)
{
    return m_runner->OptionLibraryName(code);
}

platform::LibraryHandle TLogoAppForm::LoadOptionLibrary(const QString &code)
{
    return m_runner->LoadOptionLibrary(code);
}

void TLogoAppForm::RunOption(const QString &code)
{
    // Noted before the run, so an option that is refused or fails is still offered among the
    // recent ones.
    rememberRecentOption(code);
    m_runner->RunOption(code);
}

void TLogoAppForm::rememberRecentOption(const QString &code)
{
    // By the catalogue's code, whether run from a popup ("p") or the desktop ("S").
    QString option = code;
    // The code is looked up whole first, so one that itself ends in p or S is not cut. Otherwise
    // one letter goes: "gl01S" is looked up as "gl01". What the catalogue still does not know is
    // not remembered.
    if (!catalogue::find(option) && (option.endsWith(u'p') || option.endsWith(u'S')))
        option.chop(1);
    if (!catalogue::find(option))
        return;
    // Removing before prepending keeps each option once, the latest in front. With eight in the
    // list a ninth pushes out the one used longest ago.
    m_recentOptions.removeAll(option);
    m_recentOptions.prepend(option);
    while (m_recentOptions.size() > 8)
        m_recentOptions.removeLast();
}

void TLogoAppForm::AfterOption(platform::LibraryHandle handle, const QString &code)
{
    m_runner->AfterOption(handle, code);
}

void TLogoAppForm::repaint()
{
    // Delivers just the update requests waiting for this window, so the desktop is painted at once
    // without handling keys or clicks in between.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

// Runs after an option, which may have changed the language, the companies or the tables behind
// the lists. The table steps are guarded one by one, so an error in the first does not stop the
// second. The company box is refilled only for the option "mcomP"; its loop moves Co_Table, which
// other options have no need of.
void TLogoAppForm::catchUpAfterOption(const QString &code)
{
    {
        const QSignalBlocker block(IntlLanguagesComboBox1);
        IntlLanguagesComboBox1->setCurrentIndex(
            IntlLanguagesComboBox1->findData(platform::Localisation::instance().currentId()));
    }
    if (m_app.Co_DataModule && m_app.Co_DataModule->Co_Table.active() &&
        m_companyFile.mayHaveChanged(m_app.Co_DataModule->Co_Table))
        platform::guarded([this] { m_app.Co_DataModule->Co_Table.refresh(); });
    if (code == QLatin1String("mcomP"))
        platform::guarded([this] { refillCompanyBox(); });
    // The option may have written the tables of the open lists.
    Panels->refreshOpenLists();
    checkSessionRowHeld();
}

void TLogoAppForm::checkSessionRowHeld()
{
    // The row is held by keeping it in edit state, so in any other state there is no lock to ask
    // about. During login and after a loss was reported there is nothing to check either.
    if (!m_loggedIn || m_sessionRowLost || !m_app.Co_DataModule ||
        m_app.Co_DataModule->Session_table.state() != platform::Table::State::Edit)
        return;
    bool kept = true;
    try {
        kept = m_app.Co_DataModule->Session_table.recordLockKept();
    } catch (const platform::EngineError &) {
        return; // the server is away: asked again at the next activation
    }
    if (kept)
        return;
    // Set before the message is shown: closing the message activates this window again, which
    // leads back here, and the user would be told a second time.
    m_sessionRowLost = true;
    platform::ui().message(platform::tr2(
        "TLogoAppForm", QStringLiteral("The connection to the database server was lost, and "
                                       "another workstation has taken this workstation's "
                                       "session meanwhile. Tessellan ends; start it again.")));
    // Ends as at any exit (the desktop is saved); queued, as this may run inside a handler.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TLogoAppForm::connectCompanyFolder()
{
    CompanySwitch::connectCompanyFolder(*m_app.Co_DataModule,
                                        linkText(m_app.LinkSection.DataFolder), m_companyCode);
}

void TLogoAppForm::setCompanyCode(int code)
{
    m_companyCode = code;
    // Module libraries read the company from the session record, as text.
    setLinkText(m_app.LinkSection.CompanyCode, QString::number(code));
}

void TLogoAppForm::refillCompanyBox()
{
    const QSignalBlocker block(CompanyBox);
    CompanyBox->clear();
    platform::Table &comp = m_app.Co_DataModule->Co_Table;
    // The box goes on showing the company in use, found by its code: a name may repeat, or
    // have been changed by the option.
    const int current = m_companyCode;
    int selected = -1;
    for (comp.first(); !comp.eof(); comp.next()) {
        const QString name = m_app.Co_DataModule->Co_TableComp_Name->asString();
        // The test on selected takes the first match. The count is read before the name is added,
        // so it is the index this entry is about to get: the third company finds two entries and
        // becomes index 2.
        if (m_app.Co_DataModule->Co_TableComp_Code->asInteger() == current && selected < 0) {
            selected = CompanyBox->count();
            setLinkText(m_app.LinkSection.CompanyName, name);
        }
        CompanyBox->addItem(name);
    }
    // No company in use yet: the first, as the box shows after a fill.
    CompanyBox->setCurrentIndex(selected >= 0 || CompanyBox->count() == 0 ? selected : 0);
    // The loop left the table at its end; the code using Co_Table expects it on the company in
    // use.
    if (selected >= 0)
        comp.findKey({current});
}

// Adds the options under the top-level menus first to last, both included, to the shortcut dialog.
// A disabled option gets an empty code but keeps its row, because Shortcut1Click matches names and
// codes by row number. The bar's Tag selects the suffix that tells options of the same name in
// different modules apart.
void TLogoAppForm::GetMenuInfo(QMenuBar *menu, int first, int last)
{
    const QList<QAction *> items = menu->actions();
    const int tag = menu->property("Tag").toInt();
    for (int k = qMax(0, first); k <= last && k < items.size(); ++k) {
        QMenu *group = items[k]->menu();
        if (!group)
            continue;
        for (QAction *s : group->actions())
            m_app.ShortcutDlg->appendOption(
                s->text() + Error_Messages.value(FirstModuleSuffixMessage + tag),
                s->isEnabled() ? s->objectName() : QString());
    }
}

void TLogoAppForm::rebuildOptionLists()
{
    // Cleared first, as GetMenuInfo only appends. Each bar is read without its first and its last
    // menu: a bar of eight menus gives 1 to 6. The lists copy captions and enabled states, so this
    // has to run again after a change of language or rights.
    m_app.ShortcutDlg->clearLists();
    for (QMenuBar *menu : {Glmenu, Armenu, Apmenu, Sysmenu, tb_menu})
        GetMenuInfo(menu, 1, int(menu->actions().size()) - 2);
    if (!flagIs(m_app.PayrollFlag, 'n'))
        GetMenuInfo(pa_menu, 1, int(pa_menu->actions().size()) - 2);
}

void TLogoAppForm::Shortcut1Click()
{
    platform::guarded([this] {
        m_app.ShortcutDlg->OptionNames->setCurrentRow(0);
        if (platform::ui().execDialog(*m_app.ShortcutDlg) != QDialog::Accepted)
            return;
        const QString glyphFile = platform::nativePath(platform::joinFolder(
            linkText(m_app.LinkSection.ProgramFolder), QStringLiteral("sysedit.bmp")));
        // Owned here until the last line, so each early return and each error destroys the
        // unfinished icon. After release() the wallpaper, its parent, owns it.
        auto button = std::make_unique<TTransparentButton>(Wallpaper1);
        if (!button->loadGlyphFromFile(glyphFile))
            throw platform::Error(Error_Messages.value(CannotLoadImageMessage) +
                                  QStringLiteral(": ") + glyphFile);
        const int row = m_app.ShortcutDlg->OptionNames->currentRow();
        if (row < 0)
            return;
        button->setCaption(m_app.ShortcutDlg->OptionNames->item(row)->text());
        const QString code = m_app.ShortcutDlg->permittedCodes().value(row);
        // Empty for an option the user's rights disable, which GetMenuInfo lists with its name
        // only.
        if (code.isEmpty()) {
            platform::ui().message(Error_Messages.value(NoAccessMessage));
            return;
        }
        // The name does two jobs: a double click runs it as the option code, and it shows whether
        // this shortcut is already there. Children are searched besides the components, so an
        // object that is not registered counts as well.
        const QString name = code + u'S';
        if (findComponent(name) || findChild<QObject *>(name)) {
            platform::ui().message(Error_Messages.value(ShortcutExistsMessage));
            return;
        }
        button->setObjectName(name);
        button->setGeometry(296, 256, 89, 89);
        button->setBorderWidth(0);
        button->setTag(1);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        button->setFont(font);
        platform::writeProperty(*button, QStringLiteral("Font.Color"), QStringLiteral("clWhite"));
        const int module = ModuleBox->currentIndex();
        QMenu *const popups[] = {Gl_PopupMenu, Ar_PopupMenu,  Ap_PopupMenu,
                                 tb_PopupMenu, Sys_PopupMenu, Pa_PopupMenu};
        button->PopupMenu = module >= 0 && module <= 5 ? popups[module] : nullptr;
        button->OnDblClick = [this](QObject *sender) { ExecuteIconOption(sender); };
        button->show();
        insertComponent(button.release());
    });
}

void TLogoAppForm::HelpClick()
{
    const QString file =
        platform::joinFolder(linkText(m_app.LinkSection.ProgramFolder),
                             platform::Localisation::instance().current().helpFile);
    platform::ui().showHelp(platform::nativePath(file));
}

void TLogoAppForm::About()
{
    if (m_app.AboutBox)
        platform::ui().execDialog(*m_app.AboutBox);
}

void TLogoAppForm::Enlarge1Click()
{
    ::resizePanel(DBGridPopupMenu, true);
}

void TLogoAppForm::Reduce1Click()
{
    ::resizePanel(DBGridPopupMenu, false);
}

void TLogoAppForm::Enlarge2Click()
{
    ::resizePanel(ThingsToDoPopup, true);
}

void TLogoAppForm::Reduce2Click()
{
    ::resizePanel(ThingsToDoPopup, false);
}

void TLogoAppForm::PropertiesClick(QMenu *popup)
{
    // The popups are shared by many icons and the wallpaper, so the popup itself is asked what it
    // was opened on.
    QObject *component = desktop::popupComponent(popup);
    if (component == Wallpaper1) {
        Wallpaper1->choosePicture(linkText(m_app.LinkSection.ProgramFolder));
        return;
    }
    auto *icon = qobject_cast<TTransparentButton *>(component);
    if (!icon)
        return;
    m_app.PropertiesDlg->prepare(icon->Glyph(), icon->Caption(), icon->objectName(),
                                 platform::nativePath(linkText(m_app.LinkSection.ProgramFolder)));
    if (platform::ui().execDialog(*m_app.PropertiesDlg) != QDialog::Accepted)
        return;
    // The caption is changed even if the picture then fails to load; the icon is left with the new
    // caption and a message.
    icon->setCaption(m_app.PropertiesDlg->NewCaption->text());
    if (m_app.PropertiesDlg->iconChanged() &&
        !icon->loadGlyphFromFile(m_app.PropertiesDlg->pickedFile()))
        platform::ui().message(Error_Messages.value(CannotLoadImageMessage));
}

void TLogoAppForm::DeleteShortcutClick(QMenu *popup)
{
    QObject *component = desktop::popupComponent(popup);
    if (!component)
        return;
    const QString name = component->objectName();
    // These two icons cannot be deleted from the menu.
    if (name == QLatin1String("TimerBtn") || name == QLatin1String("ToDoListBtn"))
        return;
    // A list icon takes its panel with it.
    const struct
    {
        const char *icon;
        const char *panel;
    } lists[] = {{"EmployeeBtn", "EmployeeList"},
                 {"AccountsBtn", "AccountsList"},
                 {"SupplierBtn", "SupplierList"},
                 {"ClientBtn", "ClientList"}};
    for (const auto &l : lists) {
        if (name != QLatin1String(l.icon))
            continue;
        if (auto *panel = qobject_cast<QWidget *>(findComponent(QString::fromLatin1(l.panel)))) {
            if (platform::Component *c = platform::asComponent(panel))
                c->setTag(0);
            panel->hide();
        }
    }
    if (auto *icon = qobject_cast<TTransparentButton *>(component)) {
        if (icon == EmployeeBtn)
            EmployeeBtn = nullptr;
        // The icon may be the one whose menu is still closing.
        icon->hide();
        icon->deleteLater();
        // Taken off the component list at once, though the object lives until control returns to
        // the event loop. Walks over components() in the meantime do not meet a dying icon.
        removeComponent(icon);
    }
}

void TLogoAppForm::connectIcon(TTransparentButton *icon)
{
    // A built-in icon opens its list or tool through the handler of the panels. For any other the
    // object name is the option code that RunOption gets.
    if (TNotifyEvent handler = Panels->builtInHandler(icon->objectName()))
        icon->OnDblClick = handler;
    else
        icon->OnDblClick = [this](QObject *sender) { ExecuteIconOption(sender); };
}

// May be called before the desktop is built. The flag then has completeDesktop do the binding.
void TLogoAppForm::bindDataModules()
{
    m_dataModulesBound = true;
    if (m_desktopBuilt)
        bindDesktopToData();
}

// Connects the lists, the rights and the desktop session to their tables. m_desktop is made here
// and used without a check when saving and restoring, so this must have run before a login
// completes.
void TLogoAppForm::bindDesktopToData()
{
    Panels->bindDataModules(m_app.Ar_DataModule, m_app.Ap_DataModule, m_app.Gl_DataModule,
                            m_app.Emp_DataModule);
    UserSecurityManager1->setDataSource(&m_app.UserDataModule->User_datasource);
    UserSecurityManager1->setBytesField(m_app.UserDataModule->User_tableUser_security);
    UserSecurityManager1->Loaded();

    desktop::DesktopParts parts(*this, *Wallpaper1, *Panels, *CompanyBox, *ModuleBox, *ComboBox1,
                                *IntlLanguagesComboBox1);
    // Restoring a saved desktop can destroy the icons and make new ones. These two callbacks keep
    // EmployeeBtn from pointing to a destroyed icon and give each new one its double click.
    parts.iconsDestroyed = [this] { EmployeeBtn = nullptr; };
    parts.iconCreated = [this](TTransparentButton *icon) {
        connectIcon(icon);
        if (icon->objectName() == QLatin1String("EmployeeBtn"))
            EmployeeBtn = icon;
    };
    parts.languageChanged = [this](int id) { m_app.LinkSection.LanguageId = id; };
    parts.payrollEnabled = [this] { return flagIs(m_app.PayrollFlag, 'y'); };
    parts.applyModule = [this](int module) { applyModule(module); };
    parts.companyName = [this] { return linkText(m_app.LinkSection.CompanyName); };
    parts.companyChange = [this] { CompanyBox1Change(); };
    parts.printerChange = [this] { ComboBoxChange(); };
    parts.statusBar = [this] { UpdateStatusBar(); };
    parts.optionLists = [this] { rebuildOptionLists(); };
    m_desktop = std::make_unique<desktop::DesktopSession>(*m_app.UserDataModule, std::move(parts));
}

void TLogoAppForm::FormActivate()
{
    // Only the first activation logs in; dialogs re-activate the window all the time.
    if (m_loginStarted)
        return;
    // Set before the login, whose dialogs activate this window again while it is still running.
    m_loginStarted = true;
    if (!platform::guarded([this] { login(); }))
        enterFailedState();
}

// Reached when the login ends with an error, not when it is cancelled. The build is finished first
// because the menu, the panel and the icons handled here belong to it. With m_loggedIn false,
// closing the window saves nothing.
void TLogoAppForm::enterFailedState()
{
    completeDesktop();
    // No half-logged-in desktop: the user can read the message and exit.
    m_loggedIn = false;
    setMenu(MainMenu);
    Panel1->setVisible(false);
    Wallpaper1->PopupMenu = nullptr;
    for (QObject *c : components())
        if (auto *button = qobject_cast<TTransparentButton *>(c))
            button->setEnabled(false);
}

// The Login steps end with User_table on the user whose password matched. What follows depends on
// its order: rights before the desktop is restored, the session record and company box before that
// as well, and m_loggedIn last, so an error on the way leaves the saved desktop untouched.
void TLogoAppForm::login()
{
    Login steps(*m_app.Co_DataModule, *m_app.UserDataModule, *m_app.PasswordDlg,
                *m_app.Get_password);
    steps.dataFolder = linkText(m_app.LinkSection.DataFolder);
    // An empty flag means the program has not been run here by this user; the login then asks for
    // a personal password and writes the flag.
    steps.firstRun = linkText(m_app.LinkSection.CustomerFlag).isEmpty();
    steps.sessionTaken = [this](int session) { m_app.LinkSection.SessionId = session; };
    steps.runOption = [this](const QString &code) {
        completeDesktop();
        RunOption(code);
    };
    // Needed only for a deferred build. The trigger waits for the first dialog to be on screen and
    // then asks for the rest of the desktop behind it.
    if (!m_desktopBuilt && !m_completionTrigger)
        m_completionTrigger = new FirstExposure(this);
    const Login::Outcome outcome = steps.run();
    // However quickly the dialog was answered, what follows finds the whole desktop.
    completeDesktop();
    if (outcome != Login::Outcome::LoggedIn) {
        // Cancelled or refused: there is no restored desktop worth keeping, and the close must not
        // write one.
        m_app.SaveDesktopOnExit = false;
        close();
        return;
    }

    const int language = m_app.UserDataModule->User_tableUser_language->asInteger();
    // A language of 0 means the user has none stored. An id the program does not know makes
    // setCurrent return false, and the language from the settings stays.
    if (language != 0 && platform::Localisation::instance().setCurrent(language)) {
        m_app.LinkSection.LanguageId = language;
        const QSignalBlocker block(IntlLanguagesComboBox1);
        IntlLanguagesComboBox1->setCurrentIndex(IntlLanguagesComboBox1->findData(language));
    }

    // Also undoes the maximising that applyScreenRule does on a screen 640 wide, before the
    // restored desktop sets its own places.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    StatusBar->setVisible(true);

    if (!flagIs(m_app.ShowTipsFlag, 'n')) {
        m_app.TipsDlg->CheckBox1->setChecked(false);
        platform::ui().execDialog(*m_app.TipsDlg);
        if (m_app.TipsDlg->CheckBox1->isChecked())
            DisableTips();
    }

    ApplyUserRights();
    // The dialog is kept for the whole run, so the typed password is wiped as soon as it is no
    // longer needed.
    m_app.PasswordDlg->Password->clear();
    Set_up_link();

    const QString printer = m_app.UserDataModule->User_tableUser_printer->asString();
    const QStringList installed = platform::printers().installed();
    if (!m_printersListed)
        fillPrinterBox(installed);
    // A stored printer that is no longer installed is passed over, and the current one stays in
    // use.
    if (installed.contains(printer)) {
        platform::setCurrentPrinter(printer);
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(ComboBox1->findText(printer, Qt::MatchExactly));
    }

    // A desktop that cannot be restored in full leaves what was restored; the login goes on.
    if (!m_app.PasswordDlg->DesktopCheckBox->isChecked())
        platform::guarded([this] { Set_Desktop(); });

    if (ModuleBox->currentIndex() < 0) {
        const QSignalBlocker block(ModuleBox);
        ModuleBox->setCurrentIndex(0);
    }
    // Makes the desktop as restored the one to compare with, so that saveIfChanged writes only
    // what the user changes from here on.
    m_desktop->markSaved();
    m_loggedIn = true;
    // A keyboard user starts on the desktop's icons.
    Keyboard->focusDesktop();
}

void TLogoAppForm::ApplyUserRights()
{
    // The menus are marked first and the option lists built last, because rebuildOptionLists reads
    // from each action whether it is enabled. In the other order the shortcut dialog would offer
    // options the user has no right to.
    for (QMenuBar *bar : {Glmenu, Armenu, Apmenu, Sysmenu, tb_menu, pa_menu})
        UserSecurityManager1->MarkMenu(bar, 1, 0, int(bar->actions().size()) - 2, true);
    for (QMenu *popup :
         {Gl_PopupMenu, Ar_PopupMenu, Ap_PopupMenu, Sys_PopupMenu, tb_PopupMenu, Pa_PopupMenu})
        UserSecurityManager1->MarkMenu(popup, 0, 0, int(popup->actions().size()) - 3, true);
    rebuildOptionLists();
}

void TLogoAppForm::CompanyBox1Change()
{
    platform::guarded([this] {
        const CompanySwitch::Result r =
            CompanySwitch(*m_app.Co_DataModule, *m_app.UserDataModule, *m_app.CompPasswd_frm)
                .choose(CompanyBox->currentText(), m_companyCode);
        // Stored before connectCompanyFolder, which opens the folder of m_companyCode. When the
        // choice was reverted, for instance, the result carries the company to stay in, and the
        // box is set back to its name below.
        setCompanyCode(r.companyCode);
        if (r.found)
            setLinkText(m_app.LinkSection.CompanyName, r.companyName);
        if (r.reverted) {
            const QSignalBlocker block(CompanyBox);
            CompanyBox->setCurrentIndex(CompanyBox->findText(r.companyName, Qt::MatchExactly));
        }
        // The company stays chosen when its folder cannot be opened: the message says why.
        connectCompanyFolder();
        // The open lists show the new company's rows rather than staying empty.
        Panels->reopenTables();
    });
}

void TLogoAppForm::Set_Desktop()
{
    m_desktop->Set_Desktop();
}

void TLogoAppForm::Save_Desktop()
{
    m_desktop->Save_Desktop(placementRect());
}

void TLogoAppForm::retranslateMainMenu()
{
    for (const MainMenuItem &item : m_mainMenuItems) {
        item.action->setText(platform::tr2("MainMenu", QString::fromLatin1(item.english)));
        // The File and Help menus themselves have no hint; their entries do.
        if (item.hint) {
            const QString hint = platform::tr2("MainMenu", QString::fromLatin1(item.hint));
            item.action->setStatusTip(hint);
            item.action->setToolTip(hint);
        }
    }
}

void TLogoAppForm::retranslateFrame()
{
    setWindowTitle(platform::tr2("TLogoAppForm", QStringLiteral("Welcome to Tessellan")));
    loadErrorMessages();
}

// Runs at each language change once the desktop is built. The module box is refilled with signals
// blocked, keeping its length and selection. Announcing the names comes last, when every new text
// is in place for a screen reader to fetch.
void TLogoAppForm::retranslate()
{
    retranslateMainMenu();
    retranslateMenus(*this);
    for (QObject *c : components())
        if (auto *icon = qobject_cast<TTransparentButton *>(c))
            desktop::retranslateBuiltInIcon(icon);
    retranslateFrame();
    retranslateNamesAndHints();
    {
        const QSignalBlocker block(ModuleBox);
        fillModuleBox();
    }
    // The empty printer box's note is in the language of the moment.
    if (m_printersListed && ComboBox1->count() == 0)
        ComboBox1->setPlaceholderText(
            platform::tr2("PrinterBox", QStringLiteral("No printer: PDF only")));
    announceNewNames();
}

void TLogoAppForm::announceNewNames()
{
    // Neither a title, an icon's caption nor a menu item's text tells a screen reader that
    // it changed; a running one would go on reading the old language.
    if (!QAccessible::isActive() && !nameAnnounced)
        return;
    // Reports one changed name to the accessibility system and to the nameAnnounced hook, if set.
    // A widget without an accessible interface is passed over.
    auto nameChanged = [this](QAccessibleInterface *iface) {
        if (!iface)
            return;
        QAccessibleEvent event(iface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        if (nameAnnounced)
            nameAnnounced(iface);
    };
    nameChanged(QAccessible::queryAccessibleInterface(this));
    for (QObject *c : components())
        if (auto *icon = qobject_cast<TTransparentButton *>(c))
            nameChanged(QAccessible::queryAccessibleInterface(icon));
    QList<QWidget *> menus;
    for (QMenuBar *bar : findChildren<QMenuBar *>())
        menus << bar;
    for (QMenu *menu : findChildren<QMenu *>())
        menus << menu;
    // The items of a bar or menu are not widgets, so they are reached as the accessible children
    // of the menu they stand in.
    for (QWidget *menu : std::as_const(menus)) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; iface && i < iface->childCount(); ++i)
            nameChanged(iface->child(i));
    }
}
