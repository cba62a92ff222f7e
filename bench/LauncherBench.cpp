// One whole option launch beside the bare library call it wraps.
#include "Fixtures.h"

#include "data/DataModules.h"
#include "platform/LibraryLoader.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_BareLibraryCall(benchmark::State &state)
{
    platform::LibraryLoader loader(testDoubleFolder());
    for (auto _ : state) {
        platform::LibraryHandle handle = loader.load(QStringLiteral("gl03.dll"));
        auto show = loader.resolve<TShowDllForm>(handle, TESS_EXPORT_SHOW_DLL_FORM);
        benchmark::DoNotOptimize(show(LinkSection));
        loader.unload(handle);
    }
}

void BM_RunOption(benchmark::State &state)
{
    for (auto _ : state)
        LogoAppForm->RunOption(QStringLiteral("gl03"));
}

// The company table is re-read after every option while it is open; its cost is
// measured on its own, and the launch above runs with the table closed.
void BM_CompanyTableReread(benchmark::State &state)
{
    platform::Table &comp = Co_DataModule->Co_Table;
    comp.open();
    for (auto _ : state)
        comp.refresh();
    comp.close();
}

} // namespace

BENCHMARK(BM_BareLibraryCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunOption)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompanyTableReread)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("TESS_TESTMODULE_LOG");
    qunsetenv("TESS_TESTMODULE_RESULT");
    QApplication app(argc, argv);
    TempInstallation install;
    ScriptedUi ui;
    createApplicationObjects();
    LogoAppForm->libraryLoader().setProgramFolder(testDoubleFolder());
    LogoAppForm->show();
    Co_DataModule->Co_Table.setDatabaseName(install.dataFolder());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyApplicationObjects();
    return 0;
}
