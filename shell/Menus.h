#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TLogoAppForm;

// An empty menu bar (never native) or popup of `owner`, named, with the module tag `tag`.
QMenuBar *menuFrame(QWidget *owner, const char *name, int tag);
QMenu *popupFrame(QWidget *owner, const char *name, int tag);

// The six module menu bars, their popups and the two right-click menus of the panels,
// empty, made for the window's members.
void createMenuFrames(TLogoAppForm &form);
// Fills the six module menu bars and popups from the option catalogue. Every item keeps
// its English and French caption, so a language switch only re-reads them.
void buildModuleMenus(TLogoAppForm &form);
// The two right-click menus without options: list panels and the note.
void buildPanelPopups(TLogoAppForm &form);
// Grows (factor 1.15) or shrinks (20/23) the panel the popup was opened on.
void resizePanel(QMenu *popup, bool enlarge);

// Captions of the option items that depend on "intl" (checks or cheques, the tax report):
// set from it, or with `refresh` also put back when it is off.
void applyCaptionVariants(TLogoAppForm &form, const QString &intl, bool refresh);

// Gives an item its two captions and shows the current language's.
void setBilingualText(QAction *action, const QString &english, const QString &french);
// Gives an item its two hints (status bar and tooltip) and shows the current language's.
void setBilingualHint(QAction *action, const QString &english, const QString &french);
// Shows the current language's caption and hint on every item of the window's menus.
void retranslateMenus(TLogoAppForm &form);

// The action named `name` in the window's menus, or nullptr.
QAction *findMenuItem(TLogoAppForm &form, const QString &name);
