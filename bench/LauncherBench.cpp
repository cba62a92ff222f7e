// One option launch on a shown, logged-in desktop beside the plain library call it wraps:
// dlopen, dlsym, the call and dlclose of the same library by its absolute path.
#include "Fixtures.h"

#include "DesktopApplication.h"
#include "desktop/DesktopSession.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

namespace {

void BM_PlainLibraryCall(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(QDir(testDoubleFolder()).filePath("gl03.dll"));
    for (auto _ : state) {
        void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        auto show = reinterpret_cast<TShowDllForm>(dlsym(handle, TESS_EXPORT_SHOW_DLL_FORM));
        benchmark::DoNotOptimize(show(desktopApp.LinkSection));
        dlclose(handle);
    }
}

// The whole launch as a click makes it, company table open, desktop shown; with the
// desktop saved on exit (the default), each launch first saves what changed of it.
void BM_RunOption(benchmark::State &state)
{
    const bool saved = desktopApp.SaveDesktopOnExit;
    desktopApp.SaveDesktopOnExit = state.range(0) != 0;
    for (auto _ : state)
        desktopApp.LogoAppForm->RunOption(QStringLiteral("gl03"));
    desktopApp.SaveDesktopOnExit = saved;
}

// The check a launch makes first: has anything of the desktop changed since it was saved?
void BM_DesktopChangeCheck(benchmark::State &state)
{
    const QRect frame = desktopApp.LogoAppForm->geometry();
    for (auto _ : state)
        benchmark::DoNotOptimize(desktopApp.LogoAppForm->desktopSession().saveIfChanged(frame));
}

// One of the two repaints the launch makes, alone.
void BM_LaunchRepaint(benchmark::State &state)
{
    for (auto _ : state)
        desktopApp.LogoAppForm->repaint();
}

} // namespace

BENCHMARK(BM_PlainLibraryCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunOption)->ArgName("savedesktop")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DesktopChangeCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaunchRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("TESS_TESTMODULE_LOG");
    qunsetenv("TESS_TESTMODULE_RESULT");
    QApplication app(argc, argv);
    TempInstallation install;
    ScriptedUi ui;
    platform::Registry().write("tsdesk", "customer", "y");
    platform::Registry().write("tsdesk", "showtips", "N");
    createApplicationObjects(desktopApp);
    desktopApp.LogoAppForm->libraryLoader().setProgramFolder(testDoubleFolder());
    ui.queueDialog(
        {QStringLiteral("PasswordDlg"), QDialog::Accepted, [](QDialog &d) {
             d.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("KIVU"));
         }});
    desktopApp.LogoAppForm->show();
    desktopApp.LogoAppForm->FormActivate(); // what the first activation does
    if (!desktopApp.LogoAppForm->loggedIn() || !desktopApp.LogoAppForm->isVisible()) {
        fprintf(stderr, "the desktop did not log in (%d %d): %s\n",
                desktopApp.LogoAppForm->loggedIn(), desktopApp.LogoAppForm->isVisible(),
                qPrintable(ui.messages.join(u'\n')));
        return 1;
    }
    app.processEvents(); // painted once, as a user sees it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    destroyApplicationObjects(desktopApp);
    return 0;
}
