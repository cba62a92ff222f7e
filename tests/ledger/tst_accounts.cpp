// What the account windows read and write through ledger/Accounts: the budget written beside
// the slots posting moves, an account's slots and a posted entry read back whole.
#include "LedgerFixture.h"
#include "TestMain.h"

#include "ledger/Accounts.h"

#include <QtTest>

using ledger::credit;
using ledger::debit;
using ledgerfixture::Company;
using ledgerfixture::entry;

// Each test builds its own Company, changes it through the ledger or a table, and compares what
// the account functions return with the values put in.
class TestAccounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TESS_REQUIRE_BACKEND(); }

    void budgetWrittenBesideThePostedSlots()
    {
        Company c;
        // February is period 2, so this moves glm_current2 of account 5000 by 12345 cents, in the
        // same row the budget is written to next.
        c.ledger->post(entry({2026, 2, 10}, {debit(5000, 12345), credit(1000, 12345)}));
        ledger::PeriodSlots budget{};
        // Index 0 is period 1, so index 11 lands in glm_budget12. The values take in a single cent
        // and a negative amount, and the untouched periods stay zero from the initialiser.
        budget[0] = 100000;
        budget[1] = 1; // a cent
        budget[11] = -250050;
        {
            platform::Table glm;
            glm.setDatabaseName(c.path());
            schemas::declare(glm, schemas::glm());
            glm.open();
            QVERIFY(glm.findKey({5000}));
            // setBudget only fills the fields of the current record, so the row must be found and
            // put in edit mode first, and post() is what stores it.
            glm.edit();
            ledger::setBudget(glm, budget);
            glm.post();
        }
        const QList<QVariantList> rows =
            c.sql("glm.DB", "SELECT glm_budget1, glm_budget2, glm_budget12, glm_budget13, "
                            "glm_current2 FROM glm WHERE glm_account = 5000");
        QCOMPARE(rows.size(), 1);
        QList<qint64> cents;
        for (const QVariant &v : rows[0])
            cents << ledger::centsFromStored(v.toDouble());
        // In the order of the SELECT: periods 1, 2, 12 and 13 of the budget, then the posted slot,
        // which must have kept its 12345.
        QCOMPARE(cents, (QList<qint64>{100000, 1, -250050, 0, 12345}));
        // The budget is no posted slot: the slots still equal their lines.
        QCOMPARE(c.ledger->check().size(), 0);

        const std::optional<ledger::AccountSlots> read = ledger::accountSlots(c.path(), 5000);
        QVERIFY(read);
        QCOMPARE(read->description, QStringLiteral("Purchases"));
        QVERIFY(read->budget == budget);
        QCOMPARE(read->current[1], 12345);
        QCOMPARE(read->current[0], 0);
        // Account 4999 is not in the chart, which gives an empty result rather than zero slots.
        QVERIFY(!ledger::accountSlots(c.path(), 4999));
    }

    void postedEntryReadBackWhole()
    {
        Company c;
        const qint32 first = c.ledger->post(entry(
            {2026, 3, 5},
            {debit(5000, 10000, "Paper"), debit(2200, 500, "Tax"), credit(2000, 10500, "Owed")},
            "INV-7"));
        // Reversing posts a second entry under a number of its own. It takes over the reference
        // and line texts of the first, but has its own date.
        const qint32 reversal = c.ledger->reverse(first, {2026, 3, 9});
        const std::optional<ledger::PostedEntry> e = ledger::postedEntry(c.path(), reversal);
        QVERIFY(e);
        QCOMPARE(e->entry, reversal);
        QCOMPARE(e->reverses, first);
        QCOMPARE(e->date, QDate(2026, 3, 9));
        QCOMPARE(e->year, 2026);
        QCOMPARE(e->period, 3);
        QCOMPARE(e->journal, QStringLiteral("GL"));
        QCOMPARE(e->reference, QStringLiteral("INV-7"));
        QCOMPARE(e->user, QStringLiteral("TESTER"));
        QCOMPARE(e->workstation, QStringLiteral("ws-7"));
        QStringList lines;
        for (const ledger::PostedLine &l : e->lines)
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(l.line)
                         .arg(l.account)
                         .arg(l.amount)
                         .arg(l.text);
        // Debits are positive and credits negative, so the reversal turns the debit of 10000 into
        // -10000 and the credit of 10500 into +10500, with the line order kept.
        QCOMPARE(lines,
                 (QStringList{"1 5000 -10000 Paper", "2 2200 -500 Tax", "3 2000 10500 Owed"}));
        // The entry before it keeps its own lines, not the next entry's.
        QCOMPARE(ledger::postedEntry(c.path(), first)->lines.size(), 3);
        // Zero marks an entry that reverses no other.
        QCOMPARE(ledger::postedEntry(c.path(), first)->reverses, 0);
        // The reversal was the last entry posted, so the number after it has no entry yet.
        QVERIFY(!ledger::postedEntry(c.path(), reversal + 1));
    }

    void periodCountOfTheCompany_data()
    {
        QTest::addColumn<int>("periods");
        QTest::newRow("monthly") << 12;
        QTest::newRow("four-weekly") << 13;
    }

    void periodCountOfTheCompany()
    {
        QFETCH(int, periods);
        Company c(QDate(2026, 1, 1), periods);
        // The count comes back from ctrl.DB, where the Company constructor stored it; 13 shows
        // that twelve is not assumed.
        QCOMPARE(ledger::periodCount(c.path()), periods);
    }
};

TESS_TEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
