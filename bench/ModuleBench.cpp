// Maintenance of users from the desktop to its window shown and painted, beside a bare Qt
// dialog of the same size shown and painted the same way, in the same process (so both
// sides share one Qt start-up). The platform is the one in QT_QPA_PLATFORM (offscreen when
// unset): under a real X server the window's creation and first paint are X round trips.
#include "Fixtures.h"

#include "data/DataModules.h"
#include "platform/Ui.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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
// sees it. Bounded, so a dialog that never paints ends the benchmark with an error.
bool showUntilPainted(QDialog &dialog)
{
    PaintWatch watch;
    dialog.installEventFilter(&watch);
    dialog.show();
    for (int i = 0; i < 10000 && !watch.painted; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    dialog.removeEventFilter(&watch);
    return watch.painted;
}

class ShowingUi final : public platform::Ui
{
public:
    void message(const QString &text) override { messages << text; }
    int execDialog(QDialog &dialog) override
    {
        if (!showUntilPainted(dialog))
            messages << QStringLiteral("%1 was shown but never painted").arg(dialog.objectName());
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
};

ShowingUi *g_ui = nullptr;

void runUt03()
{
    LogoAppForm->RunOption(QStringLiteral("ut03"));
}

void showBareDialog()
{
    QDialog dialog;
    dialog.resize(g_ui->shownSize);
    g_ui->execDialog(dialog);
}

void BM_Ut03WindowShown(benchmark::State &state)
{
    for (auto _ : state)
        runUt03();
}

void BM_BareDialogShown(benchmark::State &state)
{
    for (auto _ : state)
        showBareDialog();
}

double medianMicroseconds(void (*body)(), int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        body();
        times.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

BENCHMARK(BM_Ut03WindowShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDialogShown)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempInstallation install;
    ShowingUi ui;
    g_ui = &ui;
    platform::setUi(&ui);
    createApplicationObjects();
    LogoAppForm->show();
    setLinkText(LinkSection.UserName, QStringLiteral("Administrator"));
    setLinkText(LinkSection.CompanyCode, QStringLiteral("1"));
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
    const double module = medianMicroseconds(runUt03, 51);
    const double bare = medianMicroseconds(showBareDialog, 51);
    std::printf("%s: ut03 to its window painted: %.0f us; bare dialog of %dx%d painted: %.0f us; "
                "ratio %.2f (goal <= 1.5)\n",
                qPrintable(QGuiApplication::platformName()), module, ui.shownSize.width(),
                ui.shownSize.height(), bare, module / bare);
    destroyApplicationObjects();
    platform::setUi(nullptr);
    return ui.messages.isEmpty() ? 0 : 1;
}
