// The arithmetic of a time entry, without a window or a table.
#include "TestMain.h"
#include "timeclock/TimeEntryRules.h"

#include <QTest>

#include <optional>

// Lets addColumn and QFETCH carry an optional rate, where an empty value differs from a rate of 0.
Q_DECLARE_METATYPE(std::optional<double>)

class TestTimeEntryRules : public QObject
{
    Q_OBJECT
private slots:
    // Time is charged by the quarter begun: 0:14 gives 0.25, and 0:15 already opens the second
    // quarter and gives 0.5. Exactly 0 minutes after at least one hour adds nothing, so 1:00 stays
    // 1.0 while 1:01 becomes 1.25. A time of 0:00 still costs one quarter.
    void quarterHours_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("expected");
        const struct
        {
            int hours, minutes;
            double expected;
        } rows[] = {{0, 0, 0.25},  {0, 1, 0.25},  {0, 14, 0.25}, {0, 15, 0.5},     {0, 16, 0.5},
                    {0, 29, 0.5},  {0, 30, 0.75}, {0, 44, 0.75}, {0, 45, 1.0},     {0, 59, 1.0},
                    {1, 0, 1.0},   {1, 1, 1.25},  {1, 15, 1.5},  {1, 59, 2.0},     {2, 0, 2.0},
                    {7, 30, 7.75}, {99, 45, 100}, {100, 0, 100}, {123, 14, 123.25}};
        // The row name is formatted like a clock, for instance "0:01", so a failure names the time
        // at once.
        for (const auto &r : rows)
            QTest::addRow("%d:%02d", r.hours, r.minutes) << r.hours << r.minutes << r.expected;
    }
    void quarterHours()
    {
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(double, expected);
        QCOMPARE(TimeEntryRules::QuarterHours(hours, minutes), expected);
    }

    // Accepted are 0.01 to 99.99, both ends included. 0.004 and 99.991 lie just outside, so
    // rounding to two places before the comparison would wrongly let 99.991 in. NaN needs its own
    // row because every ordered comparison with it is false, and a test written as "too small or
    // too large" would accept it.
    void hoursInRange_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<bool>("accepted");
        const struct
        {
            const char *name;
            double hours;
            bool accepted;
        } rows[] = {{"0", 0, false},
                    {"below a hundredth", 0.004, false},
                    {"0.01", 0.01, true},
                    {"a quarter", 0.25, true},
                    {"99.99", 99.99, true},
                    {"99.99 read from text", QStringLiteral("99.99").toDouble(), true},
                    {"just over 99.99", 99.991, false},
                    {"100", 100, false},
                    {"10250", 10250, false},
                    {"negative", -1.5, false},
                    {"not a number", qQNaN(), false},
                    {"infinite", qInf(), false}};
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.hours << r.accepted;
    }
    void hoursInRange()
    {
        QFETCH(double, hours);
        QFETCH(bool, accepted);
        QCOMPARE(TimeEntryRules::HoursInRange(hours), accepted);
    }

    // The value is the number of hundredths padded to four digits, without a separator: 1.5
    // becomes "0150" and 12.75 becomes "1275". From 100 on four digits no longer suffice, and the
    // result is an empty string, not a truncated number.
    void hoursFieldValue_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("value");
        QTest::newRow("a quarter") << 0.25 << "0025";
        QTest::newRow("one and a half") << 1.5 << "0150";
        QTest::newRow("whole hours") << 2.0 << "0200";
        QTest::newRow("two digits of hours") << 12.75 << "1275";
        QTest::newRow("largest quarter that fits") << 99.75 << "9975";
        QTest::newRow("too many for the field") << 100.0 << "";
        QTest::newRow("far too many") << 123.25 << "";
    }
    void hoursFieldValue()
    {
        QFETCH(double, hours);
        QFETCH(QString, value);
        QCOMPARE(TimeEntryRules::HoursFieldValue(hours), value);
    }

    // The display text has a point whatever the separator is, so only that character is exchanged.
    // Leading zeros stay, and an empty field gives a zero, not an empty text.
    void hoursFromDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("number");
        QTest::newRow("point") << "01.50" << QChar(u'.') << "01.50";
        QTest::newRow("comma") << "01.50" << QChar(u',') << "01,50";
        QTest::newRow("empty field") << "00.00" << QChar(u',') << "00,00";
    }
    void hoursFromDisplay()
    {
        QFETCH(QString, display);
        QFETCH(QChar, separator);
        QFETCH(QString, number);
        QCOMPARE(TimeEntryRules::HoursFromDisplay(display, separator), number);
    }

    // Only type 1 looks at the rate type. With rate type 2 the two rates are added, 10.00 + 45.00
    // = 55.00; with 0 or 1 the result is an empty optional, which means that the rate already
    // entered is kept. Other types take the task's rate, even when it is 0.
    void pickedTaskRate_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rateType");
        QTest::addColumn<double>("taskRate");
        QTest::addColumn<std::optional<double>>("rate");
        // Employee rate 45.00 throughout.
        QTest::newRow("type 1, rate type 2: both rates")
            << 1 << 2 << 10.0 << std::optional<double>(55.0);
        QTest::newRow("type 1, rate type 2, no own rate")
            << 1 << 2 << 0.0 << std::optional<double>(45.0);
        QTest::newRow("type 1, rate type 0: employee's stays")
            << 1 << 0 << 10.0 << std::optional<double>();
        QTest::newRow("type 1, rate type 1: employee's stays")
            << 1 << 1 << 10.0 << std::optional<double>();
        QTest::newRow("type 0: the task's") << 0 << 2 << 48.0 << std::optional<double>(48.0);
        QTest::newRow("type 2: the task's, even 0") << 2 << 0 << 0.0 << std::optional<double>(0.0);
        QTest::newRow("type -1: the task's") << -1 << 2 << 30.0 << std::optional<double>(30.0);
    }
    void pickedTaskRate()
    {
        QFETCH(int, type);
        QFETCH(int, rateType);
        QFETCH(double, taskRate);
        QFETCH(std::optional<double>, rate);
        QCOMPARE(TimeEntryRules::PickedTaskRate(type, rateType, taskRate, 45.0), rate);
    }

    // Here 0 means that the task has no rate and the employee's 45.00 is used, unlike
    // PickedTaskRate, which can return 0. The test is for zero and not for "positive", so -5.0 is
    // kept.
    void typedTaskRate_data()
    {
        QTest::addColumn<double>("taskRate");
        QTest::addColumn<double>("rate");
        QTest::newRow("own rate") << 10.0 << 10.0;
        QTest::newRow("no own rate: the employee's") << 0.0 << 45.0;
        QTest::newRow("negative own rate") << -5.0 << -5.0;
    }
    void typedTaskRate()
    {
        QFETCH(double, taskRate);
        QFETCH(double, rate);
        QCOMPARE(TimeEntryRules::TypedTaskRate(taskRate, 45.0), rate);
    }
};

// The rules are plain functions, so no application object is needed.
TESS_TEST_APPLESS_MAIN(TestTimeEntryRules)
#include "tst_timeentryrules.moc"
