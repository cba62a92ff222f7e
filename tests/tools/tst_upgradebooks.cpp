// tessellan-setup --upgrade run as a program over an installation whose company holds balances
// in glm.DB's slots without posted lines, on disk and (the _pg run) on the PostgreSQL server:
// the upgrade explains them by opening entries, and --check then holds.
#include "ModuleFixture.h"
#include "TableFixture.h"
#include "TestMain.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// An exit code of -1 stands for a run that did not start, did not end in time or crashed, so a
// comparison with 0 or 4 fails instead of passing on no result.
struct Result
{
    int exitCode = -1;
    QString output;
};

// Standard output and error output are merged into one text, so a failed QVERIFY2 prints whatever
// the program said, and the tests can search one string for a message.
Result runSetup(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/tessellan-setup"),
                  arguments);
    // A start that fails and a run longer than two minutes both end here with the default Result;
    // the QProcess destructor then kills a program that is still running.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// The accounts must exist before init posts to 1000 and 4000 and before addToSlot runs, because
// its UPDATE would change no row for an account that is absent and the test would go on with
// untouched slots.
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

// Counts the rows of the journal table, one for each entry. init posts one entry, so 1 is the
// count before any upgrade.
int postedEntries(const QString &folder)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schemas::gljrn());
    t.setReadOnly(true);
    t.open();
    return t.recordCount();
}

} // namespace

class TestUpgradeBooks : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;

    // Behind the ledger's back, as the old program left it: one slot of one account moved.
    void addToSlot(const QString &column, int account, const QString &amount)
    {
        // coalesce makes an empty slot count as 0, since NULL plus an amount would stay NULL. With
        // glm_current2 and -5.00 the text becomes "glm_current2 = coalesce(glm_current2, 0) +
        // -5.00".
        const QString set = QStringLiteral("%1 = coalesce(%1, 0) + %2").arg(column, amount);
        if (!modulesOnServer()) {
            fixture::query(m_install->companyFolder() + QStringLiteral("/glm.DB"),
                           QStringLiteral("UPDATE glm SET %1 WHERE glm_account = ?1").arg(set),
                           {account});
            return;
        }
        // On the server the company folder is a schema whose name contains a slash, hence the
        // double quotes around it.
        QVERIFY(serverdb::run(
            serverdb::connection(),
            QStringLiteral("UPDATE \"tsdesk/data1\".glm SET %1 WHERE glm_account = %2")
                .arg(set)
                .arg(account)
                .toUtf8()));
    }
    Result upgrade() const
    {
        return runSetup({QStringLiteral("--upgrade"), QStringLiteral("--data-folder"),
                         m_install->dataFolder()});
    }
    Result check() const
    {
        return runSetup(
            {QStringLiteral("--check"), QStringLiteral("--data-folder"), m_install->dataFolder()});
    }

private slots:
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        const QString folder = m_install->companyFolder();
        addChart(folder);
        ledger::Ledger books(folder, {QStringLiteral("TESTER"), {}});
        ledger::Parameters p;
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3100;
        books.setParameters(p);
        // Amounts are in hundredths, so 12345 is 123.45. The date falls in the second period of a
        // year that starts in January, so the lines land in glm_current2, the slot both tests
        // later disturb.
        ledger::Entry e;
        e.date = QDate(2026, 2, 10);
        e.reference = QStringLiteral("T");
        e.lines = {ledger::debit(1000, 12345), ledger::credit(4000, 12345)};
        books.post(e);
    }
    void cleanup() { m_install.reset(); }

    void upgradeExplainsTheSlotsAndCheckHolds()
    {
        // Each pair adds up to zero within its own slot: 100.00 and -100.00, 5.00 and -5.00, 7.00
        // and -7.00. Only a slot that balances can be explained by an entry, and three slots are
        // touched.
        addToSlot("glm_current14", 1000, "100.00");
        addToSlot("glm_current14", 3100, "-100.00");
        addToSlot("glm_current2", 1000, "5.00"); // beside the 123.45 posted
        addToSlot("glm_current2", 4000, "-5.00");
        addToSlot("glm_ly3", 5000, "7.00");
        addToSlot("glm_ly3", 1000, "-7.00");
        // Exit code 4 proves that the moved slots are noticed before the upgrade; without this
        // step the later 0 would prove nothing.
        Result r = check();
        QVERIFY2(r.exitCode == 4, qPrintable(r.output));

        r = upgrade();
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QVERIFY2(
            r.output.contains(": 3 opening entries explain the balances of its earlier books.") &&
                r.output.contains("The installation is upgraded."),
            qPrintable(r.output));
        // One entry from init plus three opening entries, one for each disturbed slot, make 4.
        QCOMPARE(postedEntries(m_install->companyFolder()), 4);
        r = check();
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QVERIFY2(r.output.contains("every slot agrees with its posted lines."),
                 qPrintable(r.output));

        // A second upgrade has nothing left to explain.
        r = upgrade();
        QVERIFY2(r.exitCode == 0 && r.output.contains("The installation is up to date."),
                 qPrintable(r.output));
        // Still 4: the opening entries already account for the slots, so a repeated upgrade must
        // not post them again.
        QCOMPARE(postedEntries(m_install->companyFolder()), 4);
    }

    void unbalancedBooksAreNamedAndLeftAsTheyWere()
    {
        // 5.00 against -4.99 leaves the 0.01 the message names. The pair in glm_current14 does
        // balance and is there to show that one unbalanced period holds back the entries of the
        // whole company.
        addToSlot("glm_current2", 1000, "5.00");
        addToSlot("glm_current2", 4000, "-4.99");
        addToSlot("glm_current14", 1000, "100.00");
        addToSlot("glm_current14", 3100, "-100.00");
        Result r = upgrade();
        QVERIFY2(r.exitCode == 4, qPrintable(r.output));
        QVERIFY2(r.output.contains("the balances of year 2026, period 2 do not balance: their "
                                   "debits and credits differ by 0.01; nothing was posted for "
                                   "this company."),
                 qPrintable(r.output));
        // Just the entry from init: not even the balanced pair was posted, and so the check that
        // follows still ends with 4.
        QCOMPARE(postedEntries(m_install->companyFolder()), 1);
        r = check();
        QVERIFY2(r.exitCode == 4, qPrintable(r.output));
    }
};

TESS_TEST_MAIN(TestUpgradeBooks)
#include "tst_upgradebooks.moc"
