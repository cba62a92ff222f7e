/*
 * Exercises posting to the general ledger by running real postings against a fresh company and
 * reading the stored tables back through SQL. The test methods drive the ledger through the
 * fixture's company and compare what it stored, or the text of its refusal, with figures worked
 * out by hand or kept in a model. Two helpers carry much of this: one turns a thrown ledger error
 * into its message, the other takes a snapshot of the books that must be unchanged after a
 * refusal. Amounts are whole cents, debits positive and credits negative, while the SQL columns
 * hold the same amounts in units with decimals. The randomised test at the heart of the class
 * finally hands the posted lines to hledger as an independent reckoning.
 */
#include "LedgerFixture.h"
#include "TestMain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

#include <array>
#include <map>

using ledger::Cents;
using ledger::credit;
using ledger::debit;
using ledgerfixture::Company;
using ledgerfixture::entry;

namespace {

// Runs the work and gives back the message of the LedgerError it throws, or an empty string when
// it goes through. Tests therefore read an empty result as "accepted". An exception of another
// type is not caught here and leaves the calling test.
QString refusal(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ledger::LedgerError &e) {
        return e.message();
    }
    return {};
}

// The books as stored, read through SQL: what a posting must leave alone when refused.
QStringList stored(const Company &c)
{
    // Starts from the period slots, then adds the counts of entries and lines, so a header or line
    // left behind shows up even if no slot moved.
    QStringList out = c.slotsTaken();
    out.append(QStringLiteral("entries %1 lines %2")
                   .arg(c.count(QStringLiteral("gljrn.db")))
                   .arg(c.count(QStringLiteral("gllin.db"))));
    // The next entry number belongs to the snapshot too: a refused posting that had used up a
    // number would differ here although no row was added.
    out.append(
        c.sql(QStringLiteral("glpar.db"), QStringLiteral("SELECT glpar_next_entry FROM glpar"))
            .value(0)
            .value(0)
            .toString());
    return out;
}

} // namespace

// Each test builds its own Company, so entry numbers start at 1 and no test depends on the rows
// another one left.
class TestPosting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TESS_REQUIRE_BACKEND(); }

    // What cannot be posted is refused with a message saying why, and nothing is written:
    // not the good entries posted with it either.
    void refusedBeforeAnythingIsWritten_data()
    {
        // The first two columns shape the company before the attempt: how many periods its year
        // has and how many month ends are run, which closes that many periods from the first on.
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("monthEnds");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QList<qint64>>("lines"); // account, cents, account, cents ...
        QTest::addColumn<QString>("message");
        const QDate march(2026, 3, 10);
        // 100.00 debited against 99.99 credited leaves 10000 - 9999 = 1 cent.
        QTest::newRow("debits a cent more")
            << 12 << 0 << march << "GL" << QList<qint64>{1000, 10000, 4000, -9999}
            << "The debits and credits of entry R1 differ by 0.01.";
        // 9999 - 6000 - 4000 = -1: the difference is negative this time, yet the message gives it
        // without a sign. The credit is split over two lines, so the sum over the whole entry is
        // what counts.
        QTest::newRow("credits a cent more")
            << 12 << 0 << march << "GL" << QList<qint64>{1000, 9999, 4000, -6000, 2200, -4000}
            << "The debits and credits of entry R1 differ by 0.01.";
        // The single line is for zero, so the entry balances and only the number of lines can be
        // the reason for refusing it.
        QTest::newRow("one line") << 12 << 0 << march << "GL" << QList<qint64>{1000, 0}
                                  << "Entry R1 has fewer than two lines.";
        QTest::newRow("account not in the chart")
            << 12 << 0 << march << "AR" << QList<qint64>{1000, 500, 9999, -500}
            << "Entry R1: account 9999 is not in the chart of accounts.";
        QTest::newRow("journal unknown")
            << 12 << 0 << march << "XX" << QList<qint64>{1000, 500, 4000, -500}
            << "Entry R1 names journal XX, which is none of GL, AR, AP, TB, PA.";
        // Two month ends close periods 1 and 2 of a year starting in January; 28 February is the
        // last day of the second.
        QTest::newRow("closed period")
            << 12 << 2 << QDate(2026, 2, 28) << "GL" << QList<qint64>{1000, 500, 4000, -500}
            << "Entry R1 is dated 2026-02-28, in period 2, which is closed.";
        // With 13 periods of 28 days, 22 April is day 112 of the year, 4 x 28, and so the last day
        // of period 4.
        QTest::newRow("13 periods, fourth closed")
            << 13 << 4 << QDate(2026, 4, 22) << "GL" << QList<qint64>{1000, 500, 4000, -500}
            << "Entry R1 is dated 2026-04-22, in period 4, which is closed.";
        QTest::newRow("every period closed")
            << 12 << 12 << QDate(2026, 12, 31) << "GL" << QList<qint64>{1000, 500, 4000, -500}
            << "Entry R1 is dated 2026-12-31, in period 12, which is closed.";
        QTest::newRow("last year")
            << 12 << 0 << QDate(2025, 12, 31) << "GL" << QList<qint64>{1000, 500, 4000, -500}
            << "Entry R1 is dated 2025-12-31, in fiscal year 2025, which is closed.";
        // The day after the year's last one. It gets a message of its own, since that year is
        // still to come and not closed.
        QTest::newRow("future year")
            << 12 << 0 << QDate(2027, 1, 1) << "GL" << QList<qint64>{1000, 500, 4000, -500}
            << "Entry R1 is dated 2027-01-01, in a fiscal year that is not open yet.";
    }
    // Takes one row through both ways of posting, directly and from a saved batch, and compares
    // the exact message and the snapshot of the books after each.
    void refusedBeforeAnythingIsWritten()
    {
        QFETCH(int, periods);
        QFETCH(int, monthEnds);
        QFETCH(QDate, date);
        QFETCH(QString, journal);
        QFETCH(QList<qint64>, lines);
        QFETCH(QString, message);
        Company c(QDate(2026, 1, 1), periods);
        // Month ends come before the snapshot below, so whatever they store is part of the state
        // to be kept.
        for (int i = 0; i < monthEnds; ++i)
            c.ledger->monthEnd();
        // The entry gets no reference here, so it carries the fixture's default one, the R1 that
        // the expected messages name.
        ledger::Entry bad = entry(date, {});
        bad.journal = journal;
        // Walks the flat list in pairs: {1000, 10000, 4000, -9999} becomes 10000 on account 1000
        // and -9999 on account 4000.
        for (int i = 0; i + 1 < lines.size(); i += 2)
            bad.lines.append({qint32(lines[i]), lines[i + 1], {}});
        if (lines.size() == 2)
            bad.lines = {{qint32(lines[0]), lines[1], {}}};
        // Dated in December, it falls in an open period in every row with fewer than 12 month
        // ends. It stands first in the list, so a posting that wrote entries one by one would have
        // stored it before reaching the bad one.
        const ledger::Entry good =
            entry(QDate(2026, 12, 1), {debit(1000, 100), credit(4000, 100)}, QStringLiteral("G"));
        const QStringList before = stored(c);
        // With every period closed there is no good entry to post beside it.
        const QList<ledger::Entry> entries =
            monthEnds < 12 ? QList<ledger::Entry>{good, bad} : QList<ledger::Entry>{bad};
        // The message is compared whole, so a refusal for some other reason does not pass.
        QCOMPARE(refusal([&] { c.ledger->post(entries); }), message);
        QCOMPARE(stored(c), before);
        // The same through a saved batch (whose entries are all of its journal): refused, and
        // the batch is still there to correct.
        if (journal != QLatin1String("GL"))
            return;
        // Saving accepts entries that cannot be posted; the refusal comes with postBatch. Rows
        // with journal AR or XX have already returned above.
        ledger::Batch batch;
        batch.entries = entries;
        const qint32 number = c.ledger->saveBatch(batch);
        QCOMPARE(refusal([&] { c.ledger->postBatch(number); }), message);
        // The snapshot does not read the batch tables, so the same one taken before the batch was
        // saved still serves.
        QCOMPARE(stored(c), before);
        QCOMPARE(c.ledger->unpostedBatches(), QList<qint32>{number});
    }

    // A posted entry: its header with who, when and where, its lines, and the period slots
    // of its accounts moved by the same amounts.
    void postingWritesLinesSlotsAndAuditTrail()
    {
        // The year starts in April, so 30 June 2026 lies in period 3 and 31 March 2027 in period
        // 12. A period taken straight from the calendar month would show as a wrong slot.
        Company c(QDate(2026, 4, 1));
        // One second of slack: a stored time cut to whole seconds would otherwise seem earlier
        // than a start taken within that same second.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // One debit of 115.00 against credits of 100.00 and 15.00. Only the first line has a text,
        // and it is looked for again in the stored row.
        ledger::Entry e = entry(QDate(2026, 6, 30),
                                {debit(1200, 11500, QStringLiteral("Invoice 7")),
                                 credit(4000, 10000), credit(2200, 1500)},
                                QStringLiteral("INV7"));
        e.journal = QStringLiteral("AR");
        QCOMPARE(c.ledger->post(e), 1);
        QCOMPARE(c.ledger->post(entry(QDate(2027, 3, 31), {debit(5100, 1), credit(1000, 1)})), 2);
        // Each string reads account, year, slot, cents. The lists come in account order and leave
        // out slots that hold zero.
        QCOMPARE(c.slotsTaken(),
                 QStringList({"1000 current 12 -1", "1200 current 3 11500", "2200 current 3 -1500",
                              "4000 current 3 -10000", "5100 current 12 1"}));
        const QList<QVariantList> lines =
            c.sql(QStringLiteral("gllin.db"),
                  QStringLiteral("SELECT gllin_entry, gllin_line, gllin_account, gllin_year, "
                                 "gllin_period, gllin_date, gllin_amount, gllin_text FROM gllin "
                                 "ORDER BY gllin_entry, gllin_line"));
        // Three lines of the first entry and two of the second.
        QCOMPARE(lines.size(), 5);
        // The amount is stored as 115.0, not 11500, and the year 2026 is that of the fiscal year
        // the date falls in, here the one begun in April 2026.
        QCOMPARE(lines[0],
                 (QVariantList{1LL, 1LL, 1200LL, 2026LL, 3LL, QStringLiteral("2026-06-30"), 115.0,
                               QStringLiteral("Invoice 7")}));
        // Takes the five columns from account to amount of the third line; its credit of 1500
        // cents is stored as -15.0.
        QCOMPARE(lines[2].mid(2, 5),
                 (QVariantList{2200LL, 2026LL, 3LL, QStringLiteral("2026-06-30"), -15.0}));
        const QList<QVariantList> header =
            c.sql(QStringLiteral("gljrn.db"),
                  QStringLiteral("SELECT gljrn_journal, gljrn_reference, gljrn_user, "
                                 "gljrn_workstation, gljrn_posted_at, gljrn_period FROM gljrn "
                                 "WHERE gljrn_entry = ?1"),
                  {1});
        QCOMPARE(header.value(0).mid(0, 4), (QVariantList{"AR", "INV7", "TESTER", "ws-7"}));
        const QDateTime at =
            QDateTime::fromString(header.value(0).value(4).toString(), Qt::ISODate);
        // The posting time must lie between the start noted above and now; on failure the stored
        // text is printed.
        QVERIFY2(at >= before && at <= QDateTime::currentDateTimeUtc(),
                 qPrintable(header.value(0).value(4).toString()));
        QCOMPARE(header.value(0).value(5).toLongLong(), 3LL);
        QVERIFY(c.ledger->check().isEmpty());
    }

    // A correction is a reversing entry that names the one it reverses; the original stays.
    void reversalNamesTheEntryAndNetsToZero()
    {
        Company c;
        // The entry and its reversal a day later both fall in February, so they meet in the same
        // slots: 4321 - 4321 = 0.
        const qint32 first =
            c.ledger->post(entry(QDate(2026, 2, 3), {debit(5000, 4321), credit(2000, 4321)}));
        const qint32 second = c.ledger->reverse(first, QDate(2026, 2, 4));
        QCOMPARE(second, first + 1);
        // No slot is left holding anything, yet four lines remain below: the reversal adds two and
        // takes none away.
        QCOMPARE(c.slotsTaken(), QStringList());
        QCOMPARE(c.count(QStringLiteral("gllin.db")), 4);
        // The link runs from the reversing entry back to the original and is stored in the header
        // of the new one.
        QCOMPARE(c.sql(QStringLiteral("gljrn.db"),
                       QStringLiteral("SELECT gljrn_reverses FROM gljrn WHERE gljrn_entry = ?1"),
                       {second})
                     .value(0)
                     .value(0)
                     .toLongLong(),
                 qint64(first));
        // An entry can be reversed once; the second attempt names the entry that already did it.
        QCOMPARE(refusal([&] { c.ledger->reverse(first, QDate(2026, 2, 5)); }),
                 QStringLiteral("Entry 1 is already reversed by entry 2."));
        QCOMPARE(refusal([&] { c.ledger->reverse(99, QDate(2026, 2, 5)); }),
                 QStringLiteral("Entry 99 was never posted."));
    }

    // A batch is saved, read back and saved again as edited; month end and year end wait
    // for it; posting it removes it.
    void batchesAreKeptUntilPosted()
    {
        Company c;
        ledger::Batch b;
        b.description = QStringLiteral("January");
        // One entry in each of two periods: the January one is what holds up the month end of
        // period 1 below.
        b.entries = {
            entry(QDate(2026, 1, 5), {debit(1000, 700, QStringLiteral("Cash")), credit(4000, 700)}),
            entry(QDate(2026, 2, 5), {debit(5000, 300), credit(1000, 300)}, QStringLiteral("R2"))};
        // The batch is saved without a number and saveBatch returns the one it was given; keeping
        // it lets later calls name the same batch.
        b.number = c.ledger->saveBatch(b);
        QCOMPARE(b.number, 1);
        ledger::Batch read = c.ledger->loadBatch(b.number);
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries[0].lines[0].text, QStringLiteral("Cash"));
        // Credits come back as they went in, as negative amounts.
        QCOMPARE(read.entries[1].lines[1].amount, -300);
        // Both lines move by one cent, so the edited entry still balances: 301 - 301 = 0.
        read.entries[1].lines[0].amount = 301;
        read.entries[1].lines[1].amount = -301;
        // The batch read back carries its number, so this save replaces the stored one. The line
        // count below stays 4; a save that added would give 8.
        c.ledger->saveBatch(read);
        QCOMPARE(c.ledger->loadBatch(b.number).entries[1].lines[0].amount, 301);
        QCOMPARE(c.count(QStringLiteral("glbln.db")), 4);
        QCOMPARE(refusal([&] { c.ledger->monthEnd(); }),
                 QStringLiteral("Batch 1 holds entries of period 1 that are not posted yet."));
        QCOMPARE(refusal([&] { c.ledger->yearEnd(); }),
                 QStringLiteral("Batches 1 are not posted yet: the year cannot end."));
        // Neither refused closing moved the period on.
        QCOMPARE(c.ledger->currentPeriod(), 1);
        // Entries are numbered in the order they have in the batch, and the numbers are returned
        // in that order.
        QCOMPARE(c.ledger->postBatch(b.number), (QList<qint32>{1, 2}));
        QCOMPARE(c.ledger->unpostedBatches(), QList<qint32>());
        QCOMPARE(c.count(QStringLiteral("glbln.db")) + c.count(QStringLiteral("glbat.db")), 0);
        // A window still holding the batch it read before the posting cannot bring it back.
        QCOMPARE(refusal([&] { c.ledger->saveBatch(read); }),
                 QStringLiteral("Batch 1 was posted or deleted meanwhile; nothing was saved."));
        QCOMPARE(c.count(QStringLiteral("glbln.db")) + c.count(QStringLiteral("glbat.db")), 0);
        // February shows 301, not 300: the edited figures were posted. Account 1000 keeps the two
        // months apart, 700 in slot 1 and -301 in slot 2.
        QCOMPARE(c.slotsTaken(), QStringList({"1000 current 1 700", "1000 current 2 -301",
                                              "4000 current 1 -700", "5000 current 2 301"}));
        c.ledger->monthEnd();
        QCOMPARE(c.ledger->currentPeriod(), 2);
    }

    // Random batches, balanced and not, into open and closed periods: each is wholly posted
    // or wholly refused, and every slot stays the sum of its lines (as the test counts them,
    // and as check() finds them), the trial balance balanced. hledger, reading the posted
    // lines exported through SQL, finds the same balances per account and period.
    void randomBatchesKeepSlotsEqualToLines()
    {
        // The seed is fixed unless the environment variable sets another, and it is printed, so a
        // failing run can be repeated exactly.
        const quint32 seed = qEnvironmentVariableIsSet("TESS_LEDGER_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("TESS_LEDGER_SEED"))
                                 : 20270104u;
        qInfo("seed %u (TESS_LEDGER_SEED)", seed);
        QRandomGenerator random(seed);
        Company c;
        const QList<ledgerfixture::Account> &chart = ledgerfixture::smallChart();
        // The test's own reckoning: per account 14 amounts, index = slot - 1. Indexes 0 to 11 are
        // the months, 13 the opening balance in slot 14; 12 stays zero, as this year has 12
        // periods. A new account starts with zeros, and the map keeps accounts in the order
        // slotsTaken() lists them.
        std::map<qint32, std::array<Cents, 14>> model;
        // Balanced by 500000 + 123456 = 623456, and entered in the model by hand as slot 14.
        c.ledger->postOpeningBalances(
            {debit(1000, 500000), debit(1200, 123456), credit(3000, 623456)});
        model[1000][13] = 500000;
        model[1200][13] = 123456;
        model[3000][13] = -623456;
        // Follows the ledger's current period, so the test can foretell which dates are closed.
        int open = 1;
        int posted = 0;
        int refused = 0;
        for (int round = 0; round < 40; ++round) {
            // Roughly one round in six closes a month. Stopping at 12 keeps December open to the
            // end.
            if (open < 12 && random.bounded(6) == 0) {
                c.ledger->monthEnd();
                ++open;
            }
            QList<ledger::Entry> entries;
            // The test's prediction for the whole group: one bad entry among them is enough for
            // all to be refused.
            bool refusable = false;
            for (int n = 1 + int(random.bounded(4)); n > 0; --n) {
                const QDate date = QDate(2026, 1, 1).addDays(int(random.bounded(365)));
                ledger::Entry e = entry(date, {}, QStringLiteral("E%1").arg(round));
                Cents sum = 0;
                // One to four random lines and the balancing one below make two to five, so too
                // few lines is never the reason for a refusal. Amounts run from -1000000 to 999999
                // cents.
                for (int l = 1 + int(random.bounded(4)); l > 0; --l) {
                    const Cents amount = Cents(random.bounded(2000000)) - 1000000;
                    e.lines.append({chart[int(random.bounded(chart.size()))].account, amount, {}});
                    sum += amount;
                }
                // The negated sum balances the entry; in about one case of eight it is then put
                // off by one cent either way.
                Cents last = -sum;
                if (random.bounded(8) == 0) {
                    last += random.bounded(2) ? 1 : -1;
                    refusable = true;
                }
                e.lines.append({chart[int(random.bounded(chart.size()))].account, last, {}});
                // The year starts in January, so the month number is the period number, and a
                // month before the open one is closed.
                if (date.month() < open)
                    refusable = true;
                entries.append(e);
            }
            const QStringList before = c.slotsTaken();
            QString message;
            // Half of the groups go in directly, half through a saved batch; the outcome must be
            // the same for both.
            if (random.bounded(2)) {
                message = refusal([&] { c.ledger->post(entries); });
            } else {
                ledger::Batch b;
                b.entries = entries;
                const qint32 number = c.ledger->saveBatch(b);
                message = refusal([&] { c.ledger->postBatch(number); });
                // A refused batch stays stored. Left there, one with entries of the current period
                // would make a later monthEnd() refuse and end the test.
                if (!message.isEmpty())
                    c.ledger->deleteBatch(number);
            }
            // Checked in both directions: a good group that is refused fails here just as a bad
            // one that is posted.
            QCOMPARE(message.isEmpty(), !refusable);
            if (refusable) {
                ++refused;
                QCOMPARE(c.slotsTaken(), before);
                continue;
            }
            ++posted;
            // The model moves only after a group was accepted as a whole.
            for (const ledger::Entry &e : entries)
                for (const ledger::Line &l : e.lines)
                    model[l.account][e.date.month() - 1] += l.amount;
        }
        // A seed that yields too few postings or refusals fails here, so the comparisons below
        // always rest on a fair number of both.
        QVERIFY(posted > 10 && refused > 5);
        QStringList expected;
        // Writes the model in the form slotsTaken() uses, with s + 1 as slot number and zero slots
        // left out, so the two lists can be compared as they are.
        for (const auto &[account, held] : model)
            for (int s = 0; s < 14; ++s)
                if (held[s] != 0)
                    expected.append(
                        QStringLiteral("%1 current %2 %3").arg(account).arg(s + 1).arg(held[s]));
        QCOMPARE(c.slotsTaken(), expected);
        QCOMPARE(c.ledger->check().size(), 0);
        for (int p = 1; p <= 12; ++p) {
            const ledger::TrialBalance tb = c.ledger->trialBalance(p);
            QCOMPARE(tb.debits, tb.credits);
        }
        // Stands last: a check that fails inside the helper returns from the helper, not from this
        // test.
        compareWithHledger(c);
    }

    // The year end on a known chart and known figures.
    // The same figures fall in periods 3 and 4 of each calendar.
    void yearEndClosesIntoRetainedEarnings_data()
    {
        QTest::addColumn<QDate>("yearStart");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QDate>("inThird");
        QTest::addColumn<QDate>("fourthFirst");
        QTest::addColumn<QDate>("fourthLast");
        QTest::newRow("12 from January") << QDate(2026, 1, 1) << 12 << QDate(2026, 3, 15)
                                         << QDate(2026, 4, 1) << QDate(2026, 4, 30);
        QTest::newRow("12 from July") << QDate(2026, 7, 1) << 12 << QDate(2026, 9, 15)
                                      << QDate(2026, 10, 1) << QDate(2026, 10, 31);
        // Periods of 28 days: 1 April plus 84 days is 24 June, the first day of period 4, and 21
        // July is its last. 1 June lies in the third, which starts on 27 May.
        QTest::newRow("13 from April") << QDate(2026, 4, 1) << 13 << QDate(2026, 6, 1)
                                       << QDate(2026, 6, 24) << QDate(2026, 7, 21);
    }
    // Posts the same figures in each calendar, checks the ledger and trial balance before the
    // closing, then the slots after it, and last which dates the new year accepts.
    void yearEndClosesIntoRetainedEarnings()
    {
        QFETCH(QDate, yearStart);
        QFETCH(int, periods);
        QFETCH(QDate, inThird);
        QFETCH(QDate, fourthFirst);
        QFETCH(QDate, fourthLast);
        Company c(yearStart, periods);
        c.ledger->postOpeningBalances({debit(1000, 1000000), credit(3000, 1000000)});
        // Two entries sit on the first and last day of period 4, where a period boundary off by
        // one day would move them. The profit of the year is 100000 + 1234 - 40000 - 25000 =
        // 36234.
        c.ledger->post(
            {entry(inThird, {debit(1200, 115000), credit(4000, 100000), credit(2200, 15000)}),
             entry(fourthFirst, {debit(5000, 40000), credit(2000, 40000)}),
             entry(fourthLast, {debit(5100, 25000), credit(1000, 25000)}),
             entry(fourthLast, {debit(1000, 1234), credit(4100, 1234)})});
        // Asks for period 4 alone, so the opening figure must already carry the 1000000 from the
        // opening entry.
        const ledger::AccountLedger cash = c.ledger->accountLedger(1000, 4, 4);
        QCOMPARE(cash.opening, 1000000);
        QCOMPARE(cash.lines.size(), 2);
        QCOMPARE(cash.lines[0].amount, -25000);
        // The running balance goes on from the opening: 1000000 - 25000 = 975000, then + 1234 =
        // 976234.
        QCOMPARE(cash.lines[0].running, 975000);
        QCOMPARE(cash.lines[1].running, 976234);
        QCOMPARE(cash.closing, 976234);
        QCOMPARE(c.ledger->accountLedger(4000, 1, 2).lines.size(), 0);
        // Debit balances to the end of period 3: 1000000 in account 1000 and 115000 in 1200.
        QCOMPARE(c.ledger->trialBalance(3).debits, 1115000);
        // Accounts 1000 and 1200 together hold 976234 + 115000 = 1091234; the two expense accounts
        // add the rest.
        QCOMPARE(c.ledger->trialBalance(4).debits, 1091234 + 40000 + 25000);
        // No month end was run before: the year closes straight from period 1.
        c.ledger->yearEnd();
        QCOMPARE(c.ledger->parameters().yearStart, yearStart.addYears(1));
        QCOMPARE(c.ledger->currentPeriod(), 1);
        // The old figures move to "ly" slot by slot and the closing balances become slot 14 of the
        // new year: account 1000 shows -25000 + 1234 = -23766 in ly 4 and 976234 in current 14.
        // The 4000 and 5000 accounts start empty, and their net, -36234, stands in 3100.
        QCOMPARE(
            c.slotsTaken(),
            QStringList({"1000 current 14 976234", "1000 ly 4 -23766", "1000 ly 14 1000000",
                         "1200 current 14 115000", "1200 ly 3 115000", "2000 current 14 -40000",
                         "2000 ly 4 -40000", "2200 current 14 -15000", "2200 ly 3 -15000",
                         "3000 current 14 -1000000", "3000 ly 14 -1000000",
                         "3100 current 14 -36234", "4000 ly 3 -100000", "4100 ly 4 -1234",
                         "5000 ly 4 40000", "5100 ly 4 25000"}));
        QCOMPARE(c.ledger->check().size(), 0);
        const ledger::TrialBalance tb = c.ledger->trialBalance(1);
        // Debits 976234 + 115000; credits 1000000 + 36234 + 40000 + 15000. Both come to 1091234.
        QCOMPARE(tb.debits, 1091234);
        QCOMPARE(tb.credits, 1091234);
        QCOMPARE(c.ledger->accountLedger(3100, 1, 12).opening, -36234);
        // The last day of the closed year must be refused. Only a message of some kind is asked
        // for, since its date differs from row to row.
        QVERIFY(!refusal([&] {
                     c.ledger->post(entry(yearStart.addYears(1).addDays(-1),
                                          {debit(1000, 1), credit(4000, 1)}));
                 }).isEmpty());
        c.ledger->post(entry(yearStart.addYears(1), {debit(1000, 1), credit(4000, 1)}));
        QCOMPARE(c.ledger->check().size(), 0);
    }

    // A module writes its document and the document's entry in one transaction of its own
    // connection: both roll back together, or commit together.
    void postsWithinTheCallersTransaction()
    {
        Company c;
        const platform::TableSchema document{
            QStringLiteral("doc.db"),
            {fixture::field(QStringLiteral("Doc_no"), platform::FieldType::Int32, 0, true)},
            {fixture::primary({QStringLiteral("Doc_no")})}};
        platform::Table::createTable(c.path(), document);
        platform::Database database;
        database.setDatabaseName(QStringLiteral("caller"));
        database.params() = {QStringLiteral("path=") + c.path()};
        // The ledger is built on the caller's open connection, not on a folder path, which is what
        // puts its writes into the caller's transaction.
        ledger::Ledger books(database, {QStringLiteral("CALLER"), {}});
        // The rollback comes first: the second round writes the same key 7 again and expects
        // exactly one document and two lines, which holds only if the first round left nothing.
        for (const bool commit : {false, true}) {
            database.startTransaction();
            {
                // The inner block ends the table's life before the entry is posted and the
                // transaction closed.
                platform::Table doc;
                doc.setDatabaseName(QStringLiteral("caller"));
                schemas::declare(doc, document);
                doc.open();
                doc.append();
                doc.fieldByName(QStringLiteral("Doc_no")).setValue(7);
                doc.post();
            }
            books.post(entry(QDate(2026, 6, 1), {debit(1200, 999), credit(4000, 999)}));
            // Posting must leave the transaction open; only the caller ends it.
            QVERIFY(database.inTransaction());
            if (commit)
                database.commit();
            else
                database.rollback();
            QCOMPARE(c.count(QStringLiteral("doc.db")), commit ? 1 : 0);
            QCOMPARE(c.count(QStringLiteral("gllin.db")), commit ? 2 : 0);
            QCOMPARE(c.slotsTaken().size(), commit ? 2 : 0);
        }
        QCOMPARE(books.check().size(), 0);
    }

    // The opening entry: balance-sheet accounts only, balanced, into an empty ledger.
    void openingBalancesAreRefusedWhereTheyDoNotBelong()
    {
        Company c;
        QCOMPARE(refusal([&] {
                     c.ledger->postOpeningBalances({debit(1000, 100), credit(4000, 100)});
                 }),
                 QStringLiteral(
                     "Account 4000 is a revenue or expense account: it has no opening balance."));
        // Opening balances go through the same balance check as other entries, under the reference
        // OPENING: 100 - 99 = 1 cent.
        QCOMPARE(refusal([&] {
                     c.ledger->postOpeningBalances({debit(1000, 100), credit(3000, 99)});
                 }),
                 QStringLiteral("The debits and credits of entry OPENING differ by 0.01."));
        // The ledger must still be empty here, or the good opening entry below would be refused as
        // well.
        QCOMPARE(c.count(QStringLiteral("gllin.db")), 0);
        c.ledger->postOpeningBalances({debit(1000, 100), credit(3000, 100)});
        // The opening entry is dated the day before the year starts and stored with period 14, the
        // slot that holds opening balances.
        QCOMPARE(c.sql(QStringLiteral("gljrn.db"),
                       QStringLiteral("SELECT gljrn_date, gljrn_period FROM gljrn"))
                     .value(0),
                 (QVariantList{QStringLiteral("2025-12-31"), 14LL}));
        QCOMPARE(refusal([&] {
                     c.ledger->postOpeningBalances({debit(1000, 100), credit(3000, 100)});
                 }),
                 QStringLiteral("Opening balances go into a ledger where nothing is posted."));
    }

    // check() reports a slot that was changed behind the ledger's back.
    void checkFindsASlotThatDiffers()
    {
        Company c;
        c.ledger->post(entry(QDate(2026, 5, 1), {debit(1000, 250), credit(4000, 250)}));
        // Sets the May slot to 2.51, one cent above what was posted, and leaves the lines as they
        // are.
        c.sql(QStringLiteral("glm.DB"),
              QStringLiteral("UPDATE glm SET glm_current5 = 2.51 WHERE glm_account = 1000"));
        // Only the altered account is reported, with both figures in cents: 251 held in the slot,
        // 250 summed from the lines.
        const QList<ledger::SlotDifference> d = c.ledger->check();
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0].account, 1000);
        QCOMPARE(d[0].year, 2026);
        QCOMPARE(d[0].slot, 5);
        QCOMPARE(d[0].held, 251);
        QCOMPARE(d[0].lines, 250);
        // The trial balance is read from the slots, never the lines.
        QCOMPARE(c.ledger->trialBalance(5).rows.value(0).balance, 251);
    }

private:
    // The posted lines as a journal file hledger reads, written from SQL alone.
    void compareWithHledger(const Company &c)
    {
        // A machine without hledger fails the test; the comparison is not skipped.
        const QString hledger = QStandardPaths::findExecutable(QStringLiteral("hledger"));
        QVERIFY2(!hledger.isEmpty(), "hledger is not installed (scripts/deps.sh hledger)");
        QTemporaryFile journal;
        QVERIFY(journal.open());
        // No entry has the number -1, so the first row starts a transaction. Rows come sorted by
        // entry, so every change of number starts the next one.
        qint64 current = -1;
        QByteArray text;
        for (const QVariantList &row :
             c.sql(QStringLiteral("gllin.db"),
                   QStringLiteral("SELECT gllin_entry, gllin_date, gllin_account, gllin_amount "
                                  "FROM gllin ORDER BY gllin_entry, gllin_line"))) {
            if (row[0].toLongLong() != current) {
                current = row[0].toLongLong();
                text += "\n" + row[1].toString().toUtf8() + " entry " +
                        QByteArray::number(current) + "\n";
            }
            // Two spaces must part account and amount, as hledger reads a single one as part of
            // the account name. The letter a marks account rows for the parsing below.
            text += "    a" + row[2].toString().toUtf8() + "  " +
                    QByteArray::number(row[3].toDouble(), 'f', 2) + "\n";
        }
        journal.write(text);
        // hledger opens the file by name, so the text has to leave the buffer before the first
        // run.
        journal.flush();
        // Balances are compared at the end of each month. The end date given with -e is itself
        // left out, so period 1 asks for 2026-02-01. The opening entry, dated 2025-12-31, counts
        // in all of them.
        for (int p = 1; p <= 12; ++p) {
            QProcess run;
            run.start(hledger, {QStringLiteral("-f"), journal.fileName(), QStringLiteral("bal"),
                                QStringLiteral("--flat"), QStringLiteral("-N"),
                                QStringLiteral("-O"), QStringLiteral("csv"), QStringLiteral("-e"),
                                QDate(2026, p, 1).addMonths(1).toString(Qt::ISODate)});
            QVERIFY(run.waitForFinished(60000));
            QCOMPARE(run.exitCode(), 0);
            QStringList theirs;
            for (QString line : QString::fromUtf8(run.readAllStandardOutput()).split(u'\n')) {
                // A row "a1000","5000.00" becomes a10005000.00, which the fixed positions below
                // split again. This relies on account numbers of four digits.
                line.remove(QLatin1Char('"')).remove(QLatin1Char(','));
                if (!line.startsWith(u'a'))
                    continue;
                // "a1000" then the amount: the comma between them went with the others.
                const QString account = line.mid(1, 4);
                const QString amount = line.mid(5);
                // Drops accounts that net to zero. A heading such as "account","balance" also
                // starts with an a, but its text is no number, converts to 0 and goes the same
                // way.
                if (amount.toDouble() != 0.0)
                    theirs.append(account + u' ' + QString::number(amount.toDouble(), 'f', 2));
            }
            QStringList ours;
            const ledger::TrialBalance tb = c.ledger->trialBalance(p);
            // Taken without a filter or a sort: a zero row in the trial balance, or rows out of
            // account order, would fail the comparison.
            for (const ledger::Balance &b : tb.rows) {
                ours.append(QStringLiteral("%1 %2").arg(b.account).arg(
                    QString::number(double(b.balance) / 100.0, 'f', 2)));
                // Ties the account's ledger over periods 1 to p to the same figure as the trial
                // balance.
                QCOMPARE(c.ledger->accountLedger(b.account, 1, p).closing, b.balance);
            }
            theirs.sort();
            QCOMPARE(ours, theirs);
        }
    }
};

TESS_TEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
