// The printed list of clients (ar03) to PDF, beside the same rows written with QPdfWriter and
// QPainter directly; and the client maintenance (ar01) opened on a small and on a large
// client table. Row counts: TESS_BENCH_LIST_ROWS (100000), TESS_BENCH_SMALL (1000) and
// TESS_BENCH_LARGE (1000000); TESS_BENCH_KEEP names a folder the two PDFs are copied to.
// Each side runs TESS_BENCH_RUNS (5) times, the two sides taking turns, and its median is
// printed.
#include "Fixtures.h"

#include "toolkit/PrintedList.h"

#include "DesktopApplication.h"
#include "platform/Ui.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// An unset or empty variable gives the fallback. Text that is not a whole number gives 0, as toInt
// does on failure.
int envInt(const char *name, int fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : v.toInt();
}

// SQLITE_ROW is not accepted here: the only step passed to it is the insert's, which returns no
// rows. directPdf() tests for rows itself.
void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Replaces the company's clients by `rows` of them, ten fields each.
void fillClients(const QString &companyFolder, int rows)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open((companyFolder + QStringLiteral("/cli.DB")).toUtf8().constData(), &db), db);
    // The transaction opened here stays open until the COMMIT below, so the delete and all inserts
    // are written together, not once per row. If an insert fails, the process ends without a
    // commit and the old clients remain.
    check(sqlite3_exec(db, "BEGIN; DELETE FROM cli", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO cli (Cli_code, Cli_name, Cli_adr1, Cli_city, Cli_prov, "
                             "Cli_postal_code, Cli_tel, Cli_contact, Cli_credit_limit, "
                             "Cli_current_bal) VALUES (?1, ?2, ?3, 'Moose Factory', 'Ontario', "
                             "'P0L 1W0', '705-555-0101', 'Ann Lee', 5000, ?4)",
                             -1, &insert, nullptr),
          db);
    for (int i = 1; i <= rows; ++i) {
        // Client 42 becomes C0000042. The zeros make text order equal number order up to 9,999,999
        // clients, which the ORDER BY in directPdf() relies on.
        const QByteArray code = QByteArray::number(i).rightJustified(7, '0').prepend('C');
        const QByteArray name = "Client number " + QByteArray::number(i);
        // House numbers run from 1 to 900 and start again: client 899 gets 900, client 900 gets 1.
        const QByteArray street = QByteArray::number(i % 900 + 1) + " Front Street";
        // SQLITE_TRANSIENT makes sqlite copy the text, as these arrays end with each pass of the
        // loop.
        sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, street.constData(), int(street.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, i * 1.25);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Exports every printed list to `pdf`; shows every other window once and closes it.
class BenchUi final : public platform::Ui
{
public:
    // Collected instead of shown, since nobody is there to answer; main() takes any message during
    // the list runs as a failure.
    void message(const QString &text) override { messages << text; }
    // Never waits for input: a window gets one round of events and is hidden, and the caller is
    // told it was rejected. For ar01 this showing is part of the measured time.
    int execDialog(QDialog &dialog) override
    {
        if (auto *list = dynamic_cast<toolkit::PrintedList *>(&dialog)) {
            list->exportPdf(pdf);
        } else {
            dialog.show();
            QCoreApplication::processEvents();
            dialog.hide();
        }
        return QDialog::Rejected;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    // main() sets this before the first ar03 run; every run exports to the same path.
    QString pdf;
    QStringList messages;
};

// The same rows, read with raw sqlite3 in key order and drawn line by line on A4 pages.
void directPdf(const QString &companyFolder, const QString &file)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2((companyFolder + QStringLiteral("/cli.DB")).toUtf8().constData(), &db,
                          SQLITE_OPEN_READONLY, nullptr),
          db);
    sqlite3_stmt *read = nullptr;
    check(sqlite3_prepare_v2(db,
                             "SELECT Cli_code, Cli_name, Cli_adr1, Cli_city, Cli_prov, "
                             "Cli_postal_code, Cli_tel, Cli_contact, Cli_credit_limit, "
                             "Cli_current_bal FROM cli ORDER BY Cli_code",
                             -1, &read, nullptr),
          db);
    const int fields = sqlite3_column_count(read);
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Set before the painter starts, because the font metrics and page size below are in dots of
    // this resolution. At 300 dots per inch, 7 points are about 29 dots.
    writer.setResolution(300);
    // Declared after the writer, so it is destroyed first and finishes the PDF on return. That
    // last writing therefore falls inside the time taken by seconds().
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(7);
    painter.setFont(font);
    const int line = painter.fontMetrics().height() + 4;
    const int width = painter.viewport().width();
    const int height = painter.viewport().height();
    const int column = width / fields;
    // drawText takes the baseline, so the first row starts one line down or it would be cut off at
    // the top.
    int y = line;
    while (sqlite3_step(read) == SQLITE_ROW) {
        // With a height of 3300 and a line of 40, the row at 3260 still fits, and the next one, at
        // 3300, goes to a new page.
        if (y + line > height) {
            writer.newPage();
            y = line;
        }
        for (int c = 0; c < fields; ++c)
            painter.drawText(
                c * column, y,
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, c)),
                                  sqlite3_column_bytes(read, c)));
        y += line;
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
}

template <typename Body> double seconds(Body body)
{
    QElapsedTimer timer;
    timer.start();
    body();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Takes a copy, so sorting leaves the caller's list as it was. The list must not be empty. Five
// runs give the third value in order, four the mean of the second and third.
double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    const size_t n = runs.size();
    return n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
}

// Must be at least 1, because median() needs a value; main() sets it before the first run.
int g_runs = 5;

// Refills the table, opens ar01 once untimed, then returns the median of the timed openings. Each
// size gets its own untimed opening, so neither pays for the first load.
double openMaintenance(const QString &companyFolder, int rows)
{
    fillClients(companyFolder, rows);
    desktopApp.LogoAppForm->RunOption(
        QStringLiteral("ar01")); // the toolkit loaded, the file cached
    std::vector<double> runs;
    for (int i = 0; i < g_runs; ++i)
        runs.push_back(seconds([] { desktopApp.LogoAppForm->RunOption(QStringLiteral("ar01")); }));
    return median(runs);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempInstallation install;
    BenchUi ui;
    // Installed before the desktop objects are made and removed after they are destroyed, so they
    // never outlive the Ui they talk to.
    platform::setUi(&ui);
    createApplicationObjects(desktopApp);
    // There is no login dialog in this program; user and company are written straight into the
    // link section. The company code must match the folder name used below.
    setLinkText(desktopApp.LinkSection.UserName, QStringLiteral("Administrator"));
    setLinkText(desktopApp.LinkSection.CompanyCode, QStringLiteral("1"));
    const QString company = install.dataFolder() + QStringLiteral("1");

    const int listRows = envInt("TESS_BENCH_LIST_ROWS", 100000);
    fillClients(company, listRows);
    // Zero, a negative number or unreadable text all end up as one run.
    g_runs = std::max(1, envInt("TESS_BENCH_RUNS", 5));
    ui.pdf = install.path() + QStringLiteral("/ar03.pdf");
    const QString direct = install.path() + QStringLiteral("/direct.pdf");
    // The sides take turns, so a load that comes and goes on the machine falls on both.
    std::vector<double> listRuns, bareRuns;
    for (int i = 0; i < g_runs; ++i) {
        listRuns.push_back(
            seconds([] { desktopApp.LogoAppForm->RunOption(QStringLiteral("ar03")); }));
        bareRuns.push_back(seconds([&] { directPdf(company, direct); }));
    }
    const double list = median(listRuns);
    const double bare = median(bareRuns);
    std::printf("medians of %d runs each\n", g_runs);
    // Looked at only after all runs, so a message from any one of them stops the program before a
    // ratio is printed.
    if (!ui.messages.isEmpty() || !QFile::exists(ui.pdf)) {
        std::fprintf(stderr, "ar03 wrote no PDF: %s\n", qPrintable(ui.messages.join(u'\n')));
        return 1;
    }
    // A ratio of 1.3 means the list took 30 percent longer than the direct drawing. The goal is
    // only printed; missing it does not change the exit code.
    std::printf("ar03 of %d clients to PDF: %.2f s (%lld bytes); QPdfWriter and QPainter: %.2f s "
                "(%lld bytes); ratio %.2f (goal <= 1.3)\n",
                listRows, list, QFile(ui.pdf).size(), bare, QFile(direct).size(), list / bare);

    // QFile::copy does not replace an existing file, so the folder should hold no PDFs of these
    // names from an earlier run.
    if (const QString keep = QString::fromLocal8Bit(qgetenv("TESS_BENCH_KEEP")); !keep.isEmpty()) {
        QFile::copy(ui.pdf, keep + QStringLiteral("/ar03.pdf"));
        QFile::copy(direct, keep + QStringLiteral("/direct.pdf"));
    }

    const int small = envInt("TESS_BENCH_SMALL", 1000);
    const int large = envInt("TESS_BENCH_LARGE", 1000000);
    // Each call replaces all clients, so the list's rows are gone from here on.
    const double smallOpen = openMaintenance(company, small);
    const double largeOpen = openMaintenance(company, large);
    std::printf("ar01 opened on %d clients: %.3f s; on %d clients: %.3f s; ratio %.2f (goal <= "
                "1.1)\n",
                small, smallOpen, large, largeOpen, largeOpen / smallOpen);
    destroyApplicationObjects(desktopApp);
    platform::setUi(nullptr);
    return 0;
}
