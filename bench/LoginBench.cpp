// The login's search for the user whose password was typed, with one user and with fifty,
// beside the one slow check a login cannot do without.
#include "data/DataModules.h"
#include "data/Schemas.h"
#include "data/UserPasswords.h"
#include "engine/Table.h"
#include "platform/Passwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *root = nullptr;

// A users table of `count` users U1..Un, passwords PASS1..PASSn, written as the set-up
// program and the user maintenance write them; without `locators`, a table made before
// locators, where every row is checked as every login did before.
QString installation(int count, bool locators)
{
    const QString folder = root->filePath(QStringLiteral("users%1-%2").arg(count).arg(locators));
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    platform::TableSchema schema = schemas::user();
    if (!locators)
        schema.fields.removeIf(
            [&](const platform::FieldDef &f) { return schemas::addedLater(schema, f.name); });
    platform::Table::createTable(folder, schema);
    const QByteArray key = userpasswords::makeLocatorKey(folder);
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schemas::user());
    userpasswords::declareLocator(t);
    t.open();
    for (int i = 1; i <= count; ++i) {
        t.append();
        userpasswords::setPassword(t, QStringLiteral("PASS%1").arg(i), key);
        t.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("U%1").arg(i));
        t.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("User %1").arg(i));
        t.fieldByName(QStringLiteral("User_language")).setValue(0);
        t.fieldByName(QStringLiteral("User_company")).setValue(1);
        t.post();
    }
    return folder;
}

// The baseline: the one check of a typed password against its own hash.
void BM_OneSlowCheck(benchmark::State &state)
{
    const QString hash = platform::hashPassword(QStringLiteral("PASS1"));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::verifyPassword(hash, QStringLiteral("PASS1")));
}

// The login's own search: the desktop's user table, positioned on the match. A right
// password goes round the users in turn (rows are in the order of their hashes, so where
// a user's row lies is a matter of chance); a wrong one is a new text each time.
void BM_Login(benchmark::State &state)
{
    const int users = int(state.range(0));
    const bool right = state.range(1) != 0;
    const QString folder = installation(users, state.range(2) != 0);
    const QByteArray key = userpasswords::locatorKey(folder);
    TUserDataModule module;
    module.User_table.setDatabaseName(folder);
    module.User_table.open();
    const quint64 before = platform::passwordChecksMade();
    int i = 0;
    for (auto _ : state) {
        const QString typed =
            right ? QStringLiteral("PASS%1").arg(i % users + 1) : QStringLiteral("WRONG%1").arg(i);
        ++i;
        if (module.findByPassword(typed, key) != right)
            state.SkipWithError("the login found the wrong user");
    }
    state.counters["checks"] = benchmark::Counter(double(platform::passwordChecksMade() - before),
                                                  benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_OneSlowCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Login)
    ->ArgNames({"users", "right", "locators"})
    ->ArgsProduct({{1, 50}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    root = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
