/*
 * Builds the desktop's module menu bars and right-click popups and keeps their captions and hints
 * in English and French. createMenuFrames() makes the empty bars and popups; buildModuleMenus()
 * and buildPanelPopups() then fill them, so the frames have to exist first. Items store both
 * wordings as dynamic properties, which lets retranslateMenus() switch the language in place
 * without rebuilding anything. Object names tie the parts together: frames are found by them when
 * filled, and items when applyCaptionVariants() rewords them. A triggered item calls back into the
 * form, which does the work.
 */
#include "Menus.h"

#include "LogoMain.h"
#include "StartupSettings.h"

#include "desktop/PrintList.h"
#include "desktop/TransBtn.h"
#include "launcher/Catalogue.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

namespace {

// French of a frame caption: the menu's own wording where it has one, else the common one.
QString frenchOf(const char *menuName, const QString &english)
{
    // The menu's name serves as the translation context. "About" of tb_menu is looked up under
    // tb_menu first, and under the shared MenuFrame context when there is no entry there. The
    // result is French whatever the current language is, because the callers store it beside the
    // English.
    const auto &l = platform::Localisation::instance();
    if (l.hasTranslation(menuName, english))
        return l.translate(menuName, english, platform::Localisation::French);
    return l.translate("MenuFrame", english, platform::Localisation::French);
}

// A hint of the menus' frame in both languages.
void setFrameHint(QAction *action, const char *english)
{
    const QString text = QString::fromLatin1(english);
    setBilingualHint(action, text,
                     platform::Localisation::instance().translate("MenuHint", text,
                                                                  platform::Localisation::French));
}

// Adds one fixed item, as opposed to a catalogue option, at the end of `menu`. The caller connects
// the returned action. `english` is both the caption and the key for the French, so a changed
// wording needs its translation entry changed with it.
QAction *frameItem(QWidget *menu, const char *menuName, const char *name, const QString &english,
                   const char *hint)
{
    // The menu is made the parent because addAction() does not take ownership. It also puts the
    // action below the form, where findChildren() in retranslateMenus() and findMenuItem() reaches
    // it.
    auto *action = new QAction(menu);
    action->setObjectName(QString::fromLatin1(name));
    setBilingualText(action, english, frenchOf(menuName, english));
    setFrameHint(action, hint);
    menu->addAction(action);
    return action;
}

// Adds a nested menu to a bar or to a popup; both are plain QWidgets here, so one function serves
// the two.
QMenu *subMenu(QWidget *parent, const char *menuName, const char *name, const QString &english,
               const char *hint)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    // A QMenu does not show its actions' tooltips unless told to, and the hints would then reach
    // the status bar alone.
    menu->setToolTipsVisible(true);
    // A submenu's caption and hint belong to its menuAction(), so that action carries the
    // bilingual properties and is switched like an ordinary item.
    setBilingualText(menu->menuAction(), english, frenchOf(menuName, english));
    setFrameHint(menu->menuAction(), hint);
    // Giving the menu a parent settles ownership but does not display it; this call makes it
    // appear, at the end of what the parent already holds.
    parent->addAction(menu->menuAction());
    return menu;
}

// What an option's item tells besides its caption: the code the finder and the shortcuts
// know it by, and its module.
void setOptionHint(QAction *action, const OptionEntry &e)
{
    // An option whose module tag matches no catalogue module gets no hint properties, and
    // retranslateMenus() then leaves its tips alone.
    const auto &l = platform::Localisation::instance();
    for (const ModuleEntry &m : catalogue::modules()) {
        if (m.tag != e.module)
            continue;
        const QString english = QString::fromLatin1(m.english);
        const QString pattern = QStringLiteral("Option %1, module %2");
        // The pattern is translated with %1 and %2 still in it, since that text is the translation
        // key, and filled afterwards. For code gl16 the English begins "Option gl16, module". The
        // two-argument arg() fills both places in one pass, so a percent sign in a name is not
        // taken for a placeholder.
        setBilingualHint(
            action, pattern.arg(e.code, english),
            l.translate("MenuHint", pattern, platform::Localisation::French)
                .arg(e.code, l.translate("ModuleBox", english, platform::Localisation::French)));
    }
}

// Adds a single option to one group. It is called twice per option, for the bar and for the popup,
// and so makes two independent actions with their own object names and captions.
void addOptions(TLogoAppForm &form, QMenu *group, const OptionEntry &e, bool popup)
{
    auto *action = new QAction(group);
    // The separate popup code keeps the two actions apart for findMenuItem(), which returns the
    // first action of a given name.
    action->setObjectName(popup ? e.popupCode : e.code);
    setBilingualText(action, popup ? e.popupEnglish : e.english, popup ? e.popupFrench : e.french);
    setOptionHint(action, e);
    // The form is the connection's context object, so the connection goes when the form does. The
    // action is passed along so that one handler can serve all the options.
    QObject::connect(action, &QAction::triggered, &form,
                     [&form, action] { form.ExecuteOption(action); });
    group->addAction(action);
}

// The index is the group number given to catalogue::optionsOf(), and groupHints runs parallel to
// it. A group added or moved has to change in both arrays and in the loop bound of
// buildModuleMenus(). The English words also become part of the submenus' object names.
const char *const groupNames[] = {
    QT_TRANSLATE_NOOP("MenuFrame", "Edit"), QT_TRANSLATE_NOOP("MenuFrame", "Transactions"),
    QT_TRANSLATE_NOOP("MenuFrame", "Reports"), QT_TRANSLATE_NOOP("MenuFrame", "Procedures")};
// QT_TRANSLATE_NOOP leaves the literal as it is and marks it for the translation tools; the French
// is looked up at run time by setFrameHint().
const char *const groupHints[] = {
    QT_TRANSLATE_NOOP("MenuHint", "Maintenance of the module's files"),
    QT_TRANSLATE_NOOP("MenuHint", "Entries of the module"),
    QT_TRANSLATE_NOOP("MenuHint", "Reports and lists of the module"),
    QT_TRANSLATE_NOOP("MenuHint", "Updates and period-end procedures of the module")};
// Named here so that it is translated; the options' hints are made from it.
[[maybe_unused]] const char *const optionHint =
    QT_TRANSLATE_NOOP("MenuHint", "Option %1, module %2");
const char enlargeHint[] = QT_TRANSLATE_NOOP("MenuHint", "Make this panel larger");
const char printHint[] = QT_TRANSLATE_NOOP("MenuHint", "Print the things to do and the open lists");
const char reduceHint[] = QT_TRANSLATE_NOOP("MenuHint", "Make this panel smaller");
const char aboutHint[] = QT_TRANSLATE_NOOP("MenuHint", "The version of Tessellan");
const char shortcutHint[] =
    QT_TRANSLATE_NOOP("MenuHint", "Put a shortcut to an option on the desktop");
const char propertiesHint[] = QT_TRANSLATE_NOOP(
    "MenuHint", "Change the desktop's picture, or this icon's caption and picture");

// Captions made from others, and those some menus word their own way (frenchOf looks for
// these first): named here so that they are translated.
[[maybe_unused]] const char *const otherCaptions[] = {
    QT_TRANSLATE_NOOP("MenuFrame", "&Edit"),    QT_TRANSLATE_NOOP("MenuFrame", "&Transactions"),
    QT_TRANSLATE_NOOP("MenuFrame", "&Reports"), QT_TRANSLATE_NOOP("MenuFrame", "&Procedures"),
    QT_TRANSLATE_NOOP("Apmenu", "&File"),       QT_TRANSLATE_NOOP("Armenu", "&File"),
    QT_TRANSLATE_NOOP("tb_menu", "&Edit"),      QT_TRANSLATE_NOOP("tb_menu", "About"),
    QT_TRANSLATE_NOOP("pa_menu", "About"),      QT_TRANSLATE_NOOP("Ar_PopupMenu", "Procedures"),
};

// Object names for the Properties and Delete Shortcut items of one module popup.
struct PopupHandlers
{
    const char *popup;
    const char *properties;
    const char *deleteShortcut;
};
// The names follow no common pattern, so they are listed instead of being derived from the popup's
// name. A popup without a row here gets no Properties, Shortcut or Delete Shortcut item.
const PopupHandlers popupHandlers[] = {
    {"Gl_PopupMenu", "Properties1", "DeleteShortCut"},
    {"Ar_PopupMenu", "Properties2", "DeleteShortcut6"},
    {"Ap_PopupMenu", "Properties3", "DeleteShortcut1"},
    {"Sys_PopupMenu", "Properties5", "DeleteShortcut3"},
    {"Pa_PopupMenu", "Properties6", "DeleteShortcut4"},
    {"tb_PopupMenu", "MenuItem91", "DeleteShortcut2"},
};

} // namespace

// Makes an empty bar, owned by `owner`, that can later be found by `name`.
QMenuBar *menuFrame(QWidget *owner, const char *name, int tag)
{
    auto *bar = new QMenuBar(owner);
    bar->setObjectName(QString::fromLatin1(name));
    // Keeps the bar inside the window on platforms that would otherwise move it to a menu bar
    // shared by the whole desktop.
    bar->setNativeMenuBar(false);
    bar->setProperty("Tag", tag);
    return bar;
}

QMenu *popupFrame(QWidget *owner, const char *name, int tag)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setProperty("Tag", tag);
    menu->setToolTipsVisible(true);
    return menu;
}

// Has to run before buildModuleMenus() and buildPanelPopups(). The object names must equal the
// menu and popup names in the catalogue's module entries, as buildModuleMenus() finds the frames
// by them.
void createMenuFrames(TLogoAppForm &form)
{
    form.Glmenu = menuFrame(&form, "Glmenu", 0);
    form.Armenu = menuFrame(&form, "Armenu", 1);
    form.Apmenu = menuFrame(&form, "Apmenu", 2);
    form.Sysmenu = menuFrame(&form, "Sysmenu", 3);
    form.tb_menu = menuFrame(&form, "tb_menu", 4);
    form.pa_menu = menuFrame(&form, "pa_menu", 5);

    form.Gl_PopupMenu = popupFrame(&form, "Gl_PopupMenu", 0);
    form.Ar_PopupMenu = popupFrame(&form, "Ar_PopupMenu", 1);
    form.Ap_PopupMenu = popupFrame(&form, "Ap_PopupMenu", 2);
    form.Sys_PopupMenu = popupFrame(&form, "Sys_PopupMenu", 3);
    form.tb_PopupMenu = popupFrame(&form, "tb_PopupMenu", 4);
    form.Pa_PopupMenu = popupFrame(&form, "Pa_PopupMenu", 5);
    // The two panel popups carry tag 0 like Gl_PopupMenu, so the tag alone does not tell them
    // apart from it.
    form.DBGridPopupMenu = popupFrame(&form, "DBGridPopupMenu", 0);
    form.ThingsToDoPopup = popupFrame(&form, "ThingsToDoPopup", 0);
}

// Stores both captions and shows the one for the current language. A caption later set with plain
// setText() lasts until the next retranslateMenus(), which goes back to the stored pair.
void setBilingualText(QAction *action, const QString &english, const QString &french)
{
    action->setProperty("textEnglish", english);
    action->setProperty("textFrench", french);
    action->setText(platform::Localisation::instance().isFrench() ? french : english);
}

// Works as setBilingualText() does, for the hint: the same words go to the status bar and to the
// tooltip.
void setBilingualHint(QAction *action, const QString &english, const QString &french)
{
    action->setProperty("hintEnglish", english);
    action->setProperty("hintFrench", french);
    const QString hint = platform::Localisation::instance().isFrench() ? french : english;
    action->setStatusTip(hint);
    action->setToolTip(hint);
}

// Covers the actions below the form at any depth, submenu titles included, since a QMenu is the
// parent of its own menuAction(). It restores the stored captions and so undoes the wording set by
// applyCaptionVariants(), which has to be applied again afterwards.
void retranslateMenus(TLogoAppForm &form)
{
    const bool french = platform::Localisation::instance().isFrench();
    for (QAction *action : form.findChildren<QAction *>()) {
        const QVariant text = action->property(french ? "textFrench" : "textEnglish");
        // property() gives an invalid QVariant for a name never set, so actions without a
        // bilingual caption or hint keep what they have.
        if (text.isValid())
            action->setText(text.toString());
        const QVariant hint = action->property(french ? "hintFrench" : "hintEnglish");
        if (hint.isValid()) {
            action->setStatusTip(hint.toString());
            action->setToolTip(hint.toString());
        }
    }
}

// Searches all actions below the form and returns the first with this object name, or null when
// there is none; callers have to test for that.
QAction *findMenuItem(TLogoAppForm &form, const QString &name)
{
    for (QAction *action : form.findChildren<QAction *>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Fills one bar and one popup per catalogue module. Items appear in the order they are added:
// File, the four option groups and Help on the bar; the groups, Properties, Shortcut and Delete
// Shortcut in the popup. A second run would add everything again.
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
        // The buffer behind qPrintable() lasts until the end of this statement, which is enough
        // because subMenu() copies the name into a QString.
        QMenu *file =
            subMenu(bar, m.menuName, qPrintable(prefix + QStringLiteral("File")), fileCaption,
                    QT_TRANSLATE_NOOP("MenuHint", "Shortcuts, log out and exit"));
        QAction *shortcut =
            frameItem(file, m.menuName, qPrintable(prefix + QStringLiteral("Shortcut")),
                      QT_TRANSLATE_NOOP("MenuFrame", "Shortcut"), shortcutHint);
        QObject::connect(shortcut, &QAction::triggered, &form, &TLogoAppForm::Shortcut1Click);
        QAction *logOut = frameItem(
            file, m.menuName, qPrintable(prefix + QStringLiteral("LogOut")),
            QT_TRANSLATE_NOOP("MenuFrame", "Log out"),
            QT_TRANSLATE_NOOP("MenuHint", "Save the desktop and show the login again, for another "
                                          "user"));
        QObject::connect(logOut, &QAction::triggered, &form, &TLogoAppForm::LogOut);
        // These two menus have x as the mnemonic of Exit, the others E; the Alt+X shortcut set
        // below is the same for all.
        const bool xExit = prefix == QLatin1String("Apmenu") || prefix == QLatin1String("Sysmenu");
        QAction *exit =
            frameItem(file, m.menuName, qPrintable(prefix + QStringLiteral("Exit")),
                      xExit ? QT_TRANSLATE_NOOP("MenuFrame", "E&xit")
                            : QT_TRANSLATE_NOOP("MenuFrame", "&Exit"),
                      QT_TRANSLATE_NOOP("MenuHint", "Save the desktop and end Tessellan"));
        exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
        QObject::connect(exit, &QAction::triggered, &form, &TLogoAppForm::ExitApp);

        for (int g = 0; g < 4; ++g) {
            const QString name = QString::fromLatin1(groupNames[g]);
            // With g = 0, Glmenu gets a submenu captioned "&Edit" and named GlmenuEdit, while the
            // popup Gl_PopupMenu gets "Edit", without a mnemonic, named Gl_PopupMenuEdit. The form
            // with the ampersand is a translation key of its own, which is why otherCaptions lists
            // it.
            QMenu *group =
                subMenu(bar, m.menuName, qPrintable(prefix + name), u'&' + name, groupHints[g]);
            QMenu *popupGroup =
                subMenu(popup, m.popupName, qPrintable(QString::fromLatin1(m.popupName) + name),
                        name, groupHints[g]);
            for (const OptionEntry &e : catalogue::optionsOf(m.tag, g)) {
                addOptions(form, group, e, false);
                addOptions(form, popupGroup, e, true);
            }
        }

        QMenu *help =
            subMenu(bar, m.menuName, qPrintable(prefix + QStringLiteral("Help")),
                    QT_TRANSLATE_NOOP("MenuFrame", "&Help"),
                    QT_TRANSLATE_NOOP("MenuHint", "The help and the version of Tessellan"));
        QObject::connect(frameItem(help, m.menuName,
                                   qPrintable(prefix + QStringLiteral("HelpTopics")),
                                   QT_TRANSLATE_NOOP("MenuFrame", "Help topics"),
                                   QT_TRANSLATE_NOOP("MenuHint", "Open the contents of the help")),
                         &QAction::triggered, &form, &TLogoAppForm::HelpClick);
        QObject::connect(frameItem(help, m.menuName, qPrintable(prefix + QStringLiteral("About")),
                                   QT_TRANSLATE_NOOP("MenuFrame", "About"), aboutHint),
                         &QAction::triggered, &form, &TLogoAppForm::About);

        for (const PopupHandlers &h : popupHandlers) {
            if (qstrcmp(h.popup, m.popupName) != 0)
                continue;
            QAction *properties =
                frameItem(popup, m.popupName, h.properties,
                          QT_TRANSLATE_NOOP("MenuFrame", "Properties"), propertiesHint);
            // The popup is captured so that the form is told which of the module popups the item
            // was chosen in.
            QObject::connect(properties, &QAction::triggered, &form,
                             [&form, popup] { form.PropertiesClick(popup); });
            QAction *popupShortcut =
                frameItem(popup, m.popupName,
                          qPrintable(QString::fromLatin1(m.popupName) + QStringLiteral("Shortcut")),
                          QT_TRANSLATE_NOOP("MenuFrame", "Shortcut"), shortcutHint);
            QObject::connect(popupShortcut, &QAction::triggered, &form,
                             &TLogoAppForm::Shortcut1Click);
            QAction *remove =
                frameItem(popup, m.popupName, h.deleteShortcut,
                          QT_TRANSLATE_NOOP("MenuFrame", "Delete Shortcut"),
                          QT_TRANSLATE_NOOP("MenuHint", "Remove this icon from the desktop"));
            QObject::connect(remove, &QAction::triggered, &form,
                             [&form, popup] { form.DeleteShortcutClick(popup); });
        }
    }
}

// Fills the popups of the list panels and of the note, which are not part of the catalogue.
// createMenuFrames() must have set both pointers.
void buildPanelPopups(TLogoAppForm &form)
{
    QObject::connect(frameItem(form.DBGridPopupMenu, "DBGridPopupMenu", "Enlarge1",
                               QT_TRANSLATE_NOOP("MenuFrame", "Enlarge"), enlargeHint),
                     &QAction::triggered, &form, &TLogoAppForm::Enlarge1Click);
    QObject::connect(frameItem(form.DBGridPopupMenu, "DBGridPopupMenu", "Reduce1",
                               QT_TRANSLATE_NOOP("MenuFrame", "Reduce"), reduceHint),
                     &QAction::triggered, &form, &TLogoAppForm::Reduce1Click);
    // Panels and CompanyBox are read when the item is chosen, not here, so the panels and the
    // company shown at that moment are printed. Each connection keeps its own copy of the lambda,
    // so it may outlive this function.
    const auto printList = [&form] {
        platform::guarded(
            [&form] { desktop::printList(*form.Panels, form.CompanyBox->currentText(), &form); });
    };
    // The lists print from their own menu as the note does from its.
    QObject::connect(frameItem(form.DBGridPopupMenu, "DBGridPopupMenu", "PrintList1",
                               QT_TRANSLATE_NOOP("MenuFrame", "Print list"), printHint),
                     &QAction::triggered, &form, printList);
    QObject::connect(frameItem(form.ThingsToDoPopup, "ThingsToDoPopup", "Enlarge2",
                               QT_TRANSLATE_NOOP("MenuFrame", "Enlarge"), enlargeHint),
                     &QAction::triggered, &form, &TLogoAppForm::Enlarge2Click);
    QObject::connect(frameItem(form.ThingsToDoPopup, "ThingsToDoPopup", "Reduce2",
                               QT_TRANSLATE_NOOP("MenuFrame", "Reduce"), reduceHint),
                     &QAction::triggered, &form, &TLogoAppForm::Reduce2Click);
    QObject::connect(frameItem(form.ThingsToDoPopup, "ThingsToDoPopup", "PrintThingsToDo",
                               QT_TRANSLATE_NOOP("MenuFrame", "Print list"), printHint),
                     &QAction::triggered, &form, printList);
}

// Rewords the options whose names depend on the "intl" setting. It changes the visible text and
// not the stored bilingual captions, so it belongs after retranslateMenus().
void applyCaptionVariants(TLogoAppForm &form, const QString &intl, bool refresh)
{
    const bool set = flagIs(intl, 'y');
    const bool english =
        platform::Localisation::instance().currentId() == platform::Localisation::English;
    // One option with its two English wordings, found by the object name of its bar item.
    struct Variant
    {
        const char *item;
        const char *international;
        const char *canadian;
    };
    static const Variant englishVariants[] = {
        {"gl16", "Tax 1 and Tax 2 report", "GST/HST and QST report"},
        {"ap09", "Edit check entries", "Edit cheque entries"},
        {"ap08", "List of checks to be issued", "List of cheques to be issued"},
        {"ap10", "Print and update checks", "Print and update cheques"},
        {"ut10", "Maintenance of check format", "Maintenance of cheque format"},
    };
    // Sets the caption on the bar's item and on the popup's, whose name is looked for with a p
    // added: gl16 and gl16p. A name that is not found is skipped.
    auto setBoth = [&form](const char *item, const QString &caption) {
        for (const QString &name : {QString::fromLatin1(item), QString::fromLatin1(item) + u'p'})
            if (QAction *action = findMenuItem(form, name))
                action->setText(caption);
    };
    // Without the setting the menus already show their usual captions, so there is nothing to do.
    // `refresh` asks for those captions to be written all the same, which is needed to go back
    // after the international ones were shown.
    if (!set && !refresh)
        return;
    if (english) {
        for (const Variant &v : englishVariants)
            setBoth(v.item, QString::fromLatin1(set ? v.international : v.canadian));
    } else {
        // Outside English a single option, gl16, has two wordings; the other four keep their
        // captions.
        setBoth("gl16", set ? QStringLiteral("Rapport Tax 1 et Tax 2")
                            : platform::Localisation::instance().translate(
                                  "Variants", QStringLiteral("GST/HST and QST report"),
                                  platform::Localisation::French));
    }
}

// Scales the panel a popup was opened on by about 15 percent. Does nothing when neither that
// component nor its direct parent is a group box.
void resizePanel(QMenu *popup, bool enlarge)
{
    // The menu acts on a panel, or on the panel holding the control it was opened on.
    QWidget *target = qobject_cast<QGroupBox *>(desktop::popupComponent(popup));
    // Goes up one level only: a grid placed directly in the group box finds its panel, a control
    // nested deeper does not. qobject_cast passes null through, so a popup with no component ends
    // at the return below.
    if (!target)
        if (auto *content = qobject_cast<QWidget *>(desktop::popupComponent(popup)))
            target = qobject_cast<QGroupBox *>(content->parentWidget());
    if (!target)
        return;
    // 20/23 is the inverse of 1.15 (23/20), so Reduce takes back an Enlarge except for rounding,
    // as both cut off the fraction: a width of 250 grows to 287 (287.5) and shrinks back to 249
    // (249.57).
    const auto scale = [enlarge](int size) {
        return enlarge ? int(size * 1.15) : int(size * 20.0 / 23.0);
    };
    target->resize(scale(target->width()), target->height());
    // The width is read again, so the size the panel really took in the first step, within its
    // minimum and maximum, is kept.
    target->resize(target->width(), scale(target->height()));
}
