// Balances an older installation left in glm.DB's slots without lines, written through SQL on
// disk and (the _pg run) on the server, explained by opening entries: check() holds after,
// the slots are as they were, hledger over the exported lines agrees.
#include "LedgerFixture.h"
#include "TestMain.h"

#include "ledger/OpeningEntries.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

using ledger::credit;
using ledger::debit;
using ledgerfixture::Company;
using ledgerfixture::entry;

namespace {

// Behind the ledger's back, as the old program left it: one slot of one account moved.
void addToSlot(const Company &c, const char *slot, qint32 account, double amount)
{
    const QString column = QString::fromLatin1(slot);
    c.sql(QStringLiteral("glm.DB"),
          QStringLiteral("UPDATE glm SET %1 = coalesce(%1, 0) + ?1 WHERE glm_account = ?2")
              .arg(column),
          {amount, account});
}

QStringList stored(const Company &c)
{
    QStringList out = c.slotsTaken();
    out.append(QStringLiteral("entries %1 lines %2")
                   .arg(c.count(QStringLiteral("gljrn.db")))
                   .arg(c.count(QStringLiteral("gllin.db"))));
    out.append(
        c.sql(QStringLiteral("glpar.db"), QStringLiteral("SELECT glpar_next_entry FROM glpar"))
            .value(0)
            .value(0)
            .toString());
    return out;
}

// Balances by account as hledger sums the lines of one fiscal year up to `end` (excluded),
// the lines exported through SQL alone: "1000 1250.00".
QStringList hledgerBalances(const Company &c, int year, QDate end)
{
    const QString hledger = QStandardPaths::findExecutable(QStringLiteral("hledger"));
    if (hledger.isEmpty())
        qFatal("hledger is not installed (scripts/deps.sh hledger)");
    QTemporaryFile journal;
    if (!journal.open())
        qFatal("no temporary file");
    qint64 current = -1;
    QByteArray text;
    for (const QVariantList &row :
         c.sql(QStringLiteral("gllin.db"),
               QStringLiteral("SELECT gllin_entry, gllin_date, gllin_account, gllin_amount FROM "
                              "gllin WHERE gllin_year = ?1 ORDER BY gllin_entry, gllin_line"),
               {year})) {
        if (row[0].toLongLong() != current) {
            current = row[0].toLongLong();
            text +=
                "\n" + row[1].toString().toUtf8() + " entry " + QByteArray::number(current) + "\n";
        }
        text += "    a" + row[2].toString().toUtf8() + "  " +
                QByteArray::number(row[3].toDouble(), 'f', 2) + "\n";
    }
    journal.write(text);
    journal.flush();
    QProcess run;
    run.start(hledger, {QStringLiteral("-f"), journal.fileName(), QStringLiteral("bal"),
                        QStringLiteral("--flat"), QStringLiteral("-N"), QStringLiteral("-O"),
                        QStringLiteral("csv"), QStringLiteral("-e"), end.toString(Qt::ISODate)});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        qFatal("hledger failed: %s", run.readAllStandardError().constData());
    QStringList balances;
    for (QString line : QString::fromUtf8(run.readAllStandardOutput()).split(u'\n')) {
        line.remove(QLatin1Char('"')).remove(QLatin1Char(','));
        if (!line.startsWith(u'a'))
            continue;
        const double amount = line.mid(5).toDouble();
        if (amount != 0.0)
            balances.append(line.mid(1, 4) + u' ' + QString::number(amount, 'f', 2));
    }
    balances.sort();
    return balances;
}

QStringList trialBalance(ledger::Ledger &books, int period)
{
    QStringList out;
    for (const ledger::Balance &b : books.trialBalance(period).rows)
        out.append(
            QStringLiteral("%1 %2").arg(b.account).arg(QString::number(b.balance / 100.0, 'f', 2)));
    return out;
}

} // namespace

class TestOpening : public QObject
{
    Q_OBJECT

    const ledger::Poster poster{QStringLiteral("upgrade"), QStringLiteral("ws-up")};

private slots:
    void initTestCase() { TESS_REQUIRE_BACKEND(); }

    // This year's periods, its brought-forward slot and last year's, over one posted entry:
    // what the slots hold beyond their lines becomes one entry per year and slot.
    void slotsWithoutLinesAreExplained_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<QStringList>("entries");
        // year period date, of the entries posted after the one of 2026-03-05, by number
        QTest::newRow("12 months")
            << 12
            << QStringList{"2025 7 2025-07-31", "2025 14 2024-12-31", "2026 3 2026-03-31",
                           "2026 5 2026-05-31", "2026 14 2025-12-31"};
        QTest::newRow("13 four-week periods")
            << 13
            << QStringList{"2025 7 2025-07-15", "2025 14 2024-12-31", "2026 3 2026-03-25",
                           "2026 5 2026-05-20", "2026 14 2025-12-31"};
    }
    void slotsWithoutLinesAreExplained()
    {
        QFETCH(int, periods);
        QFETCH(QStringList, entries);
        Company c(QDate(2026, 1, 1), periods);
        c.ledger->post(entry(QDate(2026, 3, 5), {debit(1000, 5000), credit(4000, 5000)}));
        addToSlot(c, "glm_current14", 1000, 1000.00);
        addToSlot(c, "glm_current14", 3000, -1000.00);
        addToSlot(c, "glm_current3", 1000, 200.00); // beside the 50.00 posted
        addToSlot(c, "glm_current3", 4000, -200.00);
        addToSlot(c, "glm_current5", 5000, 75.25);
        addToSlot(c, "glm_current5", 2000, -75.25);
        addToSlot(c, "glm_ly14", 1000, 500.00);
        addToSlot(c, "glm_ly14", 3000, -500.00);
        addToSlot(c, "glm_ly7", 1000, 300.00);
        addToSlot(c, "glm_ly7", 4000, -300.00);
        QCOMPARE(c.ledger->check().size(), 10);
        const QStringList slotsBefore = c.slotsTaken();
        const QStringList balanceBefore = trialBalance(*c.ledger, 12);

        const ledger::OpeningReport report = ledger::explainBalances(c.path(), "Books", poster);
        QCOMPARE(report.entries, 5);
        QVERIFY(report.refusals.isEmpty());
        QCOMPARE(
            report.lines,
            QStringList{"Books: 5 opening entries explain the balances of its earlier books."});
        QVERIFY(c.ledger->check().isEmpty());
        QCOMPARE(c.slotsTaken(), slotsBefore);
        QCOMPARE(balanceBefore, (QStringList{"1000 1250.00", "2000 -75.25", "3000 -1000.00",
                                             "4000 -250.00", "5000 75.25"}));
        QCOMPARE(trialBalance(*c.ledger, 12), balanceBefore);

        QStringList posted;
        for (const QVariantList &row : c.sql(
                 QStringLiteral("gljrn.db"),
                 QStringLiteral("SELECT gljrn_year, gljrn_period, gljrn_date, gljrn_journal, "
                                "gljrn_reference, gljrn_user, gljrn_workstation, gljrn_description "
                                "FROM gljrn WHERE gljrn_entry > 1 ORDER BY gljrn_entry"))) {
            posted.append(QStringLiteral("%1 %2 %3")
                              .arg(row[0].toInt())
                              .arg(row[1].toInt())
                              .arg(row[2].toString()));
            QCOMPARE(row[3].toString(), QStringLiteral("GL"));
            QCOMPARE(row[4].toString(), QStringLiteral("OPENING"));
            QCOMPARE(row[5].toString(), QStringLiteral("upgrade"));
            QCOMPARE(row[6].toString(), QStringLiteral("ws-up"));
            QVERIFY(!row[7].toString().isEmpty());
        }
        QCOMPARE(posted, entries);
        QCOMPARE(
            c.sql(QStringLiteral("glpar.db"), QStringLiteral("SELECT glpar_next_entry FROM glpar"))
                .value(0)
                .value(0)
                .toInt(),
            7);
        // The ledger posts on after them with the numbers that follow.
        QCOMPARE(c.ledger->post(entry(QDate(2026, 6, 1), {debit(1000, 1), credit(4000, 1)})), 7);

        // hledger, from the exported lines alone: this year at each month's end, last year whole.
        for (int p = 1; p <= 12; ++p)
            QCOMPARE(hledgerBalances(c, 2026, c.ledger->calendar().periodEnd(2026, p).addDays(1)),
                     trialBalance(*c.ledger, p));
        QCOMPARE(hledgerBalances(c, 2025, QDate(2026, 1, 1)),
                 (QStringList{"1000 800.00", "3000 -500.00", "4000 -300.00"}));

        // A second run finds nothing left to explain.
        const QStringList after = stored(c);
        const ledger::OpeningReport again = ledger::explainBalances(c.path(), "Books", poster);
        QCOMPARE(again.entries, 0);
        QVERIFY(again.lines.isEmpty());
        QCOMPARE(stored(c), after);
    }

    // Old books that did not balance in some year and slot: the company is refused whole,
    // each such place named with its difference, and nothing is posted, not even the slots
    // that balance.
    void unbalancedSlotsAreRefusedWhole_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("named");
        QTest::newRow("this year's period")
            << "glm_current4"
            << "Books: the balances of year 2026, period 4 do not balance: "
               "their debits and credits differ by 0.01; nothing was posted "
               "for this company.";
        QTest::newRow("brought forward")
            << "glm_current14"
            << "Books: the balances of year 2026, the balance brought forward (period 14) do not "
               "balance: their debits and credits differ by 0.01; nothing was posted for this "
               "company.";
        QTest::newRow("last year") << "glm_ly2"
                                   << "Books: the balances of year 2025, period 2 do not balance: "
                                      "their debits and credits differ by 0.01; nothing was "
                                      "posted for this company.";
    }
    void unbalancedSlotsAreRefusedWhole()
    {
        QFETCH(QString, slot);
        QFETCH(QString, named);
        Company c;
        addToSlot(c, "glm_current1", 1000, 10.00); // balanced, yet not posted either
        addToSlot(c, "glm_current1", 4000, -10.00);
        addToSlot(c, qPrintable(slot), 1000, 10.00);
        addToSlot(c, qPrintable(slot), 4000, -9.99);
        const QStringList before = stored(c);
        const ledger::OpeningReport report = ledger::explainBalances(c.path(), "Books", poster);
        QCOMPARE(report.entries, 0);
        QCOMPARE(report.refusals, QStringList{named});
        QCOMPARE(report.lines, QStringList{named});
        QCOMPARE(stored(c), before);
        QCOMPARE(c.ledger->check().size(), 4);
    }

    // Lines on an account the chart no longer holds cannot be explained by an entry into it.
    void linesOfAnAccountOutsideTheChartAreRefused()
    {
        Company c;
        c.ledger->post(entry(QDate(2026, 2, 3), {debit(1000, 5000), credit(4100, 5000)}));
        c.sql(QStringLiteral("glm.DB"), QStringLiteral("DELETE FROM glm WHERE glm_account = 4100"));
        addToSlot(c, "glm_current14", 1000, 10.00);
        addToSlot(c, "glm_current14", 3000, -10.00);
        const QStringList before = stored(c);
        const ledger::OpeningReport report = ledger::explainBalances(c.path(), "Books", poster);
        QCOMPARE(report.refusals,
                 QStringList{"Books: posted lines of year 2026, period 2 name account 4100, which "
                             "is not in the chart of accounts; nothing was posted for this "
                             "company."});
        QCOMPARE(report.entries, 0);
        QCOMPARE(stored(c), before);
    }

    // Without a fiscal year start there is no year to post into: said, and nothing written.
    void ledgerWithoutYearStartIsLeftAlone()
    {
        Company c;
        addToSlot(c, "glm_current1", 1000, 10.00);
        addToSlot(c, "glm_current1", 4000, -10.00);
        c.sql(QStringLiteral("glpar.db"),
              QStringLiteral("UPDATE glpar SET glpar_year_start = NULL"));
        const QStringList before = stored(c);
        const ledger::OpeningReport report = ledger::explainBalances(c.path(), "Books", poster);
        QCOMPARE(report.entries, 0);
        QVERIFY(report.refusals.isEmpty());
        QCOMPARE(report.lines.size(), 1);
        QVERIFY2(report.lines[0].startsWith("Books: the ledger's fiscal year start is not set"),
                 qPrintable(report.lines[0]));
        QCOMPARE(stored(c), before);
    }
};

TESS_TEST_GUILESS_MAIN(TestOpening)
#include "tst_opening.moc"
