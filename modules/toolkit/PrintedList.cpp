/*
 * Shows rows of text in a preview dialog and sends the same rows to a printer, a PDF file or a CSV
 * file. Preview, print and PDF share render(), which measures the columns, picks portrait or
 * landscape and paints page after page on the QPrinter it is given; csv() and html() build text
 * from the same headings, rows and totals. The setters for numeric columns and totals just store
 * their values and ask for no repaint, so they belong before the dialog is shown or a file is
 * written. The buttons that ask for a file name go through askFile() and then call the plain
 * export methods, which return false after a message when they detect a failure.
 */
#include "PrintedList.h"

#include "toolkit/Entry.h"

#include "platform/Clock.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace toolkit {

PrintedList::PrintedList(QString title, QStringList headings, QList<QStringList> rows,
                         QWidget *parent)
    : QDialog(parent), m_title(std::move(title)), m_headings(std::move(headings)),
      m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("PrintedList"));
    setWindowTitle(m_title);
    auto *layout = new QVBoxLayout(this);
    // The preview widget keeps a plain pointer to this printer, so the printer is made first and
    // owned by the dialog.
    m_previewPrinter = std::make_unique<QPrinter>();
    m_previewPrinter->setPageSize(defaultPageSize());
    auto *preview = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    preview->setObjectName(QStringLiteral("Preview"));
    preview->setZoomMode(QPrintPreviewWidget::FitToWidth); // the text readable, not the page whole
    // Fitted to the width, a turned page about as high as the view would show and hide the
    // scroll bar, refitting at each turn, for ever.
    if (auto *view = preview->findChild<QGraphicsView *>())
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The signal comes each time the preview needs its pages made anew, so render() may run many
    // times over; it works everything out again from the members and keeps nothing between runs
    // but the orientation it sets on the printer.
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { render(*printer); });
    layout->addWidget(preview, 1);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // One line a button: its object name, its caption, its tooltip and what it does.
    // QT_TRANSLATE_NOOP merely marks the literals for the translation tools; the translating
    // itself is done in the loop below.
    const struct
    {
        const char *name;
        const char *caption;
        const char *hint;
        std::function<void()> action;
    } actions[] = {
        {"Print", QT_TRANSLATE_NOOP("PrintedList", "&Print"),
         QT_TRANSLATE_NOOP("PrintedList", "Print on the printer chosen on the desktop"),
         [this] { print(); }},
        {"Pdf", QT_TRANSLATE_NOOP("PrintedList", "&PDF..."),
         QT_TRANSLATE_NOOP("PrintedList", "Write the list to a PDF file"),
         [this] { exportPdfAsked(); }},
        {"Csv", QT_TRANSLATE_NOOP("PrintedList", "&CSV..."),
         QT_TRANSLATE_NOOP("PrintedList", "Write the list to a CSV file for a spreadsheet"),
         [this] { exportCsvAsked(); }},
        {"Close", QT_TRANSLATE_NOOP("PrintedList", "C&lose"),
         QT_TRANSLATE_NOOP("PrintedList", "Close the list"), [this] { reject(); }},
    };
    for (const auto &a : actions) {
        auto *b = new QPushButton(toolkit::tr("PrintedList", QString::fromLatin1(a.caption)), this);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setToolTip(toolkit::tr("PrintedList", QString::fromLatin1(a.hint)));
        // The action is copied into the lambda because the array is local to the constructor and
        // is gone by the time a button is clicked.
        connect(b, &QPushButton::clicked, this, [action = a.action] { platform::guarded(action); });
        buttons->addWidget(b);
    }
    // Looked up once, when the dialog is built; print() asks again at the click. The button is
    // found by the object name the loop gave it, so renaming "Print" in the table would leave a
    // null pointer here.
    if (platform::currentPrinter().isEmpty()) {
        QPushButton *printButton = findChild<QPushButton *>(QStringLiteral("Print"));
        printButton->setEnabled(false);
        printButton->setToolTip(toolkit::tr("PrintedList", QStringLiteral("No printer: PDF only")));
    }
    resize(700, 560);
}

// Members are destroyed before the QDialog base deletes its child widgets, so the unique_ptr would
// otherwise free the printer while the preview still pointed at it.
PrintedList::~PrintedList()
{
    // The preview paints on the printer: it goes first.
    delete findChild<QPrintPreviewWidget *>();
}

// The language follows the session and the country is fixed to Canada, so the date does not depend
// on how the workstation is set up.
QString PrintedList::dateText() const
{
    return QLocale(session().french() ? QLocale::French : QLocale::English, QLocale::Canada)
        .toString(platform::today(), QLocale::LongFormat);
}

QString PrintedList::html() const
{
    // Title and date go in through one arg() call, which replaces both markers in a single pass: a
    // title that itself holds "%2" comes out as typed.
    QString out = QStringLiteral("<h2>%1</h2><p>%2</p><table border=\"1\" cellspacing=\"0\" "
                                 "cellpadding=\"3\" width=\"100%\"><tr>")
                      .arg(m_title.toHtmlEscaped(), dateText());
    auto align = [this](int column) {
        return m_numeric.contains(column) ? QStringLiteral("right") : QStringLiteral("left");
    };
    for (int c = 0; c < m_headings.size(); ++c)
        out +=
            QStringLiteral("<th align=\"%1\">%2</th>").arg(align(c), m_headings[c].toHtmlEscaped());
    out += QStringLiteral("</tr>");
    // Cells are escaped, so a text such as "A<B" cannot be taken for a tag. The row's own length
    // decides how many cells are written, unlike render(), which stops at the number of headings.
    auto addRow = [&](const QStringList &row, const char *cell) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < row.size(); ++c)
            out += QStringLiteral("<%1 align=\"%2\">%3</%1>")
                       .arg(QLatin1String(cell), align(c), row[c].toHtmlEscaped());
        out += QStringLiteral("</tr>");
    };
    for (const QStringList &row : m_rows)
        addRow(row, "td");
    if (!m_totals.isEmpty())
        addRow(m_totals, "th");
    return out + QStringLiteral("</table>");
}

namespace {

// Widths of texts in one font, from a table of character advances: a list measures every
// cell, and shaping each one would cost as much as drawing it. Kerning is left out, which the
// gap between columns absorbs.
class Advances
{
public:
    // The device is part of the measure: the advances are in that printer's pixels, so a table
    // made for one printer does not serve another of a different resolution.
    Advances(const QFont &font, QPaintDevice *device) : m_metrics(font, device)
    {
        for (int c = 0; c < 256; ++c)
            m_latin1[c] = m_metrics.horizontalAdvance(QChar(c));
    }
    qreal width(const QString &text) const
    {
        qreal w = 0;
        for (const QChar c : text) {
            // One character outside the table discards the sum so far and has the whole text
            // measured by the font. Accented Western letters stay on the quick path: "é" is 233,
            // below 256.
            if (c.unicode() >= 256)
                return m_metrics.horizontalAdvance(text);
            w += m_latin1[c.unicode()];
        }
        return w;
    }
    // The widest word: a column narrower than that would break a word in two.
    qreal widestWord(const QString &text) const
    {
        qreal widest = 0;
        for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
            widest = qMax(widest, width(word));
        return widest;
    }
    const QFontMetricsF &metrics() const { return m_metrics; }

private:
    QFontMetricsF m_metrics;
    qreal m_latin1[256];
};

// The lines of a text wrapped to a width: at spaces, and inside a word only when the word
// alone is wider.
QStringList wrapped(const QString &text, const QFont &font, QPaintDevice *device, qreal width)
{
    // The font and device must be the ones the text will be painted with, or the breaks would fall
    // at the wrong places.
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read and before the next line is
        // created, since it decides where this line ends.
        line.setLineWidth(width);
        // Trimming drops the space left at the break, which would otherwise push a right-aligned
        // line away from its edge.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Column widths that fit `available`: each column as wide as its widest text when they all
// fit; otherwise the widest text columns are narrowed to one common width (their texts
// wrap), never below their widest heading word, and numbers keep their width. When even that
// does not fit, every column shrinks in proportion.
QList<qreal> fitWidths(const QList<qreal> &natural, const QList<qreal> &least, qreal available)
{
    auto total = [](const QList<qreal> &widths) {
        return std::accumulate(widths.begin(), widths.end(), qreal(0));
    };
    if (total(natural) <= available)
        return natural;
    // Holds each column between its least and its natural width: with a cap of 200, a natural 500
    // becomes 200, a natural 120 stays 120, and a column whose least width is 250 stays at 250.
    auto capped = [&](qreal cap) {
        QList<qreal> widths;
        for (int c = 0; c < natural.size(); ++c)
            widths << qMax(least[c], qMin(natural[c], cap));
        return widths;
    };
    // A cap of zero leaves each column at its least width, the narrowest the list can be without
    // breaking the rules.
    QList<qreal> widths = capped(0);
    if (total(widths) > available) {
        // Least widths of 300 and 500 in a space of 600 give a scale of 0.75, hence 225 and 375.
        const qreal scale = available / total(widths);
        for (qreal &w : widths)
            w *= scale;
        return widths;
    }
    // Halving search for the largest common width. The total never falls as the cap rises; a cap
    // of 0 is known to fit from the test above, and the widest natural width is known not to. With
    // natural widths 100, 400 and 600, least widths 100, 60 and 60, and 700 available, it closes
    // in on 300.
    qreal low = 0, high = *std::max_element(natural.begin(), natural.end());
    for (int i = 0; i < 40; ++i) {
        const qreal mid = (low + high) / 2;
        (total(capped(mid)) <= available ? low : high) = mid;
    }
    // The lower bound is the one that has passed the test, so the widths returned do not exceed
    // the space.
    return capped(low);
}

// The area that can be painted on, in the printer's pixels, if the page were turned this way. It
// works on a copy of the layout, so the printer itself is not turned by asking.
QRectF paintRect(const QPrinter &printer, QPageLayout::Orientation orientation)
{
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(orientation);
    return layout.paintRectPixels(printer.resolution());
}

} // namespace

// Painted line by line rather than laid out as one rich-text table: a document of every row
// costs far more than the rows themselves once a list runs to thousands of them.
void PrintedList::render(QPrinter &printer) const
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    QFont bold = font;
    bold.setBold(true);
    const Advances plain(font, &printer);
    const Advances strong(bold, &printer);
    // Two spaces' width, kept inside each column at its right side; it is added to the widths
    // below and taken off again where a cell is wrapped or right-aligned.
    const qreal gap = plain.width(QStringLiteral("  "));
    const qreal line = plain.metrics().height() + plain.metrics().leading() + 2;
    const qreal ascent = plain.metrics().ascent() + 1;

    // Each column as wide as its widest text, heading included; a text column may narrow
    // down to its widest heading word (its cells then wrap), a column of numbers not at all.
    const int columns = int(m_headings.size());
    // The headings set the number of columns: further cells in a row are not painted, and missing
    // ones are left blank.
    QList<qreal> natural(columns, 0), least(columns, 0);
    for (int c = 0; c < columns; ++c) {
        natural[c] = strong.width(m_headings[c]);
        least[c] = strong.widestWord(m_headings[c]);
    }
    for (const QStringList &row : m_rows)
        for (int c = 0; c < columns && c < row.size(); ++c)
            natural[c] = qMax(natural[c], plain.width(row[c]));
    for (int c = 0; c < columns && c < m_totals.size(); ++c)
        natural[c] = qMax(natural[c], strong.width(m_totals[c]));
    for (int c = 0; c < columns; ++c) {
        // A text column also keeps room for six capital Ms, or for its widest text if that is
        // less, so a short heading over long texts does not squeeze them into a sliver.
        if (m_numeric.contains(c))
            least[c] = natural[c];
        else
            least[c] = qMax(least[c], qMin(natural[c], plain.width(QStringLiteral("MMMMMM"))));
        natural[c] += gap;
        least[c] += gap;
    }
    const qreal needed = std::accumulate(natural.begin(), natural.end(), qreal(0));
    const QPageLayout::Orientation orientation =
        needed <= paintRect(printer, QPageLayout::Portrait).width() ? QPageLayout::Portrait
                                                                    : QPageLayout::Landscape;
    // Set before painter.begin(), so that the first page already has it. The landscape choice is
    // made even if the columns do not fit there either; fitWidths() then narrows them.
    printer.setPageOrientation(orientation);

    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The painter's origin is already the corner of the printable area, so just the size of the
    // rectangle is kept; its offset would count the margins twice.
    const QRectF page(QPointF(0, 0), paintRect(printer, orientation).size());
    const QList<qreal> widths = fitWidths(natural, least, page.width());
    QList<bool> mayWrap(columns), right(columns);
    for (int c = 0; c < columns; ++c) {
        // A column that kept its natural width needs no wrapping, which spares the costly text
        // layout for its cells. A column of numbers is narrower than natural only when fitWidths()
        // had to shrink all the columns.
        mayWrap[c] = widths[c] < natural[c];
        right[c] = m_numeric.contains(c);
    }

    // The lines of one cell within its column (gap taken off); a memo's own line breaks hold.
    auto cellLines = [&](int c, const QString &text, const QFont &f, const Advances &a) {
        const qreal room = widths[c] - gap;
        QStringList lines;
        // Splitting an empty text still gives one part, so an empty cell counts as one blank line.
        for (const QString &part : text.split(u'\n')) {
            if (!mayWrap[c] || a.width(part) <= room)
                lines << part;
            else
                lines << wrapped(part, f, painter.device(), room);
        }
        return lines;
    };
    qreal y = 0;
    // Laying out is kept apart from painting because the height of a row must be known before
    // deciding whether it still fits on the page. The row is as high as its cell with the most
    // lines.
    auto layoutRow = [&](const QStringList &cells, const QFont &f, const Advances &a) {
        QList<QStringList> lines(columns);
        qsizetype height = 1;
        for (int c = 0; c < columns; ++c) {
            lines[c] = cellLines(c, c < cells.size() ? cells[c] : QString(), f, a);
            height = qMax(height, lines[c].size());
        }
        return std::make_pair(lines, height);
    };
    // Paints at the current y and does not move it; the caller sets the painter's font to match
    // the advances it passes, and adds the height afterwards.
    auto paintRow = [&](const QList<QStringList> &lines, const Advances &a) {
        qreal x = 0;
        for (int c = 0; c < columns; ++c) {
            qreal baseline = y + ascent;
            for (const QString &text : lines[c]) {
                // With x at 100, a column of 80, a gap of 6 and a text of 30, the text starts at
                // 144 and ends at 174, the gap staying free before the next column.
                const qreal left = right[c] ? x + widths[c] - gap - a.width(text) : x;
                painter.drawText(QPointF(left, baseline), text);
                baseline += line;
            }
            x += widths[c];
        }
    };

    QFont heading = font;
    heading.setPointSizeF(12);
    heading.setBold(true);
    const auto [headingLines, headingHeight] = layoutRow(m_headings, bold, strong);
    int pageNumber = 1;
    // Draws what tops a page and leaves y where its first row goes, with the regular font set
    // again for the rows. The title and the date appear on the first page alone; column headings,
    // rule and page number come on each.
    auto startPage = [&] {
        y = 0;
        if (pageNumber == 1) {
            painter.setFont(heading);
            const qreal titleHeight = painter.fontMetrics().height();
            painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignLeft, m_title);
            painter.setFont(font);
            painter.drawText(QRectF(0, 0, page.width(), titleHeight),
                             Qt::AlignRight | Qt::AlignVCenter, dateText());
            y = titleHeight + line / 2;
        }
        painter.setFont(bold);
        paintRow(headingLines, strong);
        y += line * qreal(headingHeight);
        painter.setFont(font);
        painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
        y += 2;
        painter.drawText(QRectF(0, page.height() - line, page.width(), line), Qt::AlignRight,
                         QString::number(pageNumber));
    };
    startPage();
    // Two lines are held back at the foot: the last holds the page number and the one above it
    // keeps the rows clear of it.
    const qreal bottom = page.height() - line * 2;
    for (const QStringList &row : m_rows) {
        const auto [lines, height] = layoutRow(row, font, plain);
        // A row that does not fit goes whole to the next page, so its wrapped lines are not
        // parted.
        if (y + line * qreal(height) > bottom) {
            printer.newPage();
            ++pageNumber;
            startPage();
        }
        paintRow(lines, plain);
        y += line * qreal(height);
    }
    if (!m_totals.isEmpty()) {
        const auto [lines, height] = layoutRow(m_totals, bold, strong);
        // The extra 2 is the room for the rule above the totals. If they do not fit they go to a
        // new page, which repeats the column headings over them.
        if (y + 2 + line * qreal(height) > bottom) {
            printer.newPage();
            ++pageNumber;
            startPage();
        }
        painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
        y += 2;
        painter.setFont(bold);
        paintRow(lines, strong);
        painter.setFont(font);
    }
    painter.end();
}

QPageSize PrintedList::defaultPageSize()
{
    const QString name = platform::currentPrinter();
    if (!name.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (!info.isNull() && info.defaultPageSize().isValid())
            return info.defaultPageSize();
    }
    // Reached when no printer is chosen, or when the chosen one is unknown or gives no valid
    // default size.
    switch (QLocale().territory()) {
    case QLocale::AnyTerritory: // the C locale: the program's own country
    case QLocale::Canada:
    case QLocale::UnitedStates:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
    case QLocale::Venezuela:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

bool PrintedList::print()
{
    const QString name = platform::currentPrinter();
    // The printer may have been removed since the dialog was opened, so the list of printers is
    // read again at each print.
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
    // A printer object of its own, apart from the preview's: render() measures on the device it
    // gets, so the columns are worked out afresh for this resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(defaultPageSize());
    printer.setOutputFileName(file);
    render(printer);
    if (!QFileInfo::exists(file)) {
        platform::ui().message(
            toolkit::tr("PrintedList", QStringLiteral("The file %1 could not be written."))
                .arg(file));
        return false;
    }
    showStatus(toolkit::tr("PrintedList", QStringLiteral("Written to %1"))
                   .arg(QDir::toNativeSeparators(file)));
    return true;
}

QString PrintedList::suggestedFileName(const QString &suffix) const
{
    QString company = session().companyCode;
    // Whatever is not a plain letter, a digit or a hyphen becomes a hyphen, so a code such as "A/B
    // 1" gives "A-B-1" and cannot add a folder to the file name.
    company.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("-"));
    QStringList parts{objectName()};
    if (!company.isEmpty())
        parts << company;
    parts << platform::today().toString(Qt::ISODate);
    return parts.join(u'_') + u'.' + suffix;
}

// Gives an empty text when the dialog is cancelled, which the callers take as nothing to write,
// without a message.
QString PrintedList::askFile(const char *objectName, const QString &caption, const QString &filter,
                             const QString &suffix)
{
    QFileDialog dialog(this, caption);
    dialog.setObjectName(QString::fromLatin1(objectName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    // Selected after the folder is set, since it is a bare name to be placed in that folder.
    dialog.selectFile(suggestedFileName(suffix));
    if (platform::ui().execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool PrintedList::exportPdfAsked()
{
    const QString file =
        askFile("ExportPdf", toolkit::tr("PrintedList", QStringLiteral("Export to PDF")),
                QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    return !file.isEmpty() && exportPdf(file);
}

namespace {

// The quotes inside a quoted field are doubled: 5" pipe becomes "5"" pipe". A field with none of
// the special characters is left as it is.
QString csvField(const QString &text)
{
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(special))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString PrintedList::csv() const
{
    QString out;
    // The separator is a comma whatever the locale, so an amount written with a decimal comma
    // comes out quoted by csvField().
    auto addLine = [&out](const QStringList &cells) {
        QStringList fields;
        fields.reserve(cells.size());
        for (const QString &cell : cells)
            fields << csvField(cell);
        out += fields.join(u',') + QStringLiteral("\r\n");
    };
    addLine(m_headings);
    for (const QStringList &row : m_rows)
        addLine(row);
    if (!m_totals.isEmpty())
        addLine(m_totals);
    return out;
}

bool PrintedList::exportCsv(const QString &file)
{
    QSaveFile out(file);
    // The three steps run in this order and stop at the first failure. QSaveFile writes to a
    // temporary file and puts it in place at commit(), so a failure before that leaves an existing
    // file of the same name as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(csv().toUtf8()) < 0 || !out.commit()) {
        platform::ui().message(
            toolkit::tr("PrintedList", QStringLiteral("The file %1 could not be written."))
                .arg(file));
        return false;
    }
    showStatus(toolkit::tr("PrintedList", QStringLiteral("Written to %1"))
                   .arg(QDir::toNativeSeparators(file)));
    return true;
}

bool PrintedList::exportCsvAsked()
{
    const QString file =
        askFile("ExportCsv", toolkit::tr("PrintedList", QStringLiteral("Export to CSV")),
                toolkit::tr("PrintedList", QStringLiteral("Comma-separated values (*.csv)")),
                QStringLiteral("csv"));
    return !file.isEmpty() && exportCsv(file);
}

} // namespace toolkit
