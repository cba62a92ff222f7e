#pragma once

#include <QString>

#include <optional>

// The arithmetic of a time entry, free of any window: how elapsed time becomes booked hours,
// how the hours sit in the time field, which rate a task brings and which hours the
// time-sheet store accepts.
class TimeEntryRules final
{
public:
    // Every quarter hour begun counts, a full quarter begins the next one, seconds are
    // ignored and nothing is less than a quarter.
    static double QuarterHours(int hours, int minutes);

    // Most hours one entry holds: what the time field "!99.99" can show.
    static constexpr double MaxHours = 99.99;
    static constexpr double MinHours = 0.01;
    static bool HoursInRange(double hours);

    // The hours as the time field's value: its four digit places, without the point
    // (1.5 gives "0150"). Empty when the hours do not fit the field.
    static QString HoursFieldValue(double hours);
    // The field's display text ("01.50") as a decimal number written with `separator`.
    static QString HoursFromDisplay(const QString &display, QChar separator);

    // The rate a task picked from the task list brings: a task of type 1 is billed at the
    // employee's rate, plus its own with rate type 2; any other type at its own rate.
    // Empty: the rate shown stays.
    static std::optional<double> PickedTaskRate(int taskType, int rateType, double taskRate,
                                                double employeeRate);
    // The rate a typed task number brings: its own when it has one, else the employee's.
    static double TypedTaskRate(double taskRate, double employeeRate);
};
