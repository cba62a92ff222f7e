// tessellan-setup --check run as a program over an installation of two companies with posted
// books, on disk and (the _pg run) on the PostgreSQL server: clean, then with a slot changed
// behind the ledger's back through SQL.
#include "ModuleFixture.h"
#include "TableFixture.h"
#include "TestMain.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "tools/Setup.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// What one run of the program gave: its exit code and its output, with standard error merged in.
struct Result
{
    // Stays -1 when the program crashed or did not end in time, so that no expected code matches
    // by accident.
    int exitCode = -1;
    QString output;
};

// Entries of `environment` have the form NAME=value and are applied after LANG, so they can
// replace it.
Result runCheck(const QString &dataFolder, const QStringList &environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString &entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/tessellan-setup"),
                  {QStringLiteral("--check"), QStringLiteral("--data-folder"), dataFolder});
    // After two minutes the run is given up with an empty result; the QProcess ends the program
    // when it is destroyed.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// The accounts that postBooks posts to, and 3100, which it names as the account for retained
// earnings.
void addChart(const QString &folder)
{
    platform::Table glm;
    glm.setDatabaseName(folder);
    schemas::declare(glm, schemas::glm());
    glm.open();
    const QList<std::tuple<int, const char *, const char *>> chart{
        {1000, "Cash", "Asset"},
        {3100, "Retained earnings", "Capital"},
        {4000, "Sales", "Revenue"},
        {5000, "Purchases", "Expense"}};
    for (const auto &[number, description, type] : chart) {
        glm.append();
        glm.fieldByName("Glm_account").setValue(number);
        glm.fieldByName("Glm_Description").setValue(QString::fromLatin1(description));
        glm.fieldByName("Glm_type").setValue(QString::fromLatin1(type));
        glm.fieldByName("Glm_summarize").setValue(QStringLiteral("N"));
        glm.post();
    }
}

// Both lines carry the same amount, so the entry always balances.
ledger::Entry entry(QDate date, qint32 debit, qint32 credit, ledger::Cents cents)
{
    ledger::Entry e;
    e.date = date;
    e.reference = QStringLiteral("T");
    e.lines = {ledger::debit(debit, cents), ledger::credit(credit, cents)};
    return e;
}

// Books of a year with a closed one behind them, so last year's slots are checked too.
void postBooks(const QString &folder, ledger::Cents scale)
{
    // The chart comes first, since the entries and the parameters refer to its accounts. `scale`
    // keeps the companies' amounts apart: 12345 cents become 370.35 at a scale of 3.
    addChart(folder);
    ledger::Ledger books(folder, {QStringLiteral("TESTER"), {}});
    ledger::Parameters p;
    p.yearStart = QDate(2025, 1, 1);
    p.retainedEarnings = 3100;
    books.setParameters(p);
    books.post(entry(QDate(2025, 4, 2), 1000, 4000, 40000 * scale));
    // Must stand between the entries: it closes 2025, which makes the April sale last year's,
    // before anything is posted in 2026.
    books.yearEnd();
    books.post(entry(QDate(2026, 2, 10), 1000, 4000, 12345 * scale));
    books.post(entry(QDate(2026, 3, 1), 5000, 1000, 2500 * scale));
}

} // namespace

// Each test, and each data row, gets a fresh installation from init(), so a slot changed in one
// cannot be seen by the next.
class TestCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;

    // Behind the ledger's back: one statement on a company's glm table, in SQL.
    void changeSlots(int company, const QString &assignment, int account)
    {
        // On disk the account is bound as a parameter, while the assignment goes in as text
        // because it names a column.
        if (!modulesOnServer()) {
            fixture::query(
                m_install->companyFolder(company) + QStringLiteral("/glm.DB"),
                QStringLiteral("UPDATE glm SET %1 WHERE glm_account = ?1").arg(assignment),
                {account});
            return;
        }
        // The installation's own server database; each folder is a schema.
        QVERIFY(serverdb::run(serverdb::connection(),
                              QStringLiteral("UPDATE \"tsdesk/data%1\".glm SET %2 WHERE "
                                             "glm_account = %3")
                                  .arg(company)
                                  .arg(assignment)
                                  .arg(account)
                                  .toUtf8()));
    }

private slots:
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        // A second company, as the companies' maintenance adds one.
        {
            platform::Table comp;
            comp.setDatabaseName(m_install->dataFolder());
            schemas::declare(comp, schemas::comp());
            comp.open();
            comp.append();
            comp.fieldByName("Comp_Code").setValue(2);
            comp.fieldByName("Comp_Name").setValue(QStringLiteral("Second company"));
            comp.post();
        }
        // The company's row is there before its tables are created, and the tables before books
        // are posted to them.
        createCompanyTables(m_install->companyFolder(2));
        postBooks(m_install->companyFolder(1), 1);
        postBooks(m_install->companyFolder(2), 3);
    }
    void cleanup() { m_install.reset(); }

    // Guards against false alarms: untouched books must give exit code 0 and a line for each
    // company.
    void cleanBooksPass()
    {
        const Result r = runCheck(m_install->dataFolder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QVERIFY2(r.output.contains("Company 1 (") &&
                     r.output.contains("Company 2 (Second company): every slot agrees"),
                 qPrintable(r.output));
        QVERIFY(r.output.contains("The books agree with their posted lines."));
    }

    void aSlotChangedThroughSqlIsNamed_data()
    {
        // `held` is what the changed slot contains and `lines` what the postings give. Credits
        // count as negative, so adding a cent to -370.35 leaves -370.34.
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("lines");
        // Sales of company 2: 370.35 credited in February, 1200.00 the year before.
        QTest::newRow("this year") << "glm_current2" << 2026 << 2 << "-370.34"
                                   << "-370.35";
        QTest::newRow("last year") << "glm_ly4" << 2025 << 4 << "-1199.99"
                                   << "-1200.00";
    }
    void aSlotChangedThroughSqlIsNamed()
    {
        QFETCH(QString, column);
        QFETCH(int, year);
        QFETCH(int, slot);
        QFETCH(QString, held);
        QFETCH(QString, lines);
        // One cent is the smallest amount the books know, so the check may not round a difference
        // away.
        changeSlots(2, QStringLiteral("%1 = %1 + 0.01").arg(column), 4000);
        const Result r = runCheck(m_install->dataFolder());
        // Exit code 4 is how the program reports books that differ, as opposed to 0 for agreement.
        QVERIFY2(r.exitCode == 4, qPrintable(r.output));
        const QString expected =
            QStringLiteral("Company 2 (Second company): account 4000, year %1, slot %2 holds %3; "
                           "its posted lines add up to %4.")
                .arg(year)
                .arg(slot)
                .arg(held, lines);
        QVERIFY2(r.output.contains(expected), qPrintable(r.output));
        // The change was made in company 2 only, so company 1 must still be reported as agreeing.
        for (const QString &line : r.output.split(u'\n'))
            if (line.startsWith("Company 1 ("))
                QVERIFY2(line.endsWith(": every slot agrees with its posted lines."),
                         qPrintable(line));
        QVERIFY(r.output.contains("One slot differs from its posted lines."));
    }

    void inFrench()
    {
        // The March slot of purchases held 25.00 in company 1, so setting it to zero is a real
        // difference.
        changeSlots(1, QStringLiteral("glm_current3 = 0"), 5000);
        // LC_ALL outranks LANG, so it is set too; one inherited from the tester's own environment
        // would otherwise decide the language.
        const Result r = runCheck(m_install->dataFolder(), {QStringLiteral("LANG=fr_CA.UTF-8"),
                                                            QStringLiteral("LC_ALL=fr_CA.UTF-8")});
        QVERIFY2(r.exitCode == 4, qPrintable(r.output));
        QVERIFY2(r.output.contains("compte 5000"), qPrintable(r.output));
    }
};

TESS_TEST_MAIN(TestCheck)
#include "tst_check.moc"
