// The engine's side of the scan and find benchmarks, the same on every backend: the
// client table is opened by the caller, the raw side stays with each benchmark.
#pragma once

#include "engine/Table.h"

#include <QList>
#include <QVariantList>

#include <benchmark/benchmark.h>

namespace engineruns {

// Four fields of every row, in key order.
inline void scan(benchmark::State &state, platform::Table &table)
{
    platform::Field &code = table.fieldByName(QStringLiteral("Cli_code"));
    platform::Field &name = table.fieldByName(QStringLiteral("Cli_name"));
    platform::Field &city = table.fieldByName(QStringLiteral("Cli_city"));
    platform::Field &balance = table.fieldByName(QStringLiteral("Cli_current_bal"));
    qint64 rows = 0;
    for (auto _ : state) {
        double sum = 0;
        qsizetype chars = 0;
        for (table.first(); !table.eof(); table.next()) {
            chars += code.asString().size() + name.asString().size() + city.asString().size();
            sum += balance.asFloat();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(rows);
}

// A primary-key find of each code, reading two fields of the row found.
inline void find(benchmark::State &state, platform::Table &table, const QList<QByteArray> &codes)
{
    platform::Field &name = table.fieldByName(QStringLiteral("Cli_name"));
    platform::Field &balance = table.fieldByName(QStringLiteral("Cli_current_bal"));
    QList<QVariantList> keys;
    for (const QByteArray &code : codes)
        keys.append({QString::fromLatin1(code)});
    qint64 finds = 0;
    for (auto _ : state) {
        double sum = 0;
        for (const QVariantList &key : std::as_const(keys)) {
            if (table.findKey(key)) {
                sum += balance.asFloat() + double(name.asString().size());
                ++finds;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(finds);
}

} // namespace engineruns
