// Maintenance of accounts (gl01) on a company made by the set-up program, as the desktop runs
// it: the French descriptions live in a table of the option's own that it makes on first use.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "TestMain.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "shell/LogoMain.h"

#include <QLineEdit>
#include <QTest>

class TestAccounts : public ModuleTestCase
{
    Q_OBJECT

private slots:
    void frenchDescriptionsKeptFromOneOpeningToTheNext()
    {
        // A company folder made before the French descriptions had their table.
        platform::Table::dropTable(m_install->companyFolder(), "glmfr.db");
        QVERIFY(!platform::Table::exists(m_install->companyFolder(), "glmfr.db"));
        run("gl01", [](QDialog &d) {
            click(d, "New");
            type(d, "Glm_account", "1000");
            type(d, "Glm_Description", "Cash");
            type(d, "French description", "Encaisse");
            click(d, "Save");
        });
        QVERIFY(platform::Table::exists(m_install->companyFolder(), "GLMFR.DB"));
        QString french;
        for (int opening = 2; opening <= 3; ++opening) {
            run("gl01", [&french](QDialog &d) {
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
