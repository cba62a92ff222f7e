/*
 * Shows a list of text rows in a preview dialog and sends the same list to a printer or a PDF
 * file. The preview, print() and exportPdf() each supply a QPrinter and leave the drawing to
 * render(), which measures everything anew for that device, so the three share one layout.
 * exportPdfAsked() only obtains a file name and passes it to exportPdf(). html() builds its own
 * markup from the same title, headings and rows and takes no part in the painting.
 */
#include "PrintedList.h"

#include "toolkit/Entry.h"

#include "platform/Clock.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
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
    // The preview asks for its pages through this signal whenever it has to build them, so
    // render() can run many times and must not change the list.
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { render(*printer); });
    layout->addWidget(preview, 1);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // The captions are only marked for translation here; the lookup happens in the loop below. The
    // names become the buttons' object names and stay untranslated.
    const struct
    {
        const char *name;
        const char *caption;
        std::function<void()> action;
    } actions[] = {
        {"Print", QT_TRANSLATE_NOOP("PrintedList", "&Print"), [this] { print(); }},
        {"Pdf", QT_TRANSLATE_NOOP("PrintedList", "&PDF..."), [this] { exportPdfAsked(); }},
        {"Close", QT_TRANSLATE_NOOP("PrintedList", "C&lose"), [this] { reject(); }},
    };
    for (const auto &a : actions) {
        auto *b = new QPushButton(toolkit::tr("PrintedList", QString::fromLatin1(a.caption)), this);
        b->setObjectName(QString::fromLatin1(a.name));
        // The action is copied into the lambda because the array is gone once the constructor
        // returns, long before a click.
        connect(b, &QPushButton::clicked, this, [action = a.action] { platform::guarded(action); });
        buttons->addWidget(b);
    }
    resize(700, 560);
}

PrintedList::~PrintedList() = default;

QString PrintedList::html() const
{
    // Both values go into one arg() call, which replaces the markers in a single pass, so a title
    // that itself contains "%2" is not filled in again. The title, headings and cells are escaped
    // so that characters such as "<" show as text. The date is written out in Canadian French or
    // Canadian English, after the session's language.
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

// Painted line by line rather than laid out as one rich-text table: a document of every row
// costs far more than the rows themselves once a list runs to thousands of them.
void PrintedList::render(QPrinter &printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    painter.setFont(font);
    // Taken while the regular 8 point font is set. The metrics are a copy, so they keep describing
    // that font after the painter has switched to another one.
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect page = painter.viewport();
    const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) * 2;
    const int line = metrics.height() + metrics.leading() + 2;

    // Columns as wide as their widest text among the headings and the first rows, scaled
    // down together when they do not fit the page.
    const int columns = int(m_headings.size());
    // Widths are in device units and include the gap. Only the first 500 rows are measured to
    // bound the cost on long lists; a wider text further down is shortened with an ellipsis when
    // drawn.
    QList<int> widths(columns, 0);
    QFont bold = font;
    bold.setBold(true);
    auto measure = [&](const QStringList &cells, const QFontMetrics &m) {
        for (int c = 0; c < columns && c < cells.size(); ++c)
            widths[c] = qMax(widths[c], m.horizontalAdvance(cells[c]) + gap);
    };
    // The metrics are bound to the painter's device. Without it they would be for the screen's
    // resolution, and the columns would not match the text on a finer printer.
    measure(m_headings, QFontMetrics(bold, painter.device()));
    for (int r = 0; r < m_rows.size() && r < 500; ++r)
        measure(m_rows[r], metrics);
    int total = 0;
    for (int w : widths)
        total += w;
    // Each column shrinks by the same factor. Widths 300, 500 and 400 make 1200; on a page 900
    // wide they become 225, 375 and 300. The integer division rounds down, so the sum cannot
    // exceed the page.
    if (total > page.width() && total > 0)
        for (int &w : widths)
            w = w * page.width() / total;

    QFont heading = font;
    heading.setPointSizeF(12);
    heading.setBold(true);
    int pageNumber = 1;
    int y = 0;
    // Draws one line at y and moves y below it. A row with too few cells leaves the rest blank,
    // and cells beyond the headings are not drawn. Text stops half a gap before the column's end,
    // which keeps neighbouring columns apart.
    auto drawCells = [&](const QStringList &cells) {
        int x = 0;
        for (int c = 0; c < columns; ++c) {
            const QString text = c < cells.size() ? cells[c] : QString();
            painter.drawText(QRect(x, y, widths[c] - gap / 2, line),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(text, Qt::ElideRight, widths[c] - gap / 2));
            x += widths[c];
        }
        y += line;
    };
    // Resets y and draws what a page needs before its rows, leaving y at the first row. The title
    // and date appear on page 1 only; the headings, the rule and the page number appear on every
    // page.
    auto startPage = [&] {
        y = 0;
        if (pageNumber == 1) {
            painter.setFont(heading);
            const int titleHeight = painter.fontMetrics().height();
            painter.drawText(QRect(0, 0, page.width(), titleHeight), Qt::AlignLeft, m_title);
            painter.setFont(font);
            painter.drawText(QRect(0, 0, page.width(), titleHeight),
                             Qt::AlignRight | Qt::AlignVCenter,
                             QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
            y = titleHeight + line / 2;
        }
        painter.setFont(bold);
        drawCells(m_headings);
        painter.setFont(font);
        painter.drawLine(0, y, page.width(), y);
        y += 2;
        painter.drawText(QRect(0, page.height() - line, page.width(), line), Qt::AlignRight,
                         QString::number(pageNumber));
    };
    // Called before the loop, so a list without rows still gives one page with title and headings.
    startPage();
    for (const QStringList &row : m_rows) {
        // The last two line heights stay free of rows, the lowest being the page number's. With a
        // height of 1000 and lines of 20 the limit is 960: a row at 940 still fits, one at 942
        // goes to the next page. The number is raised before startPage(), which depends on it to
        // leave out the title and to print the right number.
        if (y + line > page.height() - line * 2) {
            printer.newPage();
            ++pageNumber;
            startPage();
        }
        drawCells(row);
    }
    painter.end();
}

bool PrintedList::print()
{
    const QString name = platform::currentPrinter();
    // The stored choice may name a printer that is no longer installed, so it is compared with the
    // current list before a QPrinter is made from it.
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

// Cancelling returns false without a message. A name typed without an extension gets the default
// suffix, so "list" becomes "list.pdf".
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
