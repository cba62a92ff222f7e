// Print reports: the stored reports of the module that called (gl19, or ar09, ap07 and pa301
// through this library), each run and shown in a printed list.
#include "toolkit/Entry.h"
#include "toolkit/PrintedList.h"
#include "toolkit/ReportWriter.h"

#include "platform/Error.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs one of a module's stored reports and shows the result as a printed list. run loads the
// module's definitions, offers them in a dialog and, for the chosen row, calls showReport, which
// has the report computed and hands its headings, rows and totals to PrintedList. A module without
// tables is an error, while one without definitions only gets a message. The definitions come from
// the data folder and the figures from the company's folder, so one definition serves several
// companies.
const char *const Context = "gl19";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// The report is run anew each time, so opening it again after a posting shows the figures as they
// are then.
void showReport(const toolkit::Session &session, const toolkit::ReportDefinition &d)
{
    const toolkit::ReportOutput out = toolkit::runReport(session.companyFolder(), d);
    toolkit::PrintedList list(d.title.isEmpty() ? d.code : d.title, out.headings, out.rows);
    list.setNumericColumns(out.numeric);
    list.setTotalsLine(out.totalsLine);
    list.setObjectName(toolkit::reportPrintOption(d.module));
    platform::ui().execDialog(list);
}

// Row i of the list is reports[i], as both keep the loaded order.
bool run(const toolkit::Session &session)
{
    const QString module = session.callContext;
    if (toolkit::reportTables(module).isEmpty())
        throw platform::Error(tx(QStringLiteral("The module \"%1\" has no reports.")).arg(module));
    const QList<toolkit::ReportDefinition> reports =
        toolkit::loadReports(session.dataFolder, module);
    if (reports.isEmpty()) {
        platform::ui().message(tx(QStringLiteral(
            "No report is defined yet: make one with the option Maintenance of reports.")));
        return true;
    }
    QDialog chooser;
    chooser.setObjectName(toolkit::reportPrintOption(module));
    chooser.setWindowTitle(tx(QStringLiteral("Print reports")));
    auto *layout = new QVBoxLayout(&chooser);
    auto *list = new QListWidget(&chooser);
    list->setObjectName(QStringLiteral("Reports"));
    for (const toolkit::ReportDefinition &d : reports)
        list->addItem(d.title.isEmpty() ? d.code : QStringLiteral("%1 - %2").arg(d.code, d.title));
    list->setCurrentRow(0);
    layout->addWidget(list, 1);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto *preview = new QPushButton(tx(QStringLiteral("&Preview")), &chooser);
    preview->setObjectName(QStringLiteral("Preview"));
    // Enter in the list opens the selected report.
    preview->setDefault(true);
    auto *close = new QPushButton(tx(QStringLiteral("&Close")), &chooser);
    close->setObjectName(QStringLiteral("Close"));
    buttons->addStretch(1);
    buttons->addWidget(preview);
    buttons->addWidget(close);
    // The chooser stays open under the list, for the next report.
    auto open = [&] {
        // currentRow is -1 when nothing is selected. An error in one report stays inside guarded,
        // so the chooser remains usable for another.
        const int row = list->currentRow();
        if (row >= 0 && row < reports.size())
            platform::guarded([&] { showReport(session, reports[row]); });
    };
    // open refers to local variables of run, which is sound because execDialog returns only after
    // the dialog closes, and the connections end with chooser.
    QObject::connect(preview, &QPushButton::clicked, &chooser, open);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &chooser, open);
    QObject::connect(close, &QPushButton::clicked, &chooser, &QDialog::reject);
    chooser.resize(420, 360);
    platform::ui().execDialog(chooser);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
