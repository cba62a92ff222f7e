// Every dialog of the desktop can be finished from the keyboard: Tab reaches each of its
// buttons, Enter presses the default one, Escape cancels.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "desktop/ShortcutDlg.h"
#include "shell/Dialogs.h"
#include "shell/LogoMain.h"
#include "shell/OptionFinderDlg.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

class TestDialogKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;

    QDialog *dialog(const QString &name) const
    {
        // The finder needs something to choose for Enter to end it.
        if (name == QLatin1String("OptionFinderDlg"))
            desktopApp.LogoAppForm->OptionFinderDlg->prepare(
                {{"gl03", "General journal entries", 0, 1, {}}}, "journal");
        if (name == QLatin1String("ShortcutDlg"))
            desktopApp.ShortcutDlg->appendOption("General journal entries (gl)", "gl03");
        return desktopApp.LogoAppForm->findChild<QDialog *>(name);
    }
    // Shows the dialog as exec would, without its event loop.
    static bool open(QDialog *d)
    {
        d->setResult(-1);
        d->show();
        QApplication::setActiveWindow(d);
        return QTest::qWaitForWindowActive(d);
    }

private slots:
    void init()
    {
        m_install = std::make_unique<TempInstallation>();
        startDesktop();
    }
    void cleanup()
    {
        destroyApplicationObjects(desktopApp);
        m_install.reset();
    }

    void finishedFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("onEnter");
        QTest::newRow("about") << "AboutBox" << int(QDialog::Accepted);
        QTest::newRow("password") << "PasswordDlg" << int(QDialog::Accepted);
        QTest::newRow("tips") << "TipsDlg" << int(QDialog::Accepted);
        QTest::newRow("company password") << "CompPasswd_frm" << int(QDialog::Accepted);
        // Enter and Escape both give Rejected here; the -1 set by open() still proves that the key
        // closed the dialog.
        QTest::newRow("replace desktop, Keep is the default")
            << "ReplaceDesktopDlg" << int(QDialog::Rejected);
        QTest::newRow("shortcut") << "ShortcutDlg" << int(QDialog::Accepted);
        QTest::newRow("properties") << "PropertiesDlg" << int(QDialog::Accepted);
        QTest::newRow("finder") << "OptionFinderDlg" << int(QDialog::Accepted);
    }
    void finishedFromTheKeyboard()
    {
        QFETCH(QString, name);
        QFETCH(int, onEnter);
        QDialog *d = dialog(name);
        QVERIFY(d);

        QVERIFY(open(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), onEnter);

        QVERIFY(open(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));

        QVERIFY(open(d));
        QSet<QWidget *> reached;
        // The focus is noted before each Tab, so the widget that has it at the start is included.
        // Twenty steps must suffice for a full round; a dialog with more stops needs a higher
        // limit.
        for (int i = 0; i < 20; ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Hidden and disabled buttons are left out, as Tab cannot land on them.
        for (QPushButton *button : d->findChildren<QPushButton *>())
            if (button->isVisible() && button->isEnabled())
                QVERIFY2(reached.contains(button), qPrintable(button->objectName()));
        d->hide();
    }

    // The password dialogs come back after a wrong password: in the middle of the screen
    // each time, wherever the desktop is and wherever the window system put them last.
    void shownAgainInTheSamePlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("password") << "PasswordDlg";
        QTest::newRow("company password") << "CompPasswd_frm";
        QTest::newRow("first run") << "Get_password";
    }
    void shownAgainInTheSamePlace()
    {
        QFETCH(QString, name);
        desktopApp.LogoAppForm->setGeometry(0, 0, 750, 520); // not in the middle of the screen
        QDialog *d = dialog(name);
        QVERIFY(d);
        const QRect area = d->screen()->availableGeometry();
        QList<QPoint> centres;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(open(d));
            centres << d->frameGeometry().center();
            // Where a window system may report it once mapped: by its client area.
            d->move(d->pos() + QPoint(0, 20));
            d->hide();
        }
        QCOMPARE(centres[1], centres[0]);
        QCOMPARE(centres[2], centres[0]);
        QVERIFY2(qAbs(centres[0].x() - area.center().x()) <= 1 &&
                     qAbs(centres[0].y() - area.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(centres[0].x()).arg(centres[0].y())));
    }
};

TESS_TEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
