// Creating, editing and deleting shortcut icons.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "desktop/ShortcutDlg.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"
#include "shell/Menus.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

// Takes a desktop icon through creation, refusal, editing and deletion by calling the form's click
// handlers with dialog answers queued beforehand. Each test starts from init, which builds the
// desktop without a login and fills the option lists by hand. A shortcut is found among the form's
// components by its option code followed by S, so gl08 becomes gl08S. For editing and deleting,
// the popup menu must first be told which component it was opened on, since the handlers take
// their target from it.
class TestShortcuts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    // Answers the create-shortcut dialog with the line showing `caption`.
    void chooseOption(const QString &caption, int result = QDialog::Accepted)
    {
        // caption is captured by value because the callback runs later, once Shortcut1Click has
        // opened the dialog and this function has returned.
        m_ui->queueDialog({"ShortcutDlg", result, [caption](QDialog &d) {
                               auto *list = d.findChild<QListWidget *>("OptionNames");
                               // The list must open on its first row each time, even when an
                               // earlier call left another row selected.
                               QCOMPARE(list->currentRow(), 0);
                               const auto found = list->findItems(caption, Qt::MatchExactly);
                               QCOMPARE(found.size(), 1);
                               list->setCurrentItem(found[0]);
                           }});
    }
    TTransparentButton *icon(const QString &name) const
    {
        return qobject_cast<TTransparentButton *>(desktopApp.LogoAppForm->findComponent(name));
    }
    // findComponent returns a single match and cannot reveal a duplicate, so the whole component
    // list is counted. Each comparison adds 0 or 1.
    int shortcutCount(const QString &name) const
    {
        int n = 0;
        for (QObject *c : desktopApp.LogoAppForm->components())
            n += c->objectName() == name;
        return n;
    }

private slots:
    void init()
    {
        m_install = std::make_unique<TempInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        startDesktop();
        // The tests pick options by caption, so the lists have to be filled before the first
        // dialog opens.
        desktopApp.LogoAppForm->rebuildOptionLists();
    }
    void cleanup()
    {
        destroyApplicationObjects(desktopApp);
        m_ui.reset();
        m_install.reset();
    }

    void createOnceOnly()
    {
        // Module 1 is selected while the shortcut is for a gl option. The popup check below then
        // shows that the menu follows the current module and not the option's prefix.
        desktopApp.LogoAppForm->ModuleBox->setCurrentIndex(1);
        desktopApp.LogoAppForm->ModuleBox1Change();
        chooseOption("Trial balance (gl)");
        desktopApp.LogoAppForm->Shortcut1Click();
        TTransparentButton *shortcut = icon("gl08S");
        QVERIFY(shortcut);
        QCOMPARE(shortcut->Caption(), QStringLiteral("Trial balance (gl)"));
        // A new shortcut gets a fixed place and size: left 296, top 256, 89 by 89.
        QCOMPARE(shortcut->geometry(), QRect(296, 256, 89, 89));
        QCOMPARE(shortcut->parentWidget(), desktopApp.LogoAppForm->Wallpaper1);
        QCOMPARE(shortcut->tag(), 1);
        QCOMPARE(shortcut->PopupMenu.data(), desktopApp.LogoAppForm->Ar_PopupMenu);
        QVERIFY(!shortcut->Glyph().isNull());
        QVERIFY(!shortcut->isHidden());
        QVERIFY(m_ui->messages.isEmpty());

        // The same choice a second time must end in a message and leave the first icon as the only
        // one.
        chooseOption("Trial balance (gl)");
        desktopApp.LogoAppForm->Shortcut1Click();
        QCOMPARE(m_ui->messages, QStringList{"This Shortcut already exists on the desktop"});
        QCOMPARE(shortcutCount("gl08S"), 1);

        // A double click runs the option through the permitted list.
        QVERIFY(shortcut->OnDblClick);
        shortcut->OnDblClick(shortcut);
        QCOMPARE(m_ui->messages.last().section(u'\n', 0, 0),
                 QStringLiteral("error loading option gl08  2"));
    }

    void refusals()
    {
        // A disabled option stays in the list, or chooseOption would not find it, but choosing it
        // is refused. Payroll options, checked at the end, are left out of the list altogether.
        findMenuItem(*desktopApp.LogoAppForm, "gl08")->setEnabled(false);
        desktopApp.LogoAppForm->rebuildOptionLists();
        chooseOption("Trial balance (gl)");
        desktopApp.LogoAppForm->Shortcut1Click();
        QCOMPARE(m_ui->messages, QStringList{"You do not have access to this option"});
        QVERIFY(!icon("gl08S"));

        // The row is selected but the dialog is cancelled, so no icon may appear.
        chooseOption("General journal (gl)", QDialog::Rejected);
        desktopApp.LogoAppForm->Shortcut1Click();
        QVERIFY(!icon("gl04S"));

        // Without its picture file the shortcut cannot be built, and no unfinished icon may remain
        // on the form.
        QFile::remove(m_install->programFolder() + "/sysedit.bmp");
        chooseOption("General journal (gl)");
        desktopApp.LogoAppForm->Shortcut1Click();
        // One message came from the refused option and one from the missing picture; the cancelled
        // dialog added none.
        QCOMPARE(m_ui->messages.size(), 2);
        QVERIFY(m_ui->messages[1].startsWith("Can not load the image"));
        QVERIFY(!icon("gl04S"));

        // Payroll is disabled: its options are not offered at all.
        QVERIFY(
            desktopApp.ShortcutDlg->OptionNames->findItems("Payroll entry (pa)", Qt::MatchExactly)
                .isEmpty());
    }

    void properties_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        // label is what the dialog shows as the option. A shortcut drops the final S, so ar07S is
        // shown as ar07, while a built-in icon shows its full name.
        QTest::newRow("shortcut") << "ar07S"
                                  << "ar07";
        QTest::newRow("built-in icon") << "TimerBtn"
                                       << "TimerBtn";
    }
    void properties()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        TTransparentButton *target = icon(name);
        // TimerBtn exists from start-up, whereas ar07S does not and is made here without caption
        // or picture.
        if (!target) {
            target = new TTransparentButton(desktopApp.LogoAppForm->Wallpaper1);
            target->setObjectName(name);
            desktopApp.LogoAppForm->insertComponent(target);
        }
        // May be a null image for the button made above; the comparisons below hold all the same,
        // since they ask only whether it changed.
        const QImage before = target->Glyph();
        desktop::setPopupComponent(desktopApp.LogoAppForm->Gl_PopupMenu, target);
        const QString picture = m_install->programFolder() + "/client.bmp";
        const QString notBitmap = m_install->path() + "/photo.png";
        // The pixels are never filled in, as only the file format matters here.
        QVERIFY(QImage(16, 16, QImage::Format_RGB32).save(notBitmap));

        // Cancel changes nothing, even after a picture was picked.
        m_ui->queueFile(picture);
        m_ui->queueDialog({"PropertiesDlg", QDialog::Rejected, [&](QDialog &d) {
                               auto &dlg = static_cast<TPropertiesDlg &>(d);
                               QCOMPARE(dlg.DllLabel->text(), label);
                               dlg.NewCaption->setText("Renamed");
                               dlg.ChangeIconClick(m_install->programFolder());
                               QVERIFY(dlg.iconChanged());
                           }});
        desktopApp.LogoAppForm->PropertiesClick(desktopApp.LogoAppForm->Gl_PopupMenu);
        QVERIFY(target->Caption() != QStringLiteral("Renamed"));

        // Picking, then cancelling a second pick, leaves nothing to load.
        m_ui->queueFile(picture);
        // ChangeIconClick is called twice and each call uses up one queued file. The second, an
        // empty name, is the cancelled pick and takes back the first, so iconChanged is false
        // again.
        m_ui->queueFile(QString());
        m_ui->queueDialog({"PropertiesDlg", QDialog::Accepted, [&](QDialog &d) {
                               auto &dlg = static_cast<TPropertiesDlg &>(d);
                               dlg.NewCaption->setText("Renamed");
                               dlg.ChangeIconClick(m_install->programFolder());
                               dlg.ChangeIconClick(m_install->programFolder());
                               QVERIFY(!dlg.iconChanged());
                           }});
        desktopApp.LogoAppForm->PropertiesClick(desktopApp.LogoAppForm->Gl_PopupMenu);
        QCOMPARE(target->Caption(), QStringLiteral("Renamed"));
        QCOMPARE(target->Glyph(), before);

        // A picture that is not a bitmap: the caption still changes, the glyph does not.
        m_ui->queueFile(notBitmap);
        m_ui->queueDialog({"PropertiesDlg", QDialog::Accepted, [&](QDialog &d) {
                               auto &dlg = static_cast<TPropertiesDlg &>(d);
                               // An empty caption is a valid choice and must be stored, even
                               // though the picture in the same dialog fails to load.
                               dlg.NewCaption->setText(QString());
                               dlg.ChangeIconClick(m_install->programFolder());
                           }});
        desktopApp.LogoAppForm->PropertiesClick(desktopApp.LogoAppForm->Gl_PopupMenu);
        // This is the only message so far: the cancelled dialog and the cancelled pick before it
        // reported nothing.
        QCOMPARE(m_ui->messages, QStringList{"Can not load the image"});
        QCOMPARE(target->Caption(), QString());
        QCOMPARE(target->Glyph(), before);

        // A bitmap is taken.
        m_ui->queueFile(picture);
        m_ui->queueDialog({"PropertiesDlg", QDialog::Accepted, [&](QDialog &d) {
                               // The caption field is left alone, so this pass tests the picture
                               // on its own.
                               static_cast<TPropertiesDlg &>(d).ChangeIconClick({});
                           }});
        desktopApp.LogoAppForm->PropertiesClick(desktopApp.LogoAppForm->Gl_PopupMenu);
        QVERIFY(target->Glyph() != before);
    }

    void deleteShortcut()
    {
        QMenu *popup = desktopApp.LogoAppForm->Gl_PopupMenu;
        // These two built-in icons cannot be deleted: the handler returns with the icon still in
        // place. ClientBtn, further down, can be.
        for (const char *keep : {"TimerBtn", "ToDoListBtn"}) {
            desktop::setPopupComponent(popup, icon(keep));
            desktopApp.LogoAppForm->DeleteShortcutClick(popup);
            QVERIFY(icon(keep));
        }
        // The popup can also be opened on the wallpaper, which the delete handler must leave
        // alone.
        desktop::setPopupComponent(popup, desktopApp.LogoAppForm->Wallpaper1);
        desktopApp.LogoAppForm->DeleteShortcutClick(popup);
        desktopApp.LogoAppForm->PropertiesClick(popup); // the wallpaper's picture dialog, cancelled
        QVERIFY(desktopApp.LogoAppForm->findComponent("Wallpaper1"));

        // QPointer turns null when the object is destroyed, so it can tell an icon that was merely
        // taken off the form from one that is gone.
        QPointer<TTransparentButton> client = icon("ClientBtn");
        desktop::setPopupComponent(popup, client);
        desktopApp.LogoAppForm->DeleteShortcutClick(popup);
        QVERIFY(!desktopApp.LogoAppForm->findComponent("ClientBtn"));
        // The icon leaves the component list at once, but its destruction is deferred. No event
        // loop runs here, so the pending deletion is carried out by hand before the pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!client);
        QVERIFY(m_ui->messages.isEmpty());
    }
};

TESS_TEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
