#pragma once

// What a start shows once the administrator has logged in, line by line, and a seam that
// logs in: shared by tst_shell_startup and program_start, so that the program's own start,
// which completes its desktop behind the first dialog, can be compared with a start that
// builds everything at once.
#include "desktop/Wall.h"
#include "platform/Ui.h"
#include "shell/LogoMain.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <functional>

// Answers the password dialog with the factory password (as the field upper-cases it),
// lets the first-run password go by unchanged (a cancel there would end the program) and
// cancels every other dialog. `answer` runs the dialog as it likes instead of accepting it.
class FactoryLoginUi final : public platform::Ui
{
public:
    void message(const QString &text) override { messages << text; }
    int execDialog(QDialog &dialog) override
    {
        if (dialog.objectName() == QLatin1String("Get_password"))
            return QDialog::Accepted;
        if (dialog.objectName() != QLatin1String("PasswordDlg"))
            return QDialog::Rejected;
        dialog.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("KIVU"));
        if (answer)
            return answer(dialog);
        dialog.setResult(QDialog::Accepted);
        return QDialog::Accepted;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }

    std::function<int(QDialog &)> answer;
    QStringList messages;
};

namespace startoutline {

inline QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline void walk(const TLogoAppForm &form, const QObject &parent, QStringList &lines)
{
    for (QObject *child : parent.children()) {
        // The dialogs are made by the start in an order of its own; what they show is theirs.
        if (qobject_cast<QDialog *>(child))
            continue;
        // A menu bar's overflow menu is Qt's, made when the bar is first laid out.
        if (auto *menu = qobject_cast<QMenu *>(child);
            menu && menu->objectName().isEmpty() && menu->title().isEmpty())
            continue;
        if (auto *action = qobject_cast<QAction *>(child)) {
            lines << QStringLiteral("action %1 '%2' enabled %3 visible %4")
                         .arg(action->objectName(), action->text())
                         .arg(action->isEnabled())
                         .arg(action->isVisible());
        } else if (auto *widget = qobject_cast<QWidget *>(child)) {
            // Where a hidden widget would go is the layout's business until it is shown;
            // the components' places, which the saved desktop keeps, are listed apart.
            const bool shown = widget->isVisibleTo(&form);
            lines << QStringLiteral("%1 %2 shown %3 %4 enabled %5")
                         .arg(QString::fromLatin1(widget->metaObject()->className()),
                              widget->objectName())
                         .arg(shown)
                         .arg(shown ? rectText(widget->geometry()) : QString())
                         .arg(widget->isEnabled());
        }
        walk(form, *child, lines);
    }
}

} // namespace startoutline

// The window, its menus, boxes, status bar and every widget and menu item under it in order.
inline QStringList desktopOutline(TLogoAppForm &form)
{
    // Layouts and deferred shows settle first.
    QCoreApplication::processEvents();
    QStringList lines;
    lines << QStringLiteral("window '%1' %2 logged in %3 shown %4")
                 .arg(form.windowTitle(), startoutline::rectText(form.geometry()))
                 .arg(form.loggedIn())
                 .arg(form.isVisible());
    lines << QStringLiteral("menu ") + form.menu()->objectName();
    const QSize picture = form.Wallpaper1->Wallpaper().size();
    lines << QStringLiteral("wallpaper %1x%2").arg(picture.width()).arg(picture.height());
    QStringList components;
    for (QObject *c : form.components()) {
        const auto *widget = qobject_cast<QWidget *>(c);
        components << c->objectName() + u'@' +
                          (widget ? startoutline::rectText(widget->geometry()) : QString());
    }
    lines << QStringLiteral("components ") + components.join(u' ');
    for (QComboBox *box :
         {form.ModuleBox, form.ComboBox1, form.CompanyBox, form.IntlLanguagesComboBox1}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        lines << QStringLiteral("box %1 [%2] at %3")
                     .arg(box->objectName(), items.join(QStringLiteral(", ")))
                     .arg(box->currentIndex());
    }
    for (QLabel *panel : form.StatusPanels)
        lines << QStringLiteral("status '%1'").arg(panel->text());
    startoutline::walk(form, form, lines);
    return lines;
}
