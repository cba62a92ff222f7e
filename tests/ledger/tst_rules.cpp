/*
 * Checks the ledger's basic rules as tables of cases: rates and money in whole cents, the balance
 * of an entry, the periods of a fiscal year and the two classes of account type. Qt Test runs each
 * slot once per row of the slot that shares its name plus "_data", and the row's columns are
 * fetched by name. The cases work on values built in the test itself, with no company folder and
 * no state shared between slots, so a row can be added or dropped without touching the others.
 */
#include "TestMain.h"

#include "ledger/FiscalCalendar.h"
#include "ledger/Ledger.h"
#include "ledger/Money.h"

#include <QtTest>

using ledger::Cents;

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    // A rate applied to an amount, rounded once, half away from zero, in whole cents.
    void rounding_data()
    {
        // The rate is passed as a ratio of whole numbers, so 9.975% is 9975 over 100000. The LL
        // suffixes are needed because Qt Test stops the run when a value's type differs from its
        // qint64 column.
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("5% of 0.10: 0.005 up") << 10LL << 5LL << 100LL << 1LL;
        QTest::newRow("5% of -0.10: -0.005 down") << -10LL << 5LL << 100LL << -1LL;
        QTest::newRow("5% of 0.09: 0.0045 stays") << 9LL << 5LL << 100LL << 0LL;
        // 1999 * 9975 / 100000 is 199.40025, which goes down to 199; the next row gives 999.99375,
        // which goes up to 1000.
        QTest::newRow("9.975% of 19.99") << 1999LL << 9975LL << 100000LL << 199LL;
        QTest::newRow("9.975% of 100.25: 9.99994") << 10025LL << 9975LL << 100000LL << 1000LL;
        QTest::newRow("half of 0.03 up") << 3LL << 1LL << 2LL << 2LL;
        QTest::newRow("half of -0.03 down") << -3LL << 1LL << 2LL << -2LL;
        QTest::newRow("a third of 1.00") << 100LL << 1LL << 3LL << 33LL;
        // -200 / 3 is -66.67 and must give -67; integer division alone would cut it to -66.
        QTest::newRow("two thirds of -1.00") << -100LL << 2LL << 3LL << -67LL;
        QTest::newRow("zero") << 0LL << 7LL << 100LL << 0LL;
        // The product passes 64 bits; the quotient does not.
        QTest::newRow("large amount, fine rate")
            << 900000000000000LL << 123456789LL << 1000000000LL << 111111110100000LL;
    }
    void rounding()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(qint64, expected);
        QCOMPARE(ledger::applyRate(amount, numerator, denominator), expected);
    }

    // Money fields hold doubles: a value read back is the cents it was written with, and a
    // stored value a cent off by binary fractions still reads as its cent.
    void storedMoney_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << 30LL;
        QTest::newRow("1.01 * 3") << (1.01 * 3) << 303LL;
        // Doubles of this size lie 1/64 apart, wider than a cent, so the value held is
        // ...409.921875 and reading it must still round to .92.
        QTest::newRow("2^53 cents") << 90071992547409.92 << 9007199254740992LL;
        QTest::newRow("large") << 12345678901.23 << 1234567890123LL;
        QTest::newRow("negative") << -0.07 << -7LL;
    }
    void storedMoney()
    {
        QFETCH(double, stored);
        QFETCH(qint64, cents);
        QCOMPARE(ledger::centsFromStored(stored), cents);
        // The way back starts from the cents, so it also covers rows whose stored value is not the
        // nearest double to its cent, such as 0.1 + 0.2.
        QCOMPARE(ledger::centsFromStored(ledger::storedFromCents(cents)), cents);
    }

    void formatting_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("cent") << 1LL << QStringLiteral("0.01");
        // -1 / 100 is 0 in integer division, which loses the sign, so the minus has to come from
        // the amount itself.
        QTest::newRow("negative cent") << -1LL << QStringLiteral("-0.01");
        QTest::newRow("units") << 123405LL << QStringLiteral("1234.05");
        QTest::newRow("zero") << 0LL << QStringLiteral("0.00");
    }
    void formatting()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(ledger::formatCents(cents), text);
    }

    void imbalance_data()
    {
        QTest::addColumn<QList<qint64>>("amounts");
        QTest::addColumn<qint64>("difference");
        // Debits are positive and credits negative, so the result is the plain sum: 1000 - 600 -
        // 400 is 0, and a negative result means too much credit.
        QTest::newRow("balanced") << QList<qint64>{1000, -600, -400} << 0LL;
        QTest::newRow("a cent more debit") << QList<qint64>{1001, -600, -400} << 1LL;
        QTest::newRow("a cent more credit") << QList<qint64>{1000, -1001} << -1LL;
        QTest::newRow("all debits") << QList<qint64>{5, 5} << 10LL;
    }
    void imbalance()
    {
        QFETCH(QList<qint64>, amounts);
        QFETCH(qint64, difference);
        ledger::Entry e;
        // Every line gets the same 1000, so only the amounts can change the result.
        for (qint64 a : amounts)
            e.lines.append({1000, a, {}});
        QCOMPARE(ledger::imbalance(e), difference);
    }

    // Periods of a date, for 12 monthly and 13 four-week periods, from January and from
    // another month; the fiscal year is named by the calendar year it begins in.
    void periods_data()
    {
        QTest::addColumn<QDate>("yearStart");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("period");
        const QDate jan(2026, 1, 1);
        const QDate apr(2026, 4, 1);
        QTest::newRow("12/jan first day") << jan << 12 << QDate(2026, 1, 1) << 2026 << 1;
        QTest::newRow("12/jan last day of Feb") << jan << 12 << QDate(2026, 2, 28) << 2026 << 2;
        QTest::newRow("12/jan last day") << jan << 12 << QDate(2026, 12, 31) << 2026 << 12;
        // A date before the start given to the calendar is valid too and falls in the year before.
        QTest::newRow("12/jan day before") << jan << 12 << QDate(2025, 12, 31) << 2025 << 12;
        QTest::newRow("12/apr first day") << apr << 12 << QDate(2026, 4, 1) << 2026 << 1;
        QTest::newRow("12/apr March 31") << apr << 12 << QDate(2026, 3, 31) << 2025 << 12;
        // Counting from April as 1, December is 9 and January 10, still in the year named 2026.
        QTest::newRow("12/apr January") << apr << 12 << QDate(2027, 1, 15) << 2026 << 10;
        QTest::newRow("12/apr next year") << apr << 12 << QDate(2027, 4, 1) << 2027 << 1;
        QTest::newRow("13/jan day 28") << jan << 13 << QDate(2026, 1, 28) << 2026 << 1;
        QTest::newRow("13/jan day 29") << jan << 13 << QDate(2026, 1, 29) << 2026 << 2;
        // Twelve periods of 28 days end on day 336, so day 337 opens the thirteenth.
        QTest::newRow("13/jan day 336") << jan << 13 << QDate(2026, 12, 2) << 2026 << 12;
        QTest::newRow("13/jan day 337") << jan << 13 << QDate(2026, 12, 3) << 2026 << 13;
        // Day 365 would open a fourteenth period by 28-day steps; the last period takes it instead
        // and runs 29 days, or 30 in a leap year.
        QTest::newRow("13/jan last day") << jan << 13 << QDate(2026, 12, 31) << 2026 << 13;
        // February 29 is day 335 of the year begun on 2027-04-01, one day before period 12 ends.
        QTest::newRow("13/apr leap February")
            << QDate(2027, 4, 1) << 13 << QDate(2028, 2, 29) << 2027 << 12;
        QTest::newRow("13/apr last day, leap year")
            << QDate(2027, 4, 1) << 13 << QDate(2028, 3, 31) << 2027 << 13;
        // Monthly periods run from the start's day of the month, here July 15 to August 14, not by
        // calendar month.
        QTest::newRow("12/mid-month start")
            << QDate(2026, 7, 15) << 12 << QDate(2026, 8, 14) << 2026 << 1;
        QTest::newRow("12/mid-month next period")
            << QDate(2026, 7, 15) << 12 << QDate(2026, 8, 15) << 2026 << 2;
    }
    void periods()
    {
        QFETCH(QDate, yearStart);
        QFETCH(int, periods);
        QFETCH(QDate, date);
        QFETCH(int, year);
        QFETCH(int, period);
        const ledger::FiscalCalendar cal(yearStart, periods);
        QCOMPARE(cal.yearOf(date), year);
        QCOMPARE(cal.periodOf(date), period);
        // Both bounds belong to the period, so a date on its first or last day must pass; this
        // also ties periodOf to periodStart and periodEnd.
        QVERIFY(cal.periodStart(year, period) <= date);
        QVERIFY(date <= cal.periodEnd(year, period));
    }

    // The periods of a year cover it day by day, without a gap or an overlap.
    void periodsCoverTheYear_data()
    {
        QTest::addColumn<QDate>("yearStart");
        QTest::addColumn<int>("periods");
        QTest::newRow("12 from January") << QDate(2026, 1, 1) << 12;
        QTest::newRow("12 from October") << QDate(2026, 10, 1) << 12;
        QTest::newRow("13 from January") << QDate(2026, 1, 1) << 13;
        QTest::newRow("13 from March, leap") << QDate(2027, 3, 1) << 13;
    }
    void periodsCoverTheYear()
    {
        QFETCH(QDate, yearStart);
        QFETCH(int, periods);
        const ledger::FiscalCalendar cal(yearStart, periods);
        const int year = yearStart.year();
        QDate next = yearStart;
        for (int p = 1; p <= periods; ++p) {
            QCOMPARE(cal.periodStart(year, p), next);
            // A period without a day would leave next where it was, and the start checks alone
            // would not notice.
            QVERIFY(cal.periodEnd(year, p) >= next);
            next = cal.periodEnd(year, p).addDays(1);
        }
        // After the last period, next must be the first day of the following year, so the leftover
        // days beyond 13 * 28 = 364 are covered as well.
        QCOMPARE(next, yearStart.addYears(1));
    }

    void accountTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("balanceSheet");
        for (const char *t : {"Asset", "Actif", "Liability", "Passif", "Capital", "asset", ""})
            QTest::newRow(t) << QString::fromLatin1(t) << true;
        // "Dépense" holds a letter outside ASCII, hence fromUtf8; fromLatin1 would read its two
        // UTF-8 bytes as two characters. Lower-case "expense" must be recognised like "Expense".
        for (const char *t : {"Revenue", "Revenu", "Expense", "expense", "Dépense"})
            QTest::newRow(t) << QString::fromUtf8(t) << false;
    }
    void accountTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, balanceSheet);
        QCOMPARE(ledger::isBalanceSheetType(type), balanceSheet);
    }
};

TESS_TEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
