// Maintenance of employees (tb13) on a company made by the set-up program, as the desktop
// runs it.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "shell/LogoMain.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Opens the employee option tb13 with scripted dialogs, once for its layout and once for its data.
// The layout case measures the tabs of a window that is really shown; the data case saves an
// employee and reads it back through a separate table object. Values leave a script through
// variables captured by reference, which works because the script runs inside RunOption.
class TestEmployees : public ModuleTestCase
{
    Q_OBJECT

private slots:
    // Every tab of the employee's form shows whole at the window's first size, in either
    // language.
    void everyTabShowsWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 10;
        QTest::newRow("French") << 21062;
    }
    void everyTabShowsWhole()
    {
        QFETCH(int, language);
        desktopApp.LinkSection.LanguageId = language;
        QStringList cut;
        m_ui->queueDialog({"tb13", QDialog::Rejected, [&cut](QDialog &d) {
                               // Tab rectangles are reliable once the window has been laid out,
                               // hence showing it and waiting.
                               d.show();
                               QVERIFY(QTest::qWaitForWindowExposed(&d));
                               auto *tabs = d.findChild<QTabWidget *>("Tabs");
                               QVERIFY(tabs);
                               QTabBar *bar = tabs->tabBar();
                               // A tab counts as cut when part of it lies outside the bar: in a
                               // bar 300 wide, one spanning 280 to 340 is reported by its text.
                               for (int i = 0; i < bar->count(); ++i)
                                   if (!bar->rect().contains(bar->tabRect(i)))
                                       cut << bar->tabText(i);
                               d.hide();
                           }});
        desktopApp.LogoAppForm->RunOption("tb13");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(cut, QStringList());
    }

    void aNewEmployeeIsActive()
    {
        QString shown;
        m_ui->queueDialog({"tb13", QDialog::Rejected, [&shown](QDialog &d) {
                               click(d, "New");
                               const QString text =
                                   d.findChild<QComboBox *>("Emp_Active")->currentText();
                               // Copies the characters instead of sharing the buffer, so the text
                               // stays valid after the dialog and its module are gone.
                               shown = QString(text.constData(), text.size());
                               type(d, "Emp_Code", "E7");
                               type(d, "Emp_Name", "Eve");
                               click(d, "Save");
                           }});
        desktopApp.LogoAppForm->RunOption("tb13");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(shown, QStringLiteral("Yes"));
        platform::Table t;
        t.setDatabaseName(m_install->companyFolder());
        schemas::declare(t, schemas::emp());
        t.open();
        QVERIFY(t.locate("Emp_Code", "E7"));
        // Checked apart from the value, so that a field left unset is reported as such.
        QVERIFY(!t.fieldByName("Emp_Active").isNull());
        QVERIFY(t.fieldByName("Emp_Active").asBoolean());
    }
};

TESS_TEST_MAIN(TestEmployees)
#include "tst_employees.moc"
