// The login's restore of a saved desktop (200 shortcut icons sharing one glyph, the six
// built-in icons, four open lists and the note) and the first full paint of the window after
// it, on a company of TESS_BENCH_SMALL (1000) and of TESS_BENCH_LARGE (1000000) rows per list
// table; the saved company is not the user's home company, as after a company switch.
//
// Beside them, in a window of the same size, the floor Qt sets: as many plain widgets in the
// same places, each drawing one shared pixmap (derived once) and its caption, and five plain
// panels, created and shown one by one the ordinary way, then painted. The restore is
// Set_Desktop; the first full paint is a repaint of the whole window after it; the idle
// desktop is reached when the event loop has run every step the restore and the paint left
// for it (the grids count their tables after the first paint) and has nothing left to do.
//
// Offscreen unless QT_QPA_PLATFORM names another platform (xcb with an X server).
#include "Fixtures.h"
#include "Idle.h"

#include "DesktopApplication.h"
#include "data/DataModules.h"
#include "data/Schemas.h"
#include "desktop/BuiltInIcons.h"
#include "desktop/ListPanels.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "engine/Table.h"
#include "platform/Bitmap.h"
#include "platform/Component.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "tools/Setup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int iconCount = 200;
constexpr int columns = 20;

int envInt(const char *name, int fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : v.toInt();
}

QRect iconPlace(int i)
{
    return QRect(8 + (i % columns) * 94, 8 + (i / columns) * 94, 89, 89);
}

QString glyphFile()
{
    return platform::nativePath(platform::joinFolder(linkText(desktopApp.LinkSection.ProgramFolder),
                                                     QStringLiteral("sysedit.bmp")));
}

// The company code of each benchmarked size, and its line in the company box.
QMap<int, int> g_companyOfSize;

int companyLine(int rows)
{
    return desktopApp.LogoAppForm->CompanyBox->findText(
        QStringLiteral("Benchmark company %1").arg(rows), Qt::MatchExactly);
}

// Shortcut icons as the create-shortcut command makes them, the lists and the note open.
void buildDesktop()
{
    TLogoAppForm &form = *desktopApp.LogoAppForm;
    for (int i = 0; i < iconCount; ++i) {
        auto *icon = new TTransparentButton(form.Wallpaper1);
        if (!icon->loadGlyphFromFile(glyphFile()))
            std::abort();
        icon->setObjectName(QStringLiteral("gl%1S").arg(i, 3, 10, QLatin1Char('0')));
        icon->setCaption(QStringLiteral("Option %1").arg(i));
        icon->setGeometry(iconPlace(i));
        icon->setBorderWidth(0);
        icon->setTag(1);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        icon->setFont(font);
        platform::writeProperty(*icon, QStringLiteral("Font.Color"), QStringLiteral("clWhite"));
        icon->show();
        form.insertComponent(icon);
    }
    for (int p = 0; p < 4; ++p)
        form.Panels->openList(form.Panels->panel(p));
    form.Panels->ThingsToDoList->setTag(1);
    form.Panels->ThingsToDoList->show();
}

// The saved desktop of this size, in the company of that size.
void saveDesktopFor(int rows)
{
    TLogoAppForm &form = *desktopApp.LogoAppForm;
    {
        const QSignalBlocker block(form.CompanyBox);
        form.CompanyBox->setCurrentIndex(companyLine(rows));
    }
    form.Save_Desktop();
}

// The window as the login finds it before the restore: its design icons, the lists closed,
// the session on the user's home company.
void backToLogin()
{
    TLogoAppForm &form = *desktopApp.LogoAppForm;
    for (int p = 0; p < 5; ++p)
        form.Panels->closePanel(form.Panels->panel(p));
    const QList<QObject *> components = form.components();
    for (QObject *c : components) {
        if (auto *icon = qobject_cast<TTransparentButton *>(c)) {
            form.removeComponent(icon);
            delete icon;
        }
    }
    for (TTransparentButton *icon : desktop::createBuiltInIcons(form.Wallpaper1))
        form.insertComponent(icon);
    form.Set_up_link();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing of the reset is left for the timed part.
    bench::runUntilIdle();
}

// Every grid's scroll bar spans its table: the counts have been taken.
bool gridsCounted()
{
    for (int g = 0; g < 4; ++g) {
        TBrevantDBGrid *grid = desktopApp.LogoAppForm->Panels->grid(g);
        const int count = desktopApp.LogoAppForm->Panels->tableOf(grid)->recordCount();
        if (grid->verticalScrollBar()->maximum() != qMax(0, count - grid->fullRowCount()))
            return false;
    }
    return true;
}

void checkRestored(benchmark::State &state, int rows)
{
    TLogoAppForm &form = *desktopApp.LogoAppForm;
    int shown = 0;
    for (QObject *c : form.components())
        if (auto *icon = qobject_cast<TTransparentButton *>(c); icon && icon->isVisible())
            ++shown;
    bool listsOpen = form.Panels->ThingsToDoList->isVisible();
    for (int p = 0; p < 4; ++p)
        listsOpen = listsOpen && form.Panels->panel(p)->isVisible() &&
                    form.Panels->tableOf(form.Panels->panel(p))->active();
    // The grids may count their tables just after the first paint: by the next turn of the
    // event loop after it every scroll bar spans its table.
    form.repaint();
    QCoreApplication::processEvents();
    listsOpen = listsOpen && gridsCounted();
    if (shown < iconCount || !listsOpen || form.CompanyBox->currentIndex() != companyLine(rows) ||
        linkText(desktopApp.LinkSection.CompanyCode).toInt() != g_companyOfSize.value(rows))
        state.SkipWithError("the desktop was not restored");
}

void BM_Restore(benchmark::State &state)
{
    const int rows = int(state.range(0));
    saveDesktopFor(rows);
    for (auto _ : state) {
        state.PauseTiming();
        backToLogin();
        state.ResumeTiming();
        desktopApp.LogoAppForm->Set_Desktop();
    }
    checkRestored(state, rows);
}

void BM_FirstPaint(benchmark::State &state)
{
    const int rows = int(state.range(0));
    saveDesktopFor(rows);
    for (auto _ : state) {
        state.PauseTiming();
        backToLogin();
        desktopApp.LogoAppForm->Set_Desktop();
        state.ResumeTiming();
        desktopApp.LogoAppForm->repaint();
    }
    checkRestored(state, rows);
}

void BM_RestoreToFirstPaint(benchmark::State &state)
{
    const int rows = int(state.range(0));
    saveDesktopFor(rows);
    for (auto _ : state) {
        state.PauseTiming();
        backToLogin();
        state.ResumeTiming();
        desktopApp.LogoAppForm->Set_Desktop();
        desktopApp.LogoAppForm->repaint();
    }
    checkRestored(state, rows);
}

// The restore, its first paint and what they left for the event loop, to an idle desktop.
void BM_RestoreToIdle(benchmark::State &state)
{
    const int rows = int(state.range(0));
    saveDesktopFor(rows);
    int turns = 0;
    bool counted = true;
    for (auto _ : state) {
        state.PauseTiming();
        backToLogin();
        state.ResumeTiming();
        desktopApp.LogoAppForm->Set_Desktop();
        desktopApp.LogoAppForm->repaint();
        turns = bench::runUntilIdle();
        state.PauseTiming();
        counted = counted && gridsCounted();
        state.ResumeTiming();
    }
    state.counters["loop_turns"] = turns;
    if (turns < 0)
        state.SkipWithError("the event loop never went idle");
    else if (!counted)
        state.SkipWithError("the loop went idle before the grids counted their tables");
    else
        checkRestored(state, rows);
}

// -- the floor: plain widgets in a window of the same size ----------------------------------

class PlainIcon final : public QWidget
{
public:
    PlainIcon(QWidget *parent, const QPixmap &glyph, QString caption)
        : QWidget(parent), m_glyph(glyph), m_caption(std::move(caption))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap((width() - m_glyph.width()) / 2, 2, m_glyph);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, m_glyph.height() + 4, width(), height()),
                         Qt::AlignHCenter | Qt::TextWordWrap, m_caption);
    }

private:
    const QPixmap &m_glyph;
    QString m_caption;
};

struct PlainDesktop
{
    QWidget window;
    QPixmap glyph;
    std::unique_ptr<QWidget> layer;
    QList<QRect> panels;

    void build()
    {
        layer = std::make_unique<QWidget>(&window);
        layer->setGeometry(window.rect());
        layer->show();
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        for (int i = 0; i < iconCount; ++i) {
            auto *icon = new PlainIcon(layer.get(), glyph, QStringLiteral("Option %1").arg(i));
            icon->setGeometry(iconPlace(i));
            icon->setFont(font);
            icon->show();
        }
        for (const QRect &place : std::as_const(panels)) {
            auto *panel = new QWidget(layer.get());
            panel->setGeometry(place);
            panel->setAutoFillBackground(true);
            panel->show();
        }
    }
    void clear()
    {
        layer.reset();
        bench::runUntilIdle();
    }
};

std::unique_ptr<PlainDesktop> g_plain;

void BM_PlainRestore(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_plain->clear();
        state.ResumeTiming();
        g_plain->build();
    }
}

void BM_PlainFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_plain->clear();
        g_plain->build();
        state.ResumeTiming();
        g_plain->window.repaint();
    }
}

void BM_PlainRestoreToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_plain->clear();
        state.ResumeTiming();
        g_plain->build();
        g_plain->window.repaint();
    }
}

void BM_PlainRestoreToIdle(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_plain->clear();
        state.ResumeTiming();
        g_plain->build();
        g_plain->window.repaint();
        if (bench::runUntilIdle() < 0)
            state.SkipWithError("the event loop never went idle");
    }
}

// A company of `rows` rows per list table, filled as the set-up program's --size fills one.
// Filling a million rows takes minutes: with TESS_BENCH_CACHE the filled folder is kept
// there and the company folder links to it.
void addCompany(const QString &dataFolder, const QString &nativeData, int code, int rows)
{
    const QString folder = dataFolder + QString::number(code);
    const QString cache = qEnvironmentVariable("TESS_BENCH_CACHE");
    if (cache.isEmpty()) {
        createCompanyTables(folder);
        fillCompany(folder, rows, unsigned(code));
    } else {
        const QString kept = cache + QStringLiteral("/rows%1").arg(rows);
        if (!QFileInfo::exists(kept + QStringLiteral("/done"))) {
            QDir(kept).removeRecursively();
            QDir().mkpath(kept);
            createCompanyTables(kept);
            fillCompany(kept, rows, unsigned(code));
            QFile(kept + QStringLiteral("/done")).open(QIODevice::WriteOnly);
        }
        QDir(nativeData + QString::number(code)).removeRecursively();
        QFile::link(kept, nativeData + QString::number(code));
    }
    platform::Table comp;
    comp.setDatabaseName(dataFolder);
    schemas::declare(comp, schemas::comp());
    comp.open();
    comp.append();
    comp.fieldByName(QStringLiteral("Comp_Code")).setValue(code);
    comp.fieldByName(QStringLiteral("Comp_Name"))
        .setValue(QStringLiteral("Benchmark company %1").arg(rows));
    comp.post();
    comp.close();
    g_companyOfSize.insert(rows, code);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int small = envInt("TESS_BENCH_SMALL", 1000);
    const int large = envInt("TESS_BENCH_LARGE", 1000000);

    TempInstallation install;
    addCompany(QStringLiteral("e:\\tsdesk\\data"), install.dataFolder(), 3, large);
    addCompany(QStringLiteral("e:\\tsdesk\\data"), install.dataFolder(), 4, small);
    platform::Registry().write(QStringLiteral("tsdesk"), QStringLiteral("customer"),
                               QStringLiteral("y"));
    platform::Registry().write(QStringLiteral("tsdesk"), QStringLiteral("showtips"),
                               QStringLiteral("N"));

    ScriptedUi ui;
    createApplicationObjects(desktopApp);
    desktopApp.LogoAppForm->libraryLoader().setProgramFolder(testDoubleFolder());
    desktopApp.LogoAppForm->show();
    desktopApp.LogoAppForm->resize(1920, 1080);
    ui.queueDialog(
        {QStringLiteral("PasswordDlg"), QDialog::Accepted, [](QDialog &d) {
             d.findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("KIVU"));
         }});
    desktopApp.LogoAppForm->FormActivate();
    if (!desktopApp.LogoAppForm->loggedIn()) {
        std::fprintf(stderr, "no login: %s\n", qPrintable(ui.messages.join(u'\n')));
        return 1;
    }
    QCoreApplication::processEvents();
    buildDesktop();
    QCoreApplication::processEvents();

    for (const int rows : {small, large}) {
        benchmark::RegisterBenchmark("BM_Restore", BM_Restore)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FirstPaint", BM_FirstPaint)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RestoreToFirstPaint", BM_RestoreToFirstPaint)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RestoreToIdle", BM_RestoreToIdle)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond);
    }
    g_plain = std::make_unique<PlainDesktop>();
    g_plain->glyph = QPixmap::fromImage(
        TTransparentButton::drawnGlyph(platform::loadWindowsBitmap(glyphFile(), nullptr)));
    for (int p = 0; p < 5; ++p)
        g_plain->panels << desktopApp.LogoAppForm->Panels->panel(p)->geometry();
    g_plain->window.resize(desktopApp.LogoAppForm->size());
    g_plain->window.show();
    benchmark::RegisterBenchmark("BM_PlainRestore", BM_PlainRestore)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PlainFirstPaint", BM_PlainFirstPaint)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PlainRestoreToFirstPaint", BM_PlainRestoreToFirstPaint)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PlainRestoreToIdle", BM_PlainRestoreToIdle)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_plain.reset();
    destroyApplicationObjects(desktopApp);
    return 0;
}
