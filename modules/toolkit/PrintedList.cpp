#include "PrintedList.h"

#include "toolkit/Entry.h"

#include "platform/Clock.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace toolkit {

PrintedList::PrintedList(QString title, QStringList headings, QList<QStringList> rows,
                         QWidget *parent)
    : QDialog(parent), m_title(std::move(title)), m_headings(std::move(headings)),
      m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("PrintedList"));
    setWindowTitle(m_title);
    auto *layout = new QVBoxLayout(this);
    auto *preview = new QPrintPreviewWidget(this);
    preview->setObjectName(QStringLiteral("Preview"));
    preview->setZoomMode(QPrintPreviewWidget::FitToWidth); // the text readable, not the page whole
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { render(*printer); });
    layout->addWidget(preview, 1);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    const struct
    {
        const char *name;
        const char *caption;
        std::function<void()> action;
    } actions[] = {
        {"Print", "&Print", [this] { print(); }},
        {"Pdf", "&PDF...", [this] { exportPdfAsked(); }},
        {"Close", "C&lose", [this] { reject(); }},
    };
    for (const auto &a : actions) {
        auto *b = new QPushButton(toolkit::tr("PrintedList", QString::fromLatin1(a.caption)), this);
        b->setObjectName(QString::fromLatin1(a.name));
        connect(b, &QPushButton::clicked, this, [action = a.action] { platform::guarded(action); });
        buttons->addWidget(b);
    }
    resize(700, 560);
}

PrintedList::~PrintedList() = default;

QString PrintedList::html() const
{
    QString out =
        QStringLiteral("<h2>%1</h2><p>%2</p><table border=\"1\" cellspacing=\"0\" "
                       "cellpadding=\"3\" width=\"100%\"><tr>")
            .arg(m_title.toHtmlEscaped(),
                 QLocale(session().french() ? QLocale::French : QLocale::English, QLocale::Canada)
                     .toString(platform::today(), QLocale::LongFormat));
    for (const QString &h : m_headings)
        out += QStringLiteral("<th align=\"left\">%1</th>").arg(h.toHtmlEscaped());
    out += QStringLiteral("</tr>");
    for (const QStringList &row : m_rows) {
        out += QStringLiteral("<tr>");
        for (const QString &cell : row)
            out += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}

void PrintedList::render(QPrinter &printer) const
{
    QTextDocument document;
    document.setHtml(html());
    document.print(&printer);
}

bool PrintedList::print()
{
    const QString name = platform::currentPrinter();
    if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name)) {
        platform::ui().message(
            toolkit::tr("PrintedList", QStringLiteral("The printer \"%1\" is not available."))
                .arg(name));
        return false;
    }
    QPrinter printer(QPrinterInfo::printerInfo(name));
    m_lastPrinter = printer.printerName();
    render(printer);
    return true;
}

bool PrintedList::exportPdf(const QString &file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    render(printer);
    if (!QFileInfo::exists(file)) {
        platform::ui().message(
            toolkit::tr("PrintedList", QStringLiteral("The file %1 could not be written."))
                .arg(file));
        return false;
    }
    return true;
}

bool PrintedList::exportPdfAsked()
{
    QFileDialog dialog(this, toolkit::tr("PrintedList", QStringLiteral("Export to PDF")));
    dialog.setObjectName(QStringLiteral("ExportPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (platform::ui().execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return exportPdf(dialog.selectedFiles().first());
}

} // namespace toolkit
