#include "Menus.h"

#include "LogoMain.h"

#include "desktop/PrintList.h"
#include "launcher/Catalogue.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

namespace {

// French of a frame caption: the menu's own wording where it has one, else the common one.
QString frenchOf(const char *menuName, const QString &english)
{
    const auto &l = platform::Localisation::instance();
    if (l.hasTranslation(menuName, english))
        return l.translate(menuName, english, platform::Localisation::French);
    return l.translate("MenuFrame", english, platform::Localisation::French);
}

QAction *frameItem(QWidget *menu, const char *menuName, const char *name, const QString &english)
{
    auto *action = new QAction(menu);
    action->setObjectName(QString::fromLatin1(name));
    setBilingualText(action, english, frenchOf(menuName, english));
    menu->addAction(action);
    return action;
}

QMenu *subMenu(QWidget *parent, const char *menuName, const char *name, const QString &english)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    setBilingualText(menu->menuAction(), english, frenchOf(menuName, english));
    parent->addAction(menu->menuAction());
    return menu;
}

void addOptions(TLogoAppForm &form, QMenu *group, const OptionEntry &e, bool popup)
{
    auto *action = new QAction(group);
    action->setObjectName(popup ? e.popupCode : e.code);
    setBilingualText(action, popup ? e.popupEnglish : e.english, popup ? e.popupFrench : e.french);
    QObject::connect(action, &QAction::triggered, &form,
                     [&form, action] { form.ExecuteOption(action); });
    group->addAction(action);
}

const char *const groupNames[] = {
    QT_TRANSLATE_NOOP("MenuFrame", "Edit"), QT_TRANSLATE_NOOP("MenuFrame", "Transactions"),
    QT_TRANSLATE_NOOP("MenuFrame", "Reports"), QT_TRANSLATE_NOOP("MenuFrame", "Procedures")};

// Captions made from others, and those some menus word their own way (frenchOf looks for
// these first): named here so that they are translated.
[[maybe_unused]] const char *const otherCaptions[] = {
    QT_TRANSLATE_NOOP("MenuFrame", "&Edit"),    QT_TRANSLATE_NOOP("MenuFrame", "&Transactions"),
    QT_TRANSLATE_NOOP("MenuFrame", "&Reports"), QT_TRANSLATE_NOOP("MenuFrame", "&Procedures"),
    QT_TRANSLATE_NOOP("Apmenu", "&File"),       QT_TRANSLATE_NOOP("Armenu", "&File"),
    QT_TRANSLATE_NOOP("tb_menu", "&Edit"),      QT_TRANSLATE_NOOP("tb_menu", "About"),
    QT_TRANSLATE_NOOP("pa_menu", "About"),      QT_TRANSLATE_NOOP("Ar_PopupMenu", "Procedures"),
};

struct PopupHandlers
{
    const char *popup;
    const char *properties;
    const char *deleteShortcut;
};
const PopupHandlers popupHandlers[] = {
    {"Gl_PopupMenu", "Properties1", "DeleteShortCut"},
    {"Ar_PopupMenu", "Properties2", "DeleteShortcut6"},
    {"Ap_PopupMenu", "Properties3", "DeleteShortcut1"},
    {"Sys_PopupMenu", "Properties5", "DeleteShortcut3"},
    {"Pa_PopupMenu", "Properties6", "DeleteShortcut4"},
    {"tb_PopupMenu", "MenuItem91", "DeleteShortcut2"},
};

} // namespace

void setBilingualText(QAction *action, const QString &english, const QString &french)
{
    action->setProperty("textEnglish", english);
    action->setProperty("textFrench", french);
    action->setText(platform::Localisation::instance().isFrench() ? french : english);
}

void retranslateMenus(TLogoAppForm &form)
{
    const bool french = platform::Localisation::instance().isFrench();
    for (QAction *action : form.findChildren<QAction *>()) {
        const QVariant text = action->property(french ? "textFrench" : "textEnglish");
        if (text.isValid())
            action->setText(text.toString());
    }
}

QAction *findMenuItem(TLogoAppForm &form, const QString &name)
{
    for (QAction *action : form.findChildren<QAction *>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void buildModuleMenus(TLogoAppForm &form)
{
    for (const ModuleEntry &m : catalogue::modules()) {
        auto *bar = form.findChild<QMenuBar *>(QString::fromLatin1(m.menuName));
        auto *popup = form.findChild<QMenu *>(QString::fromLatin1(m.popupName));
        const QString prefix = QString::fromLatin1(m.menuName);

        // File, with the wording each menu has always had.
        const QString fileCaption = prefix == QLatin1String("Glmenu")
                                        ? QT_TRANSLATE_NOOP("Glmenu", "File")
                                        : QT_TRANSLATE_NOOP("MenuFrame", "&File");
        QMenu *file =
            subMenu(bar, m.menuName, qPrintable(prefix + QStringLiteral("File")), fileCaption);
        QAction *shortcut =
            frameItem(file, m.menuName, qPrintable(prefix + QStringLiteral("Shortcut")),
                      QT_TRANSLATE_NOOP("MenuFrame", "Shortcut"));
        QObject::connect(shortcut, &QAction::triggered, &form, &TLogoAppForm::Shortcut1Click);
        const bool xExit = prefix == QLatin1String("Apmenu") || prefix == QLatin1String("Sysmenu");
        QAction *exit = frameItem(file, m.menuName, qPrintable(prefix + QStringLiteral("Exit")),
                                  xExit ? QT_TRANSLATE_NOOP("MenuFrame", "E&xit")
                                        : QT_TRANSLATE_NOOP("MenuFrame", "&Exit"));
        exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
        QObject::connect(exit, &QAction::triggered, &form, &TLogoAppForm::ExitApp);

        for (int g = 0; g < 4; ++g) {
            const QString name = QString::fromLatin1(groupNames[g]);
            QMenu *group = subMenu(bar, m.menuName, qPrintable(prefix + name), u'&' + name);
            QMenu *popupGroup = subMenu(popup, m.popupName,
                                        qPrintable(QString::fromLatin1(m.popupName) + name), name);
            for (const OptionEntry &e : catalogue::optionsOf(m.tag, g)) {
                addOptions(form, group, e, false);
                addOptions(form, popupGroup, e, true);
            }
        }

        QMenu *help = subMenu(bar, m.menuName, qPrintable(prefix + QStringLiteral("Help")),
                              QT_TRANSLATE_NOOP("MenuFrame", "&Help"));
        QObject::connect(frameItem(help, m.menuName,
                                   qPrintable(prefix + QStringLiteral("HelpTopics")),
                                   QT_TRANSLATE_NOOP("MenuFrame", "Help topics")),
                         &QAction::triggered, &form, &TLogoAppForm::HelpClick);
        QObject::connect(frameItem(help, m.menuName, qPrintable(prefix + QStringLiteral("About")),
                                   QT_TRANSLATE_NOOP("MenuFrame", "About")),
                         &QAction::triggered, &form, &TLogoAppForm::About);

        for (const PopupHandlers &h : popupHandlers) {
            if (qstrcmp(h.popup, m.popupName) != 0)
                continue;
            QAction *properties = frameItem(popup, m.popupName, h.properties,
                                            QT_TRANSLATE_NOOP("MenuFrame", "Properties"));
            QObject::connect(properties, &QAction::triggered, &form,
                             [&form, popup] { form.PropertiesClick(popup); });
            QAction *popupShortcut =
                frameItem(popup, m.popupName,
                          qPrintable(QString::fromLatin1(m.popupName) + QStringLiteral("Shortcut")),
                          QT_TRANSLATE_NOOP("MenuFrame", "Shortcut"));
            QObject::connect(popupShortcut, &QAction::triggered, &form,
                             &TLogoAppForm::Shortcut1Click);
            QAction *remove = frameItem(popup, m.popupName, h.deleteShortcut,
                                        QT_TRANSLATE_NOOP("MenuFrame", "Delete Shortcut"));
            QObject::connect(remove, &QAction::triggered, &form,
                             [&form, popup] { form.DeleteShortcutClick(popup); });
        }
    }
}

void buildPanelPopups(TLogoAppForm &form)
{
    QObject::connect(frameItem(form.DBGridPopupMenu, "DBGridPopupMenu", "Enlarge1",
                               QT_TRANSLATE_NOOP("MenuFrame", "Enlarge")),
                     &QAction::triggered, &form, &TLogoAppForm::Enlarge1Click);
    QObject::connect(frameItem(form.DBGridPopupMenu, "DBGridPopupMenu", "Reduce1",
                               QT_TRANSLATE_NOOP("MenuFrame", "Reduce")),
                     &QAction::triggered, &form, &TLogoAppForm::Reduce1Click);
    const auto printList = [&form] {
        platform::guarded(
            [&form] { desktop::printList(*form.Panels, form.CompanyBox->currentText(), &form); });
    };
    // The lists print from their own menu as the note does from its.
    QObject::connect(frameItem(form.DBGridPopupMenu, "DBGridPopupMenu", "PrintList1",
                               QT_TRANSLATE_NOOP("MenuFrame", "Print list")),
                     &QAction::triggered, &form, printList);
    QObject::connect(frameItem(form.ThingsToDoPopup, "ThingsToDoPopup", "Enlarge2",
                               QT_TRANSLATE_NOOP("MenuFrame", "Enlarge")),
                     &QAction::triggered, &form, &TLogoAppForm::Enlarge2Click);
    QObject::connect(frameItem(form.ThingsToDoPopup, "ThingsToDoPopup", "Reduce2",
                               QT_TRANSLATE_NOOP("MenuFrame", "Reduce")),
                     &QAction::triggered, &form, &TLogoAppForm::Reduce2Click);
    QObject::connect(frameItem(form.ThingsToDoPopup, "ThingsToDoPopup", "PrintThingsToDo",
                               QT_TRANSLATE_NOOP("MenuFrame", "Print list")),
                     &QAction::triggered, &form, printList);
}
