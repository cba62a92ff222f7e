#pragma once

#include <QList>
#include <QString>

class QWidget;
class TTransparentButton;

// The six icons a desktop has before its user saved one: the four lists, the note and
// the time clock. Their names are fixed; restored desktops find their handlers by them.
namespace desktop {

// Creates the icons on `wallpaper`, in the order ClientBtn, TimerBtn, SupplierBtn,
// AccountsBtn, EmployeeBtn, ToDoListBtn, with their design captions (in the current
// language), places and settings. EmployeeBtn is created hidden; the others shown.
// Their captions follow language changes.
QList<TTransparentButton *> createBuiltInIcons(QWidget *wallpaper);

// Puts a built-in icon's caption into the current language when it still is one of its
// design captions (a caption the user gave is kept). Other icons are left alone.
void retranslateBuiltInIcon(TTransparentButton *icon);

// The tooltip of a desktop icon in the current language: what a built-in icon opens, by its
// name; for any other icon (a shortcut) that it runs its option. Both say how.
QString iconHint(const QString &iconName);

} // namespace desktop
