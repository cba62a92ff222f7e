// Bank reconciliation in the ledger: the arithmetic of a statement as a table of cases, and on
// real company folders what a saved reconciliation writes, what it refuses with nothing written,
// and which posted lines it offers across a year end.
#include "LedgerFixture.h"
#include "TestMain.h"

#include "data/ReconciliationSchemas.h"
#include "ledger/Reconciliation.h"

#include <QtTest>

using ledger::Cents;
using ledger::credit;
using ledger::debit;
using ledgerfixture::Company;
using ledgerfixture::entry;

namespace {

QString refusal(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ledger::LedgerError &e) {
        return e.message();
    }
    return {};
}

// "entry/line amount" of every line offered, with " x" for a ticked one.
QStringList offered(ledger::Reconciliations &r, qint32 account)
{
    QStringList out;
    for (const ledger::ReconciliationLine &l : r.lines(account))
        out << QStringLiteral("%1/%2 %3%4")
                   .arg(l.key.entry)
                   .arg(l.key.line)
                   .arg(ledger::formatCents(l.amount), l.ticked ? QStringLiteral(" x") : QString());
    return out;
}

ledger::Poster poster()
{
    return {QStringLiteral("TESTER"), QStringLiteral("ws-7")};
}

} // namespace

class TestReconciliation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TESS_REQUIRE_BACKEND(); }

    // Only ticked lines count towards the statement, reconciled ones included; the difference
    // is the statement's balance less them, in whole cents.
    void figures_data()
    {
        QTest::addColumn<QList<qint64>>("amounts");
        QTest::addColumn<QString>("ticks"); // x ticked, - not, one a line
        QTest::addColumn<qint64>("statement");
        QTest::addColumn<qint64>("cleared");
        QTest::addColumn<qint64>("outstanding");
        QTest::addColumn<qint64>("difference");
        QTest::newRow("no lines, no statement")
            << QList<qint64>{} << "" << 0LL << 0LL << 0LL << 0LL;
        QTest::newRow("no lines, a statement")
            << QList<qint64>{} << "" << 1000LL << 0LL << 0LL << 1000LL;
        QTest::newRow("nothing ticked")
            << QList<qint64>{50000, -12050} << "--" << 37950LL << 0LL << 37950LL << 37950LL;
        QTest::newRow("deposit and cheque ticked: zero")
            << QList<qint64>{50000, -12050, 7525} << "xx-" << 37950LL << 37950LL << 7525LL << 0LL;
        QTest::newRow("one cent short")
            << QList<qint64>{50000, -12050} << "xx" << 37949LL << 37950LL << 0LL << -1LL;
        QTest::newRow("cheque outstanding: the bank shows more")
            << QList<qint64>{50000, -12050} << "x-" << 50000LL << 50000LL << -12050LL << 0LL;
        QTest::newRow("overdrawn")
            << QList<qint64>{1000, -5000} << "xx" << -4000LL << -4000LL << 0LL << 0LL;
        QTest::newRow("lines that cancel")
            << QList<qint64>{2500, -2500, 100} << "xx-" << 0LL << 0LL << 100LL << 0LL;
        QTest::newRow("beyond 32 bits") << QList<qint64>{5000000000000LL, -1LL} << "xx"
                                        << 4999999999999LL << 4999999999999LL << 0LL << 0LL;
    }
    void figures()
    {
        QFETCH(QList<qint64>, amounts);
        QFETCH(QString, ticks);
        QFETCH(qint64, statement);
        QFETCH(qint64, cleared);
        QFETCH(qint64, outstanding);
        QFETCH(qint64, difference);
        QList<ledger::ReconciliationLine> lines;
        for (int i = 0; i < amounts.size(); ++i) {
            ledger::ReconciliationLine l;
            l.key = {i + 1, 1};
            l.amount = amounts[i];
            l.ticked = ticks[i] == u'x';
            lines << l;
        }
        const ledger::ReconciliationFigures f = ledger::reconciliationFigures(lines, statement);
        QCOMPARE(f.cleared, cleared);
        QCOMPARE(f.outstanding, outstanding);
        QCOMPARE(f.book, cleared + outstanding);
        QCOMPARE(f.difference, difference);
    }

    // A save that cannot be made says why and writes nothing: not a difference, not a line of
    // another account or none at all, not a line another workstation reconciled meanwhile, not
    // a statement older than the account's last.
    void refusedWithNothingWritten_data()
    {
        QTest::addColumn<QList<int>>("entries"); // ticked, line 1 of each
        QTest::addColumn<qint64>("statement");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("refusal");
        const QDate monthEnd(2026, 1, 31);
        QTest::newRow("a difference") << QList<int>{1, 2} << 45400LL << monthEnd << "differs";
        QTest::newRow("a line of another account")
            << QList<int>{1, 2, 4} << 45475LL << monthEnd << "account";
        QTest::newRow("no such line")
            << QList<int>{1, 2, 9} << 45475LL << monthEnd << "not a posted";
        QTest::newRow("ticked twice") << QList<int>{1, 1} << 57525LL << monthEnd << "already";
        QTest::newRow("reconciled meanwhile") << QList<int>{3} << 15050LL << monthEnd << "already";
        QTest::newRow("dated before the last statement")
            << QList<int>{1, 2} << 45475LL << QDate(2026, 1, 30) << "dated before 2026-01-31";
    }
    void refusedWithNothingWritten()
    {
        QFETCH(QList<int>, entries);
        QFETCH(qint64, statement);
        QFETCH(QDate, date);
        QFETCH(QString, refusal);
        Company c;
        c.ledger->post(entry(QDate(2026, 1, 5), {debit(1000, 50000), credit(4000, 50000)}));
        c.ledger->post(entry(QDate(2026, 1, 10), {credit(1000, 12050), debit(5000, 12050)}));
        c.ledger->post(entry(QDate(2026, 1, 20), {debit(1000, 7525), credit(4000, 7525)}));
        c.ledger->post(entry(QDate(2026, 1, 21), {debit(5000, 999), credit(2000, 999)}));
        ledger::Reconciliations mine(c.path(), poster());
        QCOMPARE(mine.lines(1000).size(), 3); // read before the other workstation saves
        // Another workstation reconciles the third line on a statement of its own.
        ledger::Reconciliations other(c.path(), {QStringLiteral("OTHER"), QStringLiteral("ws-8")});
        other.save(1000, QDate(2026, 1, 31), 7525, {{3, 1}});
        QList<ledger::LineKey> ticked;
        for (int e : entries)
            ticked << ledger::LineKey{e, 1};
        const QString message = ::refusal([&] { mine.save(1000, date, statement, ticked); });
        QVERIFY2(message.contains(refusal), qPrintable(message));
        QCOMPARE(c.count(QStringLiteral("glrec.db")), 1);
        QCOMPARE(c.count(QStringLiteral("glrck.db")), 1);
        QCOMPARE(offered(mine, 1000), (QStringList{"1/1 500.00", "2/1 -120.50", "3/1 75.25 x"}));
    }

    // A saved reconciliation: its row, one tick per line keyed by entry and line, numbered on
    // from the account's last; the next one counts the lines reconciled before.
    void savedAndNumberedPerAccount()
    {
        Company c;
        c.ledger->postOpeningBalances({debit(1000, 10000), credit(3000, 10000)});
        c.ledger->post(entry(QDate(2026, 1, 5), {debit(1000, 50000), credit(4000, 50000)}));
        c.ledger->post(entry(QDate(2026, 2, 10), {credit(1000, 12050), debit(5000, 12050)}));
        ledger::Reconciliations r(c.path(), poster());
        QCOMPARE(r.last(1000).number, 0);
        QCOMPARE(r.save(1000, QDate(2026, 1, 31), 60000, {{1, 1}, {2, 1}}), 1);
        QCOMPARE(r.save(1000, QDate(2026, 2, 28), 47950, {{3, 1}}), 2);
        QCOMPARE(r.save(1200, QDate(2026, 2, 28), 0, {}), 1);
        const ledger::SavedReconciliation last = r.last(1000);
        QCOMPARE(last.number, 2);
        QCOMPARE(last.statementDate, QDate(2026, 2, 28));
        QCOMPARE(last.statementBalance, Cents(47950));
        QCOMPARE(last.lines, 1);
        QCOMPARE(c.sql(QStringLiteral("glrck.db"),
                       QStringLiteral("SELECT glrck_entry, glrck_line, glrck_account, glrck_number "
                                      "FROM glrck ORDER BY glrck_entry")),
                 (QList<QVariantList>{{1, 1, 1000, 1}, {2, 1, 1000, 1}, {3, 1, 1000, 2}}));
        QCOMPARE(c.sql(QStringLiteral("glrec.db"),
                       QStringLiteral("SELECT glrec_account, glrec_number, glrec_statement_balance,"
                                      " glrec_user, glrec_workstation FROM glrec ORDER BY "
                                      "glrec_account, glrec_number")),
                 (QList<QVariantList>{{1000, 1, 600.0, "TESTER", "ws-7"},
                                      {1000, 2, 479.5, "TESTER", "ws-7"},
                                      {1200, 1, 0.0, "TESTER", "ws-7"}}));
    }

    // The year end's brought-forward line repeats the lines before it: the lines of the closed
    // year stay on offer, ticked as they were, and the opening balance of the first year too.
    void broughtForwardLeftOutAfterTheYearEnd()
    {
        Company c;
        c.ledger->postOpeningBalances({debit(1000, 10000), credit(3000, 10000)});
        c.ledger->post(entry(QDate(2026, 3, 5), {debit(1000, 50000), credit(4000, 50000)}));
        c.ledger->post(entry(QDate(2026, 12, 30), {credit(1000, 2000), debit(5000, 2000)}));
        ledger::Reconciliations r(c.path(), poster());
        r.save(1000, QDate(2026, 3, 31), 60000, {{1, 1}, {2, 1}});
        for (int period = 1; period <= 12; ++period)
            c.ledger->monthEnd();
        c.ledger->yearEnd();
        const qint32 later =
            c.ledger->post(entry(QDate(2027, 1, 8), {debit(1000, 300), credit(4000, 300)}));
        QCOMPARE(offered(r, 1000), (QStringList{"1/1 100.00 x", "2/1 500.00 x", "3/1 -20.00",
                                                QStringLiteral("%1/1 3.00").arg(later)}));
        QCOMPARE(r.save(1000, QDate(2027, 1, 31), 58300, {{3, 1}, {later, 1}}), 2);
    }
};

TESS_TEST_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
