// The time entries both time-sheet benchmarks book, on either backend: 10,000 for 100
// employees, quarter hours from 0.25 to 2, rates from 40 to 89.
#pragma once

#include <QList>
#include <QString>

namespace timeentries {

constexpr int Entries = 10000;
constexpr int Employees = 100;

struct Entry
{
    QString employee;
    QString client;
    int file;
    int task;
    double hours;
    double rate;
};

inline const QList<Entry> &entries()
{
    static const QList<Entry> list = [] {
        QList<Entry> l;
        for (int i = 0; i < Entries; ++i) {
            const int e = i % Employees;
            l.append({QStringLiteral("E%1").arg(e + 1, 4, 10, QLatin1Char('0')),
                      QStringLiteral("C%1").arg(i % 37 + 1, 5, 10, QLatin1Char('0')), i % 3 + 1,
                      i % 8 + 1, 0.25 * (i % 8 + 1), 40.0 + e % 50});
        }
        return l;
    }();
    return list;
}

} // namespace timeentries
