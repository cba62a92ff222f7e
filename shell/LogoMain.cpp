#include "LogoMain.h"

#include "Session.h"
#include "StartupSettings.h"

#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "launcher/DataModules.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Printers.h"
#include "platform/Registry.h"
#include "platform/Table.h"
#include "platform/Ui.h"
#include "platform/VersionResource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

TLogoAppForm *LogoAppForm = nullptr;

namespace {

const char *const moduleNames[] = {"General ledger", "Accounts receivable", "Accounts payable",
                                   "Time and Billing", "System manager", "Payroll"};
const char *const errorMessages[] = {"Can not load the image",
                                     "This Shortcut already exists on the desktop",
                                     "You do not have access to this option",
                                     " (gl)", " (ar)", " (ap)", " (sys)", " (tb)", " (pa)"};

QMenuBar *menuFrame(QWidget *owner, const char *name, int tag)
{
    auto *bar = new QMenuBar(owner);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setNativeMenuBar(false);
    bar->setProperty("Tag", tag);
    return bar;
}

QMenu *popupFrame(QWidget *owner, const char *name, int tag)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setProperty("Tag", tag);
    return menu;
}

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

TLogoAppForm::TLogoAppForm(QWidget *parent) : QWidget(parent)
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

    m_menuStack = new QStackedWidget(this);
    m_menuStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_menuStack);

    MainMenu = menuFrame(this, "MainMenu", 0);
    QMenu *file = MainMenu->addMenu(platform::tr2("MainMenu", QStringLiteral("&File")));
    QAction *exit = file->addAction(platform::tr2("MainMenu", QStringLiteral("E&xit")));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    connect(exit, &QAction::triggered, this, &TLogoAppForm::ExitApp);
    MainMenu->addMenu(platform::tr2("MainMenu", QStringLiteral("&Help")))
        ->addAction(platform::tr2("MainMenu", QStringLiteral("&About")));
    Glmenu = menuFrame(this, "Glmenu", 0);
    Armenu = menuFrame(this, "Armenu", 1);
    Apmenu = menuFrame(this, "Apmenu", 2);
    Sysmenu = menuFrame(this, "Sysmenu", 3);
    tb_menu = menuFrame(this, "tb_menu", 4);
    pa_menu = menuFrame(this, "pa_menu", 5);
    for (QMenuBar *bar : {MainMenu, Glmenu, Armenu, Apmenu, Sysmenu, tb_menu, pa_menu})
        m_menuStack->addWidget(bar);
    m_menuStack->setCurrentWidget(MainMenu);

    Gl_PopupMenu = popupFrame(this, "Gl_PopupMenu", 0);
    Ar_PopupMenu = popupFrame(this, "Ar_PopupMenu", 1);
    Ap_PopupMenu = popupFrame(this, "Ap_PopupMenu", 2);
    Sys_PopupMenu = popupFrame(this, "Sys_PopupMenu", 3);
    tb_PopupMenu = popupFrame(this, "tb_PopupMenu", 4);
    Pa_PopupMenu = popupFrame(this, "Pa_PopupMenu", 5);

    Wallpaper1 = new TWallpaper(this);
    layout->addWidget(Wallpaper1, 1);
    insertComponent(Wallpaper1);

    EmployeeBtn = new TTransparentButton(Wallpaper1);
    EmployeeBtn->setObjectName(QStringLiteral("EmployeeBtn"));
    EmployeeBtn->setVisible(false);
    insertComponent(EmployeeBtn);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(30);
    Panel1->setVisible(false);
    layout->addWidget(Panel1);
    ModuleBox = panelBox(Panel1, "ModuleBox", 5, 161);
    ComboBox1 = panelBox(Panel1, "ComboBox1", 177, 178);
    CompanyBox = panelBox(Panel1, "CompanyBox", 365, 209);
    IntlLanguagesComboBox1 = panelBox(Panel1, "IntlLanguagesComboBox1", 584, 153);
    for (QComboBox *box : {ModuleBox, ComboBox1, CompanyBox, IntlLanguagesComboBox1})
        insertComponent(box);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(19);
    StatusBar->setSizeGripEnabled(false);
    const int widths[4] = {275, 200, 100, 150};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusBar->addWidget(StatusPanels[i]);
    }
    StatusBar->setVisible(false);
    layout->addWidget(StatusBar);

    loadErrorMessages();
    fillModuleBox();
    fillLanguageBox();
}

TLogoAppForm::~TLogoAppForm()
{
    if (LogoAppForm == this)
        LogoAppForm = nullptr;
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
    const int count = ModuleBox->count() ? ModuleBox->count() : 6;
    const int selected = ModuleBox->currentIndex();
    ModuleBox->clear();
    for (int i = 0; i < count; ++i)
        ModuleBox->addItem(platform::tr2("ModuleBox", QString::fromLatin1(moduleNames[i])));
    ModuleBox->setCurrentIndex(selected);
}

void TLogoAppForm::fillLanguageBox()
{
    IntlLanguagesComboBox1->clear();
    for (const platform::Language &language : platform::Localisation::instance().languages())
        IntlLanguagesComboBox1->addItem(language.name, language.id);
}

void TLogoAppForm::fillPrinterBox()
{
    ComboBox1->clear();
    const QStringList names = platform::printers().installed();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(names.indexOf(platform::currentPrinter()));
}

void TLogoAppForm::setMenu(QMenuBar *menu)
{
    m_menuStack->setCurrentWidget(menu);
}

QMenuBar *TLogoAppForm::menu() const
{
    return static_cast<QMenuBar *>(m_menuStack->currentWidget());
}

void TLogoAppForm::selectModule(int index)
{
    // Selecting from code does not run the module change handler.
    const QSignalBlocker block(ModuleBox);
    ModuleBox->setCurrentIndex(index);
    setMenu(Glmenu);
    Wallpaper1->PopupMenu = Gl_PopupMenu;
    for (QObject *c : components())
        if (auto *button = qobject_cast<TTransparentButton *>(c))
            button->PopupMenu = Gl_PopupMenu;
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
    setLinkText(LinkSection.CustomerFlag, s.customer);
    LinkSection.LanguageId = s.languageId;
    platform::Localisation::instance().setCurrent(s.languageId);
    setLinkText(LinkSection.ProgramFolder, s.programFolder);
    setLinkText(LinkSection.DataFolder, s.dataFolder);
    PayrollFlag = s.payroll;
    ShowTipsFlag = s.showTips;
    FormPlacement = s.formPlacement;
    ApplyCaptionVariants(s.intl, false);
}

void TLogoAppForm::ApplyCaptionVariants(const QString &, bool)
{
    // The variant items arrive with the option catalogue.
}

void TLogoAppForm::FormCreate()
{
    if (const QScreen *screen = this->screen())
        applyScreenRule(screen->geometry().width());
    setLinkText(LinkSection.CallContext, QString());
    ReadRegistrySettings();

    const QString picture =
        platform::joinFolder(linkText(LinkSection.ProgramFolder), QStringLiteral("Exec32.bmp"));
    if (!Wallpaper1->loadFromFile(platform::nativePath(picture)))
        platform::ui().message(Error_Messages.value(0));

    platform::Table::setNetworkControlFolder(linkText(LinkSection.DataFolder));

    if (flagIs(PayrollFlag, 'y')) {
        EmployeeBtn->setVisible(true);
    } else {
        if (ModuleBox->count() > 5)
            ModuleBox->removeItem(5);
        delete EmployeeBtn;
        EmployeeBtn = nullptr;
    }

    auto &localisation = platform::Localisation::instance();
    localisation.setCurrent(int(LinkSection.LanguageId));
    {
        const QSignalBlocker block(IntlLanguagesComboBox1);
        IntlLanguagesComboBox1->setCurrentIndex(
            IntlLanguagesComboBox1->findData(int(LinkSection.LanguageId)));
    }
    fillPrinterBox();
    selectModule(0);

    if (parseFormPlacement(FormPlacement).useStoredPosition)
        setProperty("placementCentred", false);
    else
        setProperty("placementCentred", true);
}

void TLogoAppForm::FormShow()
{
    const FormPlacementValue p = parseFormPlacement(FormPlacement);
    resize(p.width, p.height);
    if (p.useStoredPosition) {
        move(p.left, p.top);
    } else if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - p.width) / 2, area.y() + (area.height() - p.height) / 2);
    }
}

void TLogoAppForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
        emit activatedFirstTime();
    }
}

void TLogoAppForm::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void TLogoAppForm::ExitApp()
{
    close();
}

void TLogoAppForm::UpdateStatusBar()
{
    StatusPanels[1]->setText(linkText(LinkSection.UserName));
    StatusPanels[2]->clear();
    StatusPanels[3]->setText(VersionCaption + GetFileVersion());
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

void TLogoAppForm::Set_up_link()
{
    platform::Table &comp = Co_DataModule->Co_Table;

    CompanyBox->clear();
    for (comp.first(); !comp.eof(); comp.next())
        CompanyBox->addItem(Co_DataModule->Co_TableComp_Name->asString());

    setLinkText(LinkSection.UserName, UserDataModule->User_tableUser_name->asString());
    LinkSection.UserDetail = UserDataModule->User_tableUser_detail->asInteger();
    UpdateStatusBar();

    setLinkText(LinkSection.CompanyCode,
                QString::number(UserDataModule->User_tableUser_company->asInteger()));
    LinkSection.LanguageId = UserDataModule->User_tableUser_language->asInteger();

    if (comp.findKey({linkText(LinkSection.CompanyCode).toInt()}))
        setLinkText(LinkSection.CompanyName, Co_DataModule->Co_TableComp_Name->asString());

    platform::Database &menudata = Co_DataModule->Database1;
    menudata.close();
    menudata.params() = {QStringLiteral("path=") + linkText(LinkSection.DataFolder) +
                         linkText(LinkSection.CompanyCode)};
    menudata.open();

    Co_DataModule->Ctrl_table.open();
    Co_DataModule->Ctrl_table.close();

    // With no entry of that name (an empty company table) the box is left unselected.
    const QString current = comp.isEmpty() ? QString() : Co_DataModule->Co_TableComp_Name->asString();
    {
        const QSignalBlocker block(CompanyBox);
        CompanyBox->setCurrentIndex(CompanyBox->findText(current, Qt::MatchExactly));
    }
    Panel1->setVisible(true);
}
