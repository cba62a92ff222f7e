// Maintenance of companies and the first company, run as the desktop runs them.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/NativePath.h"
#include "platform/Passwords.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Runs the company maintenance dialog with scripted answers and checks what it leaves behind. A
// script is queued in m_ui before RunOption or the login that opens its dialog, and plays inside
// that call. Results are then read from the company table in the data folder, from the tables in a
// company's own folder, and from the desktop's company box and link section. The cases cover
// adding, refusing a number, clearing a password, removing, adding again on kept tables, and
// creating the first company at login.
struct CompanyRow
{
    QString name;
    QString password;
};

// Opens a table object of its own, so the rows come from what is stored and not from a dialog or
// the desktop's tables. The map is keyed by Comp_Code: a second row with the same code would
// replace the first. Asking value() for a number that is not there gives a row of empty texts.
QMap<int, CompanyRow> companies(const QString &folder)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schemas::comp());
    t.open();
    QMap<int, CompanyRow> out;
    for (t.first(); !t.eof(); t.next())
        out.insert(
            t.fieldByName("Comp_Code").asInteger(),
            {t.fieldByName("Comp_Name").asString(), t.fieldByName("Comp_Passwd").asString()});
    return out;
}

// The script captures by value because it runs later, inside RunOption, when the temporaries made
// from the caller's literals are gone. The dialog ends as Rejected, which does not undo the
// company, since Save was clicked before that.
ScriptedUi::Answer newCompany(const QString &number, const QString &name, const QString &password)
{
    return {"mcomP", QDialog::Rejected, [=](QDialog &d) {
                click(d, "New");
                type(d, "Comp_Code", number);
                type(d, "Comp_Name", name);
                type(d, "Password", password);
                click(d, "Save");
            }};
}

// What a company folder holds.
QList<platform::TableSchema> companyTables()
{
    return schemas::schemasOf(schemas::companyTables());
}

} // namespace

class TestCompanies : public ModuleTestCase
{
    Q_OBJECT

private slots:
    void aNewCompanyIsOpenedByTheDesktop()
    {
        m_ui->queueDialog(newCompany("2", "Deux inc.", "s3cret"));
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(m_ui->messages, QStringList());
        const auto rows = companies(m_install->dataFolder());
        QCOMPARE(rows.value(2).name, QStringLiteral("Deux inc."));
        QVERIFY(platform::verifyPassword(rows.value(2).password, "s3cret")); // no case change
        // The check above shows that the stored text verifies the password; this one shows that it
        // does not hold the password as typed.
        QVERIFY(!rows.value(2).password.contains("s3cret"));
        // Saving must do more than add a row: the tables of the company list have to open in
        // folder 2, and a failure names the table's file.
        for (const platform::TableSchema &schema : companyTables())
            QVERIFY2(tableOpens(m_install->companyFolder(2), schema), qPrintable(schema.fileName));

        // The company box is refilled after the option; choosing the company asks for its
        // password, then the desktop works in its folder.
        const int index = desktopApp.LogoAppForm->CompanyBox->findText("Deux inc.");
        // findText gives -1 for a missing name, and setting that index would merely clear the box.
        QVERIFY(index >= 0);
        m_ui->queueDialog({"CompPasswd_frm", QDialog::Accepted, [](QDialog &d) {
                               d.findChild<QLineEdit *>("Password")->setText("s3cret");
                           }});
        desktopApp.LogoAppForm->CompanyBox->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the handler is called directly.
        desktopApp.LogoAppForm->CompanyBox1Change();
        // Nothing pending means that the password dialog was really shown. Without this, a desktop
        // that skipped the question would go unnoticed.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyCode), QStringLiteral("2"));
        // This is the desktop's own table object, opened after the change. Finding it empty fits
        // the new company's folder, where no client has been added.
        platform::Table &clients = desktopApp.Ar_DataModule->Ar_Table;
        clients.open();
        QVERIFY(clients.isEmpty());
        QVERIFY(m_ui->messages.isEmpty());
    }

    void companyNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken") << "1"
                               << "Number 1 already exists.";
        QTest::newRow("zero") << "0"
                              << "The number of a company is a whole number above 0.";
    }
    void companyNumbers()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        // Taken before the dialog runs, so that a refused number can be shown to have neither
        // added nor removed a company.
        const auto before = companies(m_install->dataFolder());
        m_ui->queueDialog({"mcomP", QDialog::Rejected, [=](QDialog &d) {
                               click(d, "New");
                               type(d, "Comp_Code", number);
                               type(d, "Comp_Name", "Other");
                               click(d, "Save");
                               // The save is refused, so the new row is still being edited;
                               // cancelling drops it before the dialog ends.
                               click(d, "Cancel");
                           }});
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(m_ui->messages, QStringList{message});
        QCOMPARE(companies(m_install->dataFolder()).keys(), before.keys());
    }

    void passwordCleared()
    {
        m_ui->queueDialog(newCompany("3", "Trois", "key"));
        // Both answers carry the same dialog name and are used in the order queued, one for each
        // RunOption below. That leaves room between the two runs to see that a password was stored
        // before it is cleared.
        m_ui->queueDialog({"mcomP", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "3");
                               auto *remove = d.findChild<QComboBox *>("Remove the password");
                               remove->setCurrentIndex(1);
                               // Emitted by hand, because setCurrentIndex alone does not signal a
                               // choice made by the user.
                               emit remove->activated(1);
                               click(d, "Save");
                           }});
        desktopApp.LogoAppForm->RunOption("mcomP");
        QVERIFY(!companies(m_install->dataFolder()).value(3).password.isEmpty());
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(companies(m_install->dataFolder()).value(3).password, QString());
    }

    void removalAsksForTheNameAndKeepsTheFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("removed");
        QTest::newRow("name retyped") << "Quatre" << true;
        // Differs from the name in the case of one letter, so the confirmation has to match
        // exactly.
        QTest::newRow("another text") << "quatre" << false;
    }
    void removalAsksForTheNameAndKeepsTheFolder()
    {
        QFETCH(QString, typed);
        QFETCH(bool, removed);
        m_ui->queueDialog(newCompany("4", "Quatre", {}));
        desktopApp.LogoAppForm->RunOption("mcomP");
        m_ui->queueDialog({"mcomP", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "4");
                               click(d, "Delete");
                           }});
        // The dialog is accepted in both data rows, so the typed text alone decides whether the
        // company goes.
        m_ui->queueDialog({"ConfirmByTyping", QDialog::Accepted, [typed](QDialog &d) {
                               d.findChild<QLineEdit *>("Typed")->setText(typed);
                           }});
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(!companies(m_install->dataFolder()).contains(4), removed);
        // Holds for both rows: even after the company is removed from the list, its client table
        // still opens in folder 4.
        QVERIFY(tableOpens(m_install->companyFolder(4), schemas::cli()));
        QCOMPARE(desktopApp.LogoAppForm->CompanyBox->findText("Quatre") < 0, removed);
    }

    void aRemovedCompanyIsAddedAgainOnItsTables()
    {
        m_ui->queueDialog(newCompany("5", "Cinq", {}));
        desktopApp.LogoAppForm->RunOption("mcomP");
        {
            // The inner scope destroys this table object before the dialog removes the company, so
            // the test itself keeps nothing open in the folder.
            platform::Table clients;
            clients.setDatabaseName(m_install->companyFolder(5));
            schemas::declare(clients, schemas::cli());
            clients.open();
            clients.append();
            clients.fieldByName("Cli_code").setValue("C5");
            clients.post();
        }
        m_ui->queueDialog({"mcomP", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "5");
                               click(d, "Delete");
                           }});
        m_ui->queueDialog({"ConfirmByTyping", QDialog::Accepted,
                           [](QDialog &d) { d.findChild<QLineEdit *>("Typed")->setText("Cinq"); }});
        desktopApp.LogoAppForm->RunOption("mcomP");
        QVERIFY(!companies(m_install->dataFolder()).contains(5));

        // The same number with another name: the row must be new while the folder is the old one.
        m_ui->queueDialog(newCompany("5", "Cinq again", {}));
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(companies(m_install->dataFolder()).value(5).name, QStringLiteral("Cinq again"));
        platform::Table clients;
        clients.setDatabaseName(m_install->companyFolder(5));
        schemas::declare(clients, schemas::cli());
        clients.open();
        // Finding the client written before the removal shows that the existing table was taken
        // over and not created afresh.
        QVERIFY(clients.locate("Cli_code", "C5"));
    }

    void theCompanyInUseStays()
    {
        // No answer is queued for the confirmation by typing, as the refusal is expected before
        // that question.
        m_ui->queueDialog({"mcomP", QDialog::Rejected, [](QDialog &d) {
                               selectRow(d, "1");
                               click(d, "Delete");
                           }});
        desktopApp.LogoAppForm->RunOption("mcomP");
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY(m_ui->messages[0].endsWith("is the company in use and cannot be removed."));
        QVERIFY(companies(m_install->dataFolder()).contains(1));
    }

    void firstCompanyAtLogin()
    {
        // The application objects are destroyed before the tables under them are dropped; loginAs
        // comes after the folders are prepared.
        destroyApplicationObjects(desktopApp);
        platform::Table::dropTable(m_install->dataFolder(), schemas::comp().fileName);
        // An empty company table, together with the dropped tables of folder 1, gives the state in
        // which login offers the first company.
        platform::Table::createTable(m_install->dataFolder(), schemas::comp());
        for (const platform::TableSchema &schema : companyTables())
            platform::Table::dropTable(m_install->companyFolder(1), schema.fileName);
        // Only a name is typed. The number is left to the dialog, and the checks below expect 1.
        m_ui->queueDialog(
            {"creco", QDialog::Accepted, [](QDialog &d) { type(d, "Comp_Name", "Premier"); }});
        loginAs(*m_ui, "kivu");
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(companies(m_install->dataFolder()).value(1).name, QStringLiteral("Premier"));
        QVERIFY(tableOpens(m_install->companyFolder(1), schemas::glm()));
        QCOMPARE(linkText(desktopApp.LinkSection.CompanyName), QStringLiteral("Premier"));

        // With a company in place, the first-company option refuses to run.
        desktopApp.LogoAppForm->RunOption("creco");
        QCOMPARE(m_ui->messages, QStringList{"Access denied..."});
        QCOMPARE(companies(m_install->dataFolder()).size(), 1);
    }
};

TESS_TEST_MAIN(TestCompanies)
#include "tst_companies.moc"
