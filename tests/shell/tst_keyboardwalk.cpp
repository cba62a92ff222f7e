// A keyboard-only walk through the main window: from the login onto the desktop's icons,
// into a list and back, round the panels and the bottom boxes, to the finder.
#include "Fixtures.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "desktop/ListPanels.h"
#include "desktop/TransBtn.h"
#include "engine/Table.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

void addRow(const QString &folder, const platform::TableSchema &schema,
            const std::function<void(platform::Table &)> &fill)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.open();
    t.append();
    fill(t);
    t.post();
    t.close();
}

QString focusName()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

} // namespace

class TestKeyboardWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<FixedPrinters> m_printers;

private slots:
    void init()
    {
        m_install = std::make_unique<TempInstallation>(false, 3);
        m_ui = std::make_unique<ScriptedUi>();
        m_printers = std::make_unique<FixedPrinters>(QStringList{"Office laser"});
        platform::Registry().write("tsdesk", "customer", "y");
        platform::Registry().write("tsdesk", "showtips", "N");
        const QString data = m_install->dataFolder();
        addRow(data, schemas::user(), [](platform::Table &t) {
            t.fieldByName("User_password").setValue(platform::hashPassword("SECRET"));
            t.fieldByName("User_code").setValue(QStringLiteral("MARIE"));
            t.fieldByName("User_name").setValue(QStringLiteral("Marie"));
            t.fieldByName("User_company").setValue(1);
            t.fieldByName("User_language").setValue(0);
            t.fieldByName("User_security").setValue(QByteArray(200, char(0xff)));
        });
        startDesktop();
    }
    void cleanup()
    {
        destroyApplicationObjects(desktopApp);
        m_printers.reset();
        m_ui.reset();
        m_install.reset();
    }

    void fromLoginRoundTheDesktop()
    {
        TLogoAppForm &form = *desktopApp.LogoAppForm;
        m_ui->queueDialog({"PasswordDlg", QDialog::Accepted, [](QDialog &d) {
                               // Shown as exec would show it, for its default button.
                               d.show();
                               auto *edit = d.findChild<QLineEdit *>("Password");
                               QTest::keyClicks(edit, "secret");
                               QTest::keyClick(edit, Qt::Key_Return);
                               QCOMPARE(d.result(), int(QDialog::Accepted));
                           }});
        form.show();
        form.FormActivate();
        QVERIFY(form.loggedIn());
        // The closed dialog's own activation is still queued: let it pass first.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&form);
        QCOMPARE(QApplication::activeWindow(), &form);

        // The login leaves the focus on the first icon of the desktop.
        QCOMPARE(focusName(), QStringLiteral("ClientBtn"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(focusName(), QStringLiteral("TimerBtn"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);

        // Enter opens the client list with the focus in it; Escape comes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(form.Panels->ClientList->isVisible());
        QCOMPARE(focusName(), QStringLiteral("DBGrid1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(focusName(), QStringLiteral("ClientBtn"));

        // Round the stops: the list, the bottom boxes, the desktop again.
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            visited << focusName();
        }
        QCOMPARE(visited, (QStringList{"DBGrid1", "ModuleBox", "ClientBtn"}));

        // Ctrl+K from an icon opens the finder; Escape there runs nothing.
        m_ui->queueDialog({"OptionFinderDlg", QDialog::Rejected, {}});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_ui->dialogsShown, (QStringList{"PasswordDlg", "OptionFinderDlg"}));
        QVERIFY(m_ui->messages.isEmpty());
    }
};

TESS_TEST_MAIN(TestKeyboardWalk)
#include "tst_keyboardwalk.moc"
