// Maintenance of users from the desktop to its window shown and painted, beside a bare Qt
// dialog of the same size shown and painted the same way, in the same process (so both
// sides share one Qt start-up). The timed span ends when the first paint has completed;
// closing the window and unloading the library come after it and are not counted. The platform is
// the one in QT_QPA_PLATFORM (offscreen when unset): under a real X server the window's creation
// and first paint are X round trips.
#include "Fixtures.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "platform/Ui.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Notes the first paint of the dialog itself; its children paint in the same pass.
class PaintWatch final : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Shows each dialog and returns once its first paint pass has completed: "shown" as a user
// sees it. A dialog that never paints ends the benchmark with an error.
bool showUntilPainted(QDialog &dialog)
{
    PaintWatch watch;
    dialog.installEventFilter(&watch);
    dialog.show();
    // Bounded by time, not by turns: a loaded X server may take a while to expose a window.
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    dialog.removeEventFilter(&watch);
    return watch.painted;
}

QElapsedTimer g_clock;

class ShowingUi final : public platform::Ui
{
public:
    void message(const QString &text) override { messages << text; }
    int execDialog(QDialog &dialog) override
    {
        if (!showUntilPainted(dialog))
            messages << QStringLiteral("%1 was shown but never painted").arg(dialog.objectName());
        shownAt = g_clock.nsecsElapsed();
        shownSize = dialog.size();
        dialog.hide();
        return QDialog::Rejected;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QStringList messages;
    QSize shownSize;
    qint64 shownAt = 0; // on g_clock
};

ShowingUi *g_ui = nullptr;

void runUt03()
{
    desktopApp.LogoAppForm->RunOption(QStringLiteral("ut03"));
}

void showBareDialog()
{
    QDialog dialog;
    dialog.resize(g_ui->shownSize);
    g_ui->execDialog(dialog);
}

// The bare Qt program as its own process: start, an empty dialog of this size shown and
// painted, exit. The desktop has paid its own start-up before any option is run.
int bareProgram(int argc, char **argv, QSize size)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.resize(size);
    return showUntilPainted(dialog) ? 0 : 1;
}

double bareProgramMicroseconds(QSize size, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--bare-program=%1x%2").arg(size.width()).arg(size.height())});
        if (!p.waitForFinished() || p.exitCode() != 0)
            return -1;
        times.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// From the call to the end of the window's first paint.
double secondsToShown(void (*body)())
{
    const qint64 start = g_clock.nsecsElapsed();
    body();
    return double(g_ui->shownAt - start) / 1e9;
}

void timeToShown(benchmark::State &state, void (*body)())
{
    for (auto _ : state)
        state.SetIterationTime(secondsToShown(body));
}

void BM_Ut03WindowShown(benchmark::State &state)
{
    timeToShown(state, runUt03);
}

void BM_BareDialogShown(benchmark::State &state)
{
    timeToShown(state, showBareDialog);
}

double medianMicroseconds(void (*body)(), int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(secondsToShown(body) * 1e6);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

BENCHMARK(BM_Ut03WindowShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDialogShown)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strncmp(argv[1], "--bare-program=", 15) == 0) {
        int width = 0, height = 0;
        std::sscanf(argv[1] + 15, "%dx%d", &width, &height);
        return bareProgram(argc, argv, QSize(width, height));
    }
    QApplication app(argc, argv);
    g_clock.start();
    TempInstallation install;
    ShowingUi ui;
    g_ui = &ui;
    platform::setUi(&ui);
    createApplicationObjects(desktopApp);
    desktopApp.LogoAppForm->show();
    setLinkText(desktopApp.LinkSection.UserName, QStringLiteral("Administrator"));
    setLinkText(desktopApp.LinkSection.CompanyCode, QStringLiteral("1"));
    runUt03(); // the first call loads the toolkit, which then stays
    showBareDialog();
    if (!ui.messages.isEmpty() || ui.shownSize.isEmpty()) {
        std::fprintf(stderr, "ut03 did not show its window: %s\n",
                     qPrintable(ui.messages.join(u'\n')));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double module = medianMicroseconds(runUt03, 101);
    const double bare = medianMicroseconds(showBareDialog, 101);
    std::printf("%s: ut03 to its window painted: %.0f us; bare dialog of %dx%d painted: %.0f us; "
                "ratio %.2f (goal <= 1.5)\n",
                qPrintable(QGuiApplication::platformName()), module, ui.shownSize.width(),
                ui.shownSize.height(), bare, module / bare);
    const double program = bareProgramMicroseconds(ui.shownSize, 21);
    std::printf(
        "%s: a bare Qt program showing that dialog, start to painted: %.0f us; ratio %.2f\n",
        qPrintable(QGuiApplication::platformName()), program, module / program);
    destroyApplicationObjects(desktopApp);
    platform::setUi(nullptr);
    return ui.messages.isEmpty() ? 0 : 1;
}
