#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;

namespace toolkit {

// A printed list: a title, column headings and rows of text, shown in a preview with Print
// (on the printer chosen in the desktop's printer box) and PDF export.
class PrintedList final : public QDialog
{
public:
    PrintedList(QString title, QStringList headings, QList<QStringList> rows,
                QWidget *parent = nullptr);
    ~PrintedList() override;

    const QList<QStringList> &rows() const { return m_rows; }
    // The list as it is printed.
    QString html() const;
    // Prints on the desktop's printer; false (with a message) when it is not available.
    bool print();
    // Writes the list as a PDF file (native path); false with a message on failure.
    bool exportPdf(const QString &file);
    // Asks for the PDF file through the dialog seam (objectName "ExportPdf"), then writes it.
    bool exportPdfAsked();
    // The printer name the last print() went to.
    QString lastPrinter() const { return m_lastPrinter; }

private:
    void render(QPrinter &printer) const;

    QString m_title;
    QStringList m_headings;
    QList<QStringList> m_rows;
    QString m_lastPrinter;
};

} // namespace toolkit
