// The division of the fiscal year (ctrl.DB's Ctrl_periods): when it may still change, on real
// company folders on disk and (the _pg run) on the server. Read back through SQL.
#include "LedgerFixture.h"
#include "TestMain.h"

#include "ledger/Periods.h"

#include <QtTest>

using ledger::credit;
using ledger::debit;
using ledgerfixture::Company;
using ledgerfixture::entry;

// Covers the rule that the number of periods can change only until the year has begun. Each test
// makes its own company, brings it to a certain point, tries the change, and compares the stored
// number with the one the ledger reports.
class TestPeriods : public QObject
{
    Q_OBJECT

    static int storedPeriods(const Company &c)
    {
        // Reads the number past the ledger's own functions, so a change that was only remembered
        // in memory would not pass.
        return c.sql(QStringLiteral("ctrl.DB"), QStringLiteral("SELECT ctrl_periods FROM ctrl"))
            .value(0)
            .value(0)
            .toInt();
    }

private slots:
    void whenTheYearHasBegun_data()
    {
        // A comma-separated list of steps, carried out from left to right on a new company.
        QTest::addColumn<QString>("history");
        QTest::addColumn<bool>("begun");
        QTest::newRow("nothing yet") << "" << false;
        QTest::newRow("opening balances only") << "opening" << false;
        QTest::newRow("an entry posted") << "post" << true;
        // Closing a period is enough by itself, even with no entry in the books.
        QTest::newRow("a period closed, nothing posted") << "month end" << true;
        // A new year holds only the balance brought forward.
        QTest::newRow("after a year end") << "post,year end" << false;
        QTest::newRow("posted in the new year") << "post,year end,post next" << true;
        // A saved batch holds a dated entry, but until it is posted it does not count.
        QTest::newRow("a batch saved, not posted") << "batch" << false;
    }
    void whenTheYearHasBegun()
    {
        QFETCH(QString, history);
        QFETCH(bool, begun);
        Company c;
        // An empty history gives no steps at all. Steps must be spelled exactly as in the
        // branches, since one that matches none of them does nothing. "post next" is dated in 2027
        // and therefore belongs after "year end".
        for (const QString &step : history.split(u',', Qt::SkipEmptyParts)) {
            if (step == u"opening")
                c.ledger->postOpeningBalances({debit(1000, 5000), credit(3000, 5000)});
            else if (step == u"post")
                c.ledger->post(entry(QDate(2026, 5, 3), {debit(1000, 700), credit(4000, 700)}));
            else if (step == u"post next")
                c.ledger->post(entry(QDate(2027, 1, 3), {debit(1000, 700), credit(4000, 700)}));
            else if (step == u"month end")
                c.ledger->monthEnd();
            else if (step == u"year end")
                c.ledger->yearEnd();
            else if (step == u"batch")
                c.ledger->saveBatch(
                    {0,
                     QStringLiteral("GL"),
                     QStringLiteral("Later"),
                     {entry(QDate(2026, 5, 3), {debit(1000, 700), credit(4000, 700)})}});
        }
        QCOMPARE(ledger::yearBegun(c.path()), begun);
        // The refusal is caught by hand because the same code serves rows that expect one and rows
        // that do not. An empty message stands for no refusal.
        QString refusal;
        try {
            ledger::setPeriodsPerYear(c.path(), 13);
        } catch (const ledger::LedgerError &e) {
            refusal = e.message();
        }
        QCOMPARE(refusal.isEmpty(), !begun);
        // A refused change must leave the 12 in place, and an accepted one must be on disk.
        QCOMPARE(storedPeriods(c), begun ? 12 : 13);
        QCOMPARE(ledger::periodsPerYear(c.path()), begun ? 12 : 13);
        // The same number again is no change, and never refused.
        ledger::setPeriodsPerYear(c.path(), ledger::periodsPerYear(c.path()));
    }

    void thirteenPeriodsFollowInTheCalendar()
    {
        Company c(QDate(2026, 4, 1));
        ledger::setPeriodsPerYear(c.path(), 13);
        // The ledger was opened before the change, so its calendar has to follow without being
        // reopened.
        QCOMPARE(c.ledger->calendar().periods(), 13);
        c.ledger->post(entry(QDate(2026, 4, 30), {debit(1000, 100), credit(4000, 100)}));
        // 2026-04-30 is in the second four-week period.
        QCOMPARE(c.slotsTaken(), (QStringList{"1000 current 2 100", "4000 current 2 -100"}));
        // The year has begun with the posting above, so even going back to 12 is refused.
        QVERIFY_THROWS_EXCEPTION(ledger::LedgerError, ledger::setPeriodsPerYear(c.path(), 12));
        QVERIFY_THROWS_EXCEPTION(ledger::LedgerError, ledger::setPeriodsPerYear(c.path(), 14));
    }
};

TESS_TEST_MAIN(TestPeriods)
#include "tst_periods.moc"
