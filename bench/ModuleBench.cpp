// Maintenance of users from the desktop to its window shown, beside a bare Qt program
// showing an empty dialog of the same size.
#include "Fixtures.h"

#include "data/DataModules.h"
#include "platform/Ui.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Shows each dialog, lets it paint once, and closes it: "shown" as a user would see it.
class ShowingUi final : public platform::Ui
{
public:
    void message(const QString &text) override { messages << text; }
    int execDialog(QDialog &dialog) override
    {
        dialog.show();
        QCoreApplication::processEvents();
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
    std::printf("ut03 to its window shown: %.0f us; bare dialog of %dx%d: %.0f us; ratio %.2f "
                "(goal <= 1.5)\n",
                module, ui.shownSize.width(), ui.shownSize.height(), bare, module / bare);
    destroyApplicationObjects();
    platform::setUi(nullptr);
    return 0;
}
