// The client list panel where a user waits, each case beside its baseline in the same run:
// a page step by key and by the scroll bar on 1,000,000 clients beside the same step on
// 1,000; the thumb let go in the middle and near the end of 1,000,000 clients beside the same
// on 1,000 (a raw sqlite3 read of the page shown there is printed as information only: its
// LIMIT ... OFFSET walks every row before the page, so it grows with the table itself); and
// the Ctrl drag of 100,000 clients beside the sqlite3 shell's
// tab-separated export of the same columns (a raw sqlite3 export into one text as well).
// Row counts: TESS_BENCH_LARGE_ROWS (1000000) and TESS_BENCH_DRAG_ROWS (100000).

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "desktop/ListPanels.h"
#include "desktop/Wall.h"
#include "engine/Table.h"
#include "platform/DragOut.h"
#include "tools/Setup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

const char *const DragColumns = "Cli_code, Cli_name, Cli_adr1, Cli_adr2, Cli_city, Cli_prov, "
                                "Cli_country, Cli_postal_code, Cli_contact, Cli_tel";

int envInt(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

QString clientFile(const QString &folder)
{
    return folder + QStringLiteral("/cli.DB");
}

// The company's clients become `rows` copies of the seed company's, numbered again in order.
void fillClients(const QString &folder, const QString &seedFolder, int rows)
{
    QStringList others;
    for (const platform::FieldDef &f : schemas::cli().fields) {
        if (f.name.compare(QLatin1String("Cli_code"), Qt::CaseInsensitive) != 0)
            others << f.name;
    }
    const QByteArray columns = others.join(QStringLiteral(", ")).toUtf8();
    sqlite3 *db = nullptr;
    check(sqlite3_open(clientFile(folder).toUtf8().constData(), &db), db);
    sqlite3_stmt *attach = nullptr;
    check(sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS seed", -1, &attach, nullptr), db);
    const QByteArray seedFile = clientFile(seedFolder).toUtf8();
    sqlite3_bind_text(attach, 1, seedFile.constData(), int(seedFile.size()), SQLITE_TRANSIENT);
    check(sqlite3_step(attach), db);
    sqlite3_finalize(attach);
    const QByteArray fill = "BEGIN; DELETE FROM main.cli; "
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < " +
                            QByteArray::number(rows) + ") INSERT INTO main.cli (Cli_code, " +
                            columns + ") SELECT printf('C%07d', n.i), " + columns +
                            " FROM n JOIN seed.cli s ON s.rowid = 1 + n.i % "
                            "(SELECT count(*) FROM seed.cli); COMMIT";
    check(sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The system's drag minus its loop: the data object a drop would read, made and let go.
class NoLoopDragOut final : public platform::DragOut
{
public:
    void startTextDrag(QWidget *source, const QStringList &lines) override
    {
        startDragOfText(source, platform::dragText(lines));
    }
    void startDragOfText(QWidget *, const QString &text) override
    {
        QMimeData data;
        data.setText(text);
        length = data.text().size();
        if (keep)
            kept = text;
    }
    quint16 ctrlKeyState() override { return 0x8000; }
    qsizetype length = 0;
    bool keep = false;
    QString kept;
};

double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One company's client list, shown in its panel on a desktop of the main window's size.
struct Panel
{
    explicit Panel(const QString &folder)
    {
        co.Database1.params() = {QStringLiteral("path=") + folder};
        co.Database1.open();
        wall.resize(750, 480);
        panels = std::make_unique<desktop::ListPanels>(&wall, &gridMenu, &noteMenu);
        panels->bindDataModules(&ar, &ap, &gl, &emp);
        panels->permittedCodes = [] { return QStringList{QStringLiteral("ar04")}; };
        wall.show();
        // Paints are dropped until the window is exposed.
        for (int i = 0; i < 1000 && !(wall.windowHandle() && wall.windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        panels->ClientBtnDblClick();
        // The first fill sets the scroll bar's range, before any paint comes.
        grid()->displayedRows();
        grid()->viewport()->repaint();
    }
    TBrevantDBGrid *grid() const { return panels->DBGrid1; }
    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid(), &press);
        grid()->viewport()->repaint();
    }
    void scroll(QAbstractSlider::SliderAction action)
    {
        grid()->verticalScrollBar()->triggerAction(action);
        grid()->viewport()->repaint();
    }
    void thumbTo(int value)
    {
        grid()->verticalScrollBar()->setValue(value);
        grid()->viewport()->repaint();
    }
    int thumbRange() const { return grid()->verticalScrollBar()->maximum(); }

    TCo_DataModule co;
    TGl_DataModule gl;
    TAr_DataModule ar;
    TAp_DataModule ap;
    TEmp_DataModule emp;
    TWallpaper wall;
    QMenu gridMenu;
    QMenu noteMenu;
    std::unique_ptr<desktop::ListPanels> panels;
};

struct Fixture
{
    QTemporaryDir dir;
    QString smallFolder;
    QString largeFolder;
    QString dragFolder;
    int largeRows = envInt("TESS_BENCH_LARGE_ROWS", 1000000);
    int dragRows = envInt("TESS_BENCH_DRAG_ROWS", 100000);
    std::unique_ptr<Panel> small;
    std::unique_ptr<Panel> large;
    std::unique_ptr<Panel> drag;
    double residentBeforeDrag = 0;

    Fixture()
    {
        smallFolder = dir.filePath(QStringLiteral("small"));
        largeFolder = dir.filePath(QStringLiteral("large"));
        dragFolder = dir.filePath(QStringLiteral("drag"));
        for (const QString &folder : {smallFolder, largeFolder, dragFolder}) {
            QDir().mkpath(folder);
            createCompanyTables(folder);
        }
        // The set-up program's realistic rows, copied and numbered again for the large lists.
        fillCompany(smallFolder, 1000, 20240601);
        fillClients(largeFolder, smallFolder, largeRows);
        fillClients(dragFolder, smallFolder, dragRows);
        // Each panel keeps its own connection: the menudata alias moves on to the next.
        small = std::make_unique<Panel>(smallFolder);
        large = std::make_unique<Panel>(largeFolder);
        drag = std::make_unique<Panel>(dragFolder);
    }

    Panel &panel(int rows) { return rows == 1000 ? *small : *large; }
    int rows(int arg) const { return arg == 1000 ? 1000 : largeRows; }
};

// Made after the application and let go before it: it holds widgets.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    return *g_fixture;
}

// (a) A page down and a page up, each with the repaint after it, from the middle of the list.

void BM_PageStepByKey(benchmark::State &state)
{
    Panel &p = fixture().panel(int(state.range(0)));
    p.thumbTo(p.thumbRange() / 2);
    for (auto _ : state) {
        p.key(Qt::Key_PageDown);
        p.key(Qt::Key_PageUp);
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["rows"] = fixture().rows(int(state.range(0)));
}

void BM_PageStepByScrollBar(benchmark::State &state)
{
    Panel &p = fixture().panel(int(state.range(0)));
    p.thumbTo(p.thumbRange() / 2);
    for (auto _ : state) {
        p.scroll(QAbstractSlider::SliderPageStepAdd);
        p.scroll(QAbstractSlider::SliderPageStepSub);
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["rows"] = fixture().rows(int(state.range(0)));
}

// (b) The thumb let go at a place (per mille of the range), from the top; only the move
// there and its repaint are timed. Judged against the same place on 1,000 clients.

void BM_ThumbTo(benchmark::State &state)
{
    Panel &p = fixture().panel(int(state.range(0)));
    const int target = int(qint64(p.thumbRange()) * state.range(1) / 1000);
    for (auto _ : state) {
        p.thumbTo(0);
        QElapsedTimer timer;
        timer.start();
        p.thumbTo(target);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = fixture().rows(int(state.range(0)));
}

// The page the grid shows there, read straight from the file in key order: information
// beside the engine, not its judge (OFFSET is linear in the rows it skips).
void BM_ThumbToRaw(benchmark::State &state)
{
    state.SetLabel("information: OFFSET skips rows one by one");
    Panel &p = fixture().panel(int(state.range(0)));
    const int target = int(qint64(p.thumbRange()) * state.range(1) / 1000);
    const int page = p.grid()->fullRowCount() + 1;
    const QString folder = state.range(0) == 1000 ? fixture().smallFolder : fixture().largeFolder;
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(clientFile(folder).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                          nullptr),
          db);
    sqlite3_stmt *read = nullptr;
    const QByteArray sql = "SELECT Cli_code, Cli_name, Cli_tel, Cli_adr1, Cli_adr2, Cli_city, "
                           "Cli_prov, Cli_postal_code, Cli_contact, Cli_email FROM cli ORDER BY "
                           "Cli_code LIMIT ?1 OFFSET ?2";
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &read, nullptr), db);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_bind_int(read, 1, page);
        sqlite3_bind_int(read, 2, target);
        QList<QStringList> rows;
        while (sqlite3_step(read) == SQLITE_ROW) {
            QStringList texts;
            for (int c = 0; c < 10; ++c)
                texts << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(read, c)),
                    sqlite3_column_bytes(read, c));
            rows << texts;
        }
        sqlite3_reset(read);
        benchmark::DoNotOptimize(rows);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    state.counters["rows"] = fixture().rows(int(state.range(0)));
}

// (c) The Ctrl drag of every client, with the text handed to the drop's data object.

void BM_DragAllClients(benchmark::State &state)
{
    Panel &p = *fixture().drag;
    if (fixture().residentBeforeDrag == 0)
        fixture().residentBeforeDrag = residentMB();
    NoLoopDragOut out;
    platform::setDragOut(&out);
    for (auto _ : state)
        p.panels->DBGrid1MouseDown(p.grid(), Qt::LeftButton, Qt::ControlModifier, 10, 30);
    platform::setDragOut(nullptr);
    p.grid()->viewport()->repaint();
    state.counters["chars"] = double(out.length);
    state.counters["rows"] = fixture().dragRows;
    state.counters["rss_before_MB"] = fixture().residentBeforeDrag;
    state.counters["rss_after_MB"] = residentMB();
}

// The sqlite3 shell writing the same columns tab-separated, each line ended by CR LF, read
// back whole through a pipe.
void BM_ShellExport(benchmark::State &state)
{
    const QByteArray command = "sqlite3 -readonly -list -cmd '.separator \"\\t\" \"\\r\\n\"' '" +
                               clientFile(fixture().dragFolder).toUtf8() + "' 'SELECT " +
                               DragColumns + " FROM cli ORDER BY Cli_code'";
    qsizetype bytes = 0;
    QByteArray last;
    for (auto _ : state) {
        FILE *pipe = popen(command.constData(), "r");
        if (!pipe) {
            state.SkipWithError("no sqlite3 shell");
            return;
        }
        QByteArray text;
        char buffer[1 << 16];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, qsizetype(n));
        if (pclose(pipe) != 0) {
            state.SkipWithError("the sqlite3 shell failed (apt-get install sqlite3)");
            return;
        }
        bytes = text.size();
        last = text;
    }
    // The drag's text is the shell's, byte for byte once both are UTF-8.
    NoLoopDragOut out;
    out.keep = true;
    platform::setDragOut(&out);
    Panel &p = *fixture().drag;
    p.panels->DBGrid1MouseDown(p.grid(), Qt::LeftButton, Qt::ControlModifier, 10, 30);
    platform::setDragOut(nullptr);
    state.counters["bytes"] = double(bytes);
    state.counters["same_as_drag"] = out.kept.toUtf8() == last ? 1 : 0;
}

// The same text through the sqlite3 C API, into one string.
void BM_RawExport(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(clientFile(fixture().dragFolder).toUtf8().constData(), &db,
                          SQLITE_OPEN_READONLY, nullptr),
          db);
    sqlite3_stmt *read = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + DragColumns + " FROM cli ORDER BY Cli_code";
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &read, nullptr), db);
    qsizetype chars = 0;
    for (auto _ : state) {
        QString text;
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c) {
                if (c)
                    text += u'\t';
                text +=
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, c)),
                                      sqlite3_column_bytes(read, c));
            }
            text += QLatin1String("\r\n");
        }
        sqlite3_reset(read);
        chars = text.size();
        benchmark::DoNotOptimize(text);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    state.counters["chars"] = double(chars);
}

} // namespace

BENCHMARK(BM_PageStepByKey)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageStepByScrollBar)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbTo)
    ->Args({1000, 500})
    ->Args({1000, 900})
    ->Args({1000000, 500})
    ->Args({1000000, 900})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbToRaw)
    ->Args({1000, 500})
    ->Args({1000000, 500})
    ->Args({1000000, 900})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragAllClients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawExport)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_fixture = std::make_unique<Fixture>(); // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}
