/*
 * Turns the desktop's note and open lists into printable pages and sends them to a printer, a
 * preview or a PDF. printList first copies the texts of the note and of the grids' tables into
 * sections and works only on those copies. layOut places them on pages as boxed items in points,
 * measuring with the same fonts that the painting uses. Counting, painting one page and printing
 * all go through layOut, which keeps nothing between calls and paginates afresh for the size it is
 * given.
 */
#include "PrintList.h"

#include "BrevantDBGrid.h"
#include "ListPanels.h"

#include "engine/Table.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace desktop {

namespace {

const char *const context = "PrintList";

QString tr(const char *english)
{
    return platform::tr2(context, QLatin1String(english));
}

// What an item on a page is, which settles its font. TitleRule is the exception: no text, but the
// line under the column titles.
enum Role { Company, Date, Title, ColumnTitle, Cell, NoteLine, PageNumber, TitleRule };

// Pixel sizes, drawn as points: the layout then does not depend on any device's resolution.
QFont fontFor(int role)
{
    QFont f(QStringLiteral("Arial"));
    // Without hinting, text widths scale evenly, so a line that fits when layOut measures it still
    // fits when print enlarges it to the device's resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    switch (role) {
    case Company:
        f.setPixelSize(13);
        f.setBold(true);
        break;
    case Title:
        f.setPixelSize(11);
        f.setBold(true);
        break;
    case ColumnTitle:
        f.setPixelSize(9);
        f.setBold(true);
        break;
    case PageNumber:
    case Date:
        f.setPixelSize(8);
        break;
    default:
        f.setPixelSize(9);
        break;
    }
    return f;
}

constexpr qreal margin = 24;    // inside the printable area
constexpr qreal rowHeight = 12; // a list row or a note line
// Kept free above the bottom margin for the page number: on a page 800 high, rows end at 760 and
// the number stands between 764 and 776.
constexpr qreal footerHeight = 16;
constexpr qreal pointsPerPixel = 0.75; // the grid's widths are screen pixels at 96 dpi
constexpr qreal cellPadding = 2;

// `line` broken at spaces into pieces no wider than `width`; a word wider than that is
// broken where it must be.
QStringList wrapped(const QString &line, const QFontMetricsF &fm, qreal width)
{
    // Words gather in current for as long as the measured line fits. An empty text still gives one
    // empty piece, so a blank note line takes up its row.
    QStringList out;
    QString current;
    const QStringList words = QString(line).replace(u'\t', QStringLiteral("    ")).split(u' ');
    for (const QString &word : words) {
        const QString candidate = current.isEmpty() ? word : current + u' ' + word;
        if (fm.horizontalAdvance(candidate) <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            out << current;
        current = word;
        // Cuts an overlong word from the front, at least one character at a time, so the loop ends
        // even when a single character is wider than the column. If four characters fit,
        // abcdefghij gives abcd and efgh; ij stays in current, where the next word may join it.
        while (current.size() > 1 && fm.horizontalAdvance(current) > width) {
            int fit = 1;
            while (fit < current.size() && fm.horizontalAdvance(current.left(fit + 1)) <= width)
                ++fit;
            out << current.left(fit);
            current = current.mid(fit);
        }
    }
    out << current;
    return out;
}

// The width each column of a list takes: what its title and texts need, never more than
// the grid gives it.
QList<qreal> naturalWidths(const PrintSection &s)
{
    const QFontMetricsF titleMetrics(fontFor(ColumnTitle));
    const QFontMetricsF cellMetrics(fontFor(Cell));
    QList<qreal> widths;
    for (qsizetype c = 0; c < s.headers.size(); ++c) {
        qreal need = titleMetrics.horizontalAdvance(s.headers[c]);
        for (const QStringList &row : s.rows)
            need = qMax(need, cellMetrics.horizontalAdvance(row.value(c)));
        // A grid column of 100 pixels may take 75 points. If its longest text needs 40, it gets
        // 45: the padding on both sides and one point to spare, so that rounding does not push the
        // text onto a second line. If the text needs 90, the column stays at 75 and layOut wraps
        // it. A width of 0 or less gives 0.
        const qreal grid = qMax(0, s.widths.value(c)) * pointsPerPixel;
        widths << qMin(grid, need + 2 * cellPadding + 1);
    }
    return widths;
}

qreal total(const QList<qreal> &widths)
{
    qreal sum = 0;
    for (qreal w : widths)
        sum += w;
    return sum;
}

} // namespace

// The walk uses the table's own cursor, so the current record moves during the call and is found
// again at the end by counting steps.
PrintSection listSection(const QString &title, TBrevantDBGrid &grid)
{
    PrintSection section;
    section.title = title;
    for (const TColumn &c : grid.Columns()) {
        section.headers << c.TitleCaption;
        section.widths << c.Width;
    }
    platform::Table *t = grid.table();
    // With no table, a closed one or an empty one, the section keeps its titles, and the list
    // still prints as a page of titles.
    if (!t || !t->active() || t->isEmpty())
        return section;
    // How far the current record is from the first, to stand on it again afterwards.
    int index = 0;
    // Relies on bof() turning true only when a step back finds no earlier record: from the third
    // record two steps are counted and the next one ends the loop, so index is 2.
    for (t->prior(); !t->bof(); t->prior())
        ++index;
    for (t->first(); !t->eof(); t->next()) {
        QStringList row;
        for (const TColumn &c : grid.Columns()) {
            // A field the table lacks gives an empty text, which keeps the row's texts matched to
            // the headers by position.
            platform::Field *f = t->findField(c.FieldName);
            row << (f ? f->asString() : QString());
        }
        section.rows << row;
    }
    // Returns by position, not by key: index 2 means the first record and two steps on.
    t->first();
    for (int i = 0; i < index && !t->eof(); ++i)
        t->next();
    return section;
}

// The note comes first and is included even when it is empty or its panel is closed, so there is
// at least one section and one page. A list is included only while its panel's tag is 1.
QList<PrintSection> desktopSections(const ListPanels &panels)
{
    QList<PrintSection> sections;
    PrintSection note;
    // Left without headers, which is how layOut and orientation tell running text from a list.
    note.title = panels.ThingsToDoList->title();
    for (const QString &line : panels.RichEdit1->Lines())
        note.rows << QStringList{line};
    sections << note;
    for (int i = 0; i < 4; ++i) {
        TListPanel *panel = panels.panel(i);
        if (panel->tag() == 1)
            sections << listSection(panel->title(), *panels.grid(i));
    }
    return sections;
}

ListPrintout::ListPrintout(QString company, QDate date, QList<PrintSection> sections)
    : m_company(std::move(company)), m_date(date), m_sections(std::move(sections))
{
}

// Runs through the sections with y as the current height on the last page. Each section starts a
// new page, even one without rows.
QList<ListPrintout::Page> ListPrintout::layOut(const QSizeF &size) const
{
    const qreal left = margin, right = size.width() - margin;
    const qreal width = qMax<qreal>(1, right - left);
    const qreal bottom = size.height() - margin - footerHeight;
    const QString date = platform::Localisation::instance().formatDate(m_date);
    const QFontMetricsF cellMetrics(fontFor(Cell));

    QList<Page> pages;
    qreal y = 0;
    // Leaves y at 64: the margin of 24, then 18 for the company line and 22 for the title. The
    // page break test for list rows repeats the last two as 40, so they must change together.
    auto startPage = [&](const PrintSection &s) {
        pages.append(Page());
        Page &page = pages.last();
        y = margin;
        page.append({QRectF(left, y, width, 18), m_company,
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Company});
        page.append({QRectF(left, y, width, 18), date,
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Date});
        y += 18;
        page.append({QRectF(left, y, width, 16), s.title, Qt::AlignLeft | Qt::AlignVCenter, Title});
        y += 22;
    };

    for (const PrintSection &s : m_sections) {
        startPage(s);
        // Note lines are wrapped over the full width, and a page may break between any two pieces,
        // even of the same line.
        if (s.headers.isEmpty()) {
            for (const QStringList &row : s.rows)
                for (const QString &piece : wrapped(row.value(0), cellMetrics, width)) {
                    if (y + rowHeight > bottom)
                        startPage(s);
                    pages.last().append({QRectF(left, y, width, rowHeight), piece,
                                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                         NoteLine});
                    y += rowHeight;
                }
            continue;
        }
        // When even the needed widths are more than the page has, the widest columns give
        // way, down to a common width, so that short codes and numbers stay whole.
        QList<qreal> natural = naturalWidths(s);
        if (total(natural) > width) {
            // Finds the cap from the narrowest column up: a column below an equal share of the
            // remaining width keeps its size, and the rest is shared again. For a width of 300 and
            // columns of 50, 100 and 400, the cap goes from 100 to 125 to 150, giving 50, 100 and
            // 150.
            QList<qreal> sorted = natural;
            std::sort(sorted.begin(), sorted.end());
            qreal cap = 0, below = 0;
            for (qsizetype i = 0; i < sorted.size(); ++i) {
                cap = (width - below) / qreal(sorted.size() - i);
                if (cap <= sorted[i])
                    break;
                below += sorted[i];
            }
            for (qreal &w : natural)
                w = qMin(w, cap);
        }
        // One entry for each header. Headers are not empty here, so columns.last() is valid in
        // addRow.
        QList<QPair<qreal, qreal>> columns; // left, width
        qreal x = left;
        for (qreal w : natural) {
            columns.append({x, w});
            x += w;
        }
        const QFontMetricsF titleMetrics(fontFor(ColumnTitle));
        // A text wider than its column goes on over more lines of the row rather than being
        // cut: every character printed is one the list holds.
        auto addRow = [&](const QStringList &texts, const QFontMetricsF &fm, int role,
                          qreal extra) {
            // All cells are wrapped before any is placed, as the tallest one sets the row's
            // height. A column with 1 point or less inside its padding gets no pieces and prints
            // nothing.
            QList<QStringList> pieces;
            qsizetype lines = 1;
            for (qsizetype c = 0; c < s.headers.size(); ++c) {
                const qreal inner = columns[c].second - 2 * cellPadding;
                pieces << (inner > 1 ? wrapped(texts.value(c), fm, inner) : QStringList());
                lines = qMax(lines, pieces.last().size());
            }
            const qreal height = qreal(lines) * rowHeight;
            for (qsizetype c = 0; c < s.headers.size(); ++c) {
                const qreal inner = columns[c].second - 2 * cellPadding;
                for (qsizetype l = 0; l < pieces[c].size(); ++l)
                    pages.last().append({QRectF(columns[c].first + cellPadding,
                                                y + qreal(l) * rowHeight, inner, rowHeight),
                                         pieces[c][l],
                                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                         role});
            }
            // The rule's box has no height. paintItems draws the line one point lower, within the
            // 2 points of extra passed for titles.
            if (role == ColumnTitle)
                pages.last().append({QRectF(left, y + height,
                                            columns.last().first + columns.last().second - left, 0),
                                     QString(), 0, TitleRule});
            y += height + extra;
        };
        // Counts a row's lines as addRow will, without placing them, so that a page break can be
        // decided first. Both must wrap alike, or rows would run into the footer or break too
        // early.
        auto rowLines = [&](const QStringList &texts, const QFontMetricsF &fm) {
            qsizetype lines = 1;
            for (qsizetype c = 0; c < s.headers.size(); ++c) {
                const qreal inner = columns[c].second - 2 * cellPadding;
                if (inner > 1)
                    lines = qMax(lines, wrapped(texts.value(c), fm, inner).size());
            }
            return lines;
        };
        const qreal titlesHeight = qreal(rowLines(s.headers, titleMetrics)) * rowHeight + 2;
        addRow(s.headers, titleMetrics, ColumnTitle, 2);
        for (const QStringList &row : s.rows) {
            // With one line of titles the first row starts at 24 + 40 + 14 = 78. Only when y is
            // greater does the page already hold a row. Without that second test, a row taller
            // than a page would leave a page of bare titles before it.
            const qreal height = qreal(rowLines(row, cellMetrics)) * rowHeight;
            // A row is never split over two pages, unless it is taller than a page.
            if (y + height > bottom && y > margin + 40 + titlesHeight) {
                startPage(s);
                addRow(s.headers, titleMetrics, ColumnTitle, 2);
            }
            addRow(row, cellMetrics, Cell, 0);
        }
    }

    const QString pageOf = tr("Page %1 of %2");
    // Done last, because the number of pages is known only once every section is laid out.
    for (qsizetype i = 0; i < pages.size(); ++i)
        pages[i].append({QRectF(left, size.height() - margin - footerHeight + 4, width, 12),
                         pageOf.arg(i + 1).arg(pages.size()),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, PageNumber});
    return pages;
}

// Expects the size of the upright page. One list that is too wide turns the whole printout, the
// note included; a list too wide even for landscape is narrowed by layOut.
QPageLayout::Orientation ListPrintout::orientation(const QSizeF &portrait) const
{
    const qreal width = portrait.width() - 2 * margin;
    for (const PrintSection &s : m_sections)
        if (!s.headers.isEmpty() && total(naturalWidths(s)) > width)
            return QPageLayout::Landscape;
    return QPageLayout::Portrait;
}

int ListPrintout::pageCount(const QSizeF &page) const
{
    return int(layOut(page).size());
}

namespace {

void paintItems(QPainter &painter, const ListPrintout::Page &page)
{
    painter.setPen(Qt::black);
    for (const ListPrintout::Item &item : page) {
        if (item.role == TitleRule) {
            painter.drawLine(
                QLineF(item.box.topLeft() + QPointF(0, 1), item.box.topRight() + QPointF(0, 1)));
            continue;
        }
        painter.setFont(fontFor(item.role));
        painter.drawText(item.box, item.flags, item.text);
    }
}

} // namespace

// Lays out every page to paint one. The painter must already be scaled to points, as print does
// it; an index out of range paints nothing.
void ListPrintout::paintPage(QPainter &painter, const QSizeF &page, int index) const
{
    const QList<Page> pages = layOut(page);
    if (index >= 0 && index < pages.size())
        paintItems(painter, pages[index]);
}

bool ListPrintout::print(QPagedPaintDevice &device) const
{
    // The size comes from the device, so paper, margins and orientation must be set on it before
    // the call.
    const QList<Page> pages = layOut(device.pageLayout().paintRectPoints().size());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Turns points into device dots: at 600 dpi one point is about 8.33 dots. The save and restore
    // around each page keep this scale from multiplying from page to page.
    const qreal sx = device.logicalDpiX() / 72.0, sy = device.logicalDpiY() / 72.0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(sx, sy);
        paintItems(painter, pages[i]);
        painter.restore();
    }
    return painter.end();
}

void printList(const ListPanels &panels, const QString &company, QWidget *parent)
{
    // Texts and date are taken before the dialog opens, so whichever output is chosen prints the
    // same copy.
    const ListPrintout printout(company, platform::today(), desktopSections(panels));
    const QString printer = platform::currentPrinter();
    // One page for the printer, the preview and the PDF, so that the three paginate alike:
    // the printer's paper and margins, across when a list is too wide for it upright.
    const QPageLayout page = [&] {
        QPrinter device(QPrinter::HighResolution);
        if (!printer.isEmpty())
            device.setPrinterName(printer);
        QPageLayout layout = device.pageLayout();
        // orientation() needs the upright size, so the layout is set to portrait before it is
        // measured.
        layout.setOrientation(QPageLayout::Portrait);
        layout.setOrientation(printout.orientation(layout.paintRectPoints().size()));
        return layout;
    }();

    // Starts at 1 because Cancel ends the dialog with 0, which falls to the default case below.
    enum Choice { Print = 1, Preview, Pdf };
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrintListDlg"));
    dialog.setWindowTitle(tr("Print list"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(printer.isEmpty() ? tr("No printer is installed.")
                                                   : tr("Printer: %1").arg(printer)));
    auto *buttons = new QDialogButtonBox(&dialog);
    auto choice = [&](const char *caption, int result, const char *name) {
        QPushButton *b = buttons->addButton(tr(caption), QDialogButtonBox::ActionRole);
        b->setObjectName(QLatin1String(name));
        QObject::connect(b, &QPushButton::clicked, &dialog,
                         [&dialog, result] { dialog.done(result); });
        return b;
    };
    choice(QT_TRANSLATE_NOOP(context, "Print"), Print, "PrintButton")
        ->setEnabled(!printer.isEmpty());
    choice(QT_TRANSLATE_NOOP(context, "Preview"), Preview, "PreviewButton");
    choice(QT_TRANSLATE_NOOP(context, "Save as PDF..."), Pdf, "PdfButton");
    buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    switch (platform::ui().execDialog(dialog)) {
    case Print: {
        QPrinter device(QPrinter::HighResolution);
        device.setPrinterName(printer);
        device.setPageLayout(page);
        device.setDocName(tr("Print list"));
        if (printer.isEmpty())
            platform::ui().message(tr("No printer is installed."));
        else if (!printout.print(device))
            platform::ui().message(tr("The list could not be printed on %1.").arg(printer));
        break;
    }
    case Preview: {
        QPrinter device(QPrinter::HighResolution);
        if (!printer.isEmpty())
            device.setPrinterName(printer);
        device.setDocName(tr("Print list"));
        device.setPageLayout(page);
        QPrintPreviewDialog preview(&device, parent);
        preview.setObjectName(QStringLiteral("PrintPreviewDlg"));
        // The preview may ask for this repeatedly, for instance after the user changes the
        // orientation; print then reads the new layout from p and paginates again.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&printout](QPrinter *p) { printout.print(*p); });
        platform::ui().execDialog(preview);
        break;
    }
    case Pdf: {
        QString file = platform::ui().saveFileName(parent, tr("Save the list as PDF"),
                                                   QDir::homePath(), tr("PDF document (*.pdf)"));
        if (file.isEmpty())
            return;
        // A name such as list becomes list.pdf and list.txt becomes list.txt.pdf, while list.PDF
        // stays as it is.
        if (QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
            file += QStringLiteral(".pdf");
        QPdfWriter writer(file);
        writer.setTitle(tr("Print list"));
        writer.setCreator(QStringLiteral("Tessellan"));
        writer.setPageLayout(page);
        // A file that cannot be opened shows up here, when the painter fails to begin on the
        // writer.
        if (!printout.print(writer))
            platform::ui().message(tr("The file %1 could not be written.").arg(file));
        break;
    }
    default:
        break;
    }
}

} // namespace desktop
