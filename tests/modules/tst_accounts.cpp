// Maintenance of accounts (gl01) on a company made by the set-up program, as the desktop runs
// it: the French descriptions live in a table of the option's own that it makes on first use.
#include "Fixtures.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "shell/LogoMain.h"

#include <QLineEdit>
#include <QTest>

class TestAccounts : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    void run(const std::function<void(QDialog &)> &inside)
    {
        m_ui->queueDialog({"gl01", QDialog::Rejected, inside});
        desktopApp.LogoAppForm->RunOption("gl01");
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

private slots:
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
    }
    void cleanup()
    {
        destroyApplicationObjects(desktopApp);
        m_ui.reset();
        m_install.reset();
    }

    void frenchDescriptionsKeptFromOneOpeningToTheNext()
    {
        // A company folder made before the French descriptions had their table.
        platform::Table::dropTable(m_install->companyFolder(), "glmfr.db");
        QVERIFY(!platform::Table::exists(m_install->companyFolder(), "glmfr.db"));
        run([](QDialog &d) {
            click(d, "New");
            type(d, "Glm_account", "1000");
            type(d, "Glm_Description", "Cash");
            type(d, "French description", "Encaisse");
            click(d, "Save");
        });
        QVERIFY(platform::Table::exists(m_install->companyFolder(), "GLMFR.DB"));
        QString french;
        for (int opening = 2; opening <= 3; ++opening) {
            run([&french](QDialog &d) {
                selectRow(d, "1000");
                const QString text = d.findChild<QLineEdit *>("French description")->text();
                french = QString(text.constData(), text.size()).trimmed();
            });
            QCOMPARE(m_ui->messages, QStringList());
            QCOMPARE(french, QStringLiteral("Encaisse"));
        }
    }
};

TESS_TEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
