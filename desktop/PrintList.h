#pragma once

#include <QDate>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QWidget;
class TBrevantDBGrid;

namespace desktop {

class ListPanels;

// One part of a printout: a list (column titles, widths in grid pixels, rows) or, without
// titles, the note (one text per line).
struct PrintSection
{
    QString title;
    QStringList headers;
    QList<int> widths;
    QList<QStringList> rows;
};

// A list's part: the grid's columns in their order and every row of its table in the
// grid's order, the texts the grid shows. Reading steps the table's cursor, which is put
// back on the record it stood on.
PrintSection listSection(const QString &title, TBrevantDBGrid &grid);

// What "Print list" prints from a desktop: the note, then each open list in panel order.
QList<PrintSection> desktopSections(const ListPanels &panels);

// The pages of a printout, laid out without a display. Every part starts a page headed by
// the company, the part's title and the date; a list repeats its column titles on every
// page; each page carries its number. Lengths are in points, from the top-left corner of
// the printable area.
class ListPrintout final
{
public:
    ListPrintout(QString company, QDate date, QList<PrintSection> sections);

    // Landscape when a list needs more width than the upright `portrait` page has.
    QPageLayout::Orientation orientation(const QSizeF &portrait) const;
    int pageCount(const QSizeF &page) const;
    // `painter` draws in points.
    void paintPage(QPainter &painter, const QSizeF &page, int index) const;
    // Every page, on a printer or a PDF writer; false when the device cannot be painted on.
    bool print(QPagedPaintDevice &device) const;

    struct Item
    {
        QRectF box;
        QString text;
        int flags = 0; // Qt::AlignmentFlag and Qt::TextFlag
        int role = 0;  // one of the Role values in the source
    };
    using Page = QList<Item>;
    QList<Page> layOut(const QSizeF &page) const;

private:
    QString m_company;
    QDate m_date;
    QList<PrintSection> m_sections;
};

// "Print list" of the note's right-click menu: the printout on the current printer, in a
// preview, or as a PDF file, as the user chooses in the dialog "PrintListDlg" (all three
// through the dialog seam). Failures are told in a message box.
void printList(const ListPanels &panels, const QString &company, QWidget *parent);

} // namespace desktop
